/*
 * Checks how images become pixels, by drawing a window and reading colours back at chosen points.
 * The fixture gives a test its own temporary resources folder, and images reach the views through
 * a PNG and manifest written there, through shapes registered in the catalog, or through bitmaps
 * built in memory. Frames are in points while the drawn bitmap is read in pixels, so a probe is
 * the point multiplied by the scale passed to draw. The last test draws nothing and checks only
 * the arithmetic that places an image.
 */
#include "kit/render/ImagePainter.h"
#include "kit/base/Resources.h"
#include "kit/ui/ImageCatalog.h"
#include "kit/ui/ImageView.h"
#include "tests/kit/render/RenderTest.h"
#include "tests/support/TemporaryResources.h"
#include "tests/support/TestHooks.h"

#include <cairo.h>

#include <fstream>

using kit::Color;
using kit::ContentMode;
using kit::Image;
using kit::ImageView;
using kit::Rect;

namespace {

class ImagePainterTest : public testsupport::RenderTest {
protected:
    void SetUp() override
    {
        // The base goes first because the resources folder is made under its tempRoot; TearDown
        // undoes the two in reverse.
        RenderTest::SetUp();
        resources.emplace(tempRoot / "resources");
        folder = resources->folder();
    }
    void TearDown() override
    {
        resources.reset();
        RenderTest::TearDown();
    }
    // A PNG of width × height pixels: the left half red, the right half blue.
    void writeFlag(const std::string& name, int width, int height)
    {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, 1, 0, 0);
        // Dividing by 2.0 keeps the halves equal for an odd width too. For 16 pixels the seam
        // falls at 8, between two pixels, so no column mixes red and blue.
        cairo_rectangle(cr, 0, 0, width / 2.0, height);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0, 0, 1);
        cairo_rectangle(cr, width / 2.0, 0, width / 2.0, height);
        cairo_fill(cr);
        // The surface holds its own reference, so it outlives the context and can still be written
        // out.
        cairo_destroy(cr);
        // ASSERT_EQ needs a function returning void, and a failure leaves this helper, not the
        // test that called it.
        ASSERT_EQ(cairo_surface_write_to_png(s, (folder / "images" / name).c_str()), CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(s);
    }
    // The temporary stream closes at the end of the statement, so the whole text is on disk before
    // the next statement runs. A second call replaces the first manifest.
    void writeManifest(const std::string& text) { std::ofstream(folder / "images" / "render.json") << text; }
    // Returns the view so that a test looping over cases can take it out of the shared window
    // again.
    std::shared_ptr<ImageView> addImageView(std::shared_ptr<const Image> image, const Rect& frame, ContentMode mode = ContentMode::ScaleToFill)
    {
        auto view = std::make_shared<ImageView>(frame);
        view->setImage(std::move(image));
        view->setContentMode(mode);
        window->addSubview(view);
        return view;
    }
    // Takes one colour per pixel, row by row, and the caller must pass width × height of them. The
    // cast truncates: red becomes 255, 0, 0, 255, while a component of 0.5 would become 127.
    static Image::Bitmap bitmapOf(int width, int height, const std::vector<Color>& pixels)
    {
        Image::Bitmap b { width, height, {} };
        for (const auto& c : pixels) {
            for (double v : { c.red, c.green, c.blue, c.alpha })
                b.rgba.push_back(static_cast<uint8_t>(v * 255));
        }
        return b;
    }
    // Optional because it can only be built once SetUp has run, and must be gone before the base
    // tears down.
    std::optional<testsupport::TemporaryResources> resources;
    std::filesystem::path folder;
    const Color red = Color::redColor();
    const Color blue = Color::blueColor();
    const Color white = Color::whiteColor();
};

