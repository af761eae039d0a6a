#include "kit/render/Renderer.h"

#include "kit/render/CairoDrawing.h"
#include "kit/render/CairoHandles.h"
#include "kit/render/WidgetPainter.h"
#include "kit/ui/Button.h"
#include "kit/ui/GradientLayer.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/KeyInput.h"
#include "kit/ui/Label.h"
#include "kit/ui/ShapeLayer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <typeinfo>
#include <utility>
#include <vector>

namespace kit {

namespace {

// What a layer draws of its own, by the class of the layer or of its view. A class always gives
// the same answer, so it is worked out once per class (a frame asks for every layer).
enum class ContentKind {
    None,
    Label,
    ImageView,
    Button,
    Switch,
    Spinner,
    BarBackground,
    TextInput,
    Gradient,
    Shape,
};

ContentKind contentKindOf(const Layer& layer)
{
    thread_local std::vector<std::pair<const std::type_info*, ContentKind>> known;
    const View* view = layer.owningView();
    const std::type_info& type = view ? typeid(*view) : typeid(layer);
    for (const auto& [t, kind] : known) {
        if (t == &type)
            return kind;
    }
    for (const auto& [t, kind] : known) {
        if (*t == type)
            return kind;
    }
    ContentKind kind = ContentKind::None;
    if (view) {
        if (dynamic_cast<const Label*>(view))
            kind = ContentKind::Label;
        else if (dynamic_cast<const ImageView*>(view))
            kind = ContentKind::ImageView;
        else if (dynamic_cast<const Button*>(view))
            kind = ContentKind::Button;
        else if (dynamic_cast<const Switch*>(view))
            kind = ContentKind::Switch;
        else if (dynamic_cast<const ActivityIndicatorView*>(view))
            kind = ContentKind::Spinner;
        else if (dynamic_cast<const NavigationBarBackground*>(view))
            kind = ContentKind::BarBackground;
        else if (dynamic_cast<const KeyInput*>(view))
            kind = ContentKind::TextInput;
    } else if (dynamic_cast<const GradientLayer*>(&layer)) {
        kind = ContentKind::Gradient;
    } else if (dynamic_cast<const ShapeLayer*>(&layer)) {
        kind = ContentKind::Shape;
    }
    known.emplace_back(&type, kind);
    return kind;
}

bool drawsNothing(const Layer& layer)
{
    return layer.isHidden() || !(layer.opacity() > 0);
}

// The box, in the layer's own space (its frame's top-left corner at the origin), that holds every
// pixel its body can paint: its frame, an image view's placed picture, and, when it does not mask,
// its sublayers' boxes moved by their frames and transforms. None when a shape layer (whose path
// may lie anywhere) is inside.
std::optional<Rect> paintedExtent(const Layer& layer)
{
    const ContentKind kind = contentKindOf(layer);
    if (kind == ContentKind::Shape)
        return std::nullopt;
    Size size = layer.frame().size;
    Rect box = Rect { 0, 0, size.width, size.height }.standardized();
    Point origin = layer.bounds().origin;
    if (kind == ContentKind::ImageView) {
        const auto* imageView = static_cast<const ImageView*>(layer.owningView());
        if (const auto& image = imageView->currentImage()) {
            Rect placed = ImagePainter::placeImage(image->size(), imageView->bounds(), imageView->contentMode());
            box = box.unionWith(placed.offsetBy(-origin.x, -origin.y).standardized());
        }
    }
    if (layer.masksToBounds())
        return box;
    for (const auto& sublayer : layer.sublayers()) {
        if (drawsNothing(*sublayer))
            continue;
        auto inner = paintedExtent(*sublayer);
        if (!inner)
            return std::nullopt;
        Rect f = sublayer->frame();
        AffineTransform t = sublayer->affineTransform();
        // The sublayer's space: its top-left corner at its frame origin, turned about its centre.
        double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
        for (Point corner : { Point { inner->x(), inner->y() }, Point { inner->maxX(), inner->y() }, Point { inner->x(), inner->maxY() }, Point { inner->maxX(), inner->maxY() } }) {
            double x = corner.x - f.width() / 2, y = corner.y - f.height() / 2;
            double px = t.a * x + t.c * y + t.tx + f.midX() - origin.x;
            double py = t.b * x + t.d * y + t.ty + f.midY() - origin.y;
            minX = std::min(minX, px), maxX = std::max(maxX, px);
            minY = std::min(minY, py), maxY = std::max(maxY, py);
        }
        box = box.unionWith(Rect { minX, minY, maxX - minX, maxY - minY });
    }
    return box;
}

// Starts the group a translucent layer is drawn through, no larger than what the layer paints:
// the group's buffer is the size of the clip, which is otherwise the whole window.
void pushGroupForTranslucentLayer(cairo_t* cr, const Layer& layer)
{
    cairo_save(cr);
    if (auto extent = paintedExtent(layer)) {
        double x0 = extent->x(), y0 = extent->y(), x1 = extent->maxX(), y1 = extent->maxY();
        double xs[4] = { x0, x1, x0, x1 }, ys[4] = { y0, y0, y1, y1 };
        double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
        for (int i = 0; i < 4; ++i) {
            cairo_user_to_device(cr, &xs[i], &ys[i]);
            minX = std::min(minX, xs[i]), maxX = std::max(maxX, xs[i]);
            minY = std::min(minY, ys[i]), maxY = std::max(maxY, ys[i]);
        }
        // Whole device pixels, a pixel wider on each side for the edges' anti-aliasing.
        cairo_matrix_t user;
        cairo_get_matrix(cr, &user);
        cairo_identity_matrix(cr);
        cairo_rectangle(cr, std::floor(minX) - 1, std::floor(minY) - 1, std::ceil(maxX) - std::floor(minX) + 2, std::ceil(maxY) - std::floor(minY) + 2);
        cairo_clip(cr);
        cairo_set_matrix(cr, &user);
    }
    cairo_push_group(cr);
}

double cornerRadiusOf(const Layer& layer)
{
    Size s = layer.frame().size;
    return std::clamp(layer.cornerRadius(), 0.0, std::min(std::abs(s.width), std::abs(s.height)) / 2);
}

void drawGradient(cairo_t* cr, const GradientLayer& layer)
{
    const auto& colors = layer.colors();
    if (colors.empty())
        return;
    Rect b = layer.bounds();
    Point start { b.x() + layer.startPoint().x * b.width(), b.y() + layer.startPoint().y * b.height() };
    Point end { b.x() + layer.endPoint().x * b.width(), b.y() + layer.endPoint().y * b.height() };
    CairoPatternHandle handle(cairo_pattern_create_linear(start.x, start.y, end.x, end.y));
    cairo_pattern_t* pattern = handle.get();
    bool located = layer.locations().size() == colors.size();
    for (size_t i = 0; i < colors.size(); ++i) {
        double offset = located ? layer.locations()[i] : (colors.size() == 1 ? 0.0 : static_cast<double>(i) / static_cast<double>(colors.size() - 1));
        const Color& c = colors[i];
        cairo_pattern_add_color_stop_rgba(pattern, std::clamp(offset, 0.0, 1.0), c.red, c.green, c.blue, c.alpha);
    }
    cairo_set_source(cr, pattern);
    CairoDrawing::addRoundedRect(cr, b, cornerRadiusOf(layer));
    cairo_fill(cr);
}

// The path a shape layer shows: its own, or, while a key-frame animation of the path runs without
// end (a spinner), the animation's first frame, as the other spinners are drawn still.
const BezierPath& shownPath(const ShapeLayer& layer)
{
    for (const auto& key : layer.animationKeys()) {
        const LayerAnimation* animation = layer.animationForKey(key);
        if (!animation || animation->keyPath != "path" || !animation->repeatsForever() || animation->values.empty())
            continue;
        if (const auto* first = std::get_if<BezierPath>(&animation->values.front()))
            return *first;
    }
    return layer.path();
}

void drawShape(cairo_t* cr, const ShapeLayer& layer)
{
    const BezierPath& path = shownPath(layer);
    if (path.isEmpty())
        return;
    cairo_new_path(cr);
    CairoDrawing::addBezierPath(cr, path);
    if (layer.fillColor() && !layer.fillColor()->isClear()) {
        CairoDrawing::setSourceColor(cr, *layer.fillColor());
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_fill_preserve(cr);
    }
    if (layer.strokeColor() && !layer.strokeColor()->isClear() && layer.lineWidth() > 0) {
        CairoDrawing::setSourceColor(cr, *layer.strokeColor());
        cairo_set_line_width(cr, layer.lineWidth());
        switch (layer.lineCap()) {
        case ShapeLayer::LineCap::Butt:
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
            break;
        case ShapeLayer::LineCap::Round:
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            break;
        case ShapeLayer::LineCap::Square:
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
            break;
        }
        switch (layer.lineJoin()) {
        case ShapeLayer::LineJoin::Miter:
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
            break;
        case ShapeLayer::LineJoin::Round:
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            break;
        case ShapeLayer::LineJoin::Bevel:
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
            break;
        }
        cairo_set_miter_limit(cr, layer.miterLimit());
        cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
}

}

void Renderer::drawView(cairo_t* cr, const View& view)
{
    drawLayer(cr, view.layer());
}

void Renderer::drawView(cairo_t* cr, const View& window, const DamageTracker& tracker, const Rect& damage)
{
    m_paintedBoxes = &tracker;
    m_damage = damage;
    drawLayer(cr, window.layer());
    m_paintedBoxes = nullptr;
}

void Renderer::drawLayer(cairo_t* cr, const Layer& layer)
{
    if (!drawsNothing(layer)) {
        // Culling pays only when the clip leaves part of the layer out.
        double x1, y1, x2, y2;
        cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
        Size size = layer.frame().size;
        m_clipped = x1 > 0 || y1 > 0 || x2 < size.width || y2 < size.height;
        cairo_save(cr);
        drawBody(cr, layer);
        cairo_restore(cr);
    }
    m_text.endFrame();
}

void Renderer::drawSublayer(cairo_t* cr, const Layer& layer)
{
    if (drawsNothing(layer))
        return;
    Rect f = layer.frame();
    // Only the transformation changes here; it is put back as it was, without saving the rest of
    // the state (each drawing step sets what it uses).
    cairo_matrix_t saved;
    cairo_get_matrix(cr, &saved);
    AffineTransform t = layer.affineTransform();
    if (t.isIdentity()) {
        cairo_translate(cr, f.x(), f.y());
    } else {
        // About the centre of the frame, as the layer's anchor sits there.
        cairo_translate(cr, f.midX(), f.midY());
        cairo_matrix_t m;
        cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
        cairo_transform(cr, &m);
        cairo_translate(cr, -f.width() / 2, -f.height() / 2);
    }
    // A layer wholly outside the clip (a host drawing only what changed) is left out.
    bool visible = true;
    const Rect* painted = m_clipped && m_paintedBoxes ? m_paintedBoxes->paintedBox(layer) : nullptr;
    if (painted) {
        visible = !painted->isEmpty() && m_damage.intersects(painted->insetBy(-1, -1));
    } else if (m_clipped) {
        double x1, y1, x2, y2;
        cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
        auto extent = paintedExtent(layer);
        visible = !extent || Rect { x1, y1, x2 - x1, y2 - y1 }.intersects(extent->insetBy(-1, -1));
    }
    if (visible)
        drawBody(cr, layer);
    cairo_set_matrix(cr, &saved);
}

// In the layer's own space: its frame's top-left corner at the origin.
void Renderer::drawBody(cairo_t* cr, const Layer& layer)
{
    bool translucent = layer.opacity() < 1;
    if (translucent)
        pushGroupForTranslucentLayer(cr, layer);
    Size size = layer.frame().size;
    Rect box { 0, 0, size.width, size.height };
    double radius = cornerRadiusOf(layer);

    if (const auto& background = layer.backgroundColor(); background && !background->isClear()) {
        CairoDrawing::addRoundedRect(cr, box, radius);
        CairoDrawing::setSourceColor(cr, *background);
        cairo_fill(cr);
    }
    const bool masks = layer.masksToBounds();
    cairo_matrix_t saved;
    if (masks) {
        cairo_save(cr);
        CairoDrawing::addRoundedRect(cr, box, radius);
        cairo_clip(cr);
    } else {
        cairo_get_matrix(cr, &saved);
    }
    Point origin = layer.bounds().origin;
    cairo_translate(cr, -origin.x, -origin.y);
    drawContent(cr, layer);
    for (const auto& sublayer : layer.sublayers())
        drawSublayer(cr, *sublayer);
    drawOverlay(cr, layer);
    if (masks)
        cairo_restore(cr);
    else
        cairo_set_matrix(cr, &saved);

    if (layer.borderWidth() > 0 && layer.borderColor() && !layer.borderColor()->isClear()) {
        // The border lies inside the bounds.
        double w = std::min(layer.borderWidth(), std::min(std::abs(size.width), std::abs(size.height)) / 2);
        CairoDrawing::addRoundedRect(cr, box.standardized().insetBy(w / 2, w / 2), std::max(0.0, radius - w / 2));
        CairoDrawing::setSourceColor(cr, *layer.borderColor());
        cairo_set_line_width(cr, w);
        cairo_stroke(cr);
    }
    if (translucent) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, std::clamp(layer.opacity(), 0.0, 1.0));
        cairo_restore(cr);
    }
}

