// Pictures kept as pixels: what the painter copies is what the vectors draw, wherever the picture
// stands within a pixel and however it is scaled; a decoded picture is scaled once and its kept
// pixels go with it; and the cache stays within its bound.
#include "kit/render/RasterCache.h"
#include "kit/render/CairoHandles.h"
#include "kit/render/ImagePainter.h"
#include "kit/render/VectorArtPainter.h"
#include "kit/ui/Image.h"
#include "tests/kit/render/ShippedArtTest.h"

#include <cairo.h>

#include <cstdlib>
#include <functional>

using kit::Image;
using kit::Rect;

namespace {

class RasterCacheTest : public testsupport::ShippedArtTest {
protected:
    // A 120 x 60 pixel picture on green, drawn by `paint` under the transformation.
    static kit::CairoSurfaceHandle picture(const cairo_matrix_t& m, const std::function<void(cairo_t*)>& paint)
    {
        kit::CairoSurfaceHandle surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 120, 60));
        kit::CairoContextHandle cr(cairo_create(surface.get()));
        cairo_set_source_rgb(cr.get(), 0.03, 0.5, 0.36);
        cairo_paint(cr.get());
        cairo_set_matrix(cr.get(), &m);
        paint(cr.get());
        cairo_surface_flush(surface.get());
        return surface;
    }
    // The largest difference of one channel between two pictures, and how many pixels the art
    // changed from the background at all.
    static std::pair<int, int> compare(cairo_surface_t* a, cairo_surface_t* b, cairo_surface_t* background)
    {
        int largest = 0, inked = 0;
        const int stride = cairo_image_surface_get_stride(a);
        const unsigned char* pa = cairo_image_surface_get_data(a);
        const unsigned char* pb = cairo_image_surface_get_data(b);
        const unsigned char* pc = cairo_image_surface_get_data(background);
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 120 * 4; ++x) {
                const size_t at = static_cast<size_t>(y * stride + x);
                largest = std::max(largest, std::abs(int(pa[at]) - int(pb[at])));
                inked += x % 4 == 0 && std::abs(int(pa[at]) - int(pc[at])) > 40;
            }
        }
        return { largest, inked };
    }
};

// Pictures of every kind (theme icons, tinted, cut and whole; manifest drawing; a button face with
// its word) at 1, 2 and 3 pixels a point, on whole pixels and between them, turned too (then the
// vectors are drawn): the pixels the cache copies, on the first draw and the next, are those of the vectors
// drawn straight, within the rounding of blending the picture as one.
TEST_F(RasterCacheTest, CopiedPicturesAreWhatTheVectorsDraw)
{
    kit::ImagePainter painter;
    kit::VectorArtPainter vectors;
    const char* names[] = { "back_normal", "Account_light", "race_star_normal3", "race_detail_bar_football", "empty_refresh_normal" };
    for (const char* name : names) {
        auto image = Image::imageNamed(name);
        ASSERT_TRUE(image && image->art()) << name;
        const Rect rect { 3, 2, image->size().width, image->size().height };
        for (double scale : { 1.0, 2.0, 3.0 }) {
            for (double phase : { 0.0, 0.25, 0.5 }) {
                for (bool turned : { false, true }) {
                    cairo_matrix_t m;
                    cairo_matrix_init_scale(&m, scale, scale);
                    m.x0 = phase;
                    m.y0 = phase / 2;
                    if (turned) {
                        cairo_matrix_t turn;
                        cairo_matrix_init_rotate(&turn, 0.1);
                        cairo_matrix_multiply(&m, &turn, &m);
                    }
                    auto background = picture(m, [](cairo_t*) {});
                    auto direct = picture(m, [&](cairo_t* cr) { vectors.draw(cr, *image->art(), image->size(), rect); });
                    auto first = picture(m, [&](cairo_t* cr) { painter.drawImage(cr, *image, rect); });
                    auto again = picture(m, [&](cairo_t* cr) { painter.drawImage(cr, *image, rect); });
                    auto [firstDifference, inked] = compare(first.get(), direct.get(), background.get());
                    auto [againDifference, unused] = compare(again.get(), direct.get(), background.get());
                    (void)unused;
                    const std::string what = std::string(name) + " at " + std::to_string(scale) + "x, phase " + std::to_string(phase) + (turned ? ", turned" : "");
                    EXPECT_GT(inked, 0) << what;
                    EXPECT_LE(firstDifference, 3) << what;
                    EXPECT_LE(againDifference, 3) << what;
                }
            }
        }
    }
    // Every unturned picture was kept once per scale and phase; the turned ones not at all.
    EXPECT_EQ(painter.rasterCache().count(), std::size(names) * 3 * 3);
}

