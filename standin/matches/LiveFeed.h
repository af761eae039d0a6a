#pragma once

#include "standin/matches/MatchWorld.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace standin {

// The live score feed ("score"): with the marker "0" every match being played; with the marker of
// an earlier answer only the matches that changed since (an event, a new phase, new odds), those
// that began since, and those that finished since (status "全"). Every answer carries a new marker.
// The marker is the stand-in clock's time of the answer in milliseconds, so an answer depends only
// on the world and the two instants.
class LiveFeed {
public:
    explicit LiveFeed(const MatchWorld& world)
        : m_world(world)
    {
    }

    // The marker of an answer given at `now`.
    static std::string marker(double now);
    // The instant a marker stands for; none for "0", a malformed marker, one from the future (after
    // marker(now)) or one older than a day (all of which get the full list).
    static std::optional<double> since(const std::string& marker, double now);

    // The days whose matches an answer at `now` can name (yesterday and today): taken with the
    // world lock held, so that the answer can be written from them without it.
    std::vector<std::shared_ptr<const MatchWorld::Day>> days(double now) const;
    // The answer object ("mt" and "rs") for `marker` at `now`; `faved` tells the signed-in user's
    // favourites.
    nlohmann::json answer(const std::string& marker, double now, const std::function<bool(std::int64_t)>& faved) const;
    nlohmann::json answer(const std::vector<std::shared_ptr<const MatchWorld::Day>>& days, const std::string& marker, double now,
        const std::function<bool(std::int64_t)>& faved) const;

private:
    const MatchWorld& m_world;
};

}
