#pragma once

#include "service/models/ResPanKou.h"

// An odds record in the live feed's short form. After the long reading (which finds none of its
// keys, so every line is the "empty" text), the full-match lines "hcb", "hdx" and "hrf" are stored
// unchanged (no averaging, no sign) and the six odds as sent. The first-half odds of a live row are
// a second record of this class.
class ResPanKouLive : public ResponseModel<ResPanKouLive, ResPanKou> {
protected:
    void readTexts(const kit::JsonValue&, kit::CompactFields::Builder&) override;
};
