/*
 * Flattens a layer tree into a replayable list and compares finished pictures. The constructor
 * starts at the root's layer and recurses through collectBody, collectInside and collectSublayer,
 * composing a cairo matrix at each level. Whatever a layer shows becomes an Order: a closure with
 * its matrix and pixel box, appended in painting order. draw() replays that list front to back, so
 * clip and group orders must stay properly nested around what they enclose. Label layouts are
 * shared between the list and a map, which lets a text change without collecting again.
 * differingShare measures how far two image surfaces disagree.
 */
#pragma once

// The picture of a view tree as a flat list of cairo and pango drawing orders, collected once from
// the tree: the baseline the renderer's frames are measured against. It does the drawing work a
// frame needs and nothing else: every background, border, text, picture, gradient and shape the
// renderer would draw, with the same clips and translucent groups, but no tree to walk, no layout,
// no look-up of what changed. Texts are laid out once (or, for a first frame, each time they are
// drawn); pictures are rasterised once at their pixel size and place (their art drawn by kit's
// painter) and then only copied, as a bare program that caches its pictures would do.

#include "kit/render/CairoDrawing.h"
#include "kit/render/CairoHandles.h"
#include "kit/render/ImagePainter.h"
#include "kit/render/WidgetPainter.h"
#include "kit/ui/Button.h"
#include "kit/ui/GradientLayer.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/PangoTextMeasurer.h"
#include "kit/ui/ShapeLayer.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace benchsupport {

// Colours, paths, geometry and picture pixels are captured while collecting, so later changes to
// them in the tree do not show. Switches, activity indicators and navigation bar backgrounds are
// held by raw pointer and handed to their painter at each draw, so a tree that contains them must
// outlive the draws.
class BareDrawing {
public:
    enum class Texts {
        LaidOutOnce, // as a frame of texts shown before (a scrolling list keeps its layouts)
        LaidOutEachTime, // as a first frame, whose texts nobody has shaped yet
    };

    // Collects the tree of `root` as drawn at `scale` pixels a point, its bounds' top-left corner at
    // the origin.
    BareDrawing(const kit::View& root, double scale, Texts texts = Texts::LaidOutOnce)
        : m_scale(scale)
        , m_texts(texts)
    {
        // A font map of its own, not pango's shared default one, so fonts loaded elsewhere through
        // the default map are not reused here. The context keeps a reference to the map, so the
        // local handle may go.
        kit::GObjectHandle<PangoFontMap> map(pango_cairo_font_map_new());
        m_context.reset(pango_font_map_create_context(map.get()));
        kit::PangoTextMeasurer::configureContext(m_context.get());
        cairo_matrix_t device;
        cairo_matrix_init_scale(&device, scale, scale);
        const kit::Layer& layer = root.layer();
        cairo_matrix_t content = device;
        // The root goes straight to collectBody, past collectSublayer, so its frame position,
        // transform and hidden flag have no effect. Subtracting the bounds origin applies to its
        // contents alone; its background and border use the device matrix.
        cairo_matrix_translate(&content, -layer.bounds().x(), -layer.bounds().y());
        collectBody(layer, device, content);
    }

    // Counts clip and group orders as well as paints: a clipping layer adds two, and so does a
    // translucent one.
    size_t orders() const { return m_orders.size(); }

    // Lays a label of the tree out anew with `text`, as a program that shows a new text must: its
    // later draws show it. (Labels laid out as they are drawn take their text from the tree then.)
    void setText(const kit::Label& label, const kit::AttributedString& text)
    {
        // The map holds just the labels collected as LaidOutOnce with a non-empty text and bounds;
        // for another label the call does nothing. The new layout reuses the width, clip and
        // origin worked out when the label was collected.
        auto found = m_labels.find(&label);
        if (found != m_labels.end())
            found->second->layout = found->second->layOut(text);
    }

