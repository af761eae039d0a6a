#pragma once

#include "kit/ui/View.h"

#include <memory>

namespace kit {
class ShapeLayer;
}

// The indicator of IndicatorToolbar users: a 1-point line as wide as the view along its bottom
// edge, drawn by one shape layer in `color`.
class ToolBarIndicator : public kit::View {
public:
    explicit ToolBarIndicator(const kit::Rect& frame = {});

    kit::ShapeLayer& indicatorLayer() const { return *m_indicatorLayer; }
    const kit::Color& color() const { return m_color; }
    // Takes effect at the next layout.
    void setColor(const kit::Color& color) { m_color = color; }

    // Draws the line for the layer's current size.
    void setupIndicatorLayer();
    void layoutSubviews() override;

private:
    std::shared_ptr<kit::ShapeLayer> m_indicatorLayer;
    kit::Color m_color;
};
