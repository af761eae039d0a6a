/*
 * Gives back what the pango handles own, each structure through its own pango call; an attribute
 * list only loses one reference.
 */
#include "kit/ui/PangoHandles.h"

#include <pango/pango.h>

namespace kit {

void PangoRelease::operator()(PangoFontDescription* description) const
{
    pango_font_description_free(description);
}

void PangoRelease::operator()(PangoAttrList* list) const
{
    pango_attr_list_unref(list);
}

void PangoRelease::operator()(PangoLayoutIter* iter) const
{
    pango_layout_iter_free(iter);
}

}
