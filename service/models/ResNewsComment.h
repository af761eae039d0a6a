#pragma once

#include "service/models/ResComment.h"

// A comment on a news post.
class ResNewsComment : public ResponseModel<ResNewsComment, ResComment> {
protected:
    void readDictionary(const kit::JsonValue&) override;
};