    // Draws the list moved down by `dy` pixels; with `only`, just the orders whose pixels meet that
    // box of pixels (clips and groups are always kept).
    void draw(cairo_t* cr, int dy = 0, const kit::Rect* only = nullptr) const
    {
        for (const auto& order : m_orders) {
            // Skipping a paint leaves cairo's state as it was, but skipping half of a push and pop
            // pair would unbalance the saves. The box was computed without dy, so it is moved
            // before the test.
            if (only && order.kind < Kind::PushClip && !order.box.offsetBy(0, dy).intersects(*only))
                continue;
            cairo_matrix_t m = order.matrix;
            // y0 is applied after the matrix's scale, so dy counts pixels, not points: at scale 2,
            // a dy of 10 moves by 5 points. cairo_set_matrix replaces whatever transform the
            // caller had set on the context.
            m.y0 += dy;
            cairo_set_matrix(cr, &m);
            order.draw(cr, dy);
        }
    }

private:
    // The order of the values matters: draw() takes everything before PushClip as skippable, so a
    // new kind that changes the clip or the group belongs after Paint.
    enum class Kind {
        Paint,
        PushClip,
        PopClip,
    };
    // A label's layout, and how to lay out another text in its place.
    struct LabelLayout {
        std::function<std::shared_ptr<PangoLayout>(const kit::AttributedString&)> layOut;
        // The label's paint order and m_labels share this object, so replacing the layout here
        // changes what the order draws next.
        std::shared_ptr<PangoLayout> layout;
    };
    struct Order {
        Kind kind = Kind::Paint;
        cairo_matrix_t matrix {};
        kit::Rect box; // pixels the order may touch
        // Called with the matrix already set to `matrix` plus dy; dy is passed as well for a
        // closure that resets the matrix.
        std::function<void(cairo_t*, int dy)> draw;
    };

    // Bounds all four transformed corners, since a rotation can make any of them the extreme one,
    // then rounds outwards and adds a pixel on each side for antialiased edges. A span from 10.4
    // to 20.2 becomes start 9 and width 21 - 10 + 2 = 13, thus 9 to 22.
    static kit::Rect deviceBox(const cairo_matrix_t& m, const kit::Rect& r)
    {
        double xs[4] = { r.minX(), r.maxX(), r.minX(), r.maxX() }, ys[4] = { r.minY(), r.minY(), r.maxY(), r.maxY() };
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        for (int i = 0; i < 4; ++i) {
            cairo_matrix_transform_point(&m, &xs[i], &ys[i]);
            x0 = std::min(x0, xs[i]), x1 = std::max(x1, xs[i]), y0 = std::min(y0, ys[i]), y1 = std::max(y1, ys[i]);
        }
        return { std::floor(x0) - 1, std::floor(y0) - 1, std::ceil(x1) - std::floor(x0) + 2, std::ceil(y1) - std::floor(y0) + 2 };
    }

    void paint(const cairo_matrix_t& m, const kit::Rect& box, std::function<void(cairo_t*, int)> draw)
    {
        m_orders.push_back({ Kind::Paint, m, deviceBox(m, box), std::move(draw) });
    }

    // Limits the radius to half the shorter side so opposite corners cannot overlap: a radius of
    // 15 on a 40 by 20 layer becomes 10. A negative radius becomes 0.
    static double radiusOf(const kit::Layer& layer)
    {
        kit::Size s = layer.frame().size;
        return std::clamp(layer.cornerRadius(), 0.0, std::min(std::abs(s.width), std::abs(s.height)) / 2);
    }

    void collectSublayer(const kit::Layer& layer, const cairo_matrix_t& parentContent)
    {
        // Returning here drops the whole subtree, as sublayers are reached only through
        // collectBody. Written as a negated comparison, the test also drops an opacity that is not
        // a number.
        if (layer.isHidden() || !(layer.opacity() > 0))
            return;
        kit::Rect f = layer.frame();
        cairo_matrix_t own = parentContent;
        kit::AffineTransform t = layer.affineTransform();
        if (t.isIdentity()) {
            cairo_matrix_translate(&own, f.x(), f.y());
        } else {
            // The transform works about the frame's centre: move there, transform, then step back
            // by half the size. For a 100 by 40 frame at (10, 20), local point (50, 20) becomes
            // (0, 0) and, under a pure rotation, stays at (60, 40). cairo_matrix_multiply applies
            // its first operand first, so the turn comes before the parent's matrix.
            cairo_matrix_translate(&own, f.midX(), f.midY());
            cairo_matrix_t turn;
            cairo_matrix_init(&turn, t.a, t.b, t.c, t.d, t.tx, t.ty);
            cairo_matrix_multiply(&own, &turn, &own);
            cairo_matrix_translate(&own, -f.width() / 2, -f.height() / 2);
        }
        cairo_matrix_t content = own;
        // A bounds origin other than zero scrolls the contents but not the layer itself: with an
        // origin of y = 300, a sublayer at y = 320 appears 20 points below the layer's top.
        cairo_matrix_translate(&content, -layer.bounds().x(), -layer.bounds().y());
        collectBody(layer, own, content);
    }

