#pragma once

#include "service/models/ResRankList.h"

// A page of the wealth ranking: read like the other rankings, then its users are built again as
// plain ResUser elements from the same array.
class ResWealthList : public ResponseModel<ResWealthList, ResRankList> {
protected:
    void readDictionary(const kit::JsonValue&) override;
};
