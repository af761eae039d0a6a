#include "detail/RaceEventsGraphView.h"

#include "kit/ui/Image.h"
#include "ui/ImageViewAdditional.h"
#include "ui/ScreenSize.h"
#include "ui/races/EventsTimelineGeometry.h"

namespace {

constexpr double BarCornerRadius = 1.5;
constexpr double BarBorderWidth = 0.5;
constexpr const char* BarBorderColor = "000000";
constexpr const char* FillTopColor = "108E4D";
constexpr const char* FillBottomColor = "096843";
constexpr const char* HalfImage = "race_detail_half";
constexpr const char* ShortTickImage = "race_detail_bar_line_short";
constexpr const char* LongTickImage = "race_detail_bar_line_long";
constexpr double ShortScreenMargin = 5;
constexpr double Margin = 10;
constexpr double SameMinuteShift = 2;
// Goal icons of one side sit this much lower.
constexpr double SideGoalDrop = 2;

bool isSideGoal(const std::optional<std::string>& type)
{
    return type && (*type == "host_goal" || *type == "guest_goal");
}

}

RaceEventsGraphView::RaceEventsGraphView()
    : RaceEventsGraphView(kit::Rect {})
{
}

RaceEventsGraphView::RaceEventsGraphView(const kit::Rect& frame)
    : kit::View(frame)
{
    initializator();
}

void RaceEventsGraphView::initializator()
{
    m_backgroundBarView = std::make_shared<kit::View>();
    m_backgroundBarView->layer().setCornerRadius(BarCornerRadius);
    m_backgroundBarView->setClipsToBounds(true);
    m_backgroundBarView->layer().setBorderWidth(BarBorderWidth);
    m_backgroundBarView->layer().setBorderColor(kit::Color::colorWithHexRGB(BarBorderColor));
    addSubview(m_backgroundBarView);

    m_halfImageView = std::make_shared<kit::ImageView>(kit::Image::imageNamed(HalfImage));
    m_backgroundBarView->addSubview(m_halfImageView);
}

const char* RaceEventsGraphView::imageNameForEventType(const std::optional<std::string>& type)
{
    if (!type)
        return nullptr;
    if (*type == "missed_penalty")
        return "race_detail_bar_missball";
    if (*type == "red_card")
        return "race_detail_bar_redcard";
    if (*type == "host_goal")
        return "race_detail_bar_host_football";
    if (*type == "guest_goal")
        return "race_detail_bar_guest_football";
    if (*type == "goal")
        return "race_detail_bar_football";
    return nullptr;
}

void RaceEventsGraphView::setEventsGraph(std::shared_ptr<ResEventsGraph> eventsGraph)
{
    m_eventsGraph = std::move(eventsGraph);
    for (const auto& view : m_imageViews)
        view->removeFromSuperview();
    for (const auto& view : m_lineImageViews)
        view->removeFromSuperview();
    m_imageViews.clear();
    m_lineImageViews.clear();
    if (!m_eventsGraph)
        return;

    if (const auto& events = m_eventsGraph->events()) {
        for (const auto& event : *events) {
            const char* name = event ? imageNameForEventType(event->type()) : nullptr;
            auto icon = std::make_shared<kit::ImageView>(name ? kit::Image::imageNamed(name) : nullptr);
            m_imageViews.push_back(icon);
            addSubview(icon);
        }
    }

    auto ticks = EventsTimelineGeometry::tickCentres(0, m_eventsGraph->fullTime());
    for (size_t k = 0; k < ticks.size(); ++k) {
        auto tick = std::make_shared<kit::ImageView>(kit::Image::imageNamed(EventsTimelineGeometry::isLongTick(k) ? LongTickImage : ShortTickImage));
        m_lineImageViews.push_back(tick);
        m_backgroundBarView->addSubview(tick);
    }
}

void RaceEventsGraphView::layoutSubviews()
{
    kit::View::layoutSubviews();
    const double w = bounds().width();
    const double h = bounds().height();
    const double margin = ScreenSize::isShort() ? ShortScreenMargin : Margin;
    const double barWidth = w - 2 * margin;
    m_backgroundBarView->setFrame({ margin, h - BarHeight, barWidth, BarHeight });

    const long fullTime = m_eventsGraph ? m_eventsGraph->fullTime() : 0;
    const long status = m_eventsGraph ? m_eventsGraph->status() : 0;

    if (m_gradientLayer)
        m_gradientLayer->removeFromSuperlayer();
    m_gradientLayer = std::make_shared<kit::GradientLayer>();
    m_gradientLayer->setColors({ kit::Color::colorWithHexRGB(FillTopColor), kit::Color::colorWithHexRGB(FillBottomColor) });
    if (fullTime >= 1)
        m_gradientLayer->setFrame({ 0, 0, EventsTimelineGeometry::fillWidth(barWidth, status, fullTime), BarHeight });
    m_backgroundBarView->layer().insertSublayer(m_gradientLayer, 0);

    kit::Size half = ImageViewAdditional::imageSize(*m_halfImageView);
    m_halfImageView->setFrame({ (barWidth - half.width) / 2, 0, half.width, half.height });
    m_backgroundBarView->bringSubviewToFront(m_halfImageView.get());

    if (m_eventsGraph && m_eventsGraph->events()) {
        const auto& events = *m_eventsGraph->events();
        std::vector<long> minutes;
        for (const auto& event : events)
            minutes.push_back(event ? event->status() : 0);
        auto centres = EventsTimelineGeometry::iconCentres(minutes, barWidth, fullTime, SameMinuteShift);
        for (size_t k = 0; k < m_imageViews.size() && k < events.size(); ++k) {
            const auto& event = events[k];
            kit::Size icon = ImageViewAdditional::imageSize(*m_imageViews[k]);
            double y = h - icon.height + (event && isSideGoal(event->type()) ? SideGoalDrop : 0);
            m_imageViews[k]->setFrame({ margin + centres[k] - icon.width / 2, y, icon.width, icon.height });
        }
    }

    auto ticks = EventsTimelineGeometry::tickCentres(barWidth, fullTime);
    for (size_t k = 0; k < m_lineImageViews.size() && k < ticks.size(); ++k) {
        kit::Size tick = ImageViewAdditional::imageSize(*m_lineImageViews[k]);
        m_lineImageViews[k]->setFrame({ ticks[k] - tick.width / 2, BarHeight - tick.height, tick.width, tick.height });
    }
}