    void collectBody(const kit::Layer& layer, const cairo_matrix_t& own, const cairo_matrix_t& content)
    {
        kit::Size size = layer.frame().size;
        kit::Rect box { 0, 0, size.width, size.height };
        double radius = radiusOf(layer);
        bool translucent = layer.opacity() < 1;
        if (translucent) {
            double opacity = std::clamp(layer.opacity(), 0.0, 1.0);
            kit::Rect pixels = deviceBox(own, box);
            m_orders.push_back({ Kind::PushClip, own, pixels, [pixels](cairo_t* cr, int dy) {
                                    cairo_save(cr);
                                    // The box is already in pixels, so the matrix is reset, which
                                    // also discards draw()'s shift; hence dy is added by hand.
                                    // Clipping before cairo_push_group keeps the group's surface
                                    // to the layer's box instead of the whole target.
                                    cairo_identity_matrix(cr);
                                    cairo_rectangle(cr, pixels.x(), pixels.y() + dy, pixels.width(), pixels.height());
                                    cairo_clip(cr);
                                    cairo_push_group(cr);
                                } });
            collectInside(layer, own, content, box, radius);
            // Opacity is applied once to the finished group, so overlapping children do not show
            // through one another as they would if each were faded alone. The restore ends the
            // save made by the matching push.
            m_orders.push_back({ Kind::PopClip, own, pixels, [opacity](cairo_t* cr, int) {
                                    cairo_pop_group_to_source(cr);
                                    cairo_paint_with_alpha(cr, opacity);
                                    cairo_restore(cr);
                                } });
        } else {
            collectInside(layer, own, content, box, radius);
        }
    }

    void collectInside(const kit::Layer& layer, const cairo_matrix_t& own, const cairo_matrix_t& content, const kit::Rect& box, double radius)
    {
        if (const auto& background = layer.backgroundColor(); background && !background->isClear()) {
            kit::Color color = *background;
            paint(own, box, [box, radius, color](cairo_t* cr, int) {
                kit::CairoDrawing::addRoundedRect(cr, box, radius);
                kit::CairoDrawing::setSourceColor(cr, color);
                cairo_fill(cr);
            });
        }
        // The clip starts after the background and ends before the border, so it affects just the
        // content and sublayers. cairo keeps a clip in device space, so the matrices later orders
        // set do not move it.
        bool clips = layer.masksToBounds();
        if (clips) {
            m_orders.push_back({ Kind::PushClip, own, deviceBox(own, box), [box, radius](cairo_t* cr, int) {
                                    cairo_save(cr);
                                    kit::CairoDrawing::addRoundedRect(cr, box, radius);
                                    cairo_clip(cr);
                                } });
        }
        collectContent(layer, content);
        for (const auto& sublayer : layer.sublayers())
            collectSublayer(*sublayer, content);
        if (clips)
            m_orders.push_back({ Kind::PopClip, own, {}, [](cairo_t* cr, int) { cairo_restore(cr); } });
        // Comes after the sublayers so the border lies over them. A stroke is centred on its path,
        // so the path is inset by half the width to keep the outer edge on the box. With width 4
        // and radius 10, the path is inset by 2 with radius 8, and the outer corner is again 10.
        if (layer.borderWidth() > 0 && layer.borderColor() && !layer.borderColor()->isClear()) {
            kit::Size size = box.size;
            double w = std::min(layer.borderWidth(), std::min(std::abs(size.width), std::abs(size.height)) / 2);
            kit::Rect inner = box.standardized().insetBy(w / 2, w / 2);
            double r = std::max(0.0, radius - w / 2);
            kit::Color color = *layer.borderColor();
            paint(own, box, [inner, r, color, w](cairo_t* cr, int) {
                kit::CairoDrawing::addRoundedRect(cr, inner, r);
                kit::CairoDrawing::setSourceColor(cr, color);
                cairo_set_line_width(cr, w);
                cairo_stroke(cr);
            });
        }
    }

