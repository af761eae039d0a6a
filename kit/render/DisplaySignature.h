#pragma once

#include "kit/ui/Layer.h"
#include "kit/ui/View.h"

#include <cstdint>

namespace kit {

// A hash of everything the renderer reads from a tree (geometry, look, the tree's shape, each
// view's display generation and the states that change a view's picture without one), so a host
// can tell whether the screen changed without drawing it. Equal trees hash equal; a change almost
// surely changes the hash. Main thread.
class DisplaySignature {
public:
    static uint64_t of(const View&);
    static uint64_t of(const Layer&);
    // What the layer draws itself (geometry and look), its sublayers left out: damage tracking.
    static uint64_t ofLayerAlone(const Layer&);
};

}
