/*
 * Frees what the GLib handles own; unique_ptr never calls these with null.
 */
#include "kit/base/GLibHandles.h"

#include <glib-object.h>

namespace kit {

void GObjectRelease::operator()(void* object) const
{
    g_object_unref(object);
}

void GErrorRelease::operator()(GError* error) const
{
    g_error_free(error);
}

}
