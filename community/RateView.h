#pragma once

#include "kit/ui/View.h"

#include <memory>
#include <optional>
#include <string>

namespace kit {
class Label;
}

// One return-rate figure of a profile page: the rate in large type, 2 points right of the centre,
// over its caption, the pair centred vertically with 4 points between them. Main thread.
class RateView : public kit::View {
public:
    explicit RateView(const kit::Rect& frame = {});

    kit::Label& rateLabel() const { return *m_rateLabel; }
    kit::Label& titleLabel() const { return *m_titleLabel; }

    // Shows a user's return rate of one period as the server sends it ("12.5"): the rate
    // (unsignedZero) and a percent sign, red, or green when its leading number is below 0; without
    // a rate the localized "empty" in grey.
    void setReturnRate(const std::optional<std::string>& rate);
    // The leading decimal number of a rate text; 0 when it does not start with one.
    static double leadingNumber(const std::string& rate);
    // The rate text without the minus sign of a leading number that is zero however it is written
    // ("-0", "-0.00"): no figure reads as a negative zero. Any other text is kept as it is.
    static std::string unsignedZero(const std::string& rate);

    void layoutSubviews() override;

private:
    std::shared_ptr<kit::Label> m_rateLabel;
    std::shared_ptr<kit::Label> m_titleLabel;
};
