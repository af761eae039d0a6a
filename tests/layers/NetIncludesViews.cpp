// Compiled as part of the network layer (kit/net) by the layer check: must not build (views sit
// beside it, not below).
#include "kit/ui/ImageView.h"
