#pragma once

#include "service/models/ResComment.h"

// A comment on a match.
class ResRaceComment : public ResponseModel<ResRaceComment, ResComment> {
public:
protected:
    void readDictionary(const kit::Json&) override;
};
