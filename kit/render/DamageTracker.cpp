#include "kit/render/DamageTracker.h"

#include "kit/render/DisplaySignature.h"
#include "kit/render/ImagePainter.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Layer.h"
#include "kit/ui/ShapeLayer.h"

#include <algorithm>
#include <cmath>

namespace kit {

// Where a layer is drawn: from its own space (its frame's top-left corner at the origin) to window
// points, the window box it is cut to, and the opacity it is drawn at.
struct DamageTracker::Placement {
    AffineTransform toWindow;
    Rect clip;
    double opacity = 1;
    const Layer* parent = nullptr;
};

namespace {

Rect boxThrough(const AffineTransform& t, const Rect& r)
{
    double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
    for (Point corner : { Point { r.minX(), r.minY() }, Point { r.maxX(), r.minY() }, Point { r.minX(), r.maxY() }, Point { r.maxX(), r.maxY() } }) {
        Point p = t.apply(corner);
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    return { minX, minY, maxX - minX, maxY - minY };
}

// The anti-aliased edges of what is drawn reach a little past the boxes.
Rect roundedOut(const Rect& r)
{
    if (r.isEmpty())
        return r;
    double x = std::floor(r.minX()) - 1, y = std::floor(r.minY()) - 1;
    return { x, y, std::ceil(r.maxX()) + 1 - x, std::ceil(r.maxY()) + 1 - y };
}

}

void DamageTracker::reset()
{
    m_whole = true;
    m_records.clear();
}

Rect DamageTracker::update(const View& window)
{
    const Layer& root = window.layer();
    Size size = root.frame().size;
    Rect whole { 0, 0, size.width, size.height };
    std::unordered_map<const Layer*, Record> records;
    records.reserve(m_records.size());
    visit(root, Placement { AffineTransform::identity(), whole, 1, nullptr }, 0, records);

    Rect damage;
    if (m_whole) {
        damage = whole;
        m_whole = false;
    } else {
        for (const auto& [layer, record] : records) {
            auto old = m_records.find(layer);
            if (old == m_records.end()) {
                damage = damage.unionWith(record.box);
            } else if (!(old->second == record)) {
                damage = damage.unionWith(record.box).unionWith(old->second.box);
            }
        }
        for (const auto& [layer, record] : m_records) {
            if (!records.count(layer))
                damage = damage.unionWith(record.box);
        }
        damage = roundedOut(damage).intersection(whole);
    }
    m_records = std::move(records);
    return damage;
}

void DamageTracker::visit(const Layer& layer, const Placement& placement, size_t index, std::unordered_map<const Layer*, Record>& into) const
{
    if (layer.isHidden() || !(layer.opacity() > 0))
        return;
    double opacity = placement.opacity * std::clamp(layer.opacity(), 0.0, 1.0);
    Size size = layer.frame().size;
    Rect own = Rect { 0, 0, size.width, size.height }.standardized();
    Point origin = layer.bounds().origin;
    if (const auto* imageView = dynamic_cast<const ImageView*>(layer.owningView())) {
        if (const auto& image = imageView->currentImage())
            own = own.unionWith(ImagePainter::placeImage(image->size(), imageView->bounds(), imageView->contentMode()).offsetBy(-origin.x, -origin.y).standardized());
    }
    Rect box = dynamic_cast<const ShapeLayer*>(&layer) ? placement.clip : boxThrough(placement.toWindow, own).intersection(placement.clip);

    // The look folds in what decides the pixels beyond the layer's own properties: the opacity it
    // is drawn at and its place in the drawing order.
    uint64_t look = DisplaySignature::ofLayerAlone(layer);
    look = look * 1099511628211ULL ^ std::hash<double> {}(opacity);
    look = look * 1099511628211ULL ^ static_cast<uint64_t>(index);
    look = look * 1099511628211ULL ^ static_cast<uint64_t>(reinterpret_cast<uintptr_t>(placement.parent));
    into[&layer] = Record { box, look };

    Placement inner = placement;
    inner.opacity = opacity;
    inner.parent = &layer;
    if (layer.masksToBounds())
        inner.clip = boxThrough(placement.toWindow, Rect { 0, 0, size.width, size.height }.standardized()).intersection(placement.clip);
    // Sublayers are drawn in the content space: the layer's space moved by its bounds origin.
    AffineTransform content = AffineTransform::makeTranslation(-origin.x, -origin.y).concat(placement.toWindow);
    size_t position = 0;
    for (const auto& sublayer : layer.sublayers()) {
        Rect f = sublayer->frame();
        AffineTransform t = sublayer->affineTransform();
        AffineTransform place;
        if (t.isIdentity()) {
            place = AffineTransform::makeTranslation(f.x(), f.y());
        } else {
            // About the centre of the frame, as the renderer turns it.
            place = AffineTransform::makeTranslation(-f.width() / 2, -f.height() / 2).concat(t).concat(AffineTransform::makeTranslation(f.midX(), f.midY()));
        }
        inner.toWindow = place.concat(content);
        visit(*sublayer, inner, position++, into);
    }
}

}
