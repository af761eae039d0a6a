// The upload encoding of photos: fitted within 1024 x 1024, JPEG at a quality falling with the area.
#include "ui/ImageAddition.h"
#include "kit/services/ImageDecoder.h"
#include "kit/ui/Image.h"
#include "tests/ui/ImageAdditionTestApi.h"

#include <gtest/gtest.h>

namespace {

// A picture of `points` in size made of few pixels (a low scale), so large sizes stay cheap.
std::shared_ptr<const kit::Image> picture(kit::Size points, double scale = 0.1)
{
    // 3000 x 4000 points become 300 x 400 pixels at the default scale. The cast cuts fractions:
    // 2048 x 1536 gives 204 x 153 pixels, slightly smaller in points but still 4:3, so the fitted
    // sizes hold.
    int width = static_cast<int>(points.width * scale);
    int height = static_cast<int>(points.height * scale);
    kit::Image::Bitmap bitmap { width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 200) };
    return kit::Image::imageWithBitmap(std::move(bitmap), scale);
}

kit::Size jpegSize(const std::optional<kit::Bytes>& data)
{
    // Absent data and data that cannot be decoded both give a zero size, so a failed encoding
    // shows up as a wrong size in the comparison.
    if (!data)
        return {};
    auto image = kit::ImageDecoder::decode(*data);
    return image ? (*image)->size() : kit::Size {};
}

TEST(ImageAddition, TheQualityFallsWithTheArea)
{
    struct Case {
        kit::Size size;
        double quality;
    };
    // The values lie on 0.8 - 0.7 x area / (1024 x 1024): 1024 x 768 is three quarters of the full
    // area, so 0.8 - 0.525 = 0.275. A single pixel stays at almost 0.8.
    for (auto& c : std::vector<Case> { { { 1024, 768 }, 0.275 }, { { 1024, 1024 }, 0.1 }, { { 640, 480 }, 0.594921875 },
             { { 512, 512 }, 0.625 }, { { 1024, 1000 }, 0.1164 }, { { 1, 1 }, 0.8 } }) {
        EXPECT_NEAR(ImageAdditionTestApi::uploadQuality(c.size), c.quality, 1e-4) << c.size.width << "x" << c.size.height;
    }
}

TEST(ImageAddition, ResizingKeepsTheAspectRatioWithinTheTarget)
{
    struct Case {
        kit::Size original;
        kit::Size fitted;
    };
    // The smaller of the two side ratios wins: 3000 x 4000 shrinks by 0.256 to 768 x 1024.
    // resizeImage also enlarges: 300 x 100 grows to 1024 wide, and the height of 341.33 is cut to
    // 341.
    for (auto& c : std::vector<Case> { { { 2048, 1536 }, { 1024, 768 } }, { { 3000, 4000 }, { 768, 1024 } },
             { { 2000, 2000 }, { 1024, 1024 } }, { { 300, 100 }, { 1024, 341 } } }) {
        auto fitted = ImageAddition::resizeImage(*picture(c.original), { 1024, 1024 });
        ASSERT_TRUE(fitted);
        EXPECT_EQ(fitted->size(), c.fitted) << c.original.width << "x" << c.original.height;
        EXPECT_EQ(fitted->scale(), 1.0);
    }
}

TEST(ImageAddition, OnlyPhotosLargerThan1024AreFittedBeforeEncoding)
{
    EXPECT_EQ(jpegSize(ImageAddition::handleImageAndReturnData(*picture({ 3000, 4000 }))), (kit::Size { 768, 1024 }));
    EXPECT_EQ(jpegSize(ImageAddition::handleImageAndReturnData(*picture({ 2048, 1536 }))), (kit::Size { 1024, 768 }));
    // Not resized: the picture's own pixels are encoded.
    EXPECT_EQ(jpegSize(ImageAddition::handleImageAndReturnData(*picture({ 1024, 1000 }, 1))), (kit::Size { 1024, 1000 }));
    // The limit counts points, not pixels: 640 x 480 points are within 1024, so all 1280 x 960
    // pixels are kept.
    EXPECT_EQ(jpegSize(ImageAddition::handleImageAndReturnData(*picture({ 640, 480 }, 2))), (kit::Size { 1280, 960 }));
}

TEST(ImageAddition, APictureIsDrawnForItsEncodingUnlessItHasNoSize)
{
    auto drawn = kit::Image::makeNamed("drawn", { 2000, 20 }, {}, { kit::Image::Shape::Rect, kit::Color::blackColor() });
    // Scaled by 0.512, the height of 20 becomes 10.24 and ends as 10.
    EXPECT_EQ(jpegSize(ImageAddition::handleImageAndReturnData(*drawn)), (kit::Size { 1024, 10 }));
    auto empty = kit::Image::makeNamed("empty", { 0, 0 }, {}, {});
    EXPECT_FALSE(ImageAddition::handleImageAndReturnData(*empty));
    EXPECT_FALSE(ImageAddition::resizeImage(*empty, { 10, 10 }));
}

TEST(ImageAddition, APhotoIsTurnedUprightOnceAndAnUprightOneIsKept)
{
    // Two pixels stored side by side, shown turned a quarter: red above blue.
    kit::Image::Bitmap stored { 2, 1, { 255, 0, 0, 255, 0, 0, 255, 255 } };
    auto camera = kit::Image::imageWithBitmap(stored, 1.0, kit::Image::Orientation::Right);
    ASSERT_EQ(camera->size(), (kit::Size { 1, 2 }));
    auto upright = ImageAddition::imageFixedOrientation(camera);
    ASSERT_TRUE(upright && upright->bitmap());
    EXPECT_EQ(upright->imageOrientation(), kit::Image::Orientation::Up);
    EXPECT_EQ(upright->size(), (kit::Size { 1, 2 }));
    EXPECT_EQ(upright->scale(), 1.0);
    // The bytes equal the stored ones, since red comes first either way; the width of 1 checked
    // below tells two rows from one.
    EXPECT_EQ(upright->bitmap()->rgba, (std::vector<uint8_t> { 255, 0, 0, 255, 0, 0, 255, 255 }));
    EXPECT_EQ(upright->bitmap()->width, 1);

    // Compares pointers: an upright image comes back as the same object, not as a copy, and null
    // passes through.
    EXPECT_EQ(ImageAddition::imageFixedOrientation(upright), upright);
    EXPECT_EQ(ImageAddition::imageFixedOrientation(nullptr), nullptr);
}

}
