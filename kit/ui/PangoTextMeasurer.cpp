#include "kit/ui/PangoTextMeasurer.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace kit {

PangoTextMeasurer::PangoTextMeasurer()
{
    PangoFontMap* map = pango_cairo_font_map_new();
    m_context = pango_font_map_create_context(map);
    g_object_unref(map);
    configureContext(m_context);
}

PangoTextMeasurer::~PangoTextMeasurer()
{
    if (m_context)
        g_object_unref(m_context);
}

void PangoTextMeasurer::configureContext(PangoContext* context)
{
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
    PangoFontDescription* desc = fontDescription(Font());
    pango_context_set_font_description(context, desc);
    pango_font_description_free(desc);
}

PangoFontDescription* PangoTextMeasurer::fontDescription(const Font& font)
{
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, FontFamily);
    pango_font_description_set_weight(desc, font.isBold() ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(desc, font.pointSize() * PANGO_SCALE);
    return desc;
}

PangoLayout* PangoTextMeasurer::createLayout(PangoContext* context, const AttributedString& text, double maxWidth, int maximumNumberOfLines, TextAlignment alignment)
{
    PangoLayout* layout = pango_layout_new(context);
    std::string plain;
    PangoAttrList* attrs = pango_attr_list_new();
    PangoAttribute* noFallback = pango_attr_fallback_new(FALSE);
    pango_attr_list_insert(attrs, noFallback);
    for (const auto& run : text.runs()) {
        auto start = static_cast<guint>(plain.size());
        plain += run.text;
        auto end = static_cast<guint>(plain.size());
        PangoFontDescription* desc = fontDescription(run.attributes.font.value_or(Font()));
        PangoAttribute* fontAttr = pango_attr_font_desc_new(desc);
        pango_font_description_free(desc);
        fontAttr->start_index = start;
        fontAttr->end_index = end;
        pango_attr_list_insert(attrs, fontAttr);
        if (run.attributes.color) {
            auto channel = [](double v) { return static_cast<guint16>(std::lround(std::clamp(v, 0.0, 1.0) * 65535.0)); };
            const Color& c = *run.attributes.color;
            PangoAttribute* colorAttr = pango_attr_foreground_new(channel(c.red), channel(c.green), channel(c.blue));
            colorAttr->start_index = start;
            colorAttr->end_index = end;
            pango_attr_list_insert(attrs, colorAttr);
            PangoAttribute* alphaAttr = pango_attr_foreground_alpha_new(std::max<guint16>(1, channel(c.alpha)));
            alphaAttr->start_index = start;
            alphaAttr->end_index = end;
            pango_attr_list_insert(attrs, alphaAttr);
        }
    }
    pango_layout_set_text(layout, plain.c_str(), static_cast<int>(plain.size()));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
    if (std::isfinite(maxWidth)) {
        pango_layout_set_width(layout, static_cast<int>(std::floor(std::max(0.0, maxWidth) * PANGO_SCALE)));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    if (maximumNumberOfLines > 0) {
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
    return layout;
}

Size PangoTextMeasurer::sizeOfText(const AttributedString& text, double maxWidth, int maximumNumberOfLines) const
{
    if (text.empty())
        return {};
    std::lock_guard lock(m_mutex);
    PangoLayout* layout = createLayout(m_context, text, maxWidth, maximumNumberOfLines);
    int lineCount = pango_layout_get_line_count(layout);
    if (maximumNumberOfLines > 0 && lineCount > maximumNumberOfLines) {
        // Without a width pango cannot ellipsize, so it keeps every line: measure the first ones.
        PangoLayoutIter* iter = pango_layout_get_iter(layout);
        double width = 0;
        double bottom = 0;
        int n = 0;
        do {
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(iter, nullptr, &logical);
            width = std::max(width, static_cast<double>(logical.width) / PANGO_SCALE);
            bottom = static_cast<double>(logical.y + logical.height) / PANGO_SCALE;
        } while (++n < maximumNumberOfLines && pango_layout_iter_next_line(iter));
        pango_layout_iter_free(iter);
        g_object_unref(layout);
        return { width, bottom };
    }
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    return { static_cast<double>(logical.width) / PANGO_SCALE, static_cast<double>(logical.height) / PANGO_SCALE };
}

double PangoTextMeasurer::lineHeight(const Font& font) const
{
    return sizeOfText(AttributedString("X", { font, std::nullopt }), Unbounded, 1).height;
}

}
