// The decoder's limits and its reduced decoding, on pictures made in the test.
#include "kit/services/ImageDecoder.h"

#include "kit/store/Files.h"
#include "kit/ui/Image.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/TestPictures.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace {

using Code = kit::ImageDecoderError;

class ImageDecoderTest : public testsupport::PlatformTest {
protected:
    std::filesystem::path write(const std::string& name, const kit::Bytes& bytes)
    {
        auto file = tempRoot / name;
        EXPECT_TRUE(kit::writeFileAtomically(file, bytes));
        return file;
    }
    // A file of `length` bytes starting with `start`, the rest a hole that takes no room on disk.
    std::filesystem::path sparse(const std::string& name, const kit::Bytes& start, off_t length)
    {
        auto file = tempRoot / name;
        int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::write(fd, start.data(), start.size()), static_cast<ssize_t>(start.size()));
        EXPECT_EQ(::ftruncate(fd, length), 0);
        ::close(fd);
        return file;
    }
};

// A JPEG whose frame comes after an Exif segment of about 70 KB (longer than the first bytes read).
kit::Bytes jpegWithLongExif(int width, int height)
{
    auto jpeg = testsupport::jpegOfColor(width, height, 40);
    kit::Bytes segment;
    for (int i = 0; i < 2; ++i) {
        const size_t length = 35000;
        kit::Bytes app1 = { 0xFF, 0xE1, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length & 0xFF), 'E', 'x', 'i', 'f', 0, 0 };
        app1.resize(2 + length, 0);
        segment.insert(segment.end(), app1.begin(), app1.end());
    }
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

// The limits hold for bytes and for files alike: nothing too long, too wide or of too many pixels
// is decoded, and nothing is made room for before its header is checked.
TEST_F(ImageDecoderTest, PicturesBeyondTheLimitsAreRefusedBeforeTheirPixels)
{
    kit::ImageDecoder::Limits small;
    small.maximumFileLength = 64;
    struct Case {
        const char* name;
        kit::Bytes bytes;
        kit::ImageDecoder::Limits limits;
        std::optional<Code> refusal; // none: decodes
        kit::Size size;
    };
    const Case cases[] = {
        { "a PNG of 70 bytes declaring 30000 x 30000", testsupport::pngDeclaring(30000, 30000), {}, Code::TooLarge, {} },
        { "a JPEG declaring 65000 x 65000", testsupport::jpegDeclaring(65000, 65000), {}, Code::TooLarge, {} },
        { "a side past 8192", testsupport::pngDeclaring(8193, 2), {}, Code::TooLarge, {} },
        { "more than 16 megapixels on short sides", testsupport::jpegDeclaring(4097, 4097), {}, Code::TooLarge, {} },
        { "a PNG declaring no width", testsupport::pngDeclaring(0, 10), {}, Code::Unreadable, {} },
        { "longer than the limit", testsupport::pngOfColor(30, 30, 7), small, Code::TooLarge, {} },
        { "within every limit", testsupport::jpegOfColor(64, 48, 7), {}, std::nullopt, { 64, 48 } },
        { "at the limit of pixels", testsupport::pngOfColor(200, 100, 7), { 1 << 20, 200, 20000 }, std::nullopt, { 200, 100 } },
        { "one pixel past it", testsupport::pngOfColor(200, 101, 7), { 1 << 20, 200, 20000 }, Code::TooLarge, {} },
        { "a frame after a long Exif segment", jpegWithLongExif(40, 30), {}, std::nullopt, { 40, 30 } },
        { "not a picture", kit::toBytes("GIF89a and more"), {}, Code::Unreadable, {} },
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto fromBytes = kit::ImageDecoder::decode(c.bytes, c.limits);
        auto fromFile = kit::ImageDecoder::decodeFile(write("case" + std::to_string(n++) + ".pic", c.bytes), c.limits);
        for (const auto* result : { &fromBytes, &fromFile }) {
            if (c.refusal) {
                ASSERT_FALSE(*result);
                EXPECT_EQ(result->error().domain, kit::ImageDecoderErrorDomain);
                EXPECT_EQ(result->error().code, static_cast<long>(*c.refusal));
            } else {
                ASSERT_TRUE(*result) << result->error().message.value_or("");
                EXPECT_EQ((**result)->size(), c.size);
            }
        }
    }
}

