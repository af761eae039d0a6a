#include "kit/render/CairoHandles.h"
#include "kit/render/Snapshot.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "tests/kit/render/RenderTest.h"

#include <cairo.h>

namespace {

// Gives the object an extra reference, lets a handle take one and go, and tells how many are left.
template<typename Handle, typename T>
unsigned referencesLeftAfterAHandle(T* object, T* (*reference)(T*), unsigned (*count)(T*))
{
    reference(object);
    {
        Handle handle(object);
    }
    return count(object);
}

// Each handle drops exactly the one reference it holds, with its own type's release.
TEST(CairoHandles, EachHandleDropsTheOneReferenceItHolds)
{
    kit::CairoSurfaceHandle target(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4));
    EXPECT_EQ(referencesLeftAfterAHandle<kit::CairoSurfaceHandle>(target.get(), cairo_surface_reference, cairo_surface_get_reference_count), 1u);

    kit::CairoContextHandle cr(cairo_create(target.get()));
    // A context keeps references of its own to its target, all dropped with the context.
    EXPECT_GT(cairo_surface_get_reference_count(target.get()), 1u);
    EXPECT_EQ(referencesLeftAfterAHandle<kit::CairoContextHandle>(cr.get(), cairo_reference, cairo_get_reference_count), 1u);
    cr.reset();
    EXPECT_EQ(cairo_surface_get_reference_count(target.get()), 1u);

    kit::CairoPatternHandle pattern(cairo_pattern_create_for_surface(target.get()));
    EXPECT_EQ(referencesLeftAfterAHandle<kit::CairoPatternHandle>(pattern.get(), cairo_pattern_reference, cairo_pattern_get_reference_count), 1u);
    pattern.reset();
    EXPECT_EQ(cairo_surface_get_reference_count(target.get()), 1u);
}

class SnapshotOwnershipTest : public testsupport::RenderTest { };

// The surface of a view is handed out with no other reference left on it: the context it was drawn
// with is gone, and neither the renderer's cached layouts and images nor the picture drawn keep it.
TEST_F(SnapshotOwnershipTest, TheSurfaceOfAViewIsTheCallersAlone)
{
    auto label = std::make_shared<kit::Label>(kit::Rect { 10, 10, 200, 40 });
    label->setText("比赛 Kaxolin");
    window->addSubview(label);
    kit::Image::Bitmap bitmap;
    bitmap.width = 2;
    bitmap.height = 2;
    bitmap.rgba.assign(16, 200);
    auto imageView = std::make_shared<kit::ImageView>(kit::Rect { 10, 60, 40, 40 });
    imageView->setImage(kit::Image::imageWithBitmap(std::move(bitmap)));
    window->addSubview(imageView);
    window->layoutIfNeeded();

    for (kit::Renderer* with : { &renderer, static_cast<kit::Renderer*>(nullptr) }) {
        SCOPED_TRACE(with ? "the caller's renderer" : "a renderer of its own");
        kit::CairoSurfaceHandle surface = kit::Snapshot::surfaceOfView(*window, 2, with);
        ASSERT_TRUE(surface);
        EXPECT_EQ(cairo_surface_get_reference_count(surface.get()), 1u);
        EXPECT_EQ(cairo_image_surface_get_width(surface.get()), 640);
        // Drawn, not blank: the window's white shows.
        EXPECT_TRUE(hasColor(kit::Snapshot::bitmapOfSurface(surface.get()), 300, 300, kit::Color::whiteColor()));
    }
    EXPECT_FALSE(kit::Snapshot::surfaceOfView(*label, 0));
    auto empty = std::make_shared<kit::View>(kit::Rect { 0, 0, 0, 10 });
    EXPECT_FALSE(kit::Snapshot::surfaceOfView(*empty, 1));
}

}
