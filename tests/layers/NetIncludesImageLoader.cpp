// Compiled as part of the network layer (kit/net) by the layer check: must not build (the image
// loader sits above it).
#include "kit/images/ImageLoader.h"
