#pragma once

#include <string>

namespace kit {

// Screen geometry in points (doubles). A rectangle's x grows to the right and y downwards; sizes may
// be negative, and the min/max readers standardize them as the platform does.

struct Point {
    double x = 0;
    double y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0;
    double height = 0;

    friend bool operator==(const Size&, const Size&) = default;
};

struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;

    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(double x, double y, double width, double height)
        : origin { x, y }
        , size { width, height }
    {
    }
    constexpr Rect(Point o, Size s)
        : origin(o)
        , size(s)
    {
    }
    static constexpr Rect zero() { return {}; }

    double x() const { return origin.x; }
    double y() const { return origin.y; }
    double width() const { return size.width; }
    double height() const { return size.height; }

    double minX() const;
    double midX() const;
    double maxX() const;
    double minY() const;
    double midY() const;
    double maxY() const;
    Point center() const { return { midX(), midY() }; }

    bool isEmpty() const { return size.width == 0 || size.height == 0; }
    // Positive width and height.
    Rect standardized() const;
    // Min edges inclusive, max edges exclusive.
    bool containsPoint(Point) const;
    bool intersects(const Rect&) const;
    Rect intersection(const Rect&) const; // the zero rectangle when they do not meet
    Rect unionWith(const Rect&) const;
    Rect insetBy(double dx, double dy) const;
    Rect offsetBy(double dx, double dy) const;
    // The rectangle shrunk by the insets: (x + left, y + top, width − left − right, height − top − bottom).
    Rect inset(const EdgeInsets&) const;

    friend bool operator==(const Rect&, const Rect&) = default;
};

// A 2-D affine transform: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform makeRotation(double radians);
    static AffineTransform makeScale(double sx, double sy);
    static AffineTransform makeTranslation(double tx, double ty);
    bool isIdentity() const { return *this == AffineTransform {}; }
    AffineTransform concat(const AffineTransform& then) const;
    Point apply(Point) const;

    friend bool operator==(const AffineTransform&, const AffineTransform&) = default;
};

// Compact texts for dumps and test messages: "12.5", "{10, 20}", "{0, 0, 320, 44}".
std::string formatPoints(double);
std::string toString(Point);
std::string toString(Size);
std::string toString(const Rect&);
std::string toString(const EdgeInsets&);

}