    void collectContent(const kit::Layer& layer, const cairo_matrix_t& content)
    {
        const kit::View* view = layer.owningView();
        // Gradient and shape layers are looked for only where no view owns the layer; otherwise
        // the view's type decides, the first match winning. Other types add nothing of their own,
        // though their background, border and sublayers are still collected.
        if (!view) {
            if (auto* gradient = dynamic_cast<const kit::GradientLayer*>(&layer))
                collectGradient(*gradient, content);
            else if (auto* shape = dynamic_cast<const kit::ShapeLayer*>(&layer))
                collectShape(*shape, content);
            return;
        }
        if (auto* label = dynamic_cast<const kit::Label*>(view)) {
            collectLabel(*label, content);
        } else if (auto* imageView = dynamic_cast<const kit::ImageView*>(view)) {
            if (const auto& image = imageView->currentImage())
                collectPicture(image, kit::ImagePainter::placeImage(image->size(), view->bounds(), view->contentMode()), content);
        } else if (auto* button = dynamic_cast<const kit::Button*>(view)) {
            if (auto image = button->currentBackgroundImage())
                collectPicture(image, button->backgroundRectForBounds(view->bounds()), content);
        } else if (auto* control = dynamic_cast<const kit::Switch*>(view)) {
            paint(content, view->bounds(), [control](cairo_t* cr, int) { kit::WidgetPainter::drawSwitch(cr, *control); });
        } else if (auto* spinner = dynamic_cast<const kit::ActivityIndicatorView*>(view)) {
            paint(content, view->bounds(), [spinner](cairo_t* cr, int) { kit::WidgetPainter::drawActivityIndicator(cr, *spinner); });
        } else if (auto* bar = dynamic_cast<const kit::NavigationBarBackground*>(view)) {
            paint(content, view->bounds(), [bar](cairo_t* cr, int) { kit::WidgetPainter::drawNavigationBarBackground(cr, *bar); });
        }
    }

    void collectGradient(const kit::GradientLayer& layer, const cairo_matrix_t& content)
    {
        if (layer.colors().empty())
            return;
        kit::Rect b = layer.bounds();
        // Start and end points are fractions of the bounds: (0.5, 0) in a 200 by 100 layer at the
        // origin gives (100, 0).
        kit::Point start { b.x() + layer.startPoint().x * b.width(), b.y() + layer.startPoint().y * b.height() };
        kit::Point end { b.x() + layer.endPoint().x * b.width(), b.y() + layer.endPoint().y * b.height() };
        std::shared_ptr<cairo_pattern_t> pattern(cairo_pattern_create_linear(start.x, start.y, end.x, end.y), cairo_pattern_destroy);
        const auto& colors = layer.colors();
        bool located = layer.locations().size() == colors.size();
        for (size_t i = 0; i < colors.size(); ++i) {
            // Locations count only when there is one for each colour; otherwise the stops are
            // spread evenly, three colours giving 0, 0.5 and 1. A single colour is handled apart
            // because the division would be 0 by 0.
            double offset = located ? layer.locations()[i] : (colors.size() == 1 ? 0.0 : static_cast<double>(i) / static_cast<double>(colors.size() - 1));
            const kit::Color& c = colors[i];
            cairo_pattern_add_color_stop_rgba(pattern.get(), std::clamp(offset, 0.0, 1.0), c.red, c.green, c.blue, c.alpha);
        }
        double radius = radiusOf(layer);
        paint(content, b, [pattern, b, radius](cairo_t* cr, int) {
            cairo_set_source(cr, pattern.get());
            kit::CairoDrawing::addRoundedRect(cr, b, radius);
            cairo_fill(cr);
        });
    }

