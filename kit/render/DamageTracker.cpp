/*
 * Compares the layer tree with the records of the previous walk and gathers the differences in one
 * rectangle. An update clears the damage and visits the root; each visit compares, rewrites its
 * record and descends, while layers that dropped out are removed by forget, which adds their old
 * boxes. The result is widened for soft edges and cut to the window. Records are keyed by layer
 * address, so they describe the tree only as the last update saw it.
 */
#include "kit/render/DamageTracker.h"

#include "kit/render/ImagePainter.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Layer.h"
#include "kit/ui/ShapeLayer.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// The upright box around the four transformed corners: a 10 by 4 rectangle turned by 90 degrees
// gives one of 4 by 10. A pure move skips the corner work.
Rect boxThrough(const AffineTransform& t, const Rect& r)
{
    if (t.a == 1 && t.b == 0 && t.c == 0 && t.d == 1)
        return r.offsetBy(t.tx, t.ty);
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
    // An empty box must stay empty, or a walk that found no change would still report damage.
    if (r.isEmpty())
        return r;
    // A span from 10.3 to 20.2 becomes 9 to 22: out to whole points, then one more on each side.
    double x = std::floor(r.minX()) - 1, y = std::floor(r.minY()) - 1;
    return { x, y, std::ceil(r.maxX()) + 1 - x, std::ceil(r.maxY()) + 1 - y };
}

// An empty box is left out altogether, so its position cannot stretch the union.
Rect joined(const Rect& a, const Rect& b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return a.unionWith(b);
}

}

void DamageTracker::reset()
{
    m_whole = true;
    m_records.clear();
}

// The pointer leads into the stored record, so it must not be kept past the next update or reset.
const Rect* DamageTracker::paintedBox(const Layer& layer) const
{
    auto it = m_records.find(&layer);
    return it == m_records.end() ? nullptr : &it->second.treeBox;
}

Rect DamageTracker::update(const View& window)
{
    const Layer& root = window.layer();
    Size size = root.frame().size;
    Rect whole { 0, 0, size.width, size.height };
    m_damage = {};
    // The walk runs even when the whole window will be reported, because it fills the records the
    // next update compares with.
    visit(root, Placement { AffineTransform::identity(), whole, 1, nullptr, 0 });
    if (m_whole) {
        m_whole = false;
        return whole;
    }
    return roundedOut(m_damage).intersection(whole);
}

// Removes the records of a subtree that left its parent and adds the pixels it covered to the
// damage. The layers may already be destroyed, so their pointers serve only as keys and are not
// followed.
void DamageTracker::forget(const Layer* layer, const Layer* parent)
{
    auto it = m_records.find(layer);
    // A layer that moved to another parent in this walk belongs to its new place now.
    if (it == m_records.end() || it->second.placement.parent != parent)
        return;
    m_damage = joined(m_damage, it->second.treeBox);
    // Taken out first, since erasing the record would destroy the list that the loop walks.
    std::vector<const Layer*> children = std::move(it->second.children);
    m_records.erase(it);
    for (const Layer* child : children)
        forget(child, layer);
}

Rect DamageTracker::visit(const Layer& layer, const Placement& placement)
{
    auto [it, isNew] = m_records.try_emplace(&layer);
    Record& record = it->second;
    // The placement takes part because a moved ancestor shifts this subtree on screen without
    // changing its stamp.
    if (!isNew && record.treeStamp == layer.treeChangeStamp() && record.placement == placement)
        return record.treeBox; // nothing in it changed, and it is where it was

    // A layer that is not drawn gets an empty box and no children, so its old box becomes damage
    // and its former sublayers are forgotten below.
    const bool drawn = !layer.isHidden() && layer.opacity() > 0;
    Rect box;
    if (drawn) {
        Size size = layer.frame().size;
        Rect own = Rect { 0, 0, size.width, size.height }.standardized();
        if (const auto* imageView = dynamic_cast<const ImageView*>(layer.owningView())) {
            if (const auto& image = imageView->currentImage()) {
                Point origin = layer.bounds().origin;
                // Depending on the content mode an image may overhang its view, so its placed
                // rectangle joins the box. It is shifted by the bounds origin from content space
                // to the layer's space.
                own = own.unionWith(ImagePainter::placeImage(image->size(), imageView->bounds(), imageView->contentMode()).offsetBy(-origin.x, -origin.y).standardized());
            }
        }
        box = dynamic_cast<const ShapeLayer*>(&layer) ? placement.clip : boxThrough(placement.toWindow, own).intersection(placement.clip);
    }
    // A new layer has no old pixels to clear. One that moved from x 0-10 to 20-30 needs both
    // places drawn again, which as one rectangle is 0-30.
    if (isNew)
        m_damage = joined(m_damage, box);
    else if (record.stamp != layer.changeStamp() || !(record.placement == placement) || record.box != box)
        m_damage = joined(joined(m_damage, record.box), box);

    // The old list is kept aside for the comparison at the end, as the record is overwritten from
    // here on.
    std::vector<const Layer*> oldChildren = std::move(record.children);
    record.placement = placement;
    record.stamp = layer.changeStamp();
    record.treeStamp = layer.treeChangeStamp();
    record.box = box;
    record.children.clear();

    Rect treeBox = box;
    if (drawn) {
        Size size = layer.frame().size;
        Placement inner;
        // Opacity multiplies down the tree: 0.5 within 0.5 gives 0.25. A change in an ancestor
        // therefore alters the placements below it and gets those layers visited.
        inner.opacity = placement.opacity * std::clamp(layer.opacity(), 0.0, 1.0);
        inner.parent = &layer;
        inner.clip = placement.clip;
        if (layer.masksToBounds())
            inner.clip = boxThrough(placement.toWindow, Rect { 0, 0, size.width, size.height }.standardized()).intersection(placement.clip);
        // Sublayers are drawn in the content space: the layer's space moved by its bounds origin.
        Point origin = layer.bounds().origin;
        // With a bounds origin of y 100, a sublayer at y 120 appears 20 below the layer's top.
        AffineTransform content = AffineTransform::makeTranslation(-origin.x, -origin.y).concat(placement.toWindow);
        std::vector<const Layer*> children;
        children.reserve(layer.sublayers().size());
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
            // The index is part of the placement, so siblings that change their stacking order
            // count as damaged even when they stay in place.
            inner.index = children.size();
            children.push_back(sublayer.get());
            treeBox = joined(treeBox, visit(*sublayer, inner));
        }
        // (The map's records stay where they are while others are added and removed.)
        record.children = std::move(children);
    }
    record.treeBox = treeBox;

    // Sublayers that are gone (or no longer drawn) leave their pixels to be drawn again.
    if (!oldChildren.empty()) {
        const auto& now = record.children;
        for (const Layer* child : oldChildren) {
            if (std::find(now.begin(), now.end(), child) == now.end())
                forget(child, &layer);
        }
    }
    return treeBox;
}

}
