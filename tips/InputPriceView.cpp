/*
 * Builds a one-line amount field and guards what is typed into it. The field asks its delegate
 * before each edit, and the delegate accepts only digits that keep the text within the limit. The
 * static readers turn text into a number separately and don't rely on that guard, so they also
 * cope with mixed or overlong text.
 */
#include "tips/InputPriceView.h"

#include "kit/base/Localization.h"
#include "kit/ui/EditableText.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextField.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"

#include <limits>

namespace {

constexpr double Inset = 10;
constexpr double FieldHeight = 44;
constexpr double FontSize = 13;
constexpr const char* PlaceholderKey = "price_least_tips";
constexpr const char* CurrencyKey = "gold";

}

// The field's delegate, owned by the view so the field's weak reference lives as long as it.
class InputPriceView::FieldDelegate : public kit::TextFieldDelegate {
public:
    bool shouldChangeCharactersInRange(kit::TextField& field, kit::TextRange range, const std::string& replacement) override
    {
        if (!validateNumber(replacement))
            return false;
        // A deletion passes before the length check, so a text that is already too long can still
        // be shortened.
        if (replacement.empty())
            return true;
        const long current = kit::EditableText::utf16Length(field.text());
        // Counts only the part of the range that lies inside the text: with 8 characters, a range
        // at 7 of length 5 replaces 1, and one starting past the end replaces 0.
        const long replaced = std::max(0L, std::min(range.length, current - std::max(0L, range.location)));
        // Judges the length after the edit, so pasting over a selection works in a full field: 8
        // digits with 3 of them replaced by 4 give 9, which is accepted.
        return current - replaced + kit::EditableText::utf16Length(replacement) <= MaximumDigits;
    }
};

InputPriceView::InputPriceView(const kit::Rect& frame)
    : kit::View(frame)
    , m_titleLabel(std::make_shared<kit::Label>())
    , m_textField(std::make_shared<kit::TextField>())
    , m_currencyLabel(std::make_shared<kit::Label>())
    , m_fieldDelegate(std::make_shared<FieldDelegate>())
{
    m_titleLabel->setFont(FontAdditional::defaultFontWithSize(FontSize));
    m_titleLabel->setTextColor(ColorAdditional::textBlackColor());
    addSubview(m_titleLabel);
    m_textField->setTextColor(ColorAdditional::textRedColor());
    m_textField->setFont(FontAdditional::defaultFontWithSize(FontSize));
    m_textField->setTextAlignment(kit::TextAlignment::Right);
    m_textField->setContentVerticalAlignment(kit::ContentVerticalAlignment::Center);
    m_textField->setContentHorizontalAlignment(kit::ContentHorizontalAlignment::Right);
    m_textField->setKeyboardType(kit::KeyboardType::NumberPad);
    m_textField->setSpellCheckingType(kit::TextSpellCheckingType::No);
    m_textField->setAutocapitalizationType(kit::TextAutocapitalizationType::None);
    m_textField->setAutocorrectionType(kit::TextAutocorrectionType::No);
    m_textField->setSecureTextEntry(false);
    m_textField->setClearsOnBeginEditing(false);
    m_textField->setReturnKeyType(kit::ReturnKeyType::Done);
    m_textField->setPlaceholder(kit::localizedString(PlaceholderKey));
    m_textField->setDelegate(m_fieldDelegate);
    addSubview(m_textField);
    m_currencyLabel->setFont(FontAdditional::defaultFontWithSize(FontSize));
    m_currencyLabel->setTextColor(ColorAdditional::textRedColor());
    m_currencyLabel->setText(kit::localizedString(CurrencyKey));
    addSubview(m_currencyLabel);
}

InputPriceView::~InputPriceView() = default;

bool InputPriceView::validateNumber(std::string_view text)
{
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// Stops at the first character that isn't a digit: "12a3" gives 12, while "a1", "-5" and an empty
// text give 0.
int64_t InputPriceView::integerValue(std::string_view text)
{
    constexpr int64_t largest = std::numeric_limits<int64_t>::max();
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        const int digit = c - '0';
        // Tests before multiplying, as signed overflow is undefined. After 922337203685477580, a 7
        // still fits and gives exactly the largest value, while an 8 saturates.
        if (value > (largest - digit) / 10)
            return largest;
        value = value * 10 + digit;
    }
    return value;
}

float InputPriceView::floatValue(std::string_view text)
{
    // A float holds every whole number only up to 16 777 216, so larger amounts may be rounded: 16
    // 777 217 becomes 16 777 216.
    return static_cast<float>(integerValue(text));
}

void InputPriceView::layoutSubviews()
{
    kit::View::layoutSubviews();
    const kit::Rect area = bounds();
    kit::Size title = m_titleLabel->sizeThatFits({});
    m_titleLabel->setFrame({ Inset, (area.height() - title.height) / 2, title.width, title.height });
    kit::Size currency = m_currencyLabel->sizeThatFits({});
    const double currencyX = area.width() - Inset - currency.width;
    m_currencyLabel->setFrame({ currencyX, (area.height() - currency.height) / 2, currency.width, currency.height });
    const double fieldX = m_titleLabel->frame().maxX();
    // The field fills what the two labels leave: in a width of 375 with both labels 26 wide, it
    // runs from 36 to 339. The width stops at 0 when the labels meet or overlap.
    m_textField->setFrame({ fieldX, (area.height() - FieldHeight) / 2, std::max(0.0, currencyX - fieldX), FieldHeight });
}