TEST_F(ImagePainterTest, PngResourcesAreDrawnAtTheirFrameByTheContentMode)
{
    writeFlag("flag.png", 16, 8); // 8 × 4 points at two pixels a point
    writeManifest(R"({ "flag": { "size": [8, 4], "file": "flag.png" }, "broken": { "size": [8, 4], "file": "broken.png", "color": "00FF00" } })");
    std::ofstream(folder / "images" / "broken.png") << "not a png";
    addImageView(Image::imageNamed("flag"), { 20, 20, 80, 40 });
    addImageView(Image::imageNamed("flag"), { 120, 20, 80, 40 }, ContentMode::Center);
    addImageView(Image::imageNamed("broken"), { 220, 20, 80, 40 });

    // The stretched flag covers x 20 to 100 and y 20 to 60 with its seam at x 60. The probes at
    // 100.5 and 19.5 fall just outside: at scale 1 they truncate to pixels 100 and 19.
    for (double scale : { 1.0, 2.0 }) {
        auto bitmap = draw(scale);
        auto at = [&](double x, double y, const Color& c) { return hasColor(bitmap, static_cast<int>(x * scale), static_cast<int>(y * scale), c); };
        EXPECT_TRUE(at(21, 21, red)) << scale;
        EXPECT_TRUE(at(50, 58, red)) << scale;
        EXPECT_TRUE(at(70, 21, blue)) << scale;
        EXPECT_TRUE(at(99, 59, blue)) << scale;
        EXPECT_TRUE(at(100.5, 40, white)) << scale;
        EXPECT_TRUE(at(19.5, 40, white)) << scale;
        // Centred at its own size: 8 × 4 points in the middle of the frame.
        EXPECT_TRUE(at(157, 39, red)) << scale;
        EXPECT_TRUE(at(163, 41, blue)) << scale;
        // The centred image covers x 156 to 164 and y 38 to 42, so this probe and the next lie
        // just left of it and just above it.
        EXPECT_TRUE(at(155, 40, white)) << scale;
        EXPECT_TRUE(at(160, 37.5, white)) << scale;
        // A file that is no picture draws as the placeholder.
        EXPECT_TRUE(at(260, 40, Color::greenColor())) << scale;
    }
}

TEST_F(ImagePainterTest, PlaceholdersDrawTheirShapeInTheirColour)
{
    kit::ImageCatalog::shared().registerImage("dot", { 10, 10 }, { Image::Shape::Circle, red });
    kit::ImageCatalog::shared().registerImage("box", { 10, 10 }, { Image::Shape::Rect, blue });
    addImageView(Image::imageNamed("dot"), { 0, 0, 40, 40 });
    addImageView(Image::imageNamed("box"), { 50, 0, 40, 40 }, ContentMode::ScaleAspectFit);
    auto bitmap = draw();
    EXPECT_TRUE(hasColor(bitmap, 20, 20, red));
    // The corner probe is about 25 points from the centre (20, 20), beyond the circle's radius of
    // 20, so the background shows.
    EXPECT_TRUE(hasColor(bitmap, 2, 2, white));
    EXPECT_TRUE(hasColor(bitmap, 51, 1, blue));
    EXPECT_TRUE(hasColor(bitmap, 89, 39, blue));
}

TEST_F(ImagePainterTest, BitmapsAreTurnedByTheirOrientation)
{
    using O = Image::Orientation;
    struct Case {
        O orientation;
        Color topLeft, other; // the other: right of it (upright, down) or below it (turned)
    };
    // The source is one row, red then blue. A half turn and a mirror image both reverse it, so
    // Down and UpMirrored expect the same colours; Left brings the right end to the top, and Right
    // the left end.
    const Case cases[] = {
        { O::Up, red, blue },
        { O::Down, blue, red },
        { O::UpMirrored, blue, red },
        { O::Left, blue, red },
        { O::Right, red, blue },
    };
    for (const auto& c : cases) {
        auto image = Image::imageWithBitmap(bitmapOf(2, 1, { red, blue }), 1.0, c.orientation);
        ASSERT_TRUE(image);
        // Ten points per source pixel puts the colour change at 10, well away from the probes at 3
        // and 17.
        auto view = addImageView(image, { 0, 0, image->size().width * 10, image->size().height * 10 });
        auto bitmap = draw();
        // A quarter turn makes the 2 × 1 image 1 × 2, so the second colour is then looked for
        // below the first, not beside it.
        bool turned = image->size().height == 2;
        EXPECT_TRUE(hasColor(bitmap, 3, 3, c.topLeft)) << static_cast<int>(c.orientation);
        EXPECT_TRUE(hasColor(bitmap, turned ? 3 : 17, turned ? 17 : 3, c.other)) << static_cast<int>(c.orientation);
        view->removeFromSuperview();
    }
}

