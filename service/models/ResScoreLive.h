#pragma once

#include "service/models/ResScore.h"

// A score record in the live feed's short form: the long keys first, then the short ones, which win
// when present.
class ResScoreLive : public ResponseModel<ResScoreLive, ResScore> {
protected:
    void readDictionary(const kit::JsonValue&) override;
};
