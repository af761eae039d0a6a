// Pictures drawn offscreen, and their JPEG encoding.
#include "kit/render/JPEGRepresentation.h"
#include "kit/render/ImageContext.h"
#include "kit/services/ImageDecoder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A 2 x 3 bitmap whose pixels are numbered 10 to 60 in their red channel, row by row.
kit::Image::Bitmap numbered()
{
    kit::Image::Bitmap bitmap { 2, 3, {} };
    for (uint8_t n = 1; n <= 6; ++n)
        bitmap.rgba.insert(bitmap.rgba.end(), { uint8_t(n * 10), 0, 0, 255 });
    return bitmap;
}

// Each red value is divided by ten and rows are parted by slashes, so numbered() reads 12/34/56.
// Values below 100 give one digit a pixel.
std::string redRows(const kit::Image::Bitmap& bitmap)
{
    std::string text;
    for (int y = 0; y < bitmap.height; ++y) {
        text += y ? "/" : "";
        for (int x = 0; x < bitmap.width; ++x)
            text += std::to_string(bitmap.rgba[(static_cast<size_t>(y) * bitmap.width + x) * 4] / 10);
    }
    return text;
}

// Missing data and data that does not decode both come back as null, so one check covers either
// failure.
std::shared_ptr<const kit::Image> decoded(const std::optional<kit::Bytes>& data)
{
    if (!data)
        return nullptr;
    auto image = kit::ImageDecoder::decode(*data);
    return image ? *image : nullptr;
}

TEST(ImageContext, DrawingTurnsThePictureUpright)
{
    using O = kit::Image::Orientation;
    // Left puts the stored right column on top, read downwards: 2, 4, 6, then 1, 3, 5. The two
    // mirrored quarter turns are covered by EveryOrientationIsDrawnUpright.
    struct Case {
        O orientation;
        const char* rows;
    };
    // The bitmap as stored: 12/34/56.
    for (auto& c : std::vector<Case> { { O::Up, "12/34/56" }, { O::UpMirrored, "21/43/65" }, { O::Down, "65/43/21" },
             { O::DownMirrored, "56/34/12" }, { O::Left, "246/135" }, { O::Right, "531/642" } }) {
        auto image = kit::Image::imageWithBitmap(numbered(), 1.0, c.orientation);
        // At the picture's own size and scale 1, one stored pixel lands on one drawn pixel, so the
        // rows compare exactly. For Left and Right that size has to be the turned one, 3 x 2.
        auto drawn = kit::ImageContext::imageByDrawing(*image, image->size(), 1.0);
        ASSERT_TRUE(drawn);
        // The turn is now in the pixels; keeping the old orientation as well would turn the
        // picture twice when it is drawn again.
        EXPECT_EQ(drawn->imageOrientation(), O::Up);
        EXPECT_EQ(redRows(*drawn->bitmap()), c.rows) << static_cast<int>(c.orientation);
    }
}

TEST(ImageContext, DrawingScalesToWholePixels)
{
    kit::Image::Bitmap bitmap { 40, 20, {} };
    for (int i = 0; i < 40 * 20; ++i)
        bitmap.rgba.insert(bitmap.rgba.end(), { 10, 200, 30, 255 });
    // 40 x 20 pixels at scale 2 are 20 x 10 points, so this both shrinks the picture and asks for
    // a fractional size, which must end as 10 x 5 pixels.
    auto drawn = kit::ImageContext::imageByDrawing(*kit::Image::imageWithBitmap(std::move(bitmap), 2.0), { 10.4, 5.2 }, 1.0);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->size(), (kit::Size { 10, 5 }));
    EXPECT_EQ(drawn->scale(), 1.0);
    auto& pixels = drawn->bitmap()->rgba;
    // These four bytes are the bottom right pixel. Blending in clear pixels from beyond the edge
    // while scaling would lower its alpha.
    EXPECT_EQ(std::vector<uint8_t>(pixels.end() - 4, pixels.end()), (std::vector<uint8_t> { 10, 200, 30, 255 })) << "edges keep their colour";
    EXPECT_EQ(kit::ImageContext::imageByDrawing(*drawn, { 10, 5 }, 3.0)->bitmap()->width, 30);
    EXPECT_FALSE(kit::ImageContext::imageByDrawing(*drawn, { 0, 5 }, 1.0));
    // A size too large to draw gives no picture, as an empty one does: at four bytes a pixel this
    // would take 20 GB.
    EXPECT_FALSE(kit::ImageContext::imageByDrawing(*drawn, { 1e9, 5 }, 1.0));
}

TEST(JPEGRepresentation, EncodesThePictureUprightInItsColours)
{
    // With one colour throughout, turning cannot alter the pixels: the decoded size, 8 x 16 from a
    // stored 16 x 8, shows the turn, and the first pixel shows the colours.
    kit::Image::Bitmap bitmap { 16, 8, {} };
    for (int i = 0; i < 16 * 8; ++i)
        bitmap.rgba.insert(bitmap.rgba.end(), { 220, 40, 90, 255 });
    auto data = kit::JPEGRepresentation(*kit::Image::imageWithBitmap(std::move(bitmap), 1.0, kit::Image::Orientation::Right), 0.9);
    ASSERT_TRUE(data);
    auto image = decoded(data);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (kit::Size { 8, 16 }));
    auto& rgba = image->bitmap()->rgba;
    // JPEG is lossy, hence the margin of 4. Red and blue swapped would still fail, being 130
    // apart.
    EXPECT_NEAR(rgba[0], 220, 4);
    EXPECT_NEAR(rgba[1], 40, 4);
    EXPECT_NEAR(rgba[2], 90, 4);
}

