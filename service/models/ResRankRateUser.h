#pragma once

#include "service/models/ResUser.h"

// One row of the professional or loser ranking: the rates and tip counts of the quarter, month and
// week from the row's top level, and the user from its nested "user" object (whose photo is only
// "photo_url").
class ResRankRateUser : public ResponseModel<ResRankRateUser, ResUser> {
protected:
    void readDictionary(const kit::JsonValue&) override;
};
