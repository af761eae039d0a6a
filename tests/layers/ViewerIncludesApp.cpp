// Compiled as part of the screen viewer by the layer check: must build (an include downward).
#include "app/MasterViewController.h"
#include "viewer/ViewerScreens.h"
