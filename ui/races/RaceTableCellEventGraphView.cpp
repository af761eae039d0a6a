#include "ui/races/RaceTableCellEventGraphView.h"

#include "kit/ui/Image.h"
#include "ui/ImageViewAdditional.h"
#include "ui/races/EventsTimelineGeometry.h"

#include <algorithm>

namespace {

constexpr double BarCornerRadius = 1.5;
constexpr double BarBorderWidth = 0.5;
constexpr const char* FillTopColor = "108E4D";
constexpr const char* FillBottomColor = "096843";
constexpr const char* HalfImage = "tabel_event_graph_half";
constexpr const char* ShortTickImage = "tabel_event_graph_line_short";
constexpr const char* LongTickImage = "tabel_event_graph_line_long";
// An icon at the minute of the event before it moves this far right.
constexpr double SameMinuteShift = 2;
// Goal icons of one side sit this much lower.
constexpr double SideGoalDrop = 1;

bool isSideGoal(const std::optional<std::string>& type)
{
    return type && (*type == "host_goal" || *type == "guest_goal");
}

}

RaceTableCellEventGraphView::RaceTableCellEventGraphView()
    : RaceTableCellEventGraphView(kit::Rect {})
{
}

RaceTableCellEventGraphView::RaceTableCellEventGraphView(const kit::Rect& frame)
    : kit::View(frame)
{
    initializator();
}

void RaceTableCellEventGraphView::initializator()
{
    m_backgroundBarView = std::make_shared<kit::View>();
    m_backgroundBarView->layer().setCornerRadius(BarCornerRadius);
    m_backgroundBarView->setClipsToBounds(true);
    m_backgroundBarView->layer().setBorderWidth(BarBorderWidth);
    m_backgroundBarView->layer().setBorderColor(kit::Color::colorWithHexRGB("000000"));
    addSubview(m_backgroundBarView);

    m_halfImageView = std::make_shared<kit::ImageView>(kit::Image::imageNamed(HalfImage));
    m_backgroundBarView->addSubview(m_halfImageView);
}

const char* RaceTableCellEventGraphView::imageNameForEventType(const std::optional<std::string>& type)
{
    if (!type)
        return nullptr;
    if (*type == "missed_penalty")
        return "tabel_event_graph_miss";
    if (*type == "red_card")
        return "tabel_event_graph_red";
    if (*type == "host_goal")
        return "tabel_event_graph_host_goal";
    if (*type == "guest_goal")
        return "tabel_event_graph_guest_goal";
    if (*type == "goal")
        return "tabel_event_graph_goal";
    return nullptr;
}

void RaceTableCellEventGraphView::setEventsGraph(std::shared_ptr<ResEventsGraph> eventsGraph)
{
    // A live row gets a new graph on every update, mostly with the same icons and ticks: the image
    // views it has are kept and given their new pictures; only a changed count adds or removes.
    m_eventsGraph = std::move(eventsGraph);
    std::vector<const char*> icons;
    size_t tickCount = 0;
    if (m_eventsGraph) {
        if (const auto& events = m_eventsGraph->events()) {
            for (const auto& event : *events)
                icons.push_back(event ? imageNameForEventType(event->type()) : nullptr);
        }
        tickCount = EventsTimelineGeometry::tickCentres(0, m_eventsGraph->fullTime()).size();
    }

    while (m_imageViews.size() > icons.size()) {
        m_imageViews.back()->removeFromSuperview();
        m_imageViews.pop_back();
    }
    for (size_t k = 0; k < icons.size(); ++k) {
        auto image = icons[k] ? kit::Image::imageNamed(icons[k]) : nullptr;
        if (k < m_imageViews.size()) {
            if (m_imageViews[k]->image() != image)
                m_imageViews[k]->setImage(std::move(image));
            continue;
        }
        auto icon = std::make_shared<kit::ImageView>(std::move(image));
        m_imageViews.push_back(icon);
        addSubview(icon);
    }

    // A tick's picture depends only on its place in the row of ticks.
    while (m_lineImageViews.size() > tickCount) {
        m_lineImageViews.back()->removeFromSuperview();
        m_lineImageViews.pop_back();
    }
    for (size_t k = m_lineImageViews.size(); k < tickCount; ++k) {
        auto tick = std::make_shared<kit::ImageView>(kit::Image::imageNamed(EventsTimelineGeometry::isLongTick(k) ? LongTickImage : ShortTickImage));
        m_lineImageViews.push_back(tick);
        m_backgroundBarView->addSubview(tick);
    }
    setNeedsLayout();
}

void RaceTableCellEventGraphView::layoutSubviews()
{
    kit::View::layoutSubviews();
    const double w = bounds().width();
    const double h = bounds().height();
    m_backgroundBarView->setFrame({ 0, 0, w, h });

    const long fullTime = m_eventsGraph ? m_eventsGraph->fullTime() : 0;
    const long status = m_eventsGraph ? m_eventsGraph->status() : 0;

    if (!m_gradientLayer) {
        m_gradientLayer = std::make_shared<kit::GradientLayer>();
        m_gradientLayer->setColors({ kit::Color::colorWithHexRGB(FillTopColor), kit::Color::colorWithHexRGB(FillBottomColor) });
        m_backgroundBarView->layer().insertSublayer(m_gradientLayer, 0);
    }
    m_gradientLayer->setFrame(fullTime >= 1 ? kit::Rect { 0, 0, EventsTimelineGeometry::fillWidth(w, status, fullTime), h } : kit::Rect {});

    kit::Size half = ImageViewAdditional::imageSize(*m_halfImageView);
    m_halfImageView->setFrame({ (w - half.width) / 2, 0, half.width, h });
    m_backgroundBarView->bringSubviewToFront(m_halfImageView.get());

    if (m_eventsGraph && m_eventsGraph->events()) {
        const auto& events = *m_eventsGraph->events();
        std::vector<long> minutes;
        for (const auto& event : events)
            minutes.push_back(event ? event->status() : 0);
        auto centres = EventsTimelineGeometry::iconCentres(minutes, w, fullTime, SameMinuteShift);
        for (size_t k = 0; k < m_imageViews.size() && k < events.size(); ++k) {
            const auto& event = events[k];
            kit::Size icon = ImageViewAdditional::imageSize(*m_imageViews[k]);
            double y = h - icon.height + (event && isSideGoal(event->type()) ? SideGoalDrop : 0);
            m_imageViews[k]->setFrame({ centres[k] - icon.width / 2, y, icon.width, icon.height });
        }
    }

    auto ticks = EventsTimelineGeometry::tickCentres(w, fullTime);
    for (size_t k = 0; k < m_lineImageViews.size() && k < ticks.size(); ++k) {
        kit::Size tick = ImageViewAdditional::imageSize(*m_lineImageViews[k]);
        m_lineImageViews[k]->setFrame({ ticks[k] - tick.width / 2, h - tick.height, tick.width, tick.height });
    }
}
