#pragma once

#include "service/models/ResAttack.h"

// Attack figures in the live feed's short form ("plus"): the long keys first, then the short ones,
// which win when present.
class ResAttackLive : public ResponseModel<ResAttackLive, ResAttack> {
protected:
    void readDictionary(const kit::JsonValue&) override;
};
