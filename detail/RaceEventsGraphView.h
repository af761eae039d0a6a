#pragma once

#include "kit/ui/GradientLayer.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/View.h"
#include "service/models/ResEventsGraph.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The time-line bar of the match head: a bar as long as the match in the bottom 18 points of the
// view, filled by a green gradient up to the current minute, a half-time mark in its middle, a tick
// every five minutes and one icon per goal, red card and missed penalty at its minute (taller icons
// reach above the bar). Giving a time-line rebuilds the icons and ticks (icon views stay index for
// index with the events; an event of another type keeps a view without an image); a layout places
// them and makes the fill anew. A match length below 1 minute fills nothing and stands every icon
// at the bar's start; minutes below 0 count as the start. Main thread.
class RaceEventsGraphView : public kit::View {
public:
    static constexpr double BarHeight = 18;

    RaceEventsGraphView();
    explicit RaceEventsGraphView(const kit::Rect& frame);

    const std::shared_ptr<ResEventsGraph>& eventsGraph() const { return m_eventsGraph; }
    // Stores the time-line and makes its icons and ticks anew; the owner asks for the layout.
    void setEventsGraph(std::shared_ptr<ResEventsGraph>);

    const std::shared_ptr<kit::View>& backgroundBarView() const { return m_backgroundBarView; }
    const std::shared_ptr<kit::ImageView>& halfImageView() const { return m_halfImageView; }
    const std::shared_ptr<kit::GradientLayer>& gradientLayer() const { return m_gradientLayer; }
    const std::vector<std::shared_ptr<kit::ImageView>>& imageViews() const { return m_imageViews; }
    const std::vector<std::shared_ptr<kit::ImageView>>& lineImageViews() const { return m_lineImageViews; }

    // The icon of an event type on this bar; null for a type without one.
    static const char* imageNameForEventType(const std::optional<std::string>& type);

    void layoutSubviews() override;

private:
    void initializator();

    std::shared_ptr<ResEventsGraph> m_eventsGraph;
    std::shared_ptr<kit::View> m_backgroundBarView;
    std::shared_ptr<kit::ImageView> m_halfImageView;
    std::shared_ptr<kit::GradientLayer> m_gradientLayer;
    std::vector<std::shared_ptr<kit::ImageView>> m_imageViews;
    std::vector<std::shared_ptr<kit::ImageView>> m_lineImageViews;
};
