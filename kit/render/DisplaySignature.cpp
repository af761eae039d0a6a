/*
 * Folds what a layer tree shows into one 64-bit number, walking depth first and feeding values to
 * a running hash. Each visible layer adds its address, geometry and look, then what its view,
 * shape or gradient contributes, then its sublayers in order. The order and number of values fed
 * in are part of the result, so a new property that affects drawing must be added here for its
 * change to be noticed.
 */
#include "kit/render/DisplaySignature.h"

#include "kit/ui/Control.h"
#include "kit/ui/GradientLayer.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/KeyInput.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/ShapeLayer.h"
#include "kit/ui/Switch.h"

#include <bit>
#include <optional>

namespace kit {

namespace {

// Running hash with an overload for each kind of value, all ending in the 64-bit one. Callers cast
// enums and counts to uint64_t, since a plain int would be ambiguous between the integer, double
// and bool overloads.
class Hasher {
public:
    void add(uint64_t v)
    {
        // One multiply and shift per word (a mixing step of splitmix64): the multiply spreads each
        // bit upward and the shift folds the high bits back down. A frame hashes every layer's
        // look, and a step per byte cost a third of drawing one changed label.
        m_hash = (m_hash ^ v) * 0xbf58476d1ce4e5b9ULL;
        m_hash ^= m_hash >> 31;
    }
    // Takes the exact bit pattern, so the smallest change counts, and 0.0 differs from -0.0.
    void add(double v) { add(std::bit_cast<uint64_t>(v)); }
    void add(bool v) { add(static_cast<uint64_t>(v)); }
    // Without this overload a pointer would convert to bool, and only whether it is null would
    // count.
    void add(const void* p) { add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
    void add(Point p) { add(p.x), add(p.y); }
    void add(const Rect& r) { add(r.origin), add(r.size.width), add(r.size.height); }
    void add(const Color& c) { add(c.red), add(c.green), add(c.blue), add(c.alpha); }
    void add(const std::optional<Color>& c)
    {
        // The flag keeps no colour apart from a colour of zeros: the first adds one word, the
        // second five.
        add(c.has_value());
        if (c)
            add(*c);
    }
    void add(const AffineTransform& t) { add(t.a), add(t.b), add(t.c), add(t.d), add(t.tx), add(t.ty); }
    void add(const BezierPath& path)
    {
        // The count comes first so that the elements of a path cannot run into the values hashed
        // after it.
        add(static_cast<uint64_t>(path.elements().size()));
        for (const auto& e : path.elements()) {
            add(static_cast<uint64_t>(e.type));
            add(e.point), add(e.control1), add(e.control2), add(e.center);
            add(e.radius), add(e.startAngle), add(e.endAngle), add(e.clockwise);
        }
    }
    uint64_t value() const { return m_hash; }

private:
    // The start must not be zero: a zero hash stays zero when zeros are added, so leading zeros
    // would go unnoticed.
    uint64_t m_hash = 0xcbf29ce484222325ULL;
};

void addView(Hasher& h, const View& view)
{
    h.add(static_cast<uint64_t>(view.displayGeneration()));
    h.add(static_cast<uint64_t>(view.contentMode()));
    // Stands apart from the chain below, so a view that takes key input and is also one of those
    // types adds both parts.
    if (auto* input = dynamic_cast<const KeyInput*>(&view)) {
        auto caret = input->shownCaretRect();
        h.add(caret.has_value());
        if (caret)
            h.add(*caret);
        for (const Rect& r : input->selectionRects())
            h.add(r);
        h.add(view.tintColor());
    }
    if (auto* label = dynamic_cast<const Label*>(&view)) {
        h.add(label->isHighlighted());
        h.add(label->highlightedTextColor());
    } else if (auto* imageView = dynamic_cast<const ImageView*>(&view)) {
        // The image counts by address, not by its pixels; no image adds a null pointer.
        h.add(imageView->currentImage().get());
    } else if (auto* bar = dynamic_cast<const NavigationBar*>(&view)) {
        h.add(bar->barTintColor());
        h.add(bar->isTranslucent());
    } else if (auto* control = dynamic_cast<const Control*>(&view)) {
        h.add(static_cast<uint64_t>(control->state()));
        // Nested under Control so that a switch adds its control state as well as its own look.
        if (auto* s = dynamic_cast<const Switch*>(&view)) {
            h.add(s->isOn());
            h.add(s->onTintColor());
            h.add(s->thumbTintColor());
        }
    }
}

// What the layer draws itself, its sublayers left out.
void addOwnLook(Hasher& h, const Layer& layer)
{
    h.add(layer.frame());
    // The size is already in through the frame; the origin is added because scrolling moves the
    // content without moving the frame.
    h.add(layer.bounds().origin);
    h.add(layer.affineTransform());
    h.add(layer.opacity());
    h.add(layer.backgroundColor());
    h.add(layer.cornerRadius());
    h.add(layer.borderWidth());
    h.add(layer.borderColor());
    h.add(layer.masksToBounds());
    // A layer with an owning view is described through that view; the shape and gradient branches
    // are reached only by layers without one.
    if (const View* view = layer.owningView()) {
        addView(h, *view);
    } else if (auto* shape = dynamic_cast<const ShapeLayer*>(&layer)) {
        h.add(shape->path());
        h.add(shape->fillColor());
        h.add(shape->strokeColor());
        h.add(shape->lineWidth());
        // Cap and join share one word, the cap from bit 8 up: cap 1 with join 2 gives 258.
        h.add(static_cast<uint64_t>(shape->lineCap()) << 8 | static_cast<uint64_t>(shape->lineJoin()));
        h.add(shape->miterLimit());
    } else if (auto* gradient = dynamic_cast<const GradientLayer*>(&layer)) {
        for (const auto& c : gradient->colors())
            h.add(c);
        for (double l : gradient->locations())
            h.add(l);
        h.add(gradient->startPoint());
        h.add(gradient->endPoint());
    }
}

void addLayer(Hasher& h, const Layer& layer)
{
    // The address is part of the hash, so swapping a layer for a like one at another address
    // counts as a change.
    h.add(&layer);
    h.add(layer.isHidden());
    // Nothing under a hidden layer is read, so changes there leave the hash as it was until the
    // layer is shown.
    if (layer.isHidden())
        return;
    addOwnLook(h, layer);
    // The count records the nesting: A holding B, which holds C, gives 1, 1, 0, while A holding
    // both gives 2, 0, 0.
    h.add(static_cast<uint64_t>(layer.sublayers().size()));
    for (const auto& sublayer : layer.sublayers())
        addLayer(h, *sublayer);
}

}

uint64_t DisplaySignature::of(const Layer& layer)
{
    Hasher h;
    addLayer(h, layer);
    return h.value();
}

// Address and hidden flag are left out too, so two layers that look alike get the same value.
uint64_t DisplaySignature::ofLayerAlone(const Layer& layer)
{
    Hasher h;
    addOwnLook(h, layer);
    return h.value();
}

uint64_t DisplaySignature::of(const View& view)
{
    return of(view.layer());
}

}
