/*
 * Loads librsvg at run time and fills one process-wide table of function pointers. The first call
 * of shared() runs open(), which looks the symbols up by name; the table is handed out only if
 * every lookup succeeded, and otherwise callers get null.
 */
#include "kit/ui/SvgLibrary.h"

#include "kit/base/SharedLibrary.h"

#include <cstdio>

namespace kit {

bool SvgLibrary::open()
{
    // Never closed: handles of its classes live as long as the painters that keep them.
    SharedLibrary library(FileName);
    if (!library.isOpen()) {
        std::fprintf(stderr, "cannot open %s (%s): pictures are drawn as their placeholders\n", FileName, library.error().c_str());
        return false;
    }
    // The lookups go on after a missing symbol, so a single run reports all the missing names.
    bool complete = true;
    auto resolve = [&](auto& function, const char* name) {
        if (!library.resolve(function, name)) {
            std::fprintf(stderr, "%s has no %s: pictures are drawn as their placeholders\n", FileName, name);
            complete = false;
        }
    };
    resolve(newFromData, "rsvg_handle_new_from_data");
    resolve(newFromFile, "rsvg_handle_new_from_file");
    resolve(setDpi, "rsvg_handle_set_dpi");
    resolve(intrinsicSizeInPixels, "rsvg_handle_get_intrinsic_size_in_pixels");
    resolve(intrinsicDimensions, "rsvg_handle_get_intrinsic_dimensions");
    resolve(renderDocument, "rsvg_handle_render_document");
    return complete;
}

const SvgLibrary* SvgLibrary::shared()
{
    // Initialized once, even when several threads call at the same time; a failure is kept as null
    // and not tried again.
    static const SvgLibrary* library = [] {
        auto* opened = new SvgLibrary;
        if (opened->open())
            return static_cast<const SvgLibrary*>(opened);
        delete opened;
        return static_cast<const SvgLibrary*>(nullptr);
    }();
    return library;
}

}
