/*
 * Draws the test window into a bitmap and checks the pixels that come out. A test arranges its
 * views after SetUp, calls draw, and hands the bitmap to the checks, which read it through pixel
 * and bring expected colours to the same 0 to 255 range through channel. The checks keep no state
 * of their own, so one bitmap can serve many of them.
 */
#include "tests/kit/render/RenderTest.h"

#include "kit/ui/TextMeasurer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace testsupport {

std::ostream& operator<<(std::ostream& out, const Pixel& p)
{
    return out << "rgba(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}

std::ostream& operator<<(std::ostream& out, const PixelBox& b)
{
    return out << "{" << b.x << ", " << b.y << ", " << b.width << ", " << b.height << "}";
}

void RenderTest::SetUp()
{
    UITest::SetUp();
    kit::TextMeasurer::setCurrent(nullptr);
    // A known background gives inkBox and hasColor a fixed colour to compare with.
    window->setBackgroundColor(kit::Color::whiteColor());
}

kit::Image::Bitmap RenderTest::draw(double scale)
{
    // Pending layout is settled first, so that the drawing shows the views where the test's latest
    // changes put them.
    window->layoutIfNeeded();
    return kit::Snapshot::bitmapOfView(*window, scale, &renderer);
}

Pixel RenderTest::pixel(const kit::Image::Bitmap& bitmap, int x, int y)
{
    // -1 is no real channel value, so a place outside the bitmap reads differently from black or
    // clear.
    if (x < 0 || y < 0 || x >= bitmap.width || y >= bitmap.height)
        return { -1, -1, -1, -1 };
    const uint8_t* p = &bitmap.rgba[(static_cast<size_t>(y) * bitmap.width + x) * 4];
    return { p[0], p[1], p[2], p[3] };
}

namespace {
// Out of range values are clamped before rounding to the nearest step: 0.5 gives 127.5 and so 128.
int channel(double v)
{
    return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}
}

::testing::AssertionResult RenderTest::hasColor(const kit::Image::Bitmap& bitmap, int x, int y, const kit::Color& color, int tolerance)
{
    Pixel p = pixel(bitmap, x, y);
    Pixel want { channel(color.red), channel(color.green), channel(color.blue), channel(color.alpha) };
    // Alpha must match too, unlike in countNear.
    bool close = std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance && std::abs(p.b - want.b) <= tolerance && std::abs(p.a - want.a) <= tolerance;
    if (close)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << p << ", expected " << want << " ±" << tolerance;
}

// The region is clipped to the bitmap, and the box returned is in bitmap coordinates, not relative
// to the region.
PixelBox RenderTest::inkBox(const kit::Image::Bitmap& bitmap, const PixelBox& region, const kit::Color& background, int threshold)
{
    Pixel bg { channel(background.red), channel(background.green), channel(background.blue), channel(background.alpha) };
    int minX = std::numeric_limits<int>::max(), minY = std::numeric_limits<int>::max(), maxX = -1, maxY = -1;
    for (int y = std::max(0, region.y); y < std::min(bitmap.height, region.y + region.height); ++y) {
        for (int x = std::max(0, region.x); x < std::min(bitmap.width, region.x + region.width); ++x) {
            Pixel p = pixel(bitmap, x, y);
            int d = std::max({ std::abs(p.r - bg.r), std::abs(p.g - bg.g), std::abs(p.b - bg.b), std::abs(p.a - bg.a) });
            if (d <= threshold)
                continue;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    }
    // maxX is still -1 when no pixel differed by more than the threshold.
    if (maxX < 0)
        return {};
    // Both ends are inked, hence the + 1: ink in columns 4 to 9 is 6 wide.
    return { minX, minY, maxX - minX + 1, maxY - minY + 1 };
}

// Alpha is ignored, so a see-through pixel counts if its red, green and blue are near enough.
int RenderTest::countNear(const kit::Image::Bitmap& bitmap, const PixelBox& region, const kit::Color& color, int tolerance)
{
    int count = 0;
    for (int y = std::max(0, region.y); y < std::min(bitmap.height, region.y + region.height); ++y) {
        for (int x = std::max(0, region.x); x < std::min(bitmap.width, region.x + region.width); ++x) {
            Pixel p = pixel(bitmap, x, y);
            if (std::abs(p.r - channel(color.red)) <= tolerance && std::abs(p.g - channel(color.green)) <= tolerance && std::abs(p.b - channel(color.blue)) <= tolerance)
                ++count;
        }
    }
    return count;
}

}
