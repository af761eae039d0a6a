// Compiled as part of the shared screens by the layer check: must build (an include downward).
#include "kit/base/RunLoop.h"
#include "service/NetworkManager.h"