// A file is looked at before it is read: one that is no regular file or longer than the limit is
// refused unread, at once, however large it claims to be.
TEST_F(ImageDecoderTest, FilesAreCheckedBeforeTheyAreRead)
{
    auto fifo = tempRoot / "pipe.jpg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directories(tempRoot / "folder.png");
    const auto whole = testsupport::pngOfColor(50, 50, 1);
    struct Case {
        const char* name;
        std::filesystem::path file;
        Code refusal;
    };
    const Case cases[] = {
        { "a sparse file of 2 GB named like a photo", sparse("huge.jpg", testsupport::jpegOfColor(8, 8, 0), off_t(2) << 30), Code::TooLarge },
        { "a 9 MB file whose header declares 30000 x 30000", sparse("declares.png", testsupport::pngDeclaring(30000, 30000), 9 << 20), Code::TooLarge },
        { "a FIFO, never waited for", fifo, Code::Unreadable },
        { "a folder", tempRoot / "folder.png", Code::Unreadable },
        { "a file that is gone", tempRoot / "gone.jpg", Code::Unreadable },
        { "a picture cut after its header", write("cut.png", kit::Bytes(whole.begin(), whole.begin() + 40)), Code::Unreadable },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto start = std::chrono::steady_clock::now();
        for (const auto& result : { kit::ImageDecoder::decodeFile(c.file), kit::ImageDecoder::decodeFileCovering(c.file, 100) }) {
            ASSERT_FALSE(result);
            EXPECT_EQ(result.error().code, static_cast<long>(c.refusal));
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "refused without reading it";
    }
}

// A thumbnail is decoded small: a JPEG at the library's reduced scales, a PNG row by row into its
// reduction; both sides stay at least the side asked for, and the colours and orientation hold.
TEST_F(ImageDecoderTest, ThumbnailsAreDecodedReducedYetCoverTheirSide)
{
    struct Case {
        const char* name;
        kit::Bytes bytes;
        int side;
        kit::Size size;
        uint8_t red;
    };
    const Case cases[] = {
        // 1/8, the library's smallest scale, still covers 150.
        { "JPEG 1600 x 1200 for 150 at 1/8", testsupport::jpegOfColor(1600, 1200, 200), 150, { 200, 150 }, 200 },
        // 5/8 is the smallest scale that covers 500 (1/2 would give 450).
        { "JPEG 1200 x 900 for 500 at 5/8", testsupport::jpegOfColor(1200, 900, 60), 500, { 750, 563 }, 60 },
        // 1/8 gives 400 x 300, reduced by 2 whole.
        { "JPEG 3200 x 2400 for 150 at 1/16", testsupport::jpegOfColor(3200, 2400, 120), 150, { 200, 150 }, 120 },
        { "PNG 1600 x 1200 for 150, reduced by 8", testsupport::pngOfColor(1600, 1200, 90), 150, { 200, 150 }, 90 },
        { "PNG 1000 x 300 for 156", testsupport::pngOfColor(1000, 300, 33), 156, { 1000, 300 }, 33 },
        { "interlaced PNG 800 x 640 for 100", testsupport::interlacedPngOfColor(800, 640, 150), 100, { 133, 106 }, 150 },
        { "a picture smaller than the side", testsupport::pngOfColor(50, 40, 12), 156, { 50, 40 }, 12 },
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto thumbnail = kit::ImageDecoder::decodeFileCovering(write("thumb" + std::to_string(n++) + ".pic", c.bytes), c.side);
        ASSERT_TRUE(thumbnail) << thumbnail.error().message.value_or("");
        EXPECT_EQ((*thumbnail)->size(), c.size);
        const auto& rgba = (*thumbnail)->bitmap()->rgba;
        EXPECT_NEAR(rgba[rgba.size() / 2 / 4 * 4], c.red, 2);
        EXPECT_EQ(rgba[3], 255);
    }
}

}
