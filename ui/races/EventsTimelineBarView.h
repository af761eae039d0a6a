#pragma once

#include "kit/ui/GradientLayer.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/View.h"
#include "service/models/ResEventsGraph.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// A match's time-line bar: a bordered bar whose green gradient fills it up to the current minute,
// a half-time mark in its middle, a tick every five minutes (long ones every ten) and one icon per
// goal, red card or missed penalty at its minute, the bottoms of the icons on the view's bottom
// edge (a side's goal a little lower). The match row's bar and the match detail's bar are this,
// each with its own pictures and its own place for the bar (Style, barFrame()); where the fill,
// icons and ticks go is worked out by EventsTimelineGeometry. Icon views stay
// index for index with the events (an event of another type keeps a view without an image). A
// new time-line keeps the views it can and gives them their new pictures, since a live row gets
// one on every update; a layout places everything. A match length below 1 minute fills nothing
// and stands every icon at the bar's start; minutes below 0 count as the start. Main thread.
class EventsTimelineBarView : public kit::View {
public:
    struct Style {
        const char* halfImage;
        const char* shortTickImage;
        const char* longTickImage;
        // The icon of an event type; null for a type without one.
        const char* (*iconName)(const std::optional<std::string>& type);
        // How much lower a side's goal icon sits.
        double sideGoalDrop;
        // The half-time mark as tall as the bar, or as its picture.
        bool halfSpansBar;
    };

    const std::shared_ptr<ResEventsGraph>& eventsGraph() const { return m_eventsGraph; }
    // Stores the time-line and gives it its icons and ticks (none for no time-line); the owner
    // asks for the layout.
    void setEventsGraph(std::shared_ptr<ResEventsGraph>);

    const std::shared_ptr<kit::View>& backgroundBarView() const { return m_backgroundBarView; }
    const std::shared_ptr<kit::ImageView>& halfImageView() const { return m_halfImageView; }
    const std::shared_ptr<kit::GradientLayer>& gradientLayer() const { return m_gradientLayer; }
    const std::vector<std::shared_ptr<kit::ImageView>>& imageViews() const { return m_imageViews; }
    const std::vector<std::shared_ptr<kit::ImageView>>& lineImageViews() const { return m_lineImageViews; }

    void layoutSubviews() override;

protected:
    EventsTimelineBarView(const kit::Rect& frame, const Style& style);
    // Where the bar stands in the view: all of it unless a subclass says otherwise.
    virtual kit::Rect barFrame() const { return bounds(); }

private:
    Style m_style;
    std::shared_ptr<ResEventsGraph> m_eventsGraph;
    std::shared_ptr<kit::View> m_backgroundBarView;
    std::shared_ptr<kit::ImageView> m_halfImageView;
    std::shared_ptr<kit::GradientLayer> m_gradientLayer;
    std::vector<std::shared_ptr<kit::ImageView>> m_imageViews;
    std::vector<std::shared_ptr<kit::ImageView>> m_lineImageViews;
};
