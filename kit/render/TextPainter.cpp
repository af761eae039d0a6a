#include "kit/render/TextPainter.h"

#include "kit/render/MissingGlyphs.h"
#include "kit/ui/PangoHandles.h"
#include "kit/ui/PangoTextMeasurer.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <utility>
#include <vector>

namespace kit {

namespace {

AttributedString recoloured(const AttributedString& text, const Color& color)
{
    AttributedString out;
    for (const auto& run : text.runs())
        out.append(run.text, { run.attributes.font, color });
    return out;
}

// Cairo draws each glyph at the whole pixel nearest its place. Two neighbours of a blank rounded
// towards each other can eat most of it at one pixel a point ("2026/12/16 19:30" reading
// "2026/12/1619:30"), so for the drawing the glyph before a blank goes to the whole pixel on its
// left and the one after to the whole pixel on its right. Only for a plain scale and move of the
// context; the glyphs' own offsets are moved and put back by restore().
class BlankKeeper {
public:
    BlankKeeper(cairo_t* cr, PangoLayout* layout, double x)
    {
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        if (m.xy != 0 || m.yx != 0 || !(m.xx > 0))
            return;
        const char* text = pango_layout_get_text(layout);
        PangoLayoutIterHandle iter(pango_layout_get_iter(layout));
        do {
            PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter.get());
            if (!run)
                continue;
            PangoRectangle logical;
            pango_layout_iter_get_run_extents(iter.get(), nullptr, &logical);
            PangoGlyphString* glyphs = run->glyphs;
            auto isBlank = [&](int i) { return text[run->item->offset + glyphs->log_clusters[i]] == ' '; };
            double pen = x + static_cast<double>(logical.x) / PANGO_SCALE;
            for (int i = 0; i < glyphs->num_glyphs; ++i) {
                PangoGlyphInfo& glyph = glyphs->glyphs[i];
                const bool beforeBlank = i + 1 < glyphs->num_glyphs && isBlank(i + 1) && !isBlank(i);
                const bool afterBlank = i > 0 && isBlank(i - 1) && !isBlank(i);
                if (beforeBlank || afterBlank) {
                    double device = (pen + static_cast<double>(glyph.geometry.x_offset) / PANGO_SCALE) * m.xx + m.x0;
                    double target = afterBlank ? std::ceil(device) : std::floor(device);
                    int moved = static_cast<int>(std::lround((target - device) / m.xx * PANGO_SCALE));
                    m_moved.push_back({ &glyph, glyph.geometry.x_offset });
                    glyph.geometry.x_offset += moved;
                }
                pen += static_cast<double>(glyph.geometry.width) / PANGO_SCALE;
            }
        } while (pango_layout_iter_next_run(iter.get()));
    }
    ~BlankKeeper()
    {
        for (auto& [glyph, offset] : m_moved)
            glyph->geometry.x_offset = offset;
    }
    BlankKeeper(const BlankKeeper&) = delete;
    BlankKeeper& operator=(const BlankKeeper&) = delete;

private:
    std::vector<std::pair<PangoGlyphInfo*, int>> m_moved;
};

PangoEllipsizeMode ellipsizeMode(LineBreakMode mode)
{
    switch (mode) {
    case LineBreakMode::TruncatingHead:
        return PANGO_ELLIPSIZE_START;
    case LineBreakMode::TruncatingMiddle:
        return PANGO_ELLIPSIZE_MIDDLE;
    case LineBreakMode::TruncatingTail:
        return PANGO_ELLIPSIZE_END;
    case LineBreakMode::WordWrapping:
    case LineBreakMode::CharWrapping:
    case LineBreakMode::Clipping:
        break;
    }
    return PANGO_ELLIPSIZE_NONE;
}

}

TextPainter::TextPainter() = default;

