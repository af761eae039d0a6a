#pragma once

#include "service/RequestOutcome.h"
#include "service/models/ResRace.h"

#include <functional>
#include <memory>

namespace kit {
class HttpOperation;
}

// The favourite star of the match lists, changed before the server answers: the match's flag flips
// at once and "race/fav" (or "race/unfav" for a favourite) goes out with its id. On success the
// request has told the lists ("NotificationRefreshFavStatus", which the hidden ones answer with a
// refresh) before `succeeded` runs; failure puts the flag back and hands the outcome to `failed`,
// where the list shows its star again and the error in its HUD. The handlers hold the match, not a row (by the answer a row
// may show another match); `failed` holds what it captures until the request ends, so a list
// captures itself weakly. Main thread.
class RaceFavouriteToggle {
public:
    using Failed = std::function<void(const RequestOutcome&)>;
    // After the lists were told (a list that shows a spinner hides it here).
    using Succeeded = std::function<void()>;

    // The list's star of `race` shows race->isFaved() right after this call.
    static std::shared_ptr<kit::HttpOperation> toggle(const std::shared_ptr<ResRace>& race, Failed failed, Succeeded succeeded = {});
};
