#pragma once

// A day's list of matches as the service sends it ("diary"): long-form rows with opening odds,
// scores and an events graph, the states mixed (finished, not begun, being played).
#include "bench/SampleNames.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>

namespace benchsupport {

// A team as the live feed (short keys) or the day list (long keys) sends it.
inline nlohmann::json team(size_t i, bool live)
{
    using nlohmann::json;
    const char* name = teamName(i);
    if (live)
        return { { "i", std::to_string(2000 + i) }, { "n", name }, { "f", i % 7 == 0 } };
    return { { "id", std::to_string(2000 + i) }, { "name", name }, { "initial", "G" }, { "en_name", "Team " + std::to_string(i) },
        { "focus", i % 3 }, { "focus_rate", "0.575" }, { "country_id", "12" }, { "betradar_id", std::to_string(4800 + i) } };
}

// A match of a day's list in the long form, with its opening odds and scores.
inline nlohmann::json dayMatch(size_t i)
{
    using nlohmann::json;
    json odds = { { "id", 99000 + i }, { "corner_handicap", "9.5" }, { "corner_low_sp", "0.85" }, { "corner_up_sp", 0.95 },
        { "daxiao_handicap", "2.5,3" }, { "daxiao_low_sp", "0.9" }, { "daxiao_up_sp", "0.9" }, { "rangfen_handicap", i % 2 ? "-0.5,-1" : "0.25" },
        { "rangfen_host_sp", "1.02" }, { "rangfen_guest_sp", "0.84" }, { "half_rangfen_handicap", 0.25 }, { "half_daxiao_handicap", "1,1.5" },
        { "host_sp", "2.10" }, { "tie_sp", "3.25" }, { "guest_sp", 3.4 }, { "race_id", std::to_string(5130000 + i) }, { "update_time", 1436000000 } };
    json score = { { "host_goal", i % 4 }, { "guest_goal", i % 3 }, { "host_corner", 7 }, { "guest_corner", 4 }, { "host_yellowcard", 2 }, { "guest_redcard", nullptr } };
    return {
        { "id", std::to_string(5130000 + i) },
        { "have_enough_history", 1 },
        { "race_time", 1436036400 + 300 * i },
        { "is_started", "1" },
        { "important", 0 },
        { "is_faved", i % 10 == 0 },
        { "focus", std::to_string(i % 4) },
        { "guest_id", std::to_string(2001 + 2 * i) },
        { "host_id", std::to_string(2000 + 2 * i) },
        { "league_id", "36" },
        { "status", i % 3 == 0 ? "全" : i % 3 == 1 ? "未"
                                                   : "<span>67'</span>" },
        { "race_start", odds },
        { "host", team(2 * i, false) },
        { "guest", team(2 * i + 1, false) },
        { "league", { { "id", "36" }, { "name", leagueName(0) }, { "short_name", leagueShortName(0) }, { "important", 1 }, { "star", 5 } } },
        { "race_end", score },
        { "race_half", score },
        { "race_data", score },
        { "events_graph", { { "ml", 90 }, { "status", 67 }, { "events", json::array({ { { "status", 23 }, { "content", playerName(0) }, { "type", "host_goal" } } }) } } },
    };
}

// The answer of a day with `matches` matches, all on its first page.
inline std::string dayAnswer(size_t matches)
{
    using nlohmann::json;
    json races = json::array();
    for (size_t i = 0; i < matches; ++i)
        races.push_back(dayMatch(i));
    return json { { "result", "ok" }, { "total", matches }, { "page", 1 }, { "selected_day", "20150704" }, { "today_date", "20150704" },
        { "selected_status", "0" }, { "races", std::move(races) } }
        .dump();
}

}
