// Compiled as part of the platform layer by the layer check: must not build.
#include "service/NetworkManager.h"
