// Makes and drops objects of GLib, GObject, cairo and pango, and with an argument leaks one of them on
// purpose, so that the tests leaks.* show LeakSanitizer, under the project's suppressions, reports a
// leak of such an object made by our code and nothing for the libraries' own one-time allocations:
//     leak_probe [none|glib|gobject|cairo|pango]
#include <cairo.h>
#include <glib-object.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <cstring>

namespace {

// Each leak is made in a function of its own, whose name the report's stack then shows.
[[gnu::noinline]] void leakGLibBytes()
{
    static const char text[] = "leaked on purpose";
    GBytes* bytes = g_bytes_new(text, sizeof text);
    static_cast<void>(bytes);
}

[[gnu::noinline]] void leakGObject()
{
    gpointer object = g_object_new(G_TYPE_OBJECT, nullptr);
    static_cast<void>(object);
}

[[gnu::noinline]] void leakCairoSurface()
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
    static_cast<void>(surface);
}

[[gnu::noinline]] void leakPangoLayout()
{
    PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_text(layout, "leaked", -1);
    g_object_unref(context); // the layout keeps its own reference
}

// What the app does with these libraries, with everything released: whatever LeakSanitizer reports
// after this alone is a one-time allocation of a library that the suppressions have missed.
void useAndRelease()
{
    GBytes* bytes = g_bytes_new("kept", 4);
    g_bytes_unref(bytes);
    g_object_unref(g_object_new(G_TYPE_OBJECT, nullptr));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 32);
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("Sans 12");
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, "Kaxolin 12:30", -1);
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

}

int main(int argc, char** argv)
{
    useAndRelease();
    const char* kind = argc > 1 ? argv[1] : "none";
    if (std::strcmp(kind, "glib") == 0)
        leakGLibBytes();
    else if (std::strcmp(kind, "gobject") == 0)
        leakGObject();
    else if (std::strcmp(kind, "cairo") == 0)
        leakCairoSurface();
    else if (std::strcmp(kind, "pango") == 0)
        leakPangoLayout();
    else if (std::strcmp(kind, "none") != 0) {
        std::fprintf(stderr, "leak_probe: nothing called %s to leak\n", kind);
        return 2;
    }
    return 0;
}
