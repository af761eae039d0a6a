#pragma once

#include "service/models/ResEvent.h"

// An event in the short form of a match's "events" list: the long keys first, then "c" and "t",
// which win when present.
class ResEventLive : public ResponseModel<ResEventLive, ResEvent> {
protected:
    void readDictionary(const kit::JsonValue&) override;
};
