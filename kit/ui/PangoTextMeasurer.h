#pragma once

#include "kit/base/GLibHandles.h"
#include "kit/ui/PangoHandles.h"
#include "kit/ui/TextMeasurer.h"

#include <mutex>

typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;

namespace kit {

// Measures text as the app draws it: pango with one pinned face, Noto Sans CJK SC (regular and
// bold, from fonts-noto-cjk), sizes in points taken as device units, no hinting and no font
// fallback, so sizes are the same on every machine that has that package.
class PangoTextMeasurer final : public TextMeasurer {
public:
    static constexpr const char* FontFamily = "Noto Sans CJK SC";

    PangoTextMeasurer();

    Size sizeOfText(const AttributedString&, double maxWidth, int maximumNumberOfLines) const override;
    double lineHeight(const Font&) const override;
    using TextMeasurer::sizeOfText;

    // A layout of the text in the pinned face on the given context, wrapped at maxWidth (word, then
    // character), cut to maximumNumberOfLines lines with an ellipsis. The renderer draws text with
    // it, so drawing and measuring agree.
    static GObjectHandle<PangoLayout> createLayout(PangoContext*, const AttributedString&, double maxWidth, int maximumNumberOfLines, TextAlignment = TextAlignment::Left);
    // Sets the pinned face, metrics without hinting and no rounding of glyph positions.
    static void configureContext(PangoContext*);
    // The pinned face at the font's size and weight.
    static PangoFontDescriptionHandle fontDescription(const Font&);

private:
    mutable std::mutex m_mutex;
    GObjectHandle<PangoContext> m_context;
};

}
