// Compiled as part of the network layer (kit/net) by the layer check: must build (includes downward
// and within the folder).
#include "kit/base/RunLoop.h"
#include "kit/net/HttpClient.h"
#include "kit/store/Files.h"
