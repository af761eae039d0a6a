/*
 * Turns a rate text into a coloured percentage and centres it with its caption. The text itself is
 * displayed, apart from a dropped minus sign on zero, and the parsed number only picks the colour,
 * so the digits are never rounded. A new rate merely requests a layout, and layoutSubviews then
 * measures both labels afresh.
 */
#include "community/RateView.h"

#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "kit/ui/Label.h"
#include "ui/ColorAdditional.h"
#include "ui/FontAdditional.h"

#include <charconv>

namespace {

constexpr double RateFontSize = 15;
constexpr double RateTitleFontSize = 11;
constexpr const char* RateTitleColor = "676A6D";
constexpr const char* EmptyRateColor = "676A6D";
constexpr double RateShiftRight = 2;
constexpr double RateToTitleGap = 4;
constexpr const char* RateFormat = "%@%%";

}

RateView::RateView(const kit::Rect& frame)
    : kit::View(frame)
    , m_rateLabel(std::make_shared<kit::Label>())
    , m_titleLabel(std::make_shared<kit::Label>())
{
    m_rateLabel->setFont(FontAdditional::defaultBoldFontWithSize(RateFontSize));
    m_rateLabel->setTextColor(ColorAdditional::textRedColor());
    m_titleLabel->setFont(FontAdditional::defaultFontWithSize(RateTitleFontSize));
    m_titleLabel->setTextColor(kit::Color::colorWithHexRGB(RateTitleColor));
    addSubview(m_rateLabel);
    addSubview(m_titleLabel);
}

double RateView::leadingNumber(const std::string& rate)
{
    double number = 0;
    const char* begin = rate.data();
    const char* end = begin + rate.size();
    // Parsing stops at the first character that does not fit: "12.5abc" gives 12.5. Leading spaces
    // and a plus sign are not accepted, so "+3" gives 0, and the fixed format leaves an exponent
    // unread, so "1e3" gives 1.
    auto result = std::from_chars(begin, end, number, std::chars_format::fixed);
    return result.ec == std::errc() ? number : 0;
}

std::string RateView::unsignedZero(const std::string& rate)
{
    if (rate.empty() || rate.front() != '-')
        return rate;
    bool digits = false;
    for (size_t at = 1; at < rate.size(); ++at) {
        const char c = rate[at];
        // A non-zero digit proves a real negative: "-0.05" returns unchanged at the 5, while
        // "-0.00" runs to the end and becomes "0.00". A lone "-" has no digit and keeps its sign.
        if (c >= '1' && c <= '9')
            return rate;
        if (c == '0')
            digits = true;
        else if (c != '.')
            break;
    }
    return digits ? rate.substr(1) : rate;
}

void RateView::setReturnRate(const std::optional<std::string>& rate)
{
    if (!rate) {
        m_rateLabel->setText(kit::localizedString("empty"));
        m_rateLabel->setTextColor(kit::Color::colorWithHexRGB(EmptyRateColor));
    } else {
        m_rateLabel->setText(kit::format(RateFormat, { unsignedZero(*rate) }));
        // The raw text is enough here: "-0.00" parses to negative zero, which is not below 0, so
        // it is red like any other zero.
        m_rateLabel->setTextColor(leadingNumber(*rate) < 0 ? ColorAdditional::textGreenColor() : ColorAdditional::textRedColor());
    }
    setNeedsLayout();
}

void RateView::layoutSubviews()
{
    kit::View::layoutSubviews();
    const auto bounds = this->bounds();
    const auto rate = m_rateLabel->sizeThatFits({});
    const auto title = m_titleLabel->sizeThatFits({});
    // In a height of 60, with texts 18 and 12 high, the rate starts at (60 - 18 - 12 - 4) / 2 = 13
    // and the caption at 35, leaving 13 below.
    m_rateLabel->setFrame({ (bounds.width() - rate.width) / 2 + RateShiftRight, (bounds.height() - rate.height - title.height - RateToTitleGap) / 2, rate.width, rate.height });
    m_titleLabel->setFrame({ (bounds.width() - title.width) / 2, m_rateLabel->frame().maxY() + RateToTitleGap, title.width, title.height });
}