    void collectShape(const kit::ShapeLayer& layer, const cairo_matrix_t& content)
    {
        if (layer.path().isEmpty())
            return;
        kit::BezierPath path = layer.path();
        auto fill = layer.fillColor();
        auto stroke = layer.strokeColor();
        double width = layer.lineWidth();
        // The huge box keeps shapes from being skipped in a partial draw, because a path and its
        // stroke may reach beyond the layer's bounds.
        m_orders.push_back({ Kind::Paint, content, { -1e6, -1e6, 2e6, 2e6 }, [path, fill, stroke, width](cairo_t* cr, int) {
                                cairo_new_path(cr);
                                kit::CairoDrawing::addBezierPath(cr, path);
                                if (fill && !fill->isClear()) {
                                    kit::CairoDrawing::setSourceColor(cr, *fill);
                                    // Keeps the path so the stroke can follow the same outline,
                                    // over the edge of the fill.
                                    cairo_fill_preserve(cr);
                                }
                                if (stroke && !stroke->isClear() && width > 0) {
                                    kit::CairoDrawing::setSourceColor(cr, *stroke);
                                    cairo_set_line_width(cr, width);
                                    cairo_stroke_preserve(cr);
                                }
                                // Drops the path the preserving calls left behind; a later
                                // cairo_rectangle would otherwise add to it.
                                cairo_new_path(cr);
                            } });
    }

    // The label's text, laid out once by the rules the text painter follows.
    void collectLabel(const kit::Label& label, const cairo_matrix_t& content)
    {
        kit::Rect bounds = label.bounds();
        kit::AttributedString text = label.attributedText();
        if (bounds.width() <= 0 || bounds.height() <= 0 || text.empty())
            return;
        kit::Rect textRect = label.textRectForBounds(bounds);
        int lines = label.numberOfLines();
        PangoEllipsizeMode ellipsize = PANGO_ELLIPSIZE_NONE;
        switch (label.lineBreakMode()) {
        case kit::LineBreakMode::TruncatingHead:
            ellipsize = PANGO_ELLIPSIZE_START;
            break;
        case kit::LineBreakMode::TruncatingMiddle:
            ellipsize = PANGO_ELLIPSIZE_MIDDLE;
            break;
        case kit::LineBreakMode::TruncatingTail:
            ellipsize = PANGO_ELLIPSIZE_END;
            break;
        default:
            break;
        }
        // A single clipped line is laid out with unbounded width, so it runs on past the edge and
        // is cut by the clip in `show` instead of wrapping.
        bool runsOn = lines == 1 && label.lineBreakMode() == kit::LineBreakMode::Clipping;
        PangoContext* context = m_context.get();
        const double width = runsOn ? kit::TextMeasurer::Unbounded : bounds.width();
        const kit::TextAlignment alignment = label.textAlignment();
        auto layOutText = [context, width, lines, alignment, ellipsize, bounds](const kit::AttributedString& shown) {
            auto handle = kit::PangoTextMeasurer::createLayout(context, shown, width, lines, alignment);
            // The shared pointer takes a reference of its own, so the layout outlives the local
            // handle.
            std::shared_ptr<PangoLayout> layout(static_cast<PangoLayout*>(g_object_ref(handle.get())), g_object_unref);
            pango_layout_set_ellipsize(layout.get(), ellipsize);
            if (ellipsize != PANGO_ELLIPSIZE_NONE) {
                PangoRectangle logical;
                pango_layout_get_extents(layout.get(), nullptr, &logical);
                // Pango ellipsizes several lines by the layout's height, in units of 1/PANGO_SCALE
                // (1024 to a point). In bounds 40 high the limit is 40960; three lines of 17
                // measure 52224, so the height is set and the text ends at the last line that
                // fits.
                if (lines == 0 || logical.height > bounds.height() * PANGO_SCALE)
                    pango_layout_set_height(layout.get(), static_cast<int>(bounds.height() * PANGO_SCALE));
            }
            return layout;
        };
        auto layOut = [layOutText, text] { return layOutText(text); };
        // A line that runs on has no bounded width to be aligned in, so its x comes from textRect.
        // Other layouts start at the left edge of the bounds, whose width they were given for
        // alignment.
        kit::Point origin { runsOn ? textRect.x() : bounds.x(), textRect.y() };
        auto show = [bounds, origin](cairo_t* cr, PangoLayout* layout) {
            cairo_save(cr);
            cairo_rectangle(cr, bounds.x(), bounds.y(), bounds.width(), bounds.height());
            cairo_clip(cr);
            // Opaque black is the colour of text that carries no foreground attribute; pango's
            // colour attributes override it.
            cairo_set_source_rgba(cr, 0, 0, 0, 1);
            cairo_move_to(cr, origin.x, origin.y);
            pango_cairo_show_layout(cr, layout);
            cairo_restore(cr);
        };
        if (m_texts == Texts::LaidOutEachTime) {
            paint(content, bounds, [layOut, show](cairo_t* cr, int) { show(cr, layOut().get()); });
        } else {
            auto laidOut = std::make_shared<LabelLayout>(LabelLayout { layOutText, layOut() });
            // Registered only in this mode, which is what makes setText work for the label.
            m_labels[&label] = laidOut;
            paint(content, bounds, [laidOut, show](cairo_t* cr, int) { show(cr, laidOut->layout.get()); });
        }
    }

