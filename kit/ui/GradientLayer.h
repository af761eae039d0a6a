#pragma once

#include "kit/ui/Layer.h"

#include <vector>

namespace kit {

// A layer filled with a linear gradient through its colours, from startPoint to endPoint in the
// unit square of its bounds (top to bottom by default), the colours spread evenly unless
// locations (0…1, one per colour) are given.
class GradientLayer : public Layer {
public:
    const std::vector<Color>& colors() const { return m_colors; }
    void setColors(std::vector<Color> c)
    {
        m_colors = std::move(c);
        markChanged();
    }
    const std::vector<double>& locations() const { return m_locations; }
    void setLocations(std::vector<double> l)
    {
        m_locations = std::move(l);
        markChanged();
    }
    Point startPoint() const { return m_startPoint; }
    void setStartPoint(Point p)
    {
        m_startPoint = p;
        markChanged();
    }
    Point endPoint() const { return m_endPoint; }
    void setEndPoint(Point p)
    {
        m_endPoint = p;
        markChanged();
    }

    std::string className() const override { return "GradientLayer"; }

private:
    std::vector<Color> m_colors;
    std::vector<double> m_locations;
    Point m_startPoint { 0.5, 0 };
    Point m_endPoint { 0.5, 1 };
};

}
