#pragma once

#include "kit/ui/GradientLayer.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/View.h"
#include "service/models/ResEventsGraph.h"

#include <memory>
#include <vector>

// The thin time-line bar of a match row: a bordered bar whose green fill shows how far the match
// has run, a mark at half time, a tick every five minutes and one icon per goal, red card or
// missed penalty at its minute. The row hands it the match's time-line and sizes it; giving a
// time-line rebuilds the icons and ticks, a layout places them. Icon views stay index for index
// with the events (an event of an unknown type keeps an icon view without an image). A match
// length below 1 minute draws no fill and puts every icon at the start of the bar. Main thread.
class RaceTableCellEventGraphView : public kit::View {
public:
    RaceTableCellEventGraphView();
    explicit RaceTableCellEventGraphView(const kit::Rect& frame);

    const std::shared_ptr<ResEventsGraph>& eventsGraph() const { return m_eventsGraph; }
    // Stores the time-line and makes its icons and ticks anew (none for no time-line); the owner
    // asks for the layout.
    void setEventsGraph(std::shared_ptr<ResEventsGraph>);

    const std::shared_ptr<kit::View>& backgroundBarView() const { return m_backgroundBarView; }
    const std::shared_ptr<kit::ImageView>& halfImageView() const { return m_halfImageView; }
    const std::shared_ptr<kit::GradientLayer>& gradientLayer() const { return m_gradientLayer; }
    const std::vector<std::shared_ptr<kit::ImageView>>& imageViews() const { return m_imageViews; }
    const std::vector<std::shared_ptr<kit::ImageView>>& lineImageViews() const { return m_lineImageViews; }

    // The icon of an event type; null for a type without one.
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
