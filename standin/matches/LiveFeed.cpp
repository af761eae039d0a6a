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
    double instant = static_cast<double>(std::stoll(marker)) / 1000;
    if (instant <= 0 || instant > now || instant < now - 86400)
        return std::nullopt;
    return instant;
}

nlohmann::json LiveFeed::answer(const std::string& mt, double now, const std::function<bool(std::int64_t)>& faved) const
{
    MatchJson writer(m_world, now);
    auto from = since(mt, now);
    nlohmann::json rows = nlohmann::json::array();
    // A match lasts under two hours, so yesterday and today hold every match the feed can name.
    for (std::int64_t day = MatchWorld::dayOf(now) - 1; day <= MatchWorld::dayOf(now); ++day) {
        auto fixtures = m_world.day(day);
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