// A decoded picture is scaled down once and copied after: its pixels are those of scaling it each
// time, and a picture drawn after another is gone shows its own pixels.
TEST_F(RasterCacheTest, ADecodedPictureIsScaledOnceAndItsPixelsGoWithIt)
{
    auto bitmapOf = [](uint8_t red) {
        Image::Bitmap bitmap;
        bitmap.width = 480;
        bitmap.height = 360;
        bitmap.rgba.resize(480 * 360 * 4);
        for (size_t i = 0; i < bitmap.rgba.size(); i += 4) {
            const size_t pixel = i / 4;
            bitmap.rgba[i] = red;
            bitmap.rgba[i + 1] = static_cast<uint8_t>(pixel % 480 / 2);
            bitmap.rgba[i + 2] = static_cast<uint8_t>(red / 2 + pixel / 480 / 4);
            bitmap.rgba[i + 3] = 255;
        }
        return Image::imageWithBitmap(std::move(bitmap));
    };
    kit::ImagePainter painter;
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, 2, 2);
    m.x0 = 0.5;
    const Rect rect { 4, 3, 48, 26 };
    auto background = picture(m, [](cairo_t*) {});
    // Pictures come and go, in two colours by turns.
    for (int turn = 0; turn < 4; ++turn) {
        auto image = bitmapOf(turn % 2 ? 20 : 250);
        kit::ImagePainter straight;
        kit::CairoSurfaceHandle direct;
        {
            // A turned context is never kept: this painter scales the picture each time.
            cairo_matrix_t turned;
            cairo_matrix_init_rotate(&turned, 1e-9);
            cairo_matrix_multiply(&turned, &turned, &m);
            direct = picture(turned, [&](cairo_t* cr) { straight.drawImage(cr, *image, rect); });
        }
        auto first = picture(m, [&](cairo_t* cr) { painter.drawImage(cr, *image, rect); });
        auto again = picture(m, [&](cairo_t* cr) { painter.drawImage(cr, *image, rect); });
        auto [firstDifference, inked] = compare(first.get(), direct.get(), background.get());
        auto [againDifference, unused] = compare(again.get(), direct.get(), background.get());
        (void)unused;
        EXPECT_GT(inked, 0) << "turn " << turn;
        EXPECT_LE(firstDifference, 3) << "turn " << turn;
        EXPECT_LE(againDifference, 3) << "turn " << turn;
        EXPECT_EQ(straight.rasterCache().count(), 0u);
    }
}

// The cache keeps at most its bytes, dropping the pictures drawn longest ago; a dropped picture is
// drawn again when asked for.
TEST_F(RasterCacheTest, KeepsAtMostItsBytesAndDrawsWhatItDroppedAgain)
{
    auto image = Image::imageNamed("race_detail_bar_football");
    ASSERT_TRUE(image && image->art());
    // A 12-point picture at 2 pixels a point, whole pixels: its ink fits 24 x 24 pixels or so.
    kit::RasterCache cache(3 * 26 * 26 * 4);
    kit::VectorArtPainter vectors;
    int drawn = 0;
    auto draw = [&](double scale) {
        cairo_matrix_t m;
        cairo_matrix_init_scale(&m, scale, scale);
        auto surface = picture(m, [&](cairo_t* cr) {
            auto outcome = cache.draw(cr, image->art(), kit::RasterCache::Keeping::Hold, "", image->size(), { 0, 0, 12, 12 }, [&](cairo_t* context) {
                ++drawn;
                return vectors.draw(context, *image->art(), image->size(), { 0, 0, 12, 12 });
            });
            EXPECT_EQ(outcome, kit::RasterCache::Outcome::Drawn);
        });
        EXPECT_LE(cache.bytes(), size_t(3 * 26 * 26 * 4));
    };
    for (double scale : { 2.0, 2.01, 2.02, 2.03 })
        draw(scale);
    EXPECT_EQ(drawn, 4);
    EXPECT_LE(cache.count(), 3u);
    // The most recent ones are kept; the first one went and is drawn again.
    draw(2.03);
    EXPECT_EQ(drawn, 4);
    draw(2.0);
    EXPECT_EQ(drawn, 5);
}

}
