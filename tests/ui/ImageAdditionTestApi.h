#pragma once

#include "ui/ImageAddition.h"

// The rule of the photo encoding the tests check as a table: the JPEG quality for a size.
class ImageAdditionTestApi {
public:
    static double uploadQuality(kit::Size size) { return ImageAddition::uploadQuality(size); }
};
