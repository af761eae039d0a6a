#pragma once

#include "kit/ui/Geometry.h"

#include <string>
#include <vector>

namespace kit {

// A path of lines, arcs and curves, kept as the list of its elements so that tests can compare
// paths and the renderer can replay them. Angles are radians; 0 points right and angles grow
// clockwise on screen (y grows downwards).
class BezierPath {
public:
    struct Element {
        enum class Type {
            MoveTo,
            LineTo,
            Arc,
            CurveTo,
            QuadCurveTo,
            Close,
        };
        Type type = Type::MoveTo;
        Point point; // MoveTo, LineTo, CurveTo and QuadCurveTo: the end point
        Point control1; // CurveTo, QuadCurveTo
        Point control2; // CurveTo
        Point center; // Arc
        double radius = 0;
        double startAngle = 0;
        double endAngle = 0;
        bool clockwise = true;

        friend bool operator==(const Element&, const Element&) = default;
    };

    static BezierPath bezierPathWithRect(const Rect&);
    static BezierPath bezierPathWithOvalInRect(const Rect&);
    static BezierPath bezierPathWithRoundedRect(const Rect&, double cornerRadius);
    static BezierPath bezierPathWithArcCenter(Point center, double radius, double startAngle, double endAngle, bool clockwise);

    void moveToPoint(Point);
    void addLineToPoint(Point);
    // An arc from startAngle to endAngle; a line joins it to the current point, if any.
    void addArcWithCenter(Point center, double radius, double startAngle, double endAngle, bool clockwise);
    void addCurveToPoint(Point end, Point controlPoint1, Point controlPoint2);
    void addQuadCurveToPoint(Point end, Point controlPoint);
    void closePath();
    void appendPath(const BezierPath&);

    const std::vector<Element>& elements() const { return m_elements; }
    bool isEmpty() const { return m_elements.empty(); }
    // "M 0 9 L 320 9 Z"; arcs as "A {cx, cy} r10 -90°→225° cw".
    std::string description() const;

    friend bool operator==(const BezierPath&, const BezierPath&) = default;

private:
    std::vector<Element> m_elements;
};

}
