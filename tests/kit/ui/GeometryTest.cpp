/*
 * Checks the plain value types, rectangles with their insets and text form, and colours read from
 * hex text. Neither needs a window or a fixture, so each test builds its values and compares them
 * directly.
 */
#include "kit/ui/Geometry.h"
#include "kit/ui/Color.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using kit::Color;
using kit::EdgeInsets;
using kit::Point;
using kit::Rect;

TEST(Geometry, MinMidMaxStandardizeNegativeSizes)
{
    // A width of -4 from x = 10 covers 6 to 10, so the edges and the middle are those of the
    // standardized rectangle.
    Rect r { 10, 20, -4, 30 };
    EXPECT_EQ(r.minX(), 6);
    EXPECT_EQ(r.maxX(), 10);
    EXPECT_EQ(r.midX(), 8);
    EXPECT_EQ(r.minY(), 20);
    EXPECT_EQ(r.midY(), 35);
    EXPECT_EQ(r.maxY(), 50);
    EXPECT_EQ(r.standardized(), Rect(6, 20, 4, 30));
}

// The far edges are left out, so two rectangles side by side never both contain a point on their
// common edge.
TEST(Geometry, ContainsPointIncludesMinEdgesOnly)
{
    Rect r { 0, 0, 10, 10 };
    EXPECT_TRUE(r.containsPoint({ 0, 0 }));
    EXPECT_TRUE(r.containsPoint({ 9.99, 9.99 }));
    EXPECT_FALSE(r.containsPoint({ 10, 5 }));
    EXPECT_FALSE(r.containsPoint({ 5, 10 }));
    EXPECT_FALSE(r.containsPoint({ -0.01, 5 }));
}

TEST(Geometry, InsetsIntersectionAndText)
{
    Rect r { 0, 0, 100, 44 };
    // Insets are top, left, bottom, right. The left one of -3 moves x to -3 and the right one of 3
    // takes the gained width away again: 100 + 3 - 3 = 100.
    EXPECT_EQ(r.inset(EdgeInsets { 2, -3, -2, 3 }), Rect(-3, 2, 100, 44));
    EXPECT_EQ(r.insetBy(10, 2), Rect(10, 2, 80, 40));
    EXPECT_EQ(r.intersection({ 90, 40, 20, 20 }), Rect(90, 40, 10, 4));
    // The two share only the edge at x = 100, which leaves no area.
    EXPECT_TRUE(r.intersection({ 100, 0, 5, 5 }).isEmpty());
    EXPECT_EQ(r.unionWith({ 90, 40, 20, 20 }), Rect(0, 0, 110, 60));
    EXPECT_EQ(kit::toString(Rect { 0, 0, 103.333333, 12.5 }), "{0, 0, 103.333, 12.5}");
    // Negative zero is printed without its sign.
    EXPECT_EQ(kit::toString(Point { -0.0, 2 }), "{0, 2}");
}

TEST(Color, HexTextFollowsTheAppRules)
{
    const Color red = Color::redColor();
    // 08, 7F and 5C are 8, 127 and 92. The division is done in float, like the parser's, so the
    // colours can be compared exactly.
    const Color green = Color::colorWithRed(8.0f / 255.0f, 127.0f / 255.0f, 92.0f / 255.0f, 1);
    struct Case {
        std::optional<std::string> text;
        Color expected;
    };
    // A leading # is optional and either letter case works, but exactly six digits must follow;
    // anything else gives red. Each pair is read up to its first bad character, so a pair fails
    // only when it does not begin with a digit.
    const Case cases[] = {
        { "087F5C", green },
        { "#087F5C", green },
        { "087f5c", green },
        { std::nullopt, red },
        { "", red },
        { "#", red },
        { "#FFF", red },
        { "087F5C0", red },
        { "GG0000", red },
        { "00ZZ00", red },
        { "0G0000", Color::colorWithRed(0, 0, 0, 1) }, // "0G" reads its leading "0"
    };
    for (const auto& c : cases) {
        // Keeps no text apart from empty text. The view points into c.text, which lives as long as
        // the table.
        Color got = Color::colorWithHexRGB(c.text ? std::optional<std::string_view>(*c.text) : std::nullopt);
        EXPECT_EQ(got, c.expected) << (c.text ? *c.text : "(none)");
    }
    // Components are divided in single precision, as the devices do.
    EXPECT_EQ(Color::colorWithHexRGB("010000").red, static_cast<double>(1.0f / 255.0f));
    EXPECT_EQ(green.hexText(), "087F5C");
    // The alpha is added after an @ only when the colour is not opaque, as the line before shows.
    EXPECT_EQ(Color::blackColor().colorWithAlphaComponent(0.6).hexText(), "000000@0.6");
}
