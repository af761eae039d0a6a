// Compiled as part of the service layer by the layer check: must not build.
#include "ui/ImageAddition.h"
