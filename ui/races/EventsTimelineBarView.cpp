/*
 * Draws a match's time-line in two steps. setEventsGraph() brings the icon and tick views to the
 * number the record needs and gives them their pictures; layoutSubviews() then works out the
 * frames from the stored record and barFrame(). Fill, half-time mark and ticks live inside the
 * clipped bar view and use its coordinates, while the icons are children of the outer view and add
 * the bar's x.
 */
#include "ui/races/EventsTimelineBarView.h"

#include "kit/ui/Image.h"
#include "ui/ImageViewAdditional.h"
#include "ui/races/EventsTimelineGeometry.h"

namespace {

constexpr double BarCornerRadius = 1.5;
constexpr double BarBorderWidth = 0.5;
constexpr const char* BarBorderColor = "000000";
constexpr const char* FillTopColor = "108E4D";
constexpr const char* FillBottomColor = "096843";
// An icon at the minute of the event before it moves this far right.
constexpr double SameMinuteShift = 2;

// Only these two types get the Style's extra drop; a missing type gets none.
bool isSideGoal(const std::optional<std::string>& type)
{
    return type && (*type == "host_goal" || *type == "guest_goal");
}

}

// Leaves the bar unplaced: barFrame() is virtual, and a subclass's version cannot be reached while
// this constructor runs. The copied Style holds bare pointers, so its picture names must outlive
// the view.
EventsTimelineBarView::EventsTimelineBarView(const kit::Rect& frame, const Style& style)
    : kit::View(frame)
    , m_style(style)
{
    m_backgroundBarView = std::make_shared<kit::View>();
    m_backgroundBarView->layer().setCornerRadius(BarCornerRadius);
    m_backgroundBarView->setClipsToBounds(true);
    m_backgroundBarView->layer().setBorderWidth(BarBorderWidth);
    m_backgroundBarView->layer().setBorderColor(kit::Color::colorWithHexRGB(BarBorderColor));
    addSubview(m_backgroundBarView);

    m_halfImageView = std::make_shared<kit::ImageView>(kit::Image::imageNamed(m_style.halfImage));
    m_backgroundBarView->addSubview(m_halfImageView);
}

void EventsTimelineBarView::setEventsGraph(std::shared_ptr<ResEventsGraph> eventsGraph)
{
    m_eventsGraph = std::move(eventsGraph);
    std::vector<const char*> icons;
    size_t tickCount = 0;
    if (m_eventsGraph) {
        if (const auto& events = m_eventsGraph->events()) {
            // A null event still takes a slot, so that icon k stays with event k in the layout.
            for (const auto& event : *events)
                icons.push_back(event ? m_style.iconName(event->type()) : nullptr);
        }
        // Only the number of ticks is needed here, so the bar width is passed as 0; the layout
        // asks again with the real one.
        tickCount = EventsTimelineGeometry::tickCentres(0, m_eventsGraph->fullTime()).size();
    }

    // Views are dropped or added at the end only. Going from 5 events to 3 removes the last two
    // and changes the first three where the image differs.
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
        auto tick = std::make_shared<kit::ImageView>(kit::Image::imageNamed(EventsTimelineGeometry::isLongTick(k) ? m_style.longTickImage : m_style.shortTickImage));
        m_lineImageViews.push_back(tick);
        m_backgroundBarView->addSubview(tick);
    }
    setNeedsLayout();
}

void EventsTimelineBarView::layoutSubviews()
{
    kit::View::layoutSubviews();
    const kit::Rect bar = barFrame();
    const double barWidth = bar.width();
    const double barHeight = bar.height();
    m_backgroundBarView->setFrame(bar);

    // Without a record both count as 0, which empties the fill.
    const long fullTime = m_eventsGraph ? m_eventsGraph->fullTime() : 0;
    const long status = m_eventsGraph ? m_eventsGraph->status() : 0;

    if (!m_gradientLayer) {
        m_gradientLayer = std::make_shared<kit::GradientLayer>();
        m_gradientLayer->setColors({ kit::Color::colorWithHexRGB(FillTopColor), kit::Color::colorWithHexRGB(FillBottomColor) });
        // Made once, on the first layout, and put at index 0 so that the fill lies under the mark
        // and the ticks.
        m_backgroundBarView->layer().insertSublayer(m_gradientLayer, 0);
    }
    m_gradientLayer->setFrame(fullTime >= 1 ? kit::Rect { 0, 0, EventsTimelineGeometry::fillWidth(barWidth, status, fullTime), barHeight } : kit::Rect {});

    kit::Size half = ImageViewAdditional::imageSize(*m_halfImageView);
    m_halfImageView->setFrame({ (barWidth - half.width) / 2, 0, half.width, m_style.halfSpansBar ? barHeight : half.height });
    // Ticks added since the last layout would otherwise cover the mark.
    m_backgroundBarView->bringSubviewToFront(m_halfImageView.get());

    const double bottom = bounds().height();
    if (m_eventsGraph && m_eventsGraph->events()) {
        const auto& events = *m_eventsGraph->events();
        // Null events stand at minute 0, keeping centres and views in step.
        std::vector<long> minutes;
        for (const auto& event : events)
            minutes.push_back(event ? event->status() : 0);
        auto centres = EventsTimelineGeometry::iconCentres(minutes, barWidth, fullTime, SameMinuteShift);
        for (size_t k = 0; k < m_imageViews.size() && k < events.size(); ++k) {
            const auto& event = events[k];
            kit::Size icon = ImageViewAdditional::imageSize(*m_imageViews[k]);
            // With a view height of 30, an icon height of 12 and a drop of 2, a side's goal gets y
            // = 20 and other events get 18.
            double y = bottom - icon.height + (event && isSideGoal(event->type()) ? m_style.sideGoalDrop : 0);
            m_imageViews[k]->setFrame({ bar.x() + centres[k] - icon.width / 2, y, icon.width, icon.height });
        }
    }

    auto ticks = EventsTimelineGeometry::tickCentres(barWidth, fullTime);
    for (size_t k = 0; k < m_lineImageViews.size() && k < ticks.size(); ++k) {
        kit::Size tick = ImageViewAdditional::imageSize(*m_lineImageViews[k]);
        m_lineImageViews[k]->setFrame({ ticks[k] - tick.width / 2, barHeight - tick.height, tick.width, tick.height });
    }
}