void Renderer::drawContent(cairo_t* cr, const Layer& layer)
{
    const View* view = layer.owningView();
    switch (contentKindOf(layer)) {
    case ContentKind::None:
        break;
    case ContentKind::Label:
        m_text.drawLabel(cr, static_cast<const Label&>(*view));
        break;
    case ContentKind::ImageView:
        if (const auto& image = static_cast<const ImageView&>(*view).currentImage())
            m_images.drawImage(cr, *image, ImagePainter::placeImage(image->size(), view->bounds(), view->contentMode()));
        break;
    case ContentKind::Button: {
        const auto& button = static_cast<const Button&>(*view);
        if (auto image = button.currentBackgroundImage())
            m_images.drawImage(cr, *image, button.backgroundRectForBounds(view->bounds()));
        break;
    }
    case ContentKind::Switch:
        WidgetPainter::drawSwitch(cr, static_cast<const Switch&>(*view));
        break;
    case ContentKind::Spinner:
        WidgetPainter::drawActivityIndicator(cr, static_cast<const ActivityIndicatorView&>(*view));
        break;
    case ContentKind::BarBackground:
        WidgetPainter::drawNavigationBarBackground(cr, static_cast<const NavigationBarBackground&>(*view));
        break;
    case ContentKind::TextInput:
        WidgetPainter::drawTextSelection(cr, *view, dynamic_cast<const KeyInput&>(*view).selectionRects());
        break;
    case ContentKind::Gradient:
        drawGradient(cr, static_cast<const GradientLayer&>(layer));
        break;
    case ContentKind::Shape:
        // Its line settings stay with it.
        cairo_save(cr);
        drawShape(cr, static_cast<const ShapeLayer&>(layer));
        cairo_restore(cr);
        break;
    }
}

void Renderer::drawOverlay(cairo_t* cr, const Layer& layer)
{
    // Over the text: the caret of the input being edited.
    if (contentKindOf(layer) != ContentKind::TextInput)
        return;
    const View& view = *layer.owningView();
    if (auto caret = dynamic_cast<const KeyInput&>(view).shownCaretRect())
        WidgetPainter::drawCaret(cr, view, *caret);
}

}
