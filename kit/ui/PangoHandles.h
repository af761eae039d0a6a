#pragma once

#include "kit/base/GLibHandles.h"

#include <memory>

typedef struct _PangoFontDescription PangoFontDescription;
typedef struct _PangoAttrList PangoAttrList;
typedef struct _PangoLayoutIter PangoLayoutIter;

namespace kit {

// Owning handles of pango's plain (non-GObject) structures; contexts, layouts and font maps are
// GObjects and go in a GObjectHandle. Defined out of line so headers need only pango's forward
// declarations.
struct PangoRelease {
    void operator()(PangoFontDescription*) const; // pango_font_description_free
    void operator()(PangoAttrList*) const; // pango_attr_list_unref
    void operator()(PangoLayoutIter*) const; // pango_layout_iter_free
};

using PangoFontDescriptionHandle = std::unique_ptr<PangoFontDescription, PangoRelease>;
using PangoAttrListHandle = std::unique_ptr<PangoAttrList, PangoRelease>;
using PangoLayoutIterHandle = std::unique_ptr<PangoLayoutIter, PangoRelease>;

}
