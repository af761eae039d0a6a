#include "races/LiveRaceList.h"

#include "races/RaceIdIndex.h"
#include "service/models/LiveRaceRecords.h"
#include "service/models/ResLiveBroadcastData.h"
#include "service/requests/ReqLiveBroadcast.h"

#include <algorithm>
#include <string>

LiveRaceList::LiveRaceList()
    : m_keptRecords(std::make_shared<LiveRaceRecords>())
{
}

LiveRaceList::~LiveRaceList() = default;

unsigned long LiveRaceList::hostGoals(const ResRace& race)
{
    return race.liveScore() ? race.liveScore()->hostGoal() : 0;
}

unsigned long LiveRaceList::guestGoals(const ResRace& race)
{
    return race.liveScore() ? race.liveScore()->guestGoal() : 0;
}

void LiveRaceList::prepareRequest(ReqLiveBroadcast& request)
{
    request.setKeptRecords(m_keptRecords);
    request.setTicket(ticketForRequest());
}

void LiveRaceList::takeFullAnswer(const ResLiveBroadcastData& data)
{
    keepStars(data);
    if (data.races())
        m_races = *data.races();
    else
        m_races.reset();
}

LiveRaceList::Changes LiveRaceList::merge(const ResLiveBroadcastData& data)
{
    keepStars(data);
    if (!m_races)
        m_races.emplace();
    Races& held = *m_races;
    Changes changes;
    static const Races none;
    const Races& changed = data.races() ? *data.races() : none;
    const Races& finished = data.finishedRaces() ? *data.finishedRaces() : none;

    // Where each id is first held, so that a tick looks each changed match up once instead of
    // comparing it with every held one.
    RaceIdIndex firstById;
    firstById.index(held, changed.size());
    // The ids of the changed matches not held yet (none for a match without an id), and which are.
    std::vector<std::optional<std::string>> newIds(changed.size());
    std::vector<char> isHeld(changed.size(), 0);
    for (size_t k = 0; k < changed.size(); ++k) {
        const auto& race = changed[k];
        auto id = race ? race->id() : std::nullopt;
        auto old = id ? firstById.find(*id) : std::nullopt;
        if (!old) {
            newIds[k] = std::move(id);
            continue;
        }
        isHeld[k] = 1;
        auto& heldRace = held[*old];
        changes.touchedHeld = true;
        // A row the update sent unchanged gave the record held already: nothing to compare.
        if (heldRace == race)
            continue;
        if (hostGoals(*race) > hostGoals(*heldRace))
            changes.goals.push_back({ heldRace, race, Side::Host });
        if (guestGoals(*race) > guestGoals(*heldRace))
            changes.goals.push_back({ heldRace, race, Side::Guest });
        changes.refilled.push_back(race);
        heldRace = race;
    }
    for (size_t k = 0; k < changed.size(); ++k) {
        const auto& race = changed[k];
        // A held match's id is taken, and so is the id of one appended before.
        if (!race || isHeld[k] || (newIds[k] && !firstById.add(*newIds[k], held.size())))
            continue;
        held.push_back(race);
        changes.inserted.push_back(race);
    }
    for (const auto& race : finished) {
        auto id = race ? race->id() : std::nullopt;
        auto old = id ? firstById.find(*id) : std::nullopt;
        if (!old)
            continue;
        changes.touchedHeld = true;
        held.erase(held.begin() + static_cast<std::ptrdiff_t>(*old));
        firstById.index(held, 0);
    }
    return changes;
}

void LiveRaceList::setFaved(const std::shared_ptr<ResRaceLive>& race, bool faved)
{
    if (!race)
        return;
    race->setIsFaved(faved);
    m_keptRecords->forget(race.get());
}

void LiveRaceList::starChangeSent(const std::shared_ptr<ResRaceLive>& race, bool faved)
{
    if (!race)
        return;
    setFaved(race, faved);
    if (!race->id())
        return;
    auto& change = m_starChanges[*race->id()];
    change.faved = faved;
    ++change.running;
    change.knownFrom.reset();
}

std::shared_ptr<ResRaceLive> LiveRaceList::starChangeAnswered(const std::shared_ptr<ResRaceLive>& race, bool faved)
{
    if (!race)
        return race;
    std::shared_ptr<ResRaceLive> held = race;
    if (race->id() && m_races) {
        for (const auto& candidate : *m_races) {
            if (candidate && candidate->id() == race->id()) {
                held = candidate;
                break;
            }
        }
    }
    auto found = race->id() ? m_starChanges.find(*race->id()) : m_starChanges.end();
    if (found != m_starChanges.end()) {
        auto& change = found->second;
        if (change.running > 0)
            --change.running;
        // A later tap still running decides the star.
        if (change.running > 0)
            return held;
        change.faved = faved;
        change.knownFrom = m_nextTicket;
    }
    setFaved(race, faved);
    if (held != race)
        setFaved(held, faved);
    return held;
}

void LiveRaceList::keepStars(const ResLiveBroadcastData& data)
{
    const Ticket sentWith = data.ticket() ? *data.ticket() : ticketForRequest();
    if (!data.races())
        return;
    const Races& answered = *data.races();
    // The changes are kept once answered (an older request may still answer late), so most
    // answers meet none that applies to them: the rows are walked only when one does.
    const auto applies = [sentWith](const StarChange& change) { return !change.knownFrom || sentWith < *change.knownFrom; };
    if (std::none_of(m_starChanges.begin(), m_starChanges.end(), [&](const auto& entry) { return applies(entry.second); }))
        return;
    for (const auto& race : answered) {
        if (!race || !race->id())
            continue;
        auto found = m_starChanges.find(*race->id());
        if (found == m_starChanges.end())
            continue;
        const auto& change = found->second;
        if (!applies(change))
            continue;
        if (race->isFaved() != change.faved)
            setFaved(race, change.faved);
    }
}
