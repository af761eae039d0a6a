#pragma once

#include "service/models/ResLeague.h"

// A league in the live feed's short form: the long keys first, then the short ones, which win when
// present ("fn" is the full name, "n" the short name).
class ResLeagueLive : public ResponseModel<ResLeagueLive, ResLeague> {
protected:
    void readDictionary(const kit::JsonValue&) override;
    void readTexts(const kit::JsonValue&, kit::CompactFields::Builder&) override;
};
