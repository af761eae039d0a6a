#pragma once

#include "kit/ui/Geometry.h"
#include "kit/ui/View.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace kit {

class Layer;

// Tells a host which part of the window to draw again, in one walk of the tree that only goes
// into what changed. For every layer it keeps the box the layer covers in window points (its own
// painting, through its ancestors' placements and transforms, cut by the ancestors that mask), the
// box of its whole subtree, where it was drawn (placement, opacity, place among its siblings) and
// the layer's change stamps (Layer::changeStamp). A subtree whose tree stamp and placement are as
// they were is passed over whole; a layer whose own stamp or placement changed, or that appeared
// or went, adds its old and new boxes to the damage. A shape layer's path may lie anywhere: it
// counts as covering its whole clip. Main thread.
class DamageTracker {
public:
    // The part of the window, in points, whose picture may differ from the previous update's;
    // empty when nothing changed; the whole window on the first update and after reset().
    Rect update(const View& window);
    // The next update reports the whole window.
    void reset();

    // The box in window points that holds every pixel the layer and its sublayers painted at the
    // last update (empty for a layer that drew nothing); null for a layer the update did not see.
    const Rect* paintedBox(const Layer&) const;

private:
    struct Placement {
        AffineTransform toWindow;
        Rect clip;
        double opacity = 1;
        const Layer* parent = nullptr;
        size_t index = 0;
        bool operator==(const Placement&) const = default;
    };
    struct Record {
        Placement placement;
        uint64_t stamp = 0;
        uint64_t treeStamp = 0;
        Rect box;
        Rect treeBox;
        std::vector<const Layer*> children;
    };
    // Visits the layer where it is placed now; its subtree's box.
    Rect visit(const Layer&, const Placement&);
    void forget(const Layer*, const Layer* parent);

    std::unordered_map<const Layer*, Record> m_records;
    Rect m_damage;
    bool m_whole = true;
};

}
