/*
 * Lays attributed text out with pango and answers its size from a cache shared by the threads.
 * sizeOfText turns its arguments into a byte key with sizeKey, looks it up in two generations of
 * sizes and calls measure when neither has it. measure builds the layout with createLayout in the
 * calling thread's context() and turns pango units back into points. fontDescription serves both
 * the context's default and each run, so a run without a font is laid out as Font().
 */
#include "kit/ui/PangoTextMeasurer.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

struct FontOptionsRelease {
    void operator()(cairo_font_options_t* options) const { cairo_font_options_destroy(options); }
};

// Takes the value's bytes as they lie in memory, so T must be a plain type without padding or
// pointers. The key is good only inside this process.
template<typename T>
void appendBytes(std::string& key, const T& value)
{
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Everything that decides the size of a text, as bytes: the width and lines, then each run's
// length, font (or none) and colour (or none), then the texts.
std::string sizeKey(const AttributedString& text, double maxWidth, int maximumNumberOfLines)
{
    std::string key;
    appendBytes(key, maxWidth);
    appendBytes(key, maximumNumberOfLines);
    for (const auto& run : text.runs()) {
        // The length keeps apart runs that join to the same text: "ab" then "c" gives 2 and 1, "a"
        // then "bc" gives 1 and 2.
        appendBytes(key, run.text.size());
        const auto& font = run.attributes.font;
        appendBytes(key, font ? font->pointSize() : -1.0);
        key += font ? (font->isBold() ? 'b' : 'r') : '-';
        const auto& color = run.attributes.color;
        appendBytes(key, color ? color->red : -1.0);
        appendBytes(key, color ? color->green : -1.0);
        appendBytes(key, color ? color->blue : -1.0);
        appendBytes(key, color ? color->alpha : -1.0);
    }
    // The texts can follow without separators, because the lengths already in the key say where
    // each one ends.
    for (const auto& run : text.runs())
        key += run.text;
    return key;
}

}

PangoTextMeasurer::PangoTextMeasurer() = default;

// Built on a thread's first call and reused by that thread alone. The pointer is borrowed: the
// thread_local handle keeps the ownership.
PangoContext* PangoTextMeasurer::context()
{
    // The context keeps its own reference of the thread's font map, so it may outlive pango's.
    thread_local GObjectHandle<PangoContext> context = [] {
        GObjectHandle<PangoContext> made(pango_font_map_create_context(pango_cairo_font_map_get_default()));
        configureContext(made.get());
        return made;
    }();
    return context.get();
}

void PangoTextMeasurer::configureContext(PangoContext* context)
{
    // The context copies the options and the description.
    std::unique_ptr<cairo_font_options_t, FontOptionsRelease> options(cairo_font_options_create());
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, options.get());
    pango_context_set_round_glyph_positions(context, FALSE);
    pango_context_set_font_description(context, fontDescription(Font()).get());
    // The default language set, not just taken: left unset, pango asks for some runs' fonts without
    // a language and for others with the default one, two font sets (two fontconfig look-ups) for
    // each size and weight.
    pango_context_set_language(context, pango_language_get_default());
}

