#pragma once

#include "service/models/ResAttack.h"

// The two teams' average attack figures over past matches ("compare"): the keys of ResAttack first,
// then its own, which win when present.
class ResHistoryAttack : public ResponseModel<ResHistoryAttack, ResAttack> {
protected:
    void readDictionary(const kit::JsonValue&) override;
};
