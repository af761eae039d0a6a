// Icons kept on disk between runs: the first draw keeps them, a later run copies the same pixels
// without drawing, and a kept file that is damaged or stale is drawn and kept again.
#include "kit/render/RasterDiskCache.h"
#include "kit/render/CairoHandles.h"
#include "kit/render/ImagePainter.h"
#include "kit/render/RasterCache.h"
#include "kit/ui/Image.h"
#include "tests/kit/render/ShippedArtTest.h"
#include "tests/support/SparseFiles.h"

#include <cairo.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <vector>

using kit::Image;
using kit::RasterDiskCache;
using kit::Rect;

namespace {

class RasterDiskCacheTest : public testsupport::ShippedArtTest {
protected:
    void SetUp() override
    {
        ShippedArtTest::SetUp();
        folder = RasterDiskCache::defaultFolder();
        ASSERT_FALSE(folder.empty());
        ASSERT_TRUE(folder.string().starts_with(tempRoot.string()));
        RasterDiskCache::setShared(std::make_shared<RasterDiskCache>(folder));
    }
    void TearDown() override
    {
        RasterDiskCache::setShared(nullptr);
        ShippedArtTest::TearDown();
    }
    // A 120 x 60 pixel picture, clear, drawn by `paint` under the transformation.
    static kit::CairoSurfaceHandle picture(const cairo_matrix_t& m, const std::function<void(cairo_t*)>& paint)
    {
        kit::CairoSurfaceHandle surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 120, 60));
        kit::CairoContextHandle cr(cairo_create(surface.get()));
        cairo_set_matrix(cr.get(), &m);
        paint(cr.get());
        cairo_surface_flush(surface.get());
        return surface;
    }
    // Draws a 20-point square picture named `name` in a run of its own (nothing in memory), counting
    // in `drawn` each time it is drawn rather than taken from the folder.
    static void drawSquare(const std::string& name, int& drawn)
    {
        kit::RasterCache cache;
        cairo_matrix_t m;
        cairo_matrix_init_identity(&m);
        picture(m, [&](cairo_t* cr) {
            cache.draw(
                cr, std::make_shared<int>(0), kit::RasterCache::Keeping::Hold, "", { 20, 20 }, { 1, 1, 20, 20 },
                [&](cairo_t* context) {
                    ++drawn;
                    cairo_rectangle(context, 1, 1, 20, 20);
                    cairo_fill(context);
                    return true;
                },
                [&] { return kit::RasterCache::Identity { name, {} }; });
        });
    }
    static bool samePixels(cairo_surface_t* a, cairo_surface_t* b)
    {
        const size_t bytes = static_cast<size_t>(cairo_image_surface_get_stride(a)) * 60;
        return std::memcmp(cairo_image_surface_get_data(a), cairo_image_surface_get_data(b), bytes) == 0;
    }
    size_t files() const
    {
        size_t count = 0;
        std::error_code ec;
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            count += it->path().extension() == ".raster";
        return count;
    }

    std::filesystem::path folder;
};

// Pictures of every kind (theme icons, tinted, cut and whole; a manifest drawing; a button face
// with its word) at 1, 2 and 3 pixels a point, on whole pixels and between them: the first run
// keeps a file for each, and a later run (a painter with nothing in memory) shows
// exactly the pixels of drawing the vectors afresh without the disk cache.
TEST_F(RasterDiskCacheTest, AFirstRunKeepsThePicturesAndALaterOneCopiesTheSamePixels)
{
    const char* names[] = { "back_normal", "Account_light", "race_star_normal3", "race_detail_bar_football", "empty_refresh_normal" };
    struct Place {
        double scale, phase;
    };
    const Place places[] = { { 1, 0 }, { 2, 0 }, { 2, 0.5 }, { 3, 0.25 } };
    kit::ImagePainter firstRun;
    size_t pictures = 0;
    for (const char* name : names) {
        auto image = Image::imageNamed(name);
        ASSERT_TRUE(image && image->art()) << name;
        const Rect rect { 3, 2, image->size().width, image->size().height };
        for (const auto& place : places) {
            cairo_matrix_t m;
            cairo_matrix_init_scale(&m, place.scale, place.scale);
            m.x0 = place.phase;
            m.y0 = place.phase / 2;
            const std::string what = std::string(name) + " at " + std::to_string(place.scale) + "x, phase " + std::to_string(place.phase);

            RasterDiskCache::setShared(nullptr);
            kit::ImagePainter fresh;
            auto expected = picture(m, [&](cairo_t* cr) { fresh.drawImage(cr, *image, rect); });
            RasterDiskCache::setShared(std::make_shared<RasterDiskCache>(folder));

            auto first = picture(m, [&](cairo_t* cr) { firstRun.drawImage(cr, *image, rect); });
            ++pictures;
            EXPECT_EQ(files(), pictures) << what;
            kit::ImagePainter laterRun;
            auto later = picture(m, [&](cairo_t* cr) { laterRun.drawImage(cr, *image, rect); });
            EXPECT_TRUE(samePixels(first.get(), expected.get())) << what;
            EXPECT_TRUE(samePixels(later.get(), expected.get())) << what;
        }
    }
}

