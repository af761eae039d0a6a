#pragma once

#include "kit/ui/Geometry.h"
#include "kit/ui/View.h"

#include <cstdint>
#include <unordered_map>

namespace kit {

class Layer;

// Tells a host which part of the window to draw again. For every layer that draws, it keeps the
// box the layer covers in window points (its own painting, through its ancestors' placements and
// transforms, cut by the ancestors that mask) and a hash of its look (its own geometry and content,
// the opacity it is drawn at, its place among its siblings). Between two frames the damage is the
// union of the old and new boxes of every layer that appeared, went or changed either. A shape
// layer's path may lie anywhere: it counts as covering its whole clip. Main thread.
class DamageTracker {
public:
    // The part of the window, in points, whose picture may differ from the previous update's;
    // empty when nothing changed; the whole window on the first update and after reset().
    Rect update(const View& window);
    // The next update reports the whole window.
    void reset();

private:
    struct Record {
        Rect box;
        uint64_t look = 0;
        bool operator==(const Record&) const = default;
    };
    struct Placement;
    void visit(const Layer&, const Placement&, size_t index, std::unordered_map<const Layer*, Record>& into) const;

    std::unordered_map<const Layer*, Record> m_records;
    bool m_whole = true;
};

}
