/*
 * Holds the geometry and paint settings of a path as plain values on top of what Layer keeps.
 * Every setter works the same way: it stores the value, then calls markChanged, without comparing
 * old and new, so setting an equal value marks the layer again too.
 */
#pragma once

#include "kit/ui/BezierPath.h"
#include "kit/ui/Layer.h"

namespace kit {

// A layer that draws a path: filled (black unless told otherwise) and stroked (not unless given a
// stroke colour).
class ShapeLayer : public Layer {
public:
    enum class LineCap {
        Butt,
        Round,
        Square,
    };
    enum class LineJoin {
        Miter,
        Round,
        Bevel,
    };

    const BezierPath& path() const { return m_path; }
    // The path is taken by value and moved into place, so a caller that is done with its own can
    // hand it over without a copy.
    void setPath(BezierPath p)
    {
        m_path = std::move(p);
        markChanged();
    }
    const std::optional<Color>& fillColor() const { return m_fillColor; }
    // An empty optional is stored as it is; it does not bring back the initial black.
    void setFillColor(std::optional<Color> c)
    {
        m_fillColor = c;
        markChanged();
    }
    const std::optional<Color>& strokeColor() const { return m_strokeColor; }
    void setStrokeColor(std::optional<Color> c)
    {
        m_strokeColor = c;
        markChanged();
    }
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double w)
    {
        m_lineWidth = w;
        markChanged();
    }
    LineCap lineCap() const { return m_lineCap; }
    void setLineCap(LineCap c)
    {
        m_lineCap = c;
        markChanged();
    }
    LineJoin lineJoin() const { return m_lineJoin; }
    void setLineJoin(LineJoin j)
    {
        m_lineJoin = j;
        markChanged();
    }
    double miterLimit() const { return m_miterLimit; }
    void setMiterLimit(double m)
    {
        m_miterLimit = m;
        markChanged();
    }

    std::string className() const override { return "ShapeLayer"; }

private:
    BezierPath m_path;
    std::optional<Color> m_fillColor = Color::blackColor();
    // Starts empty, so the line settings below have no stroke to shape until a colour is set.
    std::optional<Color> m_strokeColor;
    double m_lineWidth = 1;
    LineCap m_lineCap = LineCap::Butt;
    LineJoin m_lineJoin = LineJoin::Miter;
    double m_miterLimit = 10;
};

}
