/*
 * Draws one statistic as a title, two figures and a bar split between the two sides. The
 * constructor builds the views once and ends with figures of 0 and 0, so the labels and both part
 * layers exist from then on. New figures go through setHostCount, which writes the texts at once
 * but leaves the bar to layoutSubviews, which works out the widths from the stored counts. Texts
 * and widths come from separate helpers, so the split is the same whether counts or percentages
 * are shown.
 */
#include "detail/RaceAttackDataView.h"

#include "kit/base/Format.h"
#include "ui/FontAdditional.h"
#include "ui/ScreenSize.h"

namespace {

constexpr double TitleFontSize = 10;
constexpr double CountFontSize = 11;
constexpr double BarCornerRadius = 2;
constexpr const char* HostColor = "49B424";
constexpr const char* GuestColor = "FDCD4C";
constexpr double ShortScreenMargin = 5;
constexpr double Margin = 10;
// The title's bottom stands this far above the bar.
constexpr double TitleGap = 5;

}

RaceAttackDataView::RaceAttackDataView()
    : RaceAttackDataView(kit::Rect {})
{
}

RaceAttackDataView::RaceAttackDataView(const kit::Rect& frame)
    : kit::View(frame)
{
    initializator();
}

void RaceAttackDataView::initializator()
{
    m_backgroundLineView = std::make_shared<kit::View>();
    m_backgroundLineView->layer().setCornerRadius(BarCornerRadius);
    // The part layers have square corners; clipping them to the rounded background gives the bar
    // its round ends.
    m_backgroundLineView->setClipsToBounds(true);
    addSubview(m_backgroundLineView);

    auto label = [this](double size) {
        auto made = std::make_shared<kit::Label>();
        made->setFont(FontAdditional::defaultFontWithSize(size));
        made->setTextColor(m_textColor);
        addSubview(made);
        return made;
    };
    m_titileLabel = label(TitleFontSize);
    m_hostCountLabel = label(CountFontSize);
    m_guestCountLabel = label(CountFontSize);
    // Must come last: it writes to the count labels and adds the part layers to the background
    // view, and layoutSubviews relies on those layers being there.
    setHostCount(0, 0);
}

void RaceAttackDataView::setTitle(std::optional<std::string> title)
{
    m_title = std::move(title);
    m_titileLabel->setText(m_title);
    setNeedsLayout();
}

void RaceAttackDataView::setTextColor(const kit::Color& color)
{
    m_textColor = color;
    m_titileLabel->setTextColor(color);
    m_hostCountLabel->setTextColor(color);
    m_guestCountLabel->setTextColor(color);
}

std::pair<std::string, std::string> RaceAttackDataView::figureTexts(long host, long guest, bool percentage)
{
    if (!percentage)
        return { std::to_string(host), std::to_string(guest) };
    float hostShare = 50;
    float guestShare = 50;
    // Below 1 the shares stay at 50 each, which also keeps a zero sum out of the division. With 1
    // and 2 the shares are 33.3 and 66.7, written as 33% and 67%.
    if (host + guest >= 1) {
        float sum = static_cast<float>(host + guest);
        hostShare = static_cast<float>(host) / sum * 100.0f;
        guestShare = static_cast<float>(guest) / sum * 100.0f;
    }
    return { kit::format("%0.f%%", { hostShare }), kit::format("%0.f%%", { guestShare }) };
}

std::pair<double, double> RaceAttackDataView::partWidths(long host, long guest, double barWidth)
{
    if (host + guest < 1)
        return { barWidth / 2, barWidth / 2 };
    double sum = static_cast<double>(host + guest);
    // For 3 and 1 on a bar of 300 this gives 225 and 75; the two widths add up to the bar, so the
    // parts meet without a gap.
    return { barWidth * static_cast<double>(host) / sum, barWidth * static_cast<double>(guest) / sum };
}

void RaceAttackDataView::setHostCount(long hostCount, long guestCount)
{
    m_hostCount = hostCount;
    m_guestCount = guestCount;
    auto [hostText, guestText] = figureTexts(hostCount, guestCount, m_isShowPercentage);
    m_hostCountLabel->setText(hostText);
    m_guestCountLabel->setText(guestText);

    // Both pointers are still null on the first call, from initializator. Later the old layers
    // must leave the bar, or the pairs would pile up.
    if (m_hostProgressLayer)
        m_hostProgressLayer->removeFromSuperlayer();
    if (m_guestProgressLayer)
        m_guestProgressLayer->removeFromSuperlayer();
    m_hostProgressLayer = std::make_shared<kit::Layer>();
    m_hostProgressLayer->setBackgroundColor(kit::Color::colorWithHexRGB(HostColor));
    m_guestProgressLayer = std::make_shared<kit::Layer>();
    m_guestProgressLayer->setBackgroundColor(kit::Color::colorWithHexRGB(GuestColor));
    m_backgroundLineView->layer().addSublayer(m_hostProgressLayer);
    m_backgroundLineView->layer().addSublayer(m_guestProgressLayer);
    setNeedsLayout();
}

void RaceAttackDataView::layoutSubviews()
{
    kit::View::layoutSubviews();
    const double w = bounds().width();
    const double h = bounds().height();
    const double margin = ScreenSize::isShort() ? ShortScreenMargin : Margin;
    const double barWidth = w - 2 * margin;
    m_backgroundLineView->setFrame({ margin, h - BarHeight, barWidth, BarHeight });

    m_titileLabel->sizeToFit();
    kit::Size title = m_titileLabel->frame().size;
    // Placed from the bottom up: in a row 32 high, a title 12 high gets y = 32 - 4 - 5 - 12 = 11.
    // Both figures are then centred on the title's middle, 17.
    m_titileLabel->setFrame({ (w - title.width) / 2, h - BarHeight - TitleGap - title.height, title.width, title.height });
    const double centreY = m_titileLabel->frame().midY();

    m_hostCountLabel->sizeToFit();
    kit::Size host = m_hostCountLabel->frame().size;
    m_hostCountLabel->setFrame({ margin, centreY - host.height / 2, host.width, host.height });
    m_guestCountLabel->sizeToFit();
    kit::Size guest = m_guestCountLabel->frame().size;
    m_guestCountLabel->setFrame({ w - margin - guest.width, centreY - guest.height / 2, guest.width, guest.height });

    auto [hostWidth, guestWidth] = partWidths(m_hostCount, m_guestCount, barWidth);
    m_hostProgressLayer->setFrame({ 0, 0, hostWidth, BarHeight });
    m_guestProgressLayer->setFrame({ barWidth - guestWidth, 0, guestWidth, BarHeight });
}
