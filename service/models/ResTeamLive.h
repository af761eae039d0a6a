#pragma once

#include "service/models/ResTeam.h"

// A team in the live feed's short form: the long keys first, then "i", "n" and "f", which win when
// present.
class ResTeamLive : public ResponseModel<ResTeamLive, ResTeam> {
protected:
    void readDictionary(const kit::JsonValue&) override;
    void readTexts(const kit::JsonValue&, kit::CompactFields::Builder&) override;
};