void TextPainter::endFrame()
{
    ++m_frame;
    for (auto it = m_layouts.begin(); it != m_layouts.end();) {
        SetText& set = it->second;
        if (set.lastFrame + 2 >= m_frame && !set.label.expired()) {
            ++it;
            continue;
        }
        it = m_layouts.erase(it);
    }
}

void TextPainter::layOut(SetText& set, const Label& label)
{
    set.layout.reset();
    Rect bounds = label.bounds();
    if (bounds.width() <= 0 || bounds.height() <= 0)
        return;
    AttributedString text = label.attributedText();
    if (label.isHighlighted() && label.highlightedTextColor())
        text = recoloured(text, *label.highlightedTextColor());
    if (text.empty())
        return;

    set.textRect = label.textRectForBounds(bounds);
    int lines = label.numberOfLines();
    PangoEllipsizeMode ellipsize = ellipsizeMode(label.lineBreakMode());
    // A single clipped line is not wrapped: it runs on past the right edge.
    set.runsOn = lines == 1 && label.lineBreakMode() == LineBreakMode::Clipping;
    double layoutWidth = set.runsOn ? TextMeasurer::Unbounded : bounds.width();
    GObjectHandle<PangoLayout> handle = PangoTextMeasurer::createLayout(PangoTextMeasurer::context(), text, layoutWidth, lines, label.textAlignment());
    PangoLayout* layout = handle.get();
    pango_layout_set_ellipsize(layout, ellipsize);
    if (ellipsize != PANGO_ELLIPSIZE_NONE) {
        // Lines that do not fit the height are cut too, the last one shown ending in an ellipsis.
        // (Without a height pango would cut every paragraph to one line.)
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        if (lines == 0 || logical.height > bounds.height() * PANGO_SCALE)
            pango_layout_set_height(layout, static_cast<int>(bounds.height() * PANGO_SCALE));
    }
    set.clipHeight = 0;
    if (lines > 0 && ellipsize == PANGO_ELLIPSIZE_NONE && pango_layout_get_line_count(layout) > lines) {
        // Without truncation pango keeps every line: show the first ones only.
        PangoLayoutIterHandle iter(pango_layout_get_iter(layout));
        int n = 1;
        while (n < lines && pango_layout_iter_next_line(iter.get()))
            ++n;
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter.get(), nullptr, &logical);
        set.clipHeight = static_cast<double>(logical.y + logical.height) / PANGO_SCALE;
    }
    if (pango_layout_get_unknown_glyphs_count(layout) > 0)
        MissingGlyphs::note(pango_layout_get_text(layout));
    set.layout = std::move(handle);
}

void TextPainter::drawLabel(cairo_t* cr, const Label& label)
{
    Rect bounds = label.bounds();
    const TextMeasurer* measurer = &TextMeasurer::current();
    SetText& set = m_layouts[&label];
    auto owner = label.weak_from_this();
    bool same = !set.label.owner_before(owner) && !owner.owner_before(set.label) && !set.label.expired();
    if (!same || set.generation != label.displayGeneration() || set.size != bounds.size || set.highlighted != label.isHighlighted() || set.measurer != measurer) {
        set.label = owner;
        set.generation = label.displayGeneration();
        set.size = bounds.size;
        set.highlighted = label.isHighlighted();
        set.measurer = measurer;
        layOut(set, label);
    }
    set.lastFrame = m_frame;
    if (!set.layout)
        return;

    cairo_save(cr);
    cairo_rectangle(cr, bounds.x(), bounds.y(), bounds.width(), bounds.height());
    cairo_clip(cr);
    if (set.clipHeight > 0) {
        cairo_rectangle(cr, bounds.x(), set.textRect.y(), bounds.width(), set.clipHeight);
        cairo_clip(cr);
    }
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    const double x = set.runsOn ? set.textRect.x() : bounds.x();
    cairo_move_to(cr, x, set.textRect.y());
    BlankKeeper blanks(cr, set.layout.get(), x);
    pango_cairo_show_layout(cr, set.layout.get());
    cairo_restore(cr);
}

}