TEST_F(ImagePainterTest, CapInsetsKeepTheEdgesWhileTheMiddleStretchesOrTiles)
{
    // 6 × 6 points at two pixels a point: a red frame 2 points wide round a blue middle.
    std::vector<Color> pixels;
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x)
            pixels.push_back(x < 4 || x >= 8 || y < 4 || y >= 8 ? red : blue);
    }
    for (auto mode : { Image::ResizingMode::Stretch, Image::ResizingMode::Tile }) {
        auto image = Image::imageWithBitmap(bitmapOf(12, 12, pixels), 2.0)->resizableImageWithCapInsets({ 2, 2, 2, 2 }, mode);
        // At two pixels a point the view covers pixels 20 to 140 across and 20 to 80 down, with a
        // red edge 4 pixels wide. Stretching the whole image instead would widen the left edge to
        // 40 pixels and turn the probe at (30, 30) red. The middle is one plain colour, so both
        // modes expect the same result.
        auto view = addImageView(image, { 10, 10, 60, 30 });
        auto bitmap = draw(2);
        int m = static_cast<int>(mode);
        EXPECT_TRUE(hasColor(bitmap, 22, 22, red)) << m;
        EXPECT_TRUE(hasColor(bitmap, 80, 22, red)) << m; // the top edge, stretched along
        EXPECT_TRUE(hasColor(bitmap, 136, 50, red)) << m; // the right edge
        EXPECT_TRUE(hasColor(bitmap, 80, 50, blue)) << m;
        EXPECT_TRUE(hasColor(bitmap, 30, 30, blue)) << m; // just inside the 2-point frame
        EXPECT_TRUE(hasColor(bitmap, 130, 70, blue)) << m;
        view->removeFromSuperview();
    }
}

TEST_F(ImagePainterTest, ContentModesPlaceTheImage)
{
    Rect bounds { 0, 0, 100, 50 };
    kit::Size image { 20, 10 };
    struct Case {
        ContentMode mode;
        Rect expected;
    };
    const Case cases[] = {
        { ContentMode::ScaleToFill, bounds },
        { ContentMode::ScaleAspectFit, { 0, 0, 100, 50 } },
        { ContentMode::Center, { 40, 20, 20, 10 } },
        { ContentMode::TopRight, { 80, 0, 20, 10 } },
        { ContentMode::Bottom, { 40, 40, 20, 10 } },
        { ContentMode::Left, { 0, 20, 20, 10 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(kit::ImagePainter::placeImage(image, bounds, c.mode), c.expected) << static_cast<int>(c.mode);
    // A square in a 100 × 50 area: fit takes the smaller factor, 5, and centres 50 points at x 25;
    // fill takes the larger, 10, so the image overflows by 25 points above and below, hence the
    // negative y.
    EXPECT_EQ(kit::ImagePainter::placeImage({ 10, 10 }, bounds, ContentMode::ScaleAspectFit), (Rect { 25, 0, 50, 50 }));
    EXPECT_EQ(kit::ImagePainter::placeImage({ 10, 10 }, bounds, ContentMode::ScaleAspectFill), (Rect { 0, -25, 100, 100 }));
}

}
