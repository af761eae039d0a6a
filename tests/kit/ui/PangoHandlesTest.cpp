#include "kit/ui/PangoHandles.h"
#include "kit/base/GLibHandles.h"
#include "kit/ui/AttributedString.h"
#include "kit/ui/PangoTextMeasurer.h"

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

namespace {

// A GObjectHandle holds one reference: moving it hands that reference on, and the object is
// finalized when the last handle goes.
TEST(GObjectHandle, HoldsOneReferenceAndDropsItWhenItGoes)
{
    gpointer watch = nullptr;
    kit::GObjectHandle<GObject> moved;
    {
        kit::GObjectHandle<GObject> object(static_cast<GObject*>(g_object_new(G_TYPE_OBJECT, nullptr)));
        watch = object.get();
        g_object_add_weak_pointer(object.get(), &watch);
        EXPECT_EQ(object->ref_count, 1u);
        moved = std::move(object);
    }
    ASSERT_NE(watch, nullptr);
    EXPECT_EQ(moved->ref_count, 1u);
    moved.reset();
    EXPECT_EQ(watch, nullptr);
}

// A layout is handed out with the caller's reference only (the drawing cache keeps exactly that);
// it keeps its context alive itself, so the context's handle may go first.
TEST(PangoTextMeasurer, CreateLayoutHandsOutTheOnlyReference)
{
    gpointer watchLayout = nullptr;
    gpointer watchContext = nullptr;
    {
        kit::GObjectHandle<PangoFontMap> map(pango_cairo_font_map_new());
        kit::GObjectHandle<PangoContext> context(pango_font_map_create_context(map.get()));
        map.reset();
        kit::PangoTextMeasurer::configureContext(context.get());
        watchContext = context.get();
        g_object_add_weak_pointer(G_OBJECT(context.get()), &watchContext);

        kit::AttributedString text("比赛 Kaxolin", { kit::Font::boldSystemFontOfSize(14), kit::Color::redColor() });
        kit::GObjectHandle<PangoLayout> layout = kit::PangoTextMeasurer::createLayout(context.get(), text, 40, 2);
        ASSERT_TRUE(layout);
        EXPECT_EQ(G_OBJECT(layout.get())->ref_count, 1u);
        watchLayout = layout.get();
        g_object_add_weak_pointer(G_OBJECT(layout.get()), &watchLayout);
        // The layout's attribute list outlived the handle that built it: the layout holds it.
        PangoAttrList* attributes = pango_layout_get_attributes(layout.get());
        ASSERT_NE(attributes, nullptr);
        EXPECT_GT(pango_layout_get_line_count(layout.get()), 1);

        context.reset();
        EXPECT_NE(watchContext, nullptr);
        kit::PangoLayoutIterHandle iter(pango_layout_get_iter(layout.get()));
        EXPECT_TRUE(pango_layout_iter_next_line(iter.get()));
        iter.reset();
        layout.reset();
        EXPECT_EQ(watchLayout, nullptr);
        EXPECT_EQ(watchContext, nullptr);
    }
    kit::PangoFontDescriptionHandle description = kit::PangoTextMeasurer::fontDescription(kit::Font::boldSystemFontOfSize(12));
    EXPECT_STREQ(pango_font_description_get_family(description.get()), kit::PangoTextMeasurer::FontFamily);
    EXPECT_EQ(pango_font_description_get_weight(description.get()), PANGO_WEIGHT_BOLD);
}

}