// The folder is bounded in bytes: past the bound the files used least recently go (a file read is
// used), and what is left is within it.
TEST_F(RasterDiskCacheTest, TheFolderKeepsAtMostItsBytesTheLeastRecentlyUsedGoingFirst)
{
    std::filesystem::create_directories(folder);
    int drawn = 0;
    auto draw = [&](const std::string& name) { drawSquare(name, drawn); };
    auto keptFiles = [&] {
        std::set<std::filesystem::path> kept;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            kept.insert(entry.path());
        return kept;
    };
    // Draws the picture and makes its new file look used `hoursAgo`.
    auto drawUsed = [&](const std::string& name, int hoursAgo) {
        const auto before = keptFiles();
        draw(name);
        for (const auto& path : keptFiles())
            if (!before.contains(path))
                std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(hoursAgo));
    };
    drawUsed("first", 3);
    ASSERT_EQ(files(), 1u);
    const auto oneFile = std::filesystem::file_size(*keptFiles().begin());
    // Room for two and a half pictures.
    const auto limit = oneFile * 5 / 2;
    RasterDiskCache::setShared(std::make_shared<RasterDiskCache>(folder, limit));
    drawUsed("second", 2);
    ASSERT_EQ(files(), 2u);
    drawn = 0;
    draw("first");
    EXPECT_EQ(drawn, 0) << "the first is read, and so used now";
    draw("third");
    EXPECT_EQ(files(), 2u);
    uintmax_t bytes = 0;
    for (const auto& path : keptFiles())
        bytes += std::filesystem::file_size(path);
    EXPECT_LE(bytes, limit);
    drawn = 0;
    draw("third");
    draw("first");
    EXPECT_EQ(drawn, 0) << "the pictures used last are kept";
    draw("second");
    EXPECT_EQ(drawn, 1) << "the one used least recently went";
}

