#pragma once

#include <librsvg/rsvg.h>

namespace kit {

// librsvg, opened when a picture's document is first read rather than linked into the program:
// it and the libraries it brings (GIO, GdkPixbuf, libxml2, ...) are loaded by a run that draws an
// icon the disk cache does not hold, or checks a manifest's drawing, and by no other. The
// functions of it that the app calls, with librsvg's own types. Thread-safe.
class SvgLibrary {
public:
    // The opened library; null when it cannot be opened (said once on the error output), and
    // then no art is drawn: pictures draw as their placeholders.
    static const SvgLibrary* shared();

    decltype(&rsvg_handle_new_from_data) newFromData = nullptr;
    decltype(&rsvg_handle_new_from_file) newFromFile = nullptr;
    decltype(&rsvg_handle_set_dpi) setDpi = nullptr;
    decltype(&rsvg_handle_get_intrinsic_size_in_pixels) intrinsicSizeInPixels = nullptr;
    decltype(&rsvg_handle_get_intrinsic_dimensions) intrinsicDimensions = nullptr;
    decltype(&rsvg_handle_render_document) renderDocument = nullptr;

    // The library's file name.
    static constexpr const char* FileName = "librsvg-2.so.2";

private:
    SvgLibrary() = default;
    // Resolves every function; false when one is missing.
    bool open();
};

}
