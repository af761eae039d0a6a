#pragma once

#include "kit/base/GLibHandles.h"
#include "kit/ui/PangoHandles.h"
#include "kit/ui/TextMeasurer.h"

#include <mutex>
#include <string>
#include <unordered_map>

typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;

namespace kit {

// Measures text as the app draws it: pango with one pinned face, Noto Sans CJK SC (regular and
// bold, from fonts-noto-cjk), sizes in points taken as device units, no hinting and no font
// fallback, so sizes are the same on every machine that has that package. Sizes are kept by what
// decides them (the runs' texts, fonts and colours, the width and the number of lines): a list's
// reused rows measure the same texts again and again. At most about 2 x SizeCacheCapacity sizes
// are kept, the ones not asked for longest going first. Any thread: each lays text out in its own
// context() (the size cache is shared and locked).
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
    // The calling thread's context, configured as above, on the thread's own font map (pango's
    // default map, which it keeps one of per thread). The measurer and the painters lay text out in
    // it, so a face is loaded once a thread, when text first needs it, and pango's font maps and
    // contexts are never shared between threads. Lives as long as the thread.
    static PangoContext* context();
    // The pinned face at the font's size and weight.
    static PangoFontDescriptionHandle fontDescription(const Font&);

    static constexpr size_t SizeCacheCapacity = 4096;

private:
    Size measure(const AttributedString&, double maxWidth, int maximumNumberOfLines) const;

    mutable std::mutex m_mutex;
    // Sizes by the text's key (sizeKey in the .cpp); a full cache becomes the older generation,
    // whose sizes move back to the newer one when asked for. Guarded by m_mutex.
    mutable std::unordered_map<std::string, Size> m_sizes;
    mutable std::unordered_map<std::string, Size> m_olderSizes;
};

}