PangoFontDescriptionHandle PangoTextMeasurer::fontDescription(const Font& font)
{
    PangoFontDescriptionHandle desc(pango_font_description_new());
    pango_font_description_set_family(desc.get(), FontFamily);
    pango_font_description_set_weight(desc.get(), font.isBold() ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // An absolute size is in device units, so no screen resolution enters into it: 16 points
    // become 16 x 1024 = 16384 pango units.
    pango_font_description_set_absolute_size(desc.get(), font.pointSize() * PANGO_SCALE);
    return desc;
}

GObjectHandle<PangoLayout> PangoTextMeasurer::createLayout(PangoContext* context, const AttributedString& text, double maxWidth, int maximumNumberOfLines, TextAlignment alignment)
{
    GObjectHandle<PangoLayout> handle(pango_layout_new(context));
    PangoLayout* layout = handle.get();
    std::string plain;
    // The list owns the attributes inserted in it; the layout takes a reference of the list.
    PangoAttrListHandle attrs(pango_attr_list_new());
    // Left with its default range, this attribute covers the whole text, so a character the face
    // lacks is not taken from another font.
    pango_attr_list_insert(attrs.get(), pango_attr_fallback_new(FALSE));
    for (const auto& run : text.runs()) {
        // Pango counts attribute ranges in bytes, not characters, with the end excluded. After a
        // run "é" (two bytes in UTF-8), the next run starts at 2.
        auto start = static_cast<guint>(plain.size());
        plain += run.text;
        auto end = static_cast<guint>(plain.size());
        PangoAttribute* fontAttr = pango_attr_font_desc_new(fontDescription(run.attributes.font.value_or(Font())).get());
        fontAttr->start_index = start;
        fontAttr->end_index = end;
        pango_attr_list_insert(attrs.get(), fontAttr);
        if (run.attributes.color) {
            // Maps 0 to 1 onto 16 bits, rounded: 0.5 becomes 32768. Without the clamp, a value
            // such as 1.2 would wrap round in the cast.
            auto channel = [](double v) { return static_cast<guint16>(std::lround(std::clamp(v, 0.0, 1.0) * 65535.0)); };
            const Color& c = *run.attributes.color;
            PangoAttribute* colorAttr = pango_attr_foreground_new(channel(c.red), channel(c.green), channel(c.blue));
            colorAttr->start_index = start;
            colorAttr->end_index = end;
            pango_attr_list_insert(attrs.get(), colorAttr);
            // Pango takes a foreground alpha of 0 as not set and would draw the text opaque, so a
            // fully transparent colour gets 1 of 65535.
            PangoAttribute* alphaAttr = pango_attr_foreground_alpha_new(std::max<guint16>(1, channel(c.alpha)));
            alphaAttr->start_index = start;
            alphaAttr->end_index = end;
            pango_attr_list_insert(attrs.get(), alphaAttr);
        }
    }
    pango_layout_set_text(layout, plain.c_str(), static_cast<int>(plain.size()));
    pango_layout_set_attributes(layout, attrs.get());
    // An unbounded width is left unset, so lines then break only where the text itself has line
    // breaks.
    if (std::isfinite(maxWidth)) {
        // A negative width would mean no wrapping to pango, so it is raised to 0. Rounding down
        // keeps lines from passing the limit by a fraction of a unit.
        pango_layout_set_width(layout, static_cast<int>(std::floor(std::max(0.0, maxWidth) * PANGO_SCALE)));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    if (maximumNumberOfLines > 0) {
        // A negative height is a number of lines for each paragraph, not a distance, and it takes
        // effect only together with ellipsizing.
        pango_layout_set_height(layout, -maximumNumberOfLines);
        if (std::isfinite(maxWidth))
            pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    }
    switch (alignment) {
    case TextAlignment::Center:
        pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
        break;
    case TextAlignment::Right:
        pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT);
        break;
    case TextAlignment::Justified:
        pango_layout_set_justify(layout, TRUE);
        break;
    case TextAlignment::Left:
    case TextAlignment::Natural:
        break;
    }
    return handle;
}

Size PangoTextMeasurer::sizeOfText(const AttributedString& text, double maxWidth, int maximumNumberOfLines) const
{
    if (text.empty())
        return {};
    std::string key = sizeKey(text, maxWidth, maximumNumberOfLines);
    // Held through measure as well, so two threads asking for the same new text lay it out once;
    // other callers wait meanwhile.
    std::lock_guard lock(m_mutex);
    if (auto it = m_sizes.find(key); it != m_sizes.end())
        return it->second;
    Size size;
    // A size found in the older generation is copied and erased there, then stored in the newer
    // one below, so a key stands in one map at a time.
    if (auto it = m_olderSizes.find(key); it != m_olderSizes.end()) {
        size = it->second;
        m_olderSizes.erase(it);
    } else {
        size = measure(text, maxWidth, maximumNumberOfLines);
    }
    // At 4096 entries the newer map replaces the older one, whose remaining sizes are dropped, and
    // the new size starts a fresh map. A size that is asked for at least once between two such
    // changes survives.
    if (m_sizes.size() >= SizeCacheCapacity) {
        m_olderSizes = std::move(m_sizes);
        // A moved-from map is valid but its contents are unspecified, so it is emptied explicitly.
        m_sizes.clear();
    }
    m_sizes.emplace(std::move(key), size);
    return size;
}

Size PangoTextMeasurer::measure(const AttributedString& text, double maxWidth, int maximumNumberOfLines) const
{
    GObjectHandle<PangoLayout> layout = createLayout(context(), text, maxWidth, maximumNumberOfLines);
    int lineCount = pango_layout_get_line_count(layout.get());
    if (maximumNumberOfLines > 0 && lineCount > maximumNumberOfLines) {
        // Without a width pango cannot ellipsize, so it keeps every line: measure the first ones.
        PangoLayoutIterHandle iter(pango_layout_get_iter(layout.get()));
        double width = 0;
        double bottom = 0;
        int n = 0;
        // The width is that of the widest counted line. The bottom is that of the last one, since
        // line positions count from the top of the layout. With two of three lines wanted, the
        // loop stops when n reaches 2.
        do {
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(iter.get(), nullptr, &logical);
            width = std::max(width, static_cast<double>(logical.width) / PANGO_SCALE);
            bottom = static_cast<double>(logical.y + logical.height) / PANGO_SCALE;
        } while (++n < maximumNumberOfLines && pango_layout_iter_next_line(iter.get()));
        return { width, bottom };
    }
    PangoRectangle logical;
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    return { static_cast<double>(logical.width) / PANGO_SCALE, static_cast<double>(logical.height) / PANGO_SCALE };
}

// One "X" on one unbounded line; going through sizeOfText means repeated calls for a font are
// answered from the cache.
double PangoTextMeasurer::lineHeight(const Font& font) const
{
    return sizeOfText(AttributedString("X", { font, std::nullopt }), Unbounded, 1).height;
}

}
