// JPEG encoding and decoding of pictures, and pictures drawn upright and scaled.
#include "kit/ui/JPEGRepresentation.h"
#include "kit/ui/ImageDrawing.h"

#include <gtest/gtest.h>

namespace {

// A 2 x 3 bitmap whose pixels are numbered 1 to 6 in their red channel, row by row.
kit::Image::Bitmap numbered()
{
    // The pixel vector starts empty and the loop appends four bytes a pixel, so its count of six
    // has to match 2 x 3.
    kit::Image::Bitmap bitmap { 2, 3, {} };
    for (uint8_t n = 1; n <= 6; ++n)
        bitmap.rgba.insert(bitmap.rgba.end(), { n, 0, 0, 255 });
    return bitmap;
}

// Joins the red bytes row by row, with a slash between rows, so that numbered() reads "12/34/56".
// The numbers run together without a separator, which is unambiguous only while each is a single
// digit.
std::string redRows(const kit::Image::Bitmap& bitmap)
{
    std::string text;
    for (int y = 0; y < bitmap.height; ++y) {
        text += y ? "/" : "";
        // Pixels are four bytes each in row order: in numbered(), x = 1 and y = 2 give (2 * 2 + 1)
        // * 4 = 20, the red byte of pixel 6.
        for (int x = 0; x < bitmap.width; ++x)
            text += std::to_string(bitmap.rgba[(static_cast<size_t>(y) * bitmap.width + x) * 4]);
    }
    return text;
}

TEST(ImageDrawing, UprightPixelsFollowTheOrientation)
{
    using O = kit::Image::Orientation;
    struct Case {
        O orientation;
        const char* rows;
    };
    // The bitmap, as stored: 12/34/56.
    for (auto& c : std::vector<Case> { { O::Up, "12/34/56" }, { O::UpMirrored, "21/43/65" }, { O::Down, "65/43/21" },
             { O::DownMirrored, "56/34/12" }, { O::Left, "246/135" }, { O::LeftMirrored, "135/246" }, { O::Right, "531/642" },
             { O::RightMirrored, "642/531" } }) {
        // The quarter turns make a 3 x 2 result: for Left the stored right column 2, 4, 6 becomes
        // the top row. A wrong turn and a wrong mirroring give different strings, because no two
        // pixels are alike.
        auto image = kit::Image::imageWithBitmap(numbered(), 1.0, c.orientation);
        auto upright = kit::uprightBitmap(*image);
        ASSERT_TRUE(upright);
        EXPECT_EQ(redRows(*upright), c.rows) << static_cast<int>(c.orientation);
        // At scale 1 points equal pixels, so the size the image reports must already be the turned
        // one: width 3 for the quarter turns, 2 for the rest.
        EXPECT_EQ(upright->width, static_cast<int>(image->size().width));
    }
}

TEST(ImageDrawing, DrawingScalesToWholePixelsAtScaleOne)
{
    kit::Image::Bitmap bitmap { 40, 20, {} };
    for (int i = 0; i < 40 * 20; ++i)
        bitmap.rgba.insert(bitmap.rgba.end(), { 10, 200, 30, 255 });
    // At scale 2 the 40 x 20 pixels measure 20 x 10 points. The target size has fractions, yet the
    // result has whole pixels: 10 x 5.
    auto drawn = kit::imageByDrawing(*kit::Image::imageWithBitmap(std::move(bitmap), 2.0), { 10.4, 5.2 });
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->size(), (kit::Size { 10, 5 }));
    EXPECT_EQ(drawn->scale(), 1.0);
    auto& pixels = drawn->bitmap()->rgba;
    // The last four bytes are the bottom right pixel, where a scaler that blended in emptiness
    // from beyond the edge would change the colour or the alpha.
    EXPECT_EQ(std::vector<uint8_t>(pixels.end() - 4, pixels.end()), (std::vector<uint8_t> { 10, 200, 30, 255 })) << "edges keep their colour";
    EXPECT_FALSE(kit::imageByDrawing(*drawn, { 0, 5 }));
    EXPECT_FALSE(kit::imageByDrawing(*drawn, { 1e9, 5 }));
}

TEST(JPEGRepresentation, RoundTripKeepsSizeAndColour)
{
    kit::Image::Bitmap bitmap { 16, 8, {} };
    for (int i = 0; i < 16 * 8; ++i)
        bitmap.rgba.insert(bitmap.rgba.end(), { 220, 40, 90, 255 });
    auto data = kit::JPEGRepresentation(*kit::Image::imageWithBitmap(std::move(bitmap), 1.0, kit::Image::Orientation::Right), 0.9);
    ASSERT_TRUE(data);
    EXPECT_EQ((*data)[0], 0xFF);
    EXPECT_EQ((*data)[1], 0xD8);
    auto decoded = kit::imageWithJPEGData(*data);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size(), (kit::Size { 8, 16 })) << "encoded upright";
    auto& rgba = decoded->bitmap()->rgba;
    // JPEG is lossy even for a single flat colour, so the channels are compared within 4 and not
    // exactly.
    EXPECT_NEAR(rgba[0], 220, 4);
    EXPECT_NEAR(rgba[1], 40, 4);
    EXPECT_NEAR(rgba[2], 90, 4);
}

TEST(JPEGRepresentation, LowerQualityMakesSmallerFiles)
{
    kit::Image::Bitmap bitmap { 64, 64, {} };
    // Red and green wrap around at 256 and so jump from pixel to pixel. This detail gives the
    // lower quality something to discard; a flat picture would compress to nearly the same size at
    // both settings.
    for (int i = 0; i < 64 * 64; ++i)
        bitmap.rgba.insert(bitmap.rgba.end(), { uint8_t(i * 7), uint8_t(i * 13), uint8_t(i / 16), 255 });
    auto image = kit::Image::imageWithBitmap(std::move(bitmap));
    EXPECT_LT(kit::JPEGRepresentation(*image, 0.1)->size(), kit::JPEGRepresentation(*image, 0.8)->size());
}

TEST(JPEGRepresentation, WhatIsNoPictureGivesNothing)
{
    EXPECT_FALSE(kit::JPEGRepresentation(*kit::Image::makeNamed("drawn", { 4, 4 }, {}, {}), 0.5));
    EXPECT_FALSE(kit::imageWithJPEGData({}));
    EXPECT_FALSE(kit::imageWithJPEGData(kit::toBytes("not a jpeg at all")));
    auto data = kit::JPEGRepresentation(*kit::Image::imageWithBitmap(numbered()), 0.5);
    ASSERT_TRUE(data);
    // Half the data still opens like a proper JPEG, so unlike the plain text above it can't be
    // turned down by its first bytes.
    data->resize(data->size() / 2);
    EXPECT_FALSE(kit::imageWithJPEGData(*data)) << "a cut file";
}

}
