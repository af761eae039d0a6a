#pragma once

#include <memory>

typedef struct _GError GError;

namespace kit {

// Owning handles of GLib objects. The deleters are defined out of line so that headers holding a
// handle need only the forward declaration of the C type, not GLib's headers.

// Drops one reference of a GObject (g_object_unref). Only for GObject types: PangoContext,
// PangoLayout, PangoFontMap, SecretService...
struct GObjectRelease {
    void operator()(void* object) const;
};
// Holds one reference of a GObject, the one a call of transfer full hands back. Moving the handle
// hands that reference on; it is never copied. A C object that keeps the GObject (a context its
// font map, a layout its context) takes a reference of its own, so the handle may go first.
template<typename T>
using GObjectHandle = std::unique_ptr<T, GObjectRelease>;

struct GErrorRelease {
    void operator()(GError*) const;
};
// An error a GLib call reported through its GError** out-parameter.
using GErrorHandle = std::unique_ptr<GError, GErrorRelease>;

}