    // The picture rasterised once at its pixel size and place, then copied.
    void collectPicture(const std::shared_ptr<const kit::Image>& image, const kit::Rect& rect, const cairo_matrix_t& content)
    {
        if (rect.width() == 0 || rect.height() == 0)
            return;
        kit::Rect pixels = deviceBox(content, rect);
        double x = rect.x(), y = rect.y();
        cairo_matrix_transform_point(&content, &x, &y);
        int left = static_cast<int>(pixels.x()), top = static_cast<int>(pixels.y());
        std::shared_ptr<cairo_surface_t> surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(pixels.width()), static_cast<int>(pixels.height())), cairo_surface_destroy);
        {
            kit::CairoContextHandle context(cairo_create(surface.get()));
            cairo_matrix_t m = content;
            // Moves the surface's corner to (left, top) while keeping the picture's fraction of a
            // pixel. A left edge at 20.5 gives left = 19, so the art starts at 1.5 in the surface,
            // and a copy placed at whole pixels needs no resampling.
            m.x0 -= left, m.y0 -= top;
            cairo_set_matrix(context.get(), &m);
            m_painter.drawImage(context.get(), *image, rect);
        }
        cairo_surface_flush(surface.get());
        cairo_matrix_t identity;
        cairo_matrix_init_identity(&identity);
        m_orders.push_back({ Kind::Paint, identity, pixels, [surface, left, top, pixels](cairo_t* cr, int dy) {
                                cairo_set_source_surface(cr, surface.get(), left, top + dy);
                                cairo_rectangle(cr, pixels.x(), pixels.y() + dy, pixels.width(), pixels.height());
                                cairo_fill(cr);
                            } });
    }

    double m_scale;
    Texts m_texts;
    kit::GObjectHandle<PangoContext> m_context;
    kit::ImagePainter m_painter;
    std::vector<Order> m_orders;
    std::map<const kit::Label*, std::shared_ptr<LabelLayout>> m_labels;
};

// The share of pixels of two equally large pictures that differ by more than `tolerance` in any
// channel.
inline double differingShare(cairo_surface_t* a, cairo_surface_t* b, int tolerance = 2)
{
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    int width = cairo_image_surface_get_width(a), height = cairo_image_surface_get_height(a);
    // Pictures of different or zero size count as wholly different, which also avoids dividing by
    // zero below. cairo reports a size of 0 for a surface that is not an image, so that case ends
    // here too.
    if (width != cairo_image_surface_get_width(b) || height != cairo_image_surface_get_height(b) || width * height == 0)
        return 1;
    const unsigned char* pa = cairo_image_surface_get_data(a);
    const unsigned char* pb = cairo_image_surface_get_data(b);
    // Rows may be padded differently in the two surfaces, so each is stepped by its own stride.
    // Pixels are read as four bytes, so both must be in a 32-bit format.
    int strideA = cairo_image_surface_get_stride(a), strideB = cairo_image_surface_get_stride(b);
    long differing = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned char* u = pa + y * strideA + x * 4;
            const unsigned char* v = pb + y * strideB + x * 4;
            for (int c = 0; c < 4; ++c) {
                // A pixel counts once, however many of its channels differ. With the default
                // tolerance a difference of 2 passes and 3 counts.
                if (std::abs(int(u[c]) - int(v[c])) > tolerance) {
                    ++differing;
                    break;
                }
            }
        }
    }
    // Computed in double, as an integer division would give 0 for any partial difference: 25
    // pixels of a 100 by 50 picture give 0.005.
    return double(differing) / (double(width) * height);
}

}
