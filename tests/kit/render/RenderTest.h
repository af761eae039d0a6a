#pragma once

#include "kit/render/Renderer.h"
#include "kit/render/Snapshot.h"
#include "kit/ui/Image.h"
#include "kit/ui/View.h"
#include "tests/support/UITest.h"

#include <memory>
#include <ostream>
#include <string>

namespace testsupport {

// One pixel of a picture, straight RGBA 0…255.
struct Pixel {
    int r = 0, g = 0, b = 0, a = 0;
};
std::ostream& operator<<(std::ostream&, const Pixel&);

// A box of pixels: x, y of the top-left one, width and height (zero when empty).
struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width == 0 || height == 0; }
};
std::ostream& operator<<(std::ostream&, const PixelBox&);

// The base fixture of drawing tests: UITest with the app's pango measurer (drawn text must fit the
// rectangles labels measure), a white 320 × 568 window, and helpers that read pixels.
class RenderTest : public UITest {
protected:
    void SetUp() override;

    // The key window drawn at the scale.
    kit::Image::Bitmap draw(double scale = 1.0);
    static Pixel pixel(const kit::Image::Bitmap&, int x, int y);
    // Whether the pixel is the colour within `tolerance` in every channel (alpha included).
    static ::testing::AssertionResult hasColor(const kit::Image::Bitmap&, int x, int y, const kit::Color&, int tolerance = 3);
    // The smallest box holding every pixel within the region that differs from `background` by
    // more than `threshold` in some channel.
    static PixelBox inkBox(const kit::Image::Bitmap&, const PixelBox& region, const kit::Color& background, int threshold = 40);
    // How many pixels of the region are near the colour (within `tolerance` in red, green and blue).
    static int countNear(const kit::Image::Bitmap&, const PixelBox& region, const kit::Color&, int tolerance = 60);

    kit::Renderer renderer;
};

}
