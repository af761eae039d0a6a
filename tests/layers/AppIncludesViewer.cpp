// Compiled as part of the app by the layer check: must not build (the viewer sits above the app).
#include "viewer/ViewerScreens.h"
