#pragma once

#include "kit/ui/View.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace kit {
class Label;
class TextField;
}

// A field for an amount of coins: a title at the left, the red digits in the middle and the word
// "gold" at the right. Only digits go in (typed or pasted; deleting always works), and at most
// MaximumDigits of them, so an amount never grows past what the form can read. The owner sets the
// title ("price" for a tip's price, "principal" for its stake). Main thread.
class InputPriceView : public kit::View {
public:
    // Nine digits: up to 999 999 999 coins.
    static constexpr long MaximumDigits = 9;

    explicit InputPriceView(const kit::Rect& frame = {});
    ~InputPriceView() override;

    kit::Label& titleLabel() const { return *m_titleLabel; }
    kit::TextField& textField() const { return *m_textField; }
    kit::Label& currencyLabel() const { return *m_currencyLabel; }

    // Whether every character of the text is a decimal digit (an empty text is).
    static bool validateNumber(std::string_view);
    // The amount a text names: its leading decimal digits (0 for none), saturating at the largest
    // int64_t instead of wrapping.
    static int64_t integerValue(std::string_view);
    // The amount as a single-precision number, read from the same digits.
    static float floatValue(std::string_view);

    void layoutSubviews() override;

private:
    class FieldDelegate;

    std::shared_ptr<kit::Label> m_titleLabel;
    std::shared_ptr<kit::TextField> m_textField;
    std::shared_ptr<kit::Label> m_currencyLabel;
    std::shared_ptr<FieldDelegate> m_fieldDelegate;
};
