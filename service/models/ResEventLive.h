#pragma once

#include "service/models/ResEvent.h"

// An event in the short form of a match's "events" list: the long keys first, then "c" and "t",
// which win when present.
class ResEventLive : public ResponseModel<ResEventLive, ResEvent> {
protected:
    void readTexts(const kit::JsonValue&, kit::CompactFields::Builder&) override;
};