TEST(JPEGRepresentation, APictureIsEncodedAtItsPixelSize)
{
    // At scale 2 this is 15 x 10 points, yet the file must hold all 30 x 20 pixels.
    kit::Image::Bitmap bitmap { 30, 20, std::vector<uint8_t>(30 * 20 * 4, 255) };
    auto image = kit::Image::imageWithBitmap(std::move(bitmap), 2.0);
    EXPECT_EQ(decoded(kit::JPEGRepresentation(*image, 0.5))->size(), (kit::Size { 30, 20 }));
    auto drawn = kit::Image::makeNamed("drawn", { 12, 6 }, {}, { kit::Image::Shape::Circle, kit::Color::whiteColor() });
    EXPECT_EQ(decoded(kit::JPEGRepresentation(*drawn, 0.5))->size(), (kit::Size { 24, 12 })) << "named images are kept at scale 2";
    EXPECT_FALSE(kit::JPEGRepresentation(*kit::Image::makeNamed("empty", { 0, 0 }, {}, {}), 0.5));
}

TEST(JPEGRepresentation, LowerQualityMakesSmallerFiles)
{
    // Red and green wrap at 256 (pixel 37 has red 259 - 256 = 3), giving busy detail for a low
    // quality to discard; a flat picture would leave little to tell the sizes apart.
    kit::Image::Bitmap bitmap { 64, 64, {} };
    for (int i = 0; i < 64 * 64; ++i)
        bitmap.rgba.insert(bitmap.rgba.end(), { uint8_t(i * 7), uint8_t(i * 13), uint8_t(i / 16), 255 });
    auto image = kit::Image::imageWithBitmap(std::move(bitmap));
    EXPECT_LT(kit::JPEGRepresentation(*image, 0.1)->size(), kit::JPEGRepresentation(*image, 0.8)->size());
}

}

// Each orientation shows the stored pixels as the camera's orientation tag defines it (the decoder
// maps tags 1..8 to Up, UpMirrored, Down, DownMirrored, LeftMirrored, Right, RightMirrored, Left).
TEST(ImageContext, EveryOrientationIsDrawnUpright)
{
    using O = kit::Image::Orientation;
    // Unequal sides make swapped axes show. Being constants, both can be read by the lambdas below
    // without a capture.
    const int w = 3, h = 2;
    struct Case {
        O orientation;
        std::function<std::pair<int, int>(int x, int y)> source; // upright (x, y) → stored pixel
    } cases[] = {
        { O::Up, [](int x, int y) { return std::pair { x, y }; } },
        { O::UpMirrored, [](int x, int y) { return std::pair { w - 1 - x, y }; } },
        { O::Down, [](int x, int y) { return std::pair { w - 1 - x, h - 1 - y }; } },
        { O::DownMirrored, [](int x, int y) { return std::pair { x, h - 1 - y }; } },
        { O::LeftMirrored, [](int x, int y) { return std::pair { y, x }; } },
        { O::Right, [](int x, int y) { return std::pair { y, h - 1 - x }; } },
        { O::RightMirrored, [](int x, int y) { return std::pair { w - 1 - y, h - 1 - x }; } },
        { O::Left, [](int x, int y) { return std::pair { w - 1 - y, x }; } },
    };
    for (auto& c : cases) {
        // Red tells the stored column (40, 100, 160) and green the stored row (40, 190), so a
        // drawn pixel names the place it came from.
        kit::Image::Bitmap bitmap { w, h, {} };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                bitmap.rgba.insert(bitmap.rgba.end(), { uint8_t(40 + 60 * x), uint8_t(40 + 150 * y), 0, 255 });
        auto image = kit::Image::imageWithBitmap(std::move(bitmap), 1.0, c.orientation);
        auto drawn = kit::ImageContext::imageByDrawing(*image, image->size(), 1.0);
        ASSERT_TRUE(drawn);
        auto& out = *drawn->bitmap();
        for (int y = 0; y < out.height; ++y) {
            for (int x = 0; x < out.width; ++x) {
                // For Right, the upright corner (0, 0) comes from stored (0, 1), so red 40 and
                // green 190 are expected there.
                auto [sx, sy] = c.source(x, y);
                const uint8_t* p = &out.rgba[(y * out.width + x) * 4];
                EXPECT_NEAR(p[0], 40 + 60 * sx, 2) << "orientation " << int(c.orientation) << " at " << x << "," << y;
                EXPECT_NEAR(p[1], 40 + 150 * sy, 2) << "orientation " << int(c.orientation) << " at " << x << "," << y;
            }
        }
    }
}
