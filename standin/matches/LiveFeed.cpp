#include "standin/matches/LiveFeed.h"

#include "standin/matches/MatchJson.h"

#include <algorithm>
#include <cmath>

namespace standin {

std::string LiveFeed::marker(double now)
{
    return std::to_string(std::llround(now * 1000));
}

std::optional<double> LiveFeed::since(const std::string& marker, double now)
{
    if (marker.empty() || marker.size() > 18 || !std::all_of(marker.begin(), marker.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // Compared in whole milliseconds, as markers are written: the marker of an answer given at
    // `now` may be up to half a millisecond after it, and is not from the future (taken for one, it
    // would get the full list, and with it the feed kept of an earlier second: the marker back).
    long long milliseconds = std::stoll(marker);
    double instant = static_cast<double>(milliseconds) / 1000;
    if (milliseconds <= 0 || milliseconds > std::llround(now * 1000) || instant < now - 86400)
        return std::nullopt;
    return instant;
}

std::vector<std::shared_ptr<const MatchWorld::Day>> LiveFeed::days(double now) const
{
    // A match lasts under two hours, so yesterday and today hold every match the feed can name.
    return { m_world.day(MatchWorld::dayOf(now) - 1), m_world.day(MatchWorld::dayOf(now)) };
}

nlohmann::json LiveFeed::answer(const std::string& mt, double now, const std::function<bool(std::int64_t)>& faved) const
{
    return answer(days(now), mt, now, faved);
}

nlohmann::json LiveFeed::answer(const std::vector<std::shared_ptr<const MatchWorld::Day>>& days, const std::string& mt, double now,
    const std::function<bool(std::int64_t)>& faved) const
{
    // The matches are the days' own and never change; teams and leagues neither: the answer needs
    // no lock of the world.
    MatchJson writer(m_world, now);
    auto from = since(mt, now);
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& fixtures : days) {
        for (auto& match : *fixtures) {
            if (match.kickoff() > now)
                break;
            bool live = match.isLive(now);
            if (!from) {
                if (live)
                    rows.push_back(writer.liveRow(match, faved(match.id())));
                continue;
            }
            bool finishedSince = !live && match.end() > *from && match.end() <= now;
            bool newOrChanged = live && (match.kickoff() > *from || match.changedBetween(*from, now));
            if (finishedSince || newOrChanged)
                rows.push_back(writer.liveRow(match, faved(match.id())));
        }
    }
    return { { "mt", marker(now) }, { "rs", rows } };
}

}
