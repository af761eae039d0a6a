/*
 * Strokes a horizontal line near the view's bottom with a shape layer, rebuilding the path on each
 * layout pass so that it follows the view's size and picks up a new colour.
 */
#include "ui/ToolBarIndicator.h"

#include "kit/ui/ShapeLayer.h"

namespace {

constexpr const char* LineColor = "F3E646";
constexpr double ToolBarIndicatorLineWidth = 1;

}

ToolBarIndicator::ToolBarIndicator(const kit::Rect& frame)
    : kit::View(frame)
    , m_indicatorLayer(std::make_shared<kit::ShapeLayer>())
    , m_color(kit::Color::colorWithHexRGB(LineColor))
{
    layer().addSublayer(m_indicatorLayer);
}

void ToolBarIndicator::setupIndicatorLayer()
{
    kit::Rect area = m_indicatorLayer->bounds();
    kit::BezierPath path;
    path.moveToPoint({ 0, area.height() - ToolBarIndicatorLineWidth });
    path.addLineToPoint({ area.width(), area.height() - ToolBarIndicatorLineWidth });
    path.closePath();
    m_indicatorLayer->setPath(path);
    m_indicatorLayer->setStrokeColor(m_color);
    m_indicatorLayer->setLineWidth(ToolBarIndicatorLineWidth);
}

void ToolBarIndicator::layoutSubviews()
{
    kit::View::layoutSubviews();
    // Set first, because setupIndicatorLayer reads the layer's bounds; in a layer 44 high the path
    // runs at y 43.
    m_indicatorLayer->setFrame(bounds());
    setupIndicatorLayer();
}
