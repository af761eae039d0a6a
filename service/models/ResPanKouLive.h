#pragma once

#include "service/models/ResPanKou.h"

// An odds record in the live feed's short form. After the long reading (which finds none of its
// keys, so every line is the "empty" text), the full-match lines "hcb", "hdx" and "hrf" are stored
// unchanged (no averaging, no sign) and the six odds as sent. The first-half odds of a live row are
// a second record of this class.
class ResPanKouLive : public ResponseModel<ResPanKouLive, ResPanKou> {
public:
    // The record read from the dictionary (null for no JSON object). A record read before from the
    // same content is given again rather than read anew: the live feed sends most odds unchanged
    // from one update to the next. Records are kept by content, not by match (rows with the same
    // odds share one), so a record taken from the feed is never changed in place. Thread-safe.
    static std::shared_ptr<ResPanKouLive> keptRecordWithDictionary(const kit::JsonValue*);
    // How many records are kept at most: about two updates of a busy feed.
    static constexpr size_t KeptRecordsPerGeneration = 4096;

protected:
    void readTexts(const kit::JsonValue&, kit::CompactFields::Builder&) override;
};
