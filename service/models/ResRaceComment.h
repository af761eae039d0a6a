#pragma once

#include "service/models/ResComment.h"

// A comment on a match.
class ResRaceComment : public ResponseModel<ResRaceComment, ResComment> {
protected:
    void readDictionary(const kit::JsonValue&) override;
};