// A file longer than any the cache writes for its picture (past the folder's bound, or a sparse
// file of 5 GB that begins as the picture's file does) is a miss, never read: it goes, and the
// picture drawn again takes its place where it fits.
TEST_F(RasterDiskCacheTest, AFileLongerThanAnyTheCacheWritesIsAMissAndGoesUnread)
{
    int drawn = 0;
    auto draw = [&] { drawSquare("a square", drawn); };
    draw();
    ASSERT_EQ(files(), 1u);
    const auto file = std::filesystem::directory_iterator(folder)->path();
    const auto size = std::filesystem::file_size(file);
    std::ifstream in(file, std::ios::binary);
    const kit::Bytes kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(kept.size(), size);

    struct Case {
        const char* what;
        uint64_t byteLimit;
        uint64_t length;
        // Whether the picture drawn again is kept.
        bool keptAnew;
    };
    const Case cases[] = {
        { "a whole file past the folder's bound", size - 1, size, false },
        { "a sparse file of 5 GB", RasterDiskCache::DefaultByteLimit, uint64_t(5) << 30, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(testsupport::plantSparseFile(file, c.length, kept));
        RasterDiskCache::setShared(std::make_shared<RasterDiskCache>(folder, c.byteLimit));
        drawn = 0;
        const uint64_t before = testsupport::bytesReadSoFar();
        draw();
        EXPECT_LT(testsupport::bytesReadSoFar() - before, 4096u) << "the file was read";
        EXPECT_EQ(drawn, 1) << "drawn again";
        if (c.keptAnew) {
            EXPECT_EQ(std::filesystem::file_size(file), size);
            draw();
            EXPECT_EQ(drawn, 1) << "copied from the file kept anew";
        } else {
            EXPECT_FALSE(std::filesystem::exists(file));
        }
    }
}

// A kept file that cannot be trusted is drawn again and kept anew, with the pixels of a fresh
// drawing; the run after that copies it again without drawing.
TEST_F(RasterDiskCacheTest, ADamagedOrStaleFileIsDrawnAgain)
{
    const auto source = tempRoot / "drawing.svg";
    std::ofstream(source) << "<svg/>";
    const kit::RasterCache::Identity identity { "a red and blue square", { source } };
    const kit::RasterCache::Identity other { "another square", {} };
    auto art = std::make_shared<int>(0);
    int drawn = 0;
    auto draw = [&](const kit::RasterCache::Identity& which) {
        kit::RasterCache cache;
        cairo_matrix_t m;
        cairo_matrix_init_scale(&m, 2, 2);
        return picture(m, [&](cairo_t* cr) {
            auto outcome = cache.draw(
                cr, art, kit::RasterCache::Keeping::Hold, "", { 10, 10 }, { 1, 1, 10, 10 },
                [&](cairo_t* context) {
                    ++drawn;
                    cairo_set_source_rgba(context, 0.8, 0.1, 0.1, 0.7);
                    cairo_rectangle(context, 1, 1, 10, 10);
                    cairo_fill(context);
                    cairo_set_source_rgb(context, 0.1, 0.2, 0.9);
                    cairo_arc(context, 6, 6, 3, 0, 6.3);
                    cairo_fill(context);
                    return true;
                },
                [&] { return which; });
            EXPECT_EQ(outcome, kit::RasterCache::Outcome::Drawn);
        });
    };
    auto expected = draw(identity);
    ASSERT_EQ(drawn, 1);
    draw(other);
    ASSERT_EQ(files(), 2u);
    // The key the raster cache gives a picture is its own: the picture's file is the one without
    // which it is drawn.
    std::vector<std::filesystem::path> keptFiles;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        keptFiles.push_back(entry.path());
    std::filesystem::path file, otherFile;
    for (const auto& path : keptFiles) {
        drawn = 0;
        auto aside = path;
        aside += ".aside";
        std::filesystem::rename(path, aside);
        draw(identity);
        (drawn == 1 ? file : otherFile) = path;
        std::filesystem::remove(path);
        std::filesystem::rename(aside, path);
    }
    ASSERT_FALSE(file.empty());
    ASSERT_FALSE(otherFile.empty());
    const auto size = std::filesystem::file_size(file);

    struct Case {
        const char* what;
        std::function<void()> spoil;
    };
    auto flipByte = [&](std::uintmax_t at) {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekg(static_cast<std::streamoff>(at));
        char c = 0;
        f.get(c);
        f.seekp(static_cast<std::streamoff>(at));
        f.put(static_cast<char>(c ^ 0x5A));
    };
    const Case cases[] = {
        { "cut short", [&] { std::filesystem::resize_file(file, size - 7); } },
        { "empty", [&] { std::filesystem::resize_file(file, 0); } },
        { "a pixel changed", [&] { flipByte(size - 5); } },
        { "its mark changed", [&] { flipByte(0); } },
        { "longer", [&] { std::ofstream(file, std::ios::app | std::ios::binary) << "more"; } },
        { "another picture's file", [&] { std::filesystem::copy_file(otherFile, file, std::filesystem::copy_options::overwrite_existing); } },
        { "a folder in its place", [&] {
             std::filesystem::remove(file);
             std::filesystem::create_directory(file);
         } },
        { "its source changed", [&] { std::ofstream(source, std::ios::app) << "<!-- a newer drawing -->"; } },
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        drawn = 0;
        auto kept = draw(identity);
        EXPECT_EQ(drawn, 0) << "copied from the file";
        EXPECT_TRUE(samePixels(kept.get(), expected.get()));
        item.spoil();
        auto again = draw(identity);
        EXPECT_EQ(drawn, 1) << "drawn again";
        EXPECT_TRUE(samePixels(again.get(), expected.get()));
        if (std::filesystem::is_directory(file)) {
            // What is not a file is not replaced; the picture is drawn on every run.
            std::filesystem::remove(file);
            draw(identity);
        }
        drawn = 0;
        auto kept2 = draw(identity);
        EXPECT_EQ(drawn, 0) << "kept anew";
        EXPECT_TRUE(samePixels(kept2.get(), expected.get()));
    }
}

}
