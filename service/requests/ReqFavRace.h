#pragma once

#include "service/BaseGetRequestion.h"
#include "service/ServiceNotifications.h"

// Marks a match as one of the user's favourites. The result is the answer dictionary. A change the
// server took (this, or in ReqUnfavRace a removal) tells the match lists
// ("NotificationRefreshFavStatus", posted on the main thread before the handlers run), whether or
// not the screen that sent it is still there.
class ReqFavRace : public BaseGetRequestion {
public:
    std::optional<std::string> method() const override { return "race/fav"; }
    ParamDictionary parameters() const override;

    const std::optional<std::string>& raceId() const { return m_raceId; }
    void setRaceId(std::optional<std::string> raceId) { m_raceId = std::move(raceId); }

protected:
    // The match lists' reload.
    void didSucceed() override { postNotice(NotificationRefreshFavStatus); }

private:
    std::optional<std::string> m_raceId;
};
