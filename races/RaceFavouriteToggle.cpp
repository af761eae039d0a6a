/*
 * Flips a match's favourite flag before sending the request; the value read before the flip picks
 * the request and is what a failure restores.
 */
#include "races/RaceFavouriteToggle.h"

#include "service/requests/ReqFavRace.h"
#include "service/requests/ReqUnfavRace.h"

std::shared_ptr<kit::HttpOperation> RaceFavouriteToggle::toggle(const std::shared_ptr<ResRace>& race, Failed failed, Succeeded succeeded)
{
    if (!race)
        return nullptr;
    const bool previous = race->isFaved();
    race->setIsFaved(!previous);
    // Holds either request, since ReqUnfavRace is used through the ReqFavRace pointer and both
    // share the sending code below.
    std::shared_ptr<ReqFavRace> request;
    if (previous)
        request = std::make_shared<ReqUnfavRace>();
    else
        request = std::make_shared<ReqFavRace>();
    request->setRaceId(race->id());
    return request->request(
        [succeeded = std::move(succeeded)](const std::shared_ptr<kit::HttpOperation>&) {
            if (succeeded)
                succeeded();
        },
        [race, previous, failed = std::move(failed)](const std::shared_ptr<kit::HttpOperation>&, const RequestOutcome& outcome) {
            // Comes before the callback, so a list that redraws its star there reads the old
            // value.
            race->setIsFaved(previous);
            if (failed)
                failed(outcome);
        });
}
