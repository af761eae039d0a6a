/*
 * Renders matches of the sample world as JSON, reading each figure from m_world and the match as
 * they stand at m_now. The template writers hold the layout of the larger records and take the
 * output as a parameter: JsonMembers builds a json value, while TextMembers appends to a string,
 * so one writer serves both forms. A race record nests the team, league, counts, odds and events
 * writers. The detail record starts from a race and adds past matches, the odds history and
 * figures drawn from a generator seeded with the match id. The live row is built apart, with its
 * own short keys.
 */
#include "standin/matches/MatchJson.h"

#include "standin/Decimals.h"
#include "standin/JsonMembers.h"
#include "standin/Random.h"
#include "standin/TextMembers.h"

#include <cmath>
#include <optional>

namespace standin {

using nlohmann::json;

namespace {

// Match ids go out as strings, whichever record they appear in.
std::string idText(std::int64_t value)
{
    return std::to_string(value);
}

// Keeps both decimals, so 0.7 becomes "0.70"; use rounded() where the record needs a number
// instead of text.
std::string rateText(double value)
{
    return fixedDecimals(value, 2);
}

// Gives a number with at most two decimals, halves going away from zero: an expected 2.6 goals
// times 0.45 becomes 1.17.
double rounded(double value)
{
    return std::round(value * 100) / 100;
}

// Only a goal's type tells the side. For cards and corners the reader learns the side from the
// team name in the event's content text.
std::string eventType(const MatchEvent& event)
{
    switch (event.kind) {
    case MatchEvent::Kind::Goal:
        return event.host ? "host_goal" : "guest_goal";
    case MatchEvent::Kind::YellowCard:
        return "yellow_card";
    case MatchEvent::Kind::RedCard:
        return "red_card";
    case MatchEvent::Kind::Corner:
        return "corner";
    }
    // Reached only by a value outside the enumerators. A new kind needs a case both here and in
    // eventWord, or it goes out with empty text.
    return "";
}

std::string eventWord(const MatchEvent& event)
{
    switch (event.kind) {
    case MatchEvent::Kind::Goal:
        return "进球";
    case MatchEvent::Kind::YellowCard:
        return "黄牌";
    case MatchEvent::Kind::RedCard:
        return "红牌";
    case MatchEvent::Kind::Corner:
        return "角球";
    }
    return "";
}

}

// Writes the shortest form with at most two decimals: 2.5 gives "2.5" and 3 gives "3".
std::string MatchJson::numberText(double value)
{
    // Negative zero compares equal to 0 as well, so no "-0" comes out of it.
    if (value == 0)
        return "0";
    std::string result = fixedDecimals(value, 2);
    // The decimal point stops this loop before it reaches the whole part: "10.00" shrinks to "10."
    // and then to "10", never to "1".
    while (result.back() == '0')
        result.pop_back();
    if (result.back() == '.')
        result.pop_back();
    return result;
}

// Whole and half lines are written as one number, quarter lines as the two neighbouring half steps
// with the one nearer zero first: 0.75 gives "0.5,1", -0.75 gives "-0.5,-1" and -0.25 gives
// "0,-0.5".
std::string MatchJson::lineText(double line)
{
    double twice = line * 2;
    // The exact comparison works because quarter steps have exact binary values. A line that is
    // off by a rounding error would be taken for a quarter line and split.
    if (twice == std::floor(twice))
        return numberText(line);
    double nearZero = line > 0 ? line - 0.25 : line + 0.25;
    double farther = line > 0 ? line + 0.25 : line - 0.25;
    return numberText(nearZero) + "," + numberText(farther);
}

// Unlike numberText, this keeps trailing zeros: odds of 1.9 are written "1.90".
std::string MatchJson::oddsText(double value)
{
    return fixedDecimals(value, 2);
}

// The type of the value varies: a string before kick-off, at half time and after the end, but a
// number, the minute, while a half is being played. writeRace repeats this mapping, so change both
// together.
json MatchJson::status(const Match& match) const
{
    switch (match.phase(m_now)) {
    case Match::Phase::NotBegun:
        return "未";
    case Match::Phase::HalfTime:
        return "中";
    case Match::Phase::Finished:
        return "全";
    case Match::Phase::FirstHalf:
    case Match::Phase::SecondHalf:
        break;
    }
    return match.minute(m_now);
}

// Tells the two halves apart, which status() does not: there both give just the minute.
std::string MatchJson::shortStatus(const Match& match) const
{
    switch (match.phase(m_now)) {
    case Match::Phase::NotBegun:
        return "NS";
    case Match::Phase::FirstHalf:
        return "F";
    case Match::Phase::HalfTime:
        return "HT";
    case Match::Phase::SecondHalf:
        return "S";
    case Match::Phase::Finished:
        break;
    }
    return "FT";
}

json MatchJson::team(int index) const
{
    return JsonMembers::objectOf([&](JsonMembers& out) { writeTeam(out, index); });
}

// The index must be a valid position in the world's teams, since the cast turns a negative one
// into a huge one. Keys are added in alphabetical order here and in the other writers, which is
// also the order of nlohmann::json's default object. Put a new key in its sorted place to keep the
// text form in that order.
template<typename Members>
void MatchJson::writeTeam(Members& out, int index) const
{
    auto& item = m_world.teams()[static_cast<std::size_t>(index)];
    out.add("betradar_id", item.betradarId);
    out.add("country_id", item.countryId);
    out.add("en_initial", item.enInitial);
    out.add("en_name", item.enName);
    // The flag tests the unrounded rate and the limit itself does not count: 0.7 gives 0, while
    // 0.704 gives 1 although its text below reads "0.70".
    out.add("focus", item.focusRate > 0.7 ? 1LL : 0LL);
    out.add("focus_rate", rateText(item.focusRate));
    out.add("id", item.id);
    out.add("initial", item.initial);
    out.add("name", item.name);
    // The tw_ keys repeat the same name and initial; the team holds no separate text for them.
    out.add("tw_initial", item.initial);
    out.add("tw_name", item.name);
}

json MatchJson::league(int index) const
{
    return JsonMembers::objectOf([&](JsonMembers& out) { writeLeague(out, index); });
}

// As with teams, the index must be a valid position in the list, here the world's leagues.
template<typename Members>
void MatchJson::writeLeague(Members& out, int index) const
{
    auto& item = m_world.leagues()[static_cast<std::size_t>(index)];
    out.add("country_id", item.countryId);
    // An empty name gives an empty initial: substr accepts position 0 of an empty string and does
    // not throw.
    out.add("en_initial", item.enName.substr(0, 1));
    out.add("en_name", item.enName);
    // Both "focus" and "important" come from the league's one important flag, so they cannot
    // differ.
    out.add("focus", item.important ? 1LL : 0LL);
    out.add("id", item.id);
    out.add("important", item.important ? 1LL : 0LL);
    out.add("initial", item.initial);
    out.add("name", item.name);
    out.add("short_name", item.shortName);
    out.add("star", static_cast<long long>(item.star));
    out.add("tw_initial", item.initial);
    out.add("tw_name", item.name);
}

json MatchJson::country(const MatchWorld::Country& item) const
{
    // nlohmann::json turns a braced list whose items are all pairs starting with a string into an
    // object, so each item here must stay a key and a value.
    return {
        { "id", item.id },
        { "name", item.name },
        { "initial", item.initial },
        { "en_name", item.enName },
        { "en_initial", item.enName.substr(0, 1) },
        { "tw_name", item.name },
        { "tw_initial", item.initial },
        { "continent_id", item.continentId },
    };
}

json MatchJson::counts(const Match& match, const MatchCounts& counts) const
{
    return JsonMembers::objectOf([&](JsonMembers& out) { writeCounts(out, match, counts); });
}

// The caller picks the moment by the counts it passes, such as those of now or of half time. The
// match itself supplies only the ids.
template<typename Members>
void MatchJson::writeCounts(Members& out, const Match& match, const MatchCounts& counts) const
{
    out.add("all_corner", static_cast<long long>(counts.hostCorner + counts.guestCorner));
    out.add("all_goal", static_cast<long long>(counts.hostGoal + counts.guestGoal));
    out.add("guest_corner", static_cast<long long>(counts.guestCorner));
    out.add("guest_goal", static_cast<long long>(counts.guestGoal));
    // MatchCounts has no penalties, so both penalty members are fixed at 0.
    out.add("guest_penalty", 0LL);
    out.add("guest_redcard", static_cast<long long>(counts.guestRed));
    out.add("guest_yellowcard", static_cast<long long>(counts.guestYellow));
    out.add("host_corner", static_cast<long long>(counts.hostCorner));
    out.add("host_goal", static_cast<long long>(counts.hostGoal));
    out.add("host_penalty", 0LL);
    out.add("host_redcard", static_cast<long long>(counts.hostRed));
    out.add("host_yellowcard", static_cast<long long>(counts.hostYellow));
    // The record has no id of its own: "id" and "race_id" are both the match's, so the race_data,
    // race_end and race_half of one match share them.
    out.add("id", idText(match.id()));
    out.add("race_id", idText(match.id()));
}

// Lists what has happened by m_now in time order. With goalsAndCardsOnly set, corners are left
// out; detail() asks for them too.
json MatchJson::events(const Match& match, bool goalsAndCardsOnly) const
{
    json list = json::array();
    auto& teams = m_world.teams();
    for (auto& event : match.events(m_now)) {
        if (goalsAndCardsOnly && event.kind == MatchEvent::Kind::Corner)
            continue;
        // Facts hold team indexes, so the event's side is first turned into the host's or guest's
        // index and then looked up in the world.
        auto& side = teams[static_cast<std::size_t>(event.host ? match.facts().host : match.facts().guest)];
        list.push_back({
            { "status", event.minute },
            { "type", eventType(event) },
            { "content", std::to_string(event.minute) + "' " + side.name + " " + eventWord(event) },
        });
    }
    return list;
}

json MatchJson::eventsGraph(const Match& match) const
{
    return JsonMembers::objectOf([&](JsonMembers& out) { writeEventsGraph(out, match); });
}

template<typename Members>
void MatchJson::writeEventsGraph(Members& out, const Match& match) const
{
    // Goals and cards, as events(match, true) lists them.
    const auto all = match.events(m_now);
    // addObjects is told the number of items up front, so the events are filtered before anything
    // is written. The pointers lead into `all`, which must stay alive and unchanged until the list
    // is written.
    std::vector<const MatchEvent*> shown;
    for (auto& event : all) {
        if (event.kind != MatchEvent::Kind::Corner)
            shown.push_back(&event);
    }
    auto& teams = m_world.teams();
    // The item parameter is generic because its type depends on the output this writer was
    // instantiated with.
    out.addObjects("events", shown.size(), [&](std::size_t i, auto& item) {
        const auto& event = *shown[i];
        auto& side = teams[static_cast<std::size_t>(event.host ? match.facts().host : match.facts().guest)];
        item.add("content", std::to_string(event.minute) + "' " + side.name + " " + eventWord(event));
        item.add("status", static_cast<long long>(event.minute));
        item.add("type", eventType(event));
    });
    out.add("ml", 90LL);
    // This status is a number in every phase, 0 before kick-off, 45 at half time and 90 at the
    // end, unlike the race's status, which turns into a word in those phases.
    out.add("status", static_cast<long long>(match.minute(m_now)));
}

json MatchJson::odds(const Match& match, const OddsSnapshot& snapshot) const
{
    return JsonMembers::objectOf([&](JsonMembers& out) { writeOdds(out, match, snapshot); });
}

template<typename Members>
void MatchJson::writeOdds(Members& out, const Match& match, const OddsSnapshot& snapshot) const
{
    // Lines not offered yet are missing, their odds with them.
    bool fullTime = snapshot.fullTimeLines == FullTimeLines::All;
    bool corners = snapshot.fullTimeLines != FullTimeLines::None;
    // CornersOnly passes this test but not the full-time one below, so such a snapshot carries the
    // corner line without daxiao and rangfen. None fails both and leaves only the win and tie odds
    // and any first-half markets.
    if (corners) {
        out.add("corner_handicap", lineText(snapshot.corner.line));
        // In the line markets with up and low odds, the second odds are the low ones and the first
        // the up ones. In the handicap markets below, first is the host and second the guest.
        out.add("corner_low_sp", oddsText(snapshot.corner.second));
        out.add("corner_up_sp", oddsText(snapshot.corner.first));
    }
    if (fullTime) {
        out.add("daxiao_handicap", lineText(snapshot.daxiao.line));
        out.add("daxiao_low_sp", oddsText(snapshot.daxiao.second));
        out.add("daxiao_up_sp", oddsText(snapshot.daxiao.first));
    }
    out.add("guest_sp", oddsText(snapshot.guestWin));
    // Each first-half market is tested by itself, and its three keys are left out together when it
    // is closed, so a reader finds no empty values.
    if (snapshot.halfCorner) {
        out.add("half_corner_handicap", lineText(snapshot.halfCorner->line));
        out.add("half_corner_low_sp", oddsText(snapshot.halfCorner->second));
        out.add("half_corner_up_sp", oddsText(snapshot.halfCorner->first));
    }
    if (snapshot.halfDaxiao) {
        out.add("half_daxiao_handicap", lineText(snapshot.halfDaxiao->line));
        out.add("half_daxiao_low_sp", oddsText(snapshot.halfDaxiao->second));
        out.add("half_daxiao_up_sp", oddsText(snapshot.halfDaxiao->first));
    }
    if (snapshot.halfRangfen) {
        out.add("half_rangfen_guest_sp", oddsText(snapshot.halfRangfen->second));
        out.add("half_rangfen_handicap", lineText(snapshot.halfRangfen->line));
        out.add("half_rangfen_host_sp", oddsText(snapshot.halfRangfen->first));
    }
    out.add("host_sp", oddsText(snapshot.hostWin));
    // The match id alone would be the same for every snapshot, so the publishing instant in whole
    // seconds is appended: match 7 at instant 5000 gives "7-5000".
    out.add("id", idText(match.id()) + "-" + std::to_string(static_cast<long long>(snapshot.at)));
    out.add("race_id", idText(match.id()));
    if (fullTime) {
        out.add("rangfen_guest_sp", oddsText(snapshot.rangfen.second));
        out.add("rangfen_handicap", lineText(snapshot.rangfen.line));
        out.add("rangfen_host_sp", oddsText(snapshot.rangfen.first));
    }
    out.add("tie_sp", oddsText(snapshot.tie));
    out.add("update_time", static_cast<long long>(snapshot.at));
}

// Builds the odds part of a live row, for the full-time markets or, with firstHalf set, the
// first-half ones. A first-half market that is closed leaves its keys out, and with all three
// closed the result is an empty object.
json MatchJson::liveOdds(const OddsSnapshot& snapshot, bool firstHalf) const
{
    // The pointers lead into the snapshot itself, so nothing is copied and null stands for a
    // closed market. The full-time ones are never null.
    const MarketOdds* rangfen = firstHalf ? (snapshot.halfRangfen ? &*snapshot.halfRangfen : nullptr) : &snapshot.rangfen;
    const MarketOdds* daxiao = firstHalf ? (snapshot.halfDaxiao ? &*snapshot.halfDaxiao : nullptr) : &snapshot.daxiao;
    const MarketOdds* corner = firstHalf ? (snapshot.halfCorner ? &*snapshot.halfCorner : nullptr) : &snapshot.corner;
    json record = json::object();
    // The feed carries lines in their display form: one number, the mean of a split line.
    if (rangfen) {
        // numberText is used on purpose in place of lineText: a line of 2.25 goes out as "2.25"
        // here, where the other records carry "2,2.5".
        record["hrf"] = numberText(rangfen->line);
        record["hrfsp"] = oddsText(rangfen->first);
        record["grfsp"] = oddsText(rangfen->second);
    }
    if (daxiao) {
        record["hdx"] = numberText(daxiao->line);
        // The first odds go under the g key and the second under the h key, the reverse of the
        // handicap above. The corner market below follows this same order.
        record["gdxsp"] = oddsText(daxiao->first);
        record["hdxsp"] = oddsText(daxiao->second);
    }
    if (corner) {
        record["hcb"] = numberText(corner->line);
        record["gcbsp"] = oddsText(corner->first);
        record["hcbsp"] = oddsText(corner->second);
    }
    return record;
}

json MatchJson::race(const Match& match, bool faved) const
{
    return JsonMembers::objectOf([&](JsonMembers& out) { writeRace(out, match, faved); });
}

// Gives the same members as race(), written straight to a string without building a json value in
// between.
std::string MatchJson::raceText(const Match& match, bool faved) const
{
    std::string text;
    // Room for a typical record up front, which spares repeated growth of the string; a longer
    // record still fits, as the string grows when needed.
    text.reserve(4096);
    TextMembers out(text);
    writeRace(out, match, faved);
    // Must come after the last member and before the text is returned, because it ends the object
    // being written into the string.
    out.close();
    return text;
}

// The phase decides which parts exist. The events graph and counts come only once the match has
// begun, the half-time counts once the first half is over, and the odds once some are published.
// Parts that do not apply are left out, not written as null.
template<typename Members>
void MatchJson::writeRace(Members& out, const Match& match, bool faved) const
{
    auto& facts = match.facts();
    auto& teams = m_world.teams();
    auto& leagues = m_world.leagues();
    auto phase = match.phase(m_now);
    bool started = phase != Match::Phase::NotBegun;
    if (started)
        out.addObject("events_graph", [&](auto& graph) { writeEventsGraph(graph, match); });
    out.add("focus", static_cast<long long>(facts.focus));
    out.addObject("guest", [&](auto& team) { writeTeam(team, facts.guest); });
    out.add("guest_id", teams[static_cast<std::size_t>(facts.guest)].id);
    // Fixed at 1 in the race record. detail() works out a real value under the same key at the top
    // level of its answer.
    out.add("have_enough_history", 1LL);
    out.addObject("host", [&](auto& team) { writeTeam(team, facts.host); });
    out.add("host_id", teams[static_cast<std::size_t>(facts.host)].id);
    out.add("id", idText(match.id()));
    out.add("important", facts.important ? 1LL : 0LL);
    out.add("is_faved", faved ? 1LL : 0LL);
    out.add("is_started", started ? 1LL : 0LL);
    out.addObject("league", [&](auto& league) { writeLeague(league, facts.league); });
    out.add("league_id", leagues[static_cast<std::size_t>(facts.league)].id);
    if (started) {
        // Taken once, so that race_data and race_end below carry the same counts.
        auto now = match.counts(m_now);
        out.addObject("race_data", [&](auto& counts) { writeCounts(counts, match, now); });
        // The lists show the score of a match being played from "race_end" too.
        out.addObject("race_end", [&](auto& counts) { writeCounts(counts, match, now); });
        if (auto half = match.halfCounts(m_now))
            out.addObject("race_half", [&](auto& counts) { writeCounts(counts, match, *half); });
    }
    // These are the latest odds from before kick-off, so until then the part follows each new
    // snapshot, and from kick-off on it stays put.
    if (auto* opening = match.openingOdds(m_now))
        out.addObject("race_start", [&](auto& odds) { writeOdds(odds, match, *opening); });
    // The shift is added to the instant before the fraction is cut off. liveRow and oddsHistory
    // shift the times they send in the same way.
    out.add("race_time", static_cast<long long>(match.kickoff() + serviceShift));
    // The same values as status(), written out case by case because each add takes either a string
    // or a number, not a json value.
    switch (phase) {
    case Match::Phase::NotBegun:
        out.add("status", std::string("未"));
        break;
    case Match::Phase::HalfTime:
        out.add("status", std::string("中"));
        break;
    case Match::Phase::Finished:
        out.add("status", std::string("全"));
        break;
    case Match::Phase::FirstHalf:
    case Match::Phase::SecondHalf:
        out.add("status", static_cast<long long>(match.minute(m_now)));
        break;
    }
}

// Meant for matches that have begun: is_started is fixed at 1 and the counts and attack figures
// are always included, with no look at the phase.
json MatchJson::liveRow(const Match& match, bool faved) const
{
    auto& facts = match.facts();
    auto& teams = m_world.teams();
    auto& leagues = m_world.leagues();
    auto& leagueItem = leagues[static_cast<std::size_t>(facts.league)];
    // The short form of a team. Its "f" uses the same 0.7 limit as "focus" in writeTeam, so keep
    // the two equal.
    auto liveTeam = [&](int index) {
        auto& item = teams[static_cast<std::size_t>(index)];
        return json { { "i", item.id }, { "n", item.name }, { "f", item.focusRate > 0.7 ? 1 : 0 }, { "betradar_id", item.betradarId } };
    };
    auto now = match.counts(m_now);
    auto attack = match.attack(m_now);
    json row = {
        { "id", idText(match.id()) },
        { "race_time", static_cast<long long>(match.kickoff() + serviceShift) },
        { "status", status(match) },
        { "ss", shortStatus(match) },
        { "is_started", 1 },
        { "is_faved", faved ? 1 : 0 },
        { "heh", 1 },
        { "f", facts.focus },
        { "host_id", teams[static_cast<std::size_t>(facts.host)].id },
        { "guest_id", teams[static_cast<std::size_t>(facts.guest)].id },
        { "league_id", leagueItem.id },
        { "host", liveTeam(facts.host) },
        { "guest", liveTeam(facts.guest) },
        { "league", {
                        { "i", leagueItem.id },
                        { "fn", leagueItem.name },
                        { "n", leagueItem.shortName },
                        { "jc", leagueItem.jingCai ? 1 : 0 },
                        { "zc", leagueItem.zuCai ? 1 : 0 },
                        { "bd", leagueItem.danChang ? 1 : 0 },
                        { "f", leagueItem.important ? 1 : 0 },
                    } },
        { "rd", {
                    { "hg", now.hostGoal },
                    { "gg", now.guestGoal },
                    { "hc", now.hostCorner },
                    { "gc", now.guestCorner },
                    { "hy", now.hostYellow },
                    { "gy", now.guestYellow },
                    { "hr", now.hostRed },
                    { "gr", now.guestRed },
                } },
        { "plus", {
                      { "ha", attack.attack[0] },
                      { "hd", attack.danger[0] },
                      { "hso", attack.shotOn[0] },
                      { "hsf", attack.shotOff[0] },
                      { "ga", attack.attack[1] },
                      { "gd", attack.danger[1] },
                      { "gso", attack.shotOn[1] },
                      { "gsf", attack.shotOff[1] },
                  } },
        { "events_graph", eventsGraph(match) },
    };
    // "sd" holds the last odds from before kick-off and "ld" further down the latest ones. In
    // play, the two together show how far the odds have moved.
    if (auto* opening = match.openingOdds(m_now)) {
        json start = { { "f", liveOdds(*opening, false) } };
        // The presence of the first-half handicap alone decides whether the "h" part is added.
        // After half time the latest odds lose theirs, while the opening odds keep it.
        if (opening->halfRangfen)
            start["h"] = liveOdds(*opening, true);
        row["sd"] = start;
    }
    if (auto* current = match.currentOdds(m_now)) {
        json live = { { "f", liveOdds(*current, false) } };
        if (current->halfRangfen)
            live["h"] = liveOdds(*current, true);
        row["ld"] = live;
    }
    return row;
}

// Returns one list per market, with an entry for each snapshot that has that market.
json MatchJson::oddsHistory(const Match& match) const
{
    // All the lists are created up front, so a market without entries is still sent as an empty
    // array and not as a missing key.
    json sp = { { "rangfen", json::array() }, { "half_rangfen", json::array() }, { "daxiao", json::array() }, { "half_daxiao", json::array() }, { "corner", json::array() }, { "half_corner", json::array() }, { "bet", json::array() } };
    auto published = match.odds(m_now);
    // Newest first; the trend compares each snapshot with the one before it in time: 0 a changed
    // line, 1 the first odds rose, -1 they fell. A snapshot with nothing before it, or with nothing
    // changed, has no trend.
    auto trend = [](double now, double before, double line, double lineBefore) -> std::optional<int> {
        // A moved line outranks moved odds: going from 2.5 at 1.90 to 2.75 at 2.00 gives 0, not 1,
        // because odds on different lines cannot be compared.
        if (line != lineBefore)
            return 0;
        if (now > before)
            return 1;
        if (now < before)
            return -1;
        return std::nullopt;
    };
    // Counts down with an unsigned index: the test comes before the decrement, so three snapshots
    // are visited as 2, 1, 0 and an empty list is not entered at all.
    for (std::size_t i = published.size(); i-- > 0;) {
        auto& snapshot = *published[i];
        // Earlier in time, though it comes later in the output; null for the oldest snapshot.
        const OddsSnapshot* before = i > 0 ? published[i - 1] : nullptr;
        // Makes the members the markets share: time, score, line and, where there is something to
        // compare with, the trend.
        auto base = [&](const MarketOdds& market, const MarketOdds* previous) {
            json item = {
                { "add_time", static_cast<long long>(snapshot.at + serviceShift) },
                { "host_goal", snapshot.score.hostGoal },
                { "guest_goal", snapshot.score.guestGoal },
                { "handicap", lineText(market.line) },
            };
            if (previous) {
                if (auto change = trend(market.first, previous->first, market.line, previous->line))
                    item["trend"] = *change;
            }
            // A snapshot from before kick-off has 0 here and gets no passed_sec, which tells it
            // apart from one in play.
            if (snapshot.passedSeconds > 0)
                item["passed_sec"] = snapshot.passedSeconds;
            return item;
        };
        auto handicap = [&](const MarketOdds& market, const MarketOdds* previous) {
            json item = base(market, previous);
            item["host_sp"] = oddsText(market.first);
            item["guest_sp"] = oddsText(market.second);
            return item;
        };
        auto overUnder = [&](const MarketOdds& market, const MarketOdds* previous) {
            json item = base(market, previous);
            item["up_sp"] = oddsText(market.first);
            item["low_sp"] = oddsText(market.second);
            return item;
        };
        // A corner line is an over/under line whose running score is in corners, so the goals set
        // by base() are replaced by the corner counts.
        auto corners = [&](const MarketOdds& market, const MarketOdds* previous) {
            json item = overUnder(market, previous);
            item.erase("host_goal");
            item.erase("guest_goal");
            item["host_corner"] = snapshot.score.hostCorner;
            item["guest_corner"] = snapshot.score.guestCorner;
            return item;
        };
        sp["rangfen"].push_back(handicap(snapshot.rangfen, before ? &before->rangfen : nullptr));
        sp["daxiao"].push_back(overUnder(snapshot.daxiao, before ? &before->daxiao : nullptr));
        sp["corner"].push_back(corners(snapshot.corner, before ? &before->corner : nullptr));
        // Takes a pointer to the member so that one helper serves all three first-half markets.
        // The result is null both when there is no earlier snapshot and when the earlier one lacks
        // that market, and either way the entry gets no trend.
        auto previousHalf = [&](const std::optional<MarketOdds> OddsSnapshot::*field) -> const MarketOdds* {
            return before && (before->*field) ? &*(before->*field) : nullptr;
        };
        if (snapshot.halfRangfen)
            sp["half_rangfen"].push_back(handicap(*snapshot.halfRangfen, previousHalf(&OddsSnapshot::halfRangfen)));
        if (snapshot.halfDaxiao)
            sp["half_daxiao"].push_back(overUnder(*snapshot.halfDaxiao, previousHalf(&OddsSnapshot::halfDaxiao)));
        if (snapshot.halfCorner)
            sp["half_corner"].push_back(corners(*snapshot.halfCorner, previousHalf(&OddsSnapshot::halfCorner)));
        // The win and tie odds have no line. The handicap market is passed only to get the time,
        // score and clock from base(), and its line is then removed. Erasing a key that is absent
        // does nothing.
        json bet = base(snapshot.rangfen, nullptr);
        bet.erase("handicap");
        bet.erase("trend");
        if (before) {
            // Equal lines of 0 switch off the line test, so the trend follows the host's odds
            // alone: 1.80 to 1.85 gives 1, whatever the tie and guest odds did.
            if (auto change = trend(snapshot.hostWin, before->hostWin, 0, 0))
                bet["trend"] = *change;
        }
        bet["host_sp"] = oddsText(snapshot.hostWin);
        bet["tie_sp"] = oddsText(snapshot.tie);
        bet["guest_sp"] = oddsText(snapshot.guestWin);
        sp["bet"].push_back(bet);
    }
    return sp;
}

// Collects finished matches other than this one. A teamIndex of 0 or more selects that team's
// matches, home or away, and leagueIndex is then ignored; a negative one selects by league
// instead.
std::vector<std::shared_ptr<const Match>> MatchJson::recent(const Match& match, int teamIndex, int leagueIndex) const
{
    std::vector<std::shared_ptr<const Match>> result;
    double now = m_now;
    auto found = m_world.matchesAround(m_now, [&](const Match& other) {
        if (other.id() == match.id() || other.phase(now) != Match::Phase::Finished)
            return false;
        if (teamIndex >= 0)
            return other.facts().host == teamIndex || other.facts().guest == teamIndex;
        return other.facts().league == leagueIndex;
    });
    // Takes at most ten, from the back of the matches found, and fetches each again by id as a
    // shared pointer for the result.
    for (auto it = found.rbegin(); it != found.rend() && result.size() < 10; ++it)
        result.push_back(m_world.match((*it)->id()));
    // Too few in the window: earlier meetings with other teams of its division fill up to five.
    if (teamIndex >= 0) {
        // The division is the one the team itself belongs to, which in a cup or an international
        // match need not be the competition being played.
        auto& mates = m_world.leagues()[static_cast<std::size_t>(m_world.teams()[static_cast<std::size_t>(teamIndex)].league)].teams;
        // Ends at five matches or once every team of the division has been tried. An empty
        // division never enters the loop, so the remainder below is not taken by zero.
        for (std::size_t i = 0; result.size() < 5 && i < mates.size(); ++i) {
            // The team's world index only serves as a starting offset, so that teams begin at
            // different opponents. With index 7 and 20 mates, the slots run 8, 9, up to 19, then
            // 0. As the offset is not the team's own place in the list, the team can turn up at
            // any step and must be skipped.
            int other = mates[(static_cast<std::size_t>(teamIndex) + i + 1) % mates.size()];
            if (other == teamIndex)
                continue;
            // Alternates the venue, so the filled-in matches are a mix of home and away.
            bool home = (i % 2) == 0;
            if (auto past = m_world.pastMeeting(home ? teamIndex : other, home ? other : teamIndex, 0))
                result.push_back(past);
        }
    }
    return result;
}

// Null entries are skipped, so callers may pass on the result of a lookup that found nothing. Past
// matches are always sent as not faved.
json MatchJson::history(const std::vector<std::shared_ptr<const Match>>& matches) const
{
    json list = json::array();
    for (auto& item : matches) {
        if (item)
            list.push_back(race(*item, false));
    }
    return list;
}

json MatchJson::detail(const Match& match, bool faved, bool canViewAnalysis) const
{
    auto& facts = match.facts();
    // Seeded by the match id, so a match keeps its figures from one request to the next. The
    // figures depend on the order of the draws, which braced lists evaluate from left to right: a
    // draw added in the middle changes all those after it.
    Random random(static_cast<std::uint64_t>(match.id()), "analysis");
    json raceRecord = race(match, faved);
    raceRecord["ss"] = shortStatus(match);
    // The full list, corners included, next to the events_graph that race() has already filled
    // with goals and cards only.
    raceRecord["events"] = events(match, false);
    // Before the first event the key is left out instead of being sent as an empty list.
    if (raceRecord["events"].empty())
        raceRecord.erase("events");
    // The very first published odds, whereas race_start holds the last ones before kick-off. The
    // clock test keeps an in-play snapshot from being passed off as the first.
    if (auto* first = match.firstOdds(m_now); first && first->passedSeconds == 0)
        raceRecord["race_start_first"] = odds(match, *first);
    // Each rate is a base plus a share of a spread: a draw of 0.5 gives 0.05 + 0.5 * 0.2, sent as
    // "0.15".
    raceRecord["race_tag_rate"] = {
        { "host_juesha_rate", rateText(0.05 + random.unit() * 0.2) },
        { "guest_juesha_rate", rateText(0.05 + random.unit() * 0.2) },
        { "league_juesha_rate", rateText(0.08 + random.unit() * 0.1) },
        { "host_da_rate", rateText(0.3 + random.unit() * 0.4) },
        { "guest_da_rate", rateText(0.3 + random.unit() * 0.4) },
        { "league_da_rate", rateText(0.4 + random.unit() * 0.2) },
        { "host_xiao_rate", rateText(0.3 + random.unit() * 0.4) },
        { "guest_xiao_rate", rateText(0.3 + random.unit() * 0.4) },
        { "league_xiao_rate", rateText(0.4 + random.unit() * 0.2) },
    };

    // The two teams' lists are chosen by team and the third by league; -1 marks the argument that
    // does not apply.
    auto hostHistory = recent(match, facts.host, -1);
    auto guestHistory = recent(match, facts.guest, -1);
    auto leagueHistory = recent(match, -1, facts.league);
    std::vector<std::shared_ptr<const Match>> meetings;
    // Four earlier meetings with the sides swapped each time: 0 and 2 with today's host at home, 1
    // and 3 with today's guest at home.
    for (int k = 0; k < 4; ++k)
        meetings.push_back(k % 2 == 0 ? m_world.pastMeeting(facts.host, facts.guest, k) : m_world.pastMeeting(facts.guest, facts.host, k));

    bool live = match.isLive(m_now);
    auto phase = match.phase(m_now);
    // The service analyses competitive matches only: a friendly's past matches tell too little.
    auto& competition = m_world.leagues()[static_cast<std::size_t>(facts.league)];
    bool friendly = competition.kind == MatchWorld::League::Kind::International && !competition.important;
    // Both teams need at least three past matches. recent() tops up short lists from the team's
    // division, and those matches count here too.
    bool enoughHistory = !friendly && hostHistory.size() >= 3 && guestHistory.size() >= 3;
    json answer = {
        { "race", raceRecord },
        { "have_enough_history", enoughHistory ? 1 : 0 },
        { "has_realtime", live ? 1 : 0 },
        { "can_view_race", canViewAnalysis ? 1 : 0 },
        { "is_faved", faved ? 1 : 0 },
        { "host_all", history(hostHistory) },
        { "guest_all", history(guestHistory) },
        { "league_all", history(leagueHistory) },
        { "team_fight_all", history(meetings) },
        { "sp", oddsHistory(match) },
        { "before", {
                        { "half_goal", rounded(facts.goalRate * 0.45) },
                        { "end_goal", rounded(facts.goalRate) },
                        { "half_corner", rounded(facts.cornerRate * 0.45) },
                        { "end_corner", rounded(facts.cornerRate) },
                        { "half_goal_bodong", rounded(0.3 + random.unit() * 0.3) },
                        { "end_goal_bodong", rounded(0.6 + random.unit() * 0.5) },
                        { "half_corner_bodong", rounded(0.8 + random.unit() * 0.6) },
                        { "end_corner_bodong", rounded(1.5 + random.unit() * 1.0) },
                    } },
        { "compare", {
                         { "host_attack_count", static_cast<int>(90 + random.unit() * 40) },
                         { "host_danger_count", static_cast<int>(40 + random.unit() * 25) },
                         { "host_shoton_count", static_cast<int>(3 + random.unit() * 5) },
                         { "host_shotoff_count", static_cast<int>(4 + random.unit() * 6) },
                         { "guest_attack_count", static_cast<int>(85 + random.unit() * 40) },
                         { "guest_danger_count", static_cast<int>(38 + random.unit() * 25) },
                         { "guest_shoton_count", static_cast<int>(3 + random.unit() * 5) },
                         { "guest_shotoff_count", static_cast<int>(4 + random.unit() * 6) },
                     } },
    };
    // A cup brings teams of several divisions together: no league rates and no average figures.
    if (competition.kind == MatchWorld::League::Kind::Cup) {
        // The figures are drawn for every competition and removed afterwards, so the draws that
        // remain keep their place in the sequence. The rates must be erased from `answer`, which
        // already holds its own copy of the race record.
        answer.erase("compare");
        for (const char* key : { "league_juesha_rate", "league_da_rate", "league_xiao_rate" })
            answer["race"]["race_tag_rate"].erase(key);
    }
    // The same condition under which writeRace adds race_data and events_graph, so both are
    // present to be copied up below. Under a looser condition, operator[] would insert nulls.
    if (phase != Match::Phase::NotBegun) {
        auto attack = match.attack(m_now);
        answer["race_plus"] = {
            { "host_attack", attack.attack[0] },
            { "host_danger", attack.danger[0] },
            { "host_shotongoal", attack.shotOn[0] },
            { "host_shotoffgoal", attack.shotOff[0] },
            { "host_qiuquan", attack.possession[0] },
            { "guest_attack", attack.attack[1] },
            { "guest_danger", attack.danger[1] },
            { "guest_shotongoal", attack.shotOn[1] },
            { "guest_shotoffgoal", attack.shotOff[1] },
            { "guest_qiuquan", attack.possession[1] },
        };
        answer["race_data"] = raceRecord["race_data"];
        answer["events_graph"] = raceRecord["events_graph"];
    }
    if (live) {
        auto now = match.counts(m_now);
        // The share of normal time still to play: 0.5 at minute 45, a third at minute 60 and 0 at
        // minute 90.
        double left = 1 - match.minute(m_now) / 90.0;
        double gap = facts.strengthGap;
        auto& leagueItem = m_world.leagues()[static_cast<std::size_t>(facts.league)];
        // Projects the final figures as what has been scored plus the expected rest. With a
        // goalRate of 2.6, a gap of 0.4 and a host leading 1:0 at minute 45, the host gets 1 +
        // (1.3 + 0.2) * 0.5 = 1.75 and the guest 0.55. The floor of 0.1 keeps each goal projection
        // above the current score, even when a large gap would turn the weaker side's rest
        // negative. Expected corners are split evenly, with no regard to the gap.
        answer["realtime"] = {
            { "host_goal", rounded(now.hostGoal + std::max(0.1, (facts.goalRate / 2 + gap / 2) * left)) },
            { "guest_goal", rounded(now.guestGoal + std::max(0.1, (facts.goalRate / 2 - gap / 2) * left)) },
            { "host_corner", rounded(now.hostCorner + facts.cornerRate / 2 * left) },
            { "guest_corner", rounded(now.guestCorner + facts.cornerRate / 2 * left) },
            { "league_goal", rounded(leagueItem.goalRate) },
            { "league_corner", rounded(10.2) },
            { "goal_bodong", rounded(0.2 + left * 0.8) },
            { "corner_bodong", rounded(0.5 + left * 2) },
        };
    }
    return answer;
}

}
