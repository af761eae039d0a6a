#include "standin/matches/MatchesModule.h"

#include "standin/StateReader.h"
#include "standin/matches/MatchJson.h"
#include "standin/storage/SqlConnection.h"
#include "standin/storage/Storage.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace standin {

using nlohmann::json;

namespace {

// The instant a day (days since 1970 of the civil calendar) starts on this machine's clock: its
// local midnight, or the first moment after it where the zone skips midnight.
double matchesLocalDayStart(std::int64_t day)
{
    auto text = MatchWorld::dayText(day);
    std::tm parts {};
    parts.tm_year = std::stoi(text.substr(0, 4)) - 1900;
    parts.tm_mon = std::stoi(text.substr(4, 2)) - 1;
    parts.tm_mday = std::stoi(text.substr(6, 2));
    parts.tm_isdst = -1;
    return static_cast<double>(std::mktime(&parts));
}

// The civil day of an instant on this machine's calendar.
std::int64_t matchesLocalDayOf(double instant)
{
    auto seconds = static_cast<std::time_t>(std::floor(instant));
    std::tm parts {};
    localtime_r(&seconds, &parts);
    // Room for any year an int holds, so the text is never cut.
    char text[48];
    std::snprintf(text, sizeof text, "%04d%02d%02d", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
    return MatchWorld::parseDay(text).value_or(MatchWorld::dayOf(instant));
}

std::string asciiLowered(std::string text)
{
    for (auto& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool contains(const std::string& text, const std::string& words)
{
    return asciiLowered(text).find(asciiLowered(words)) != std::string::npos;
}

// Data-centre lists come grouped by their initial letter, in the app's order of first
// appearance, so they go out sorted by initial (then by id, for a stable order).
template<typename T>
void sortByInitial(std::vector<const T*>& items)
{
    std::stable_sort(items.begin(), items.end(), [](const T* a, const T* b) {
        if (a->initial != b->initial)
            return a->initial < b->initial;
        return std::stoll(a->id) < std::stoll(b->id);
    });
}

template<typename T>
std::vector<T> pageOf(const std::vector<T>& items, const Call& call)
{
    auto perPage = std::max<std::int64_t>(1, call.perPage());
    auto first = (std::max<std::int64_t>(1, call.page()) - 1) * perPage;
    std::vector<T> result;
    for (auto i = first; i < first + perPage && i < static_cast<std::int64_t>(items.size()); ++i)
        result.push_back(items[static_cast<std::size_t>(i)]);
    return result;
}

json pagedAnswer(const Call& call, std::size_t total, const char* key, json list)
{
    return { { "total", total }, { "page", std::max<std::int64_t>(1, call.page()) }, { key, std::move(list) } };
}

}

MatchesModule::MatchesModule(Context& context)
    : MatchesModule(context, Options {})
{
}

MatchesModule::MatchesModule(Context& context, Options options)
    : m_context(context)
    , m_options(std::move(options))
    , m_world(MatchWorld::Options { context.seed(), m_options.dataFolder, m_options.density })
{
    m_world.prepare(context.clock().now());
}

void MatchesModule::advance(const Clock& clock)
{
    m_world.prepare(clock.now());
}

void MatchesModule::registerOperations(OperationTable& table)
{
    auto reads = [this](Answer (MatchesModule::*handler)(const Call&) const) { return [this, handler](const Call& call) { return (this->*handler)(call); }; };
    table.add("v3", "score", reads(&MatchesModule::liveFeed), Access::Reads);
    table.add("v3", "race/view", reads(&MatchesModule::raceDetail), Access::Reads);
    table.add("v3", "diary", reads(&MatchesModule::diary), Access::Reads);
    table.add("v1", "race", reads(&MatchesModule::races), Access::Reads);
    table.add("v1", "race/explore", reads(&MatchesModule::hotRaces), Access::Reads);
    table.add("v1", "country", reads(&MatchesModule::countries), Access::Reads);
    table.add("v1", "league", reads(&MatchesModule::leagues), Access::Reads);
    table.add("v1", "team/search", reads(&MatchesModule::teamSearch), Access::Reads);
    table.add("v1", "user/fav", reads(&MatchesModule::favouriteList), Access::Reads, SignIn::Required);
    table.add(
        "v1", "race/fav", [this](const Call& call) { return favourite(call, true); }, Access::Changes, SignIn::Required);
    table.add(
        "v1", "race/unfav", [this](const Call& call) { return favourite(call, false); }, Access::Changes, SignIn::Required);
    table.add(
        "v1", "race/buy", [this](const Call& call) { return buyAnalysis(call); }, Access::Changes, SignIn::Required);
    // Housekeeping of the app: the badge and the last visit are not kept by the stand-in.
    table.add(
        "v1", "app/clear_badge", [](const Call&) { return Answer::ok(); }, Access::Reads);
    table.add(
        "v1", "app/clear_app_last_visit", [](const Call&) { return Answer::ok(); }, Access::Reads);
    table.addResource("/team/b/", [this](const Call& call) { return logo(call); });
}

void MatchesModule::createTables() const
{
    if (auto* storage = m_context.storage()) {
        storage->write("CREATE TABLE favourites (user_id INTEGER NOT NULL, race_id INTEGER NOT NULL, PRIMARY KEY (user_id, race_id)) WITHOUT ROWID");
        storage->write("CREATE TABLE analyses (user_id INTEGER NOT NULL, race_id INTEGER NOT NULL, PRIMARY KEY (user_id, race_id)) WITHOUT ROWID");
    }
}

void MatchesModule::writeAll() const
{
    auto* storage = m_context.storage();
    if (!storage)
        return;
    for (const auto& [user, ids] : m_favourites) {
        for (auto id : ids)
            storage->write("INSERT INTO favourites (user_id, race_id) VALUES (?, ?)", { user, id });
    }
    for (const auto& [user, ids] : m_analyses) {
        for (auto id : ids)
            storage->write("INSERT INTO analyses (user_id, race_id) VALUES (?, ?)", { user, id });
    }
}

void MatchesModule::load(SqlConnection& connection)
{
    using Table = std::map<std::int64_t, std::set<std::int64_t>>;
    auto read = [&connection](SqlText sql) {
        Table table;
        auto rows = connection.prepare(sql);
        while (rows.step())
            table[rows.integer(0)].insert(rows.integer(1));
        return table;
    };
    auto favourites = read("SELECT user_id, race_id FROM favourites");
    auto analyses = read("SELECT user_id, race_id FROM analyses");
    m_favourites = std::move(favourites);
    m_analyses = std::move(analyses);
}

void MatchesModule::fromJson(const json& document)
{
    StateReader state(document);
    using Table = std::map<std::int64_t, std::set<std::int64_t>>;
    auto read = [&](const char* key) {
        Table table;
        auto found = state.find(key);
        if (!found)
            return table;
        for (auto& [user, ids] : found->entries()) {
            std::int64_t userId = 0;
            auto [end, error] = std::from_chars(user.data(), user.data() + user.size(), userId);
            if (error != std::errc() || end != user.data() + user.size() || userId <= 0)
                ids.fail("must be under a user id");
            for (auto& id : ids.elements())
                table[userId].insert(id.integer());
        }
        return table;
    };
    auto favourites = read("favourites");
    auto analyses = read("analyses");
    m_favourites = std::move(favourites);
    m_analyses = std::move(analyses);
}

bool MatchesModule::isFaved(std::int64_t userId, std::int64_t matchId) const
{
    auto found = m_favourites.find(userId);
    return found != m_favourites.end() && found->second.count(matchId);
}

bool MatchesModule::canViewAnalysis(std::int64_t userId, std::int64_t matchId) const
{
    auto found = m_analyses.find(userId);
    return found != m_analyses.end() && found->second.count(matchId);
}

std::function<bool(std::int64_t)> MatchesModule::favedBy(std::optional<std::int64_t> userId) const
{
    if (!userId)
        return [](std::int64_t) { return false; };
    auto found = m_favourites.find(*userId);
    if (found == m_favourites.end())
        return [](std::int64_t) { return false; };
    const auto* ids = &found->second;
    return [ids](std::int64_t id) { return ids->count(id) > 0; };
}

json MatchesModule::raceJson(std::int64_t matchId, double now, std::optional<std::int64_t> userId) const
{
    auto match = m_world.match(matchId);
    if (!match)
        return nullptr;
    return MatchJson(m_world, now).race(*match, userId && isFaved(*userId, matchId));
}

std::shared_ptr<const std::string> MatchesModule::raceText(const std::shared_ptr<const Match>& match, double now, bool faved) const
{
    auto second = static_cast<std::int64_t>(std::floor(now));
    std::lock_guard lock(m_raceMutex);
    if (second != m_raceSecond) {
        m_raceTexts.clear();
        m_raceSecond = second;
    }
    auto key = match->id() * 2 + (faved ? 1 : 0);
    if (auto found = m_raceTexts.find(key); found != m_raceTexts.end())
        return found->second;
    auto text = std::make_shared<const std::string>(MatchJson(m_world, now).raceText(*match, faved));
    m_raceTexts.emplace(key, text);
    return text;
}

std::shared_ptr<const Match> MatchesModule::requestedMatch(const Call& call, Answer& error) const
{
    auto text = call.param("race_id");
    if (!text || text->empty()) {
        error = Answer::badInput("race_id不能为空");
        return nullptr;
    }
    auto id = call.intParam("race_id");
    if (!id) {
        error = Answer::badInput("race_id须为比赛id，不能是\"" + *text + "\"");
        return nullptr;
    }
    auto match = m_world.match(*id);
    if (!match)
        error = Answer::business("RACE_DELETED");
    return match;
}

json MatchesModule::page(const Call& call, const std::vector<const Match*>& matches) const
{
    MatchJson writer(m_world, call.now);
    auto faved = favedBy(call.userId);
    json list = json::array();
    for (auto* match : pageOf(matches, call))
        list.push_back(writer.race(*match, faved(match->id())));
    return pagedAnswer(call, matches.size(), "races", std::move(list));
}

Answer MatchesModule::liveFeed(const Call& call) const
{
    std::string marker = call.param("mt").value_or("0");
    bool hasFavourites = call.userId && m_favourites.count(*call.userId) && !m_favourites.at(*call.userId).empty();
    if (!LiveFeed::since(marker, call.now) && !hasFavourites) {
        auto second = static_cast<std::int64_t>(std::floor(call.now));
        {
            // Not waited for here, under the world lock (a change would wait behind this call, and
            // every read behind the change); when another call has it, this one looks below.
            std::unique_lock lock(m_feedMutex, std::try_to_lock);
            if (lock.owns_lock() && m_feedBody && m_feedSecond >= second)
                return Answer::raw("application/json", m_feedBody);
        }
        // Written outside the world lock (it is the largest answer, and while it is written every
        // change would wait); one call writes it. A call that comes while it is written answers the
        // feed kept (of an earlier second) instead of waiting: on a crowded processor the writing
        // takes long, and the calls that waited for it held the workers (bench_standin_load, 200
        // clients on four processors shared with six busy programs, the machine busy with builds:
        // 30 of the 32 workers were found waiting for the feed and every other call queued behind
        // them, 31-64 calls a second, 99th percentile 7.6-10 s; answering the feed kept, 1441-1915
        // calls a second, 245-485 ms, no errors, in three alternating pairs of 30 s runs).
        // The feed kept only ever moves on, so a reader never goes back: a call that comes to write
        // after a later second's feed was kept (it was held up between the two parts) answers that
        // one, and the feed of an earlier second answered meanwhile is not kept for this second's
        // calls (Answer::ofEarlierSecond).
        // No answer is older than two seconds when it is chosen: the instant is taken again here (the
        // call may have been held up since its handler ran, by a crowded processor or a wait below);
        // the feed kept is answered meanwhile only while it is of the second before at the oldest;
        // an older one is answered by waiting for a writer of a recent second, or by writing the feed
        // anew when the writers at work write older seconds (their writing took that long: at most
        // one more writer each second, so a slow writing is not joined by every call).
        return Answer::finishedLater([this, days = m_feed.days(call.now), now = call.now] {
            // The days were taken under the world lock for the handler's instant: a call held past
            // that day's end keeps the handler's instant.
            auto instant = [this, now] {
                double fresh = m_context.clock().now();
                return fresh > now && MatchWorld::dayOf(fresh) == MatchWorld::dayOf(now) ? fresh : now;
            };
            double at = instant();
            auto atSecond = static_cast<std::int64_t>(std::floor(at));
            std::unique_lock lock(m_feedMutex);
            for (;;) {
                if (m_feedBody && m_feedSecond >= atSecond)
                    return Answer::raw("application/json", m_feedBody);
                if (!m_feedWriting.empty() && *m_feedWriting.rbegin() >= atSecond - 1) {
                    if (m_feedBody && m_feedSecond >= atSecond - 1) {
                        auto earlier = Answer::raw("application/json", m_feedBody);
                        earlier.ofEarlierSecond = true;
                        return earlier;
                    }
                    m_feedWritten.wait(lock);
                    at = instant();
                    atSecond = static_cast<std::int64_t>(std::floor(at));
                    continue;
                }
                break;
            }
            auto writing = m_feedWriting.insert(atSecond);
            lock.unlock();
            std::shared_ptr<const std::string> body;
            try {
                if (m_options.beforeFeedWrite)
                    m_options.beforeFeedWrite();
                json answer = m_feed.answer(days, "0", at, [](std::int64_t) { return false; });
                answer["result"] = "ok";
                body = std::make_shared<const std::string>(answer.dump());
            } catch (...) {
                lock.lock();
                m_feedWriting.erase(writing);
                lock.unlock();
                m_feedWritten.notify_all();
                throw;
            }
            lock.lock();
            m_feedWriting.erase(writing);
            if (atSecond > m_feedSecond) {
                m_feedBody = body;
                m_feedSecond = atSecond;
            } else if (m_feedSecond > atSecond) {
                // A later second's feed was kept while this one was written: that one goes out.
                body = m_feedBody;
            }
            lock.unlock();
            m_feedWritten.notify_all();
            return Answer::raw("application/json", body);
        });
    }
    return Answer::ok(m_feed.answer(marker, call.now, favedBy(call.userId)));
}

Answer MatchesModule::raceDetail(const Call& call) const
{
    Answer error;
    auto match = requestedMatch(call, error);
    if (!match)
        return error;
    bool faved = call.userId && isFaved(*call.userId, match->id());
    bool canView = call.userId && canViewAnalysis(*call.userId, match->id());
    return Answer::ok(MatchJson(m_world, call.now).detail(*match, faved, canView));
}

Answer MatchesModule::diary(const Call& call) const
{
    double now = call.now;
    std::int64_t today = MatchWorld::dayOf(now);
    std::vector<const Match*> matches;
    std::string selectedDay;
    // "selected_status" tells which list this is: "1" matches to come, "2" today's, "3" finished.
    std::string selectedStatus;
    std::vector<std::shared_ptr<const MatchWorld::Day>> fixtures;
    auto last = call.param("last");
    if (last && !last->empty() && *last != "0") {
        // The latest finished: every finished match of the window, the latest to end first, so
        // that paging goes back in time.
        matches = m_world.matchesAround(now, [&](const Match& match) { return match.phase(now) == Match::Phase::Finished; });
        std::stable_sort(matches.begin(), matches.end(), [](auto* a, auto* b) { return a->end() > b->end(); });
        selectedDay = MatchWorld::dayText(matches.empty() ? today : MatchWorld::dayOf(matches.front()->kickoff()));
        selectedStatus = "3";
    } else if (auto text = call.param("day")) {
        auto day = MatchWorld::parseDay(*text);
        if (!day)
            return Answer::badInput("day须为yyyyMMdd格式的日期，不能是\"" + *text + "\"");
        // The app asks for a day of its own calendar, in the device's time zone, and it runs on
        // this machine: the day's matches are those kicking off from that day's midnight here to
        // the next, found in the service's days (UTC+8) it overlaps. (Taken as the service's day,
        // "today" early in the morning in a zone west of UTC+8 would list the service's day, whose
        // first matches, kicked off the evening before here, are over.)
        double start = matchesLocalDayStart(*day);
        double end = matchesLocalDayStart(*day + 1);
        for (std::int64_t d = MatchWorld::dayOf(start); d <= MatchWorld::dayOf(end - 1); ++d) {
            fixtures.push_back(m_world.day(d));
            for (auto& match : *fixtures.back()) {
                if (match.kickoff() >= start && match.kickoff() < end)
                    matches.push_back(&match);
            }
        }
        selectedDay = *text;
        std::int64_t localToday = matchesLocalDayOf(now);
        selectedStatus = *day > localToday ? "1" : *day == localToday ? "2"
                                                                      : "3";
    } else {
        matches = m_world.matchesAround(now, [&](const Match& match) { return match.phase(now) == Match::Phase::NotBegun; });
        selectedDay = MatchWorld::dayText(today);
        selectedStatus = "1";
    }
    json answer = page(call, matches);
    answer["selected_day"] = selectedDay;
    answer["today_date"] = MatchWorld::dayText(today);
    answer["selected_status"] = selectedStatus;
    return Answer::ok(std::move(answer));
}

Answer MatchesModule::races(const Call& call) const
{
    double now = call.now;
    if (auto leagueId = call.param("league_id")) {
        int league = m_world.leagueIndex(*leagueId);
        if (league < 0)
            return Answer::notFound("联赛不存在：\"" + *leagueId + "\"");
        return Answer::ok(page(call, m_world.matchesAround(now, [&](const Match& match) { return match.facts().league == league; })));
    }
    if (auto teamId = call.param("team_id")) {
        int team = m_world.teamIndex(*teamId);
        if (team < 0)
            return Answer::notFound("球队不存在：\"" + *teamId + "\"");
        return Answer::ok(page(call, m_world.matchesAround(now, [&](const Match& match) { return match.facts().host == team || match.facts().guest == team; })));
    }
    return Answer::badInput("league_id和team_id不能都为空");
}

Answer MatchesModule::hotRaces(const Call& call) const
{
    double now = call.now;
    auto byInterest = [](const Match* a, const Match* b) {
        if (a->facts().important != b->facts().important)
            return a->facts().important;
        if (a->facts().focus != b->facts().focus)
            return a->facts().focus > b->facts().focus;
        return a->kickoff() < b->kickoff();
    };
    auto ongoing = m_world.matchesAround(now, [&](const Match& match) { return match.isLive(now); });
    auto next = m_world.matchesAround(now, [&](const Match& match) { return match.phase(now) == Match::Phase::NotBegun && match.kickoff() < now + 86400; });
    std::stable_sort(ongoing.begin(), ongoing.end(), byInterest);
    std::stable_sort(next.begin(), next.end(), byInterest);
    ongoing.resize(std::min<std::size_t>(ongoing.size(), 6));
    next.resize(std::min<std::size_t>(next.size(), 10));
    std::stable_sort(next.begin(), next.end(), [](auto* a, auto* b) { return a->kickoff() < b->kickoff(); });
    MatchJson writer(m_world, now);
    auto faved = favedBy(call.userId);
    json answer = { { "ongoing", json::array() }, { "next", json::array() } };
    for (auto* match : ongoing)
        answer["ongoing"].push_back(writer.race(*match, faved(match->id())));
    for (auto* match : next)
        answer["next"].push_back(writer.race(*match, faved(match->id())));
    return Answer::ok(std::move(answer));
}

Answer MatchesModule::favourite(const Call& call, bool add)
{
    Answer error;
    auto match = requestedMatch(call, error);
    if (!match)
        return error;
    if (!call.userId)
        return Answer::failure(401, "请先登录", 401);
    auto& ids = m_favourites[*call.userId];
    auto* storage = m_context.storage();
    if (add) {
        if (ids.insert(match->id()).second && storage)
            storage->write("INSERT INTO favourites (user_id, race_id) VALUES (?, ?)", { *call.userId, match->id() });
    } else if (ids.erase(match->id()) && storage) {
        storage->write("DELETE FROM favourites WHERE user_id = ? AND race_id = ?", { *call.userId, match->id() });
    }
    return Answer::ok();
}

Answer MatchesModule::buyAnalysis(const Call& call)
{
    Answer error;
    auto match = requestedMatch(call, error);
    if (!match)
        return error;
    if (!call.userId)
        return Answer::failure(401, "请先登录", 401);
    auto& users = m_context.users();
    if (!users.find(*call.userId))
        return Answer::notFound("用户不存在");
    if (!canViewAnalysis(*call.userId, match->id())) {
        if (!users.changeCoins(*call.userId, -m_options.analysisPrice))
            return Answer::business("JINGCAI_NOT_ENOUGH_COIN");
        m_analyses[*call.userId].insert(match->id());
        if (auto* storage = m_context.storage())
            storage->write("INSERT INTO analyses (user_id, race_id) VALUES (?, ?)", { *call.userId, match->id() });
        // The charge in the coin ledger, in the same change as the coins.
        if (Module* ledger = m_context.module("community"))
            ledger->recordCoinChange(*call.userId, "buy_race", m_options.analysisPrice, call.now, match->id());
    }
    return Answer::ok({ { "can_view", 1 }, { "coin", users.coins(*call.userId) } });
}

Answer MatchesModule::countries(const Call& call) const
{
    std::vector<const MatchWorld::Country*> items;
    auto continent = call.param("continent_id");
    bool known = !continent;
    for (auto& country : m_world.countries()) {
        if (continent && country.continentId == *continent)
            known = true;
        // The international competitions are the world's, not a country's: they have a tile of
        // their own.
        if (country.continentId == "1")
            continue;
        if (!continent || country.continentId == *continent)
            items.push_back(&country);
    }
    if (!known)
        return Answer::notFound("洲不存在：\"" + *continent + "\"");
    sortByInitial(items);
    MatchJson writer(m_world, call.now);
    json list = json::array();
    for (auto* country : pageOf(items, call))
        list.push_back(writer.country(*country));
    return Answer::ok(pagedAnswer(call, items.size(), "countries", std::move(list)));
}

Answer MatchesModule::leagues(const Call& call) const
{
    std::vector<const MatchWorld::League*> items;
    auto& all = m_world.leagues();
    auto keep = [&](auto predicate) {
        for (auto& league : all) {
            if (predicate(league))
                items.push_back(&league);
        }
    };
    // One criterion, in the order the app gives them precedence.
    if (call.param("important").value_or("0") != "0") {
        keep([](auto& league) { return league.important; });
    } else if (auto country = call.param("country_id")) {
        if (!m_world.country(*country))
            return Answer::notFound("国家不存在：\"" + *country + "\"");
        keep([&](auto& league) { return league.countryId == *country; });
    } else if (auto continent = call.param("continent_id")) {
        bool known = false;
        for (auto& item : m_world.countries())
            known = known || item.continentId == *continent;
        if (!known)
            return Answer::notFound("洲不存在：\"" + *continent + "\"");
        keep([&](auto& league) { return m_world.country(league.countryId)->continentId == *continent; });
    } else if (auto words = call.param("search")) {
        keep([&](auto& league) { return contains(league.name, *words) || contains(league.shortName, *words) || contains(league.enName, *words); });
    } else {
        keep([](auto&) { return true; });
    }
    sortByInitial(items);
    MatchJson writer(m_world, call.now);
    json list = json::array();
    for (auto* league : pageOf(items, call))
        list.push_back(writer.league(static_cast<int>(league - all.data())));
    return Answer::ok(pagedAnswer(call, items.size(), "leagues", std::move(list)));
}

Answer MatchesModule::teamSearch(const Call& call) const
{
    auto words = call.param("name");
    if (!words || words->empty())
        return Answer::badInput("name不能为空：要在球队名中查找的文字");
    std::vector<const MatchWorld::Team*> items;
    auto& all = m_world.teams();
    for (auto& team : all) {
        if (contains(team.name, *words) || contains(team.enName, *words))
            items.push_back(&team);
    }
    sortByInitial(items);
    MatchJson writer(m_world, call.now);
    json list = json::array();
    for (auto* team : pageOf(items, call))
        list.push_back(writer.team(static_cast<int>(team - all.data())));
    return Answer::ok(pagedAnswer(call, items.size(), "teams", std::move(list)));
}

Answer MatchesModule::favouriteList(const Call& call) const
{
    if (!call.userId)
        return Answer::failure(401, "请先登录", 401);
    std::vector<std::shared_ptr<const Match>> kept;
    if (auto found = m_favourites.find(*call.userId); found != m_favourites.end()) {
        for (auto id : found->second) {
            if (auto match = m_world.match(id))
                kept.push_back(match);
        }
    }
    // The latest kick-off first.
    std::stable_sort(kept.begin(), kept.end(), [](auto& a, auto& b) { return a->kickoff() > b->kickoff(); });
    std::vector<const Match*> matches;
    for (auto& match : kept)
        matches.push_back(match.get());
    return Answer::ok(page(call, matches));
}

Answer MatchesModule::logo(const Call& call)
{
    std::string name = call.path;
    constexpr std::string_view suffix = ".png";
    // Not found is the HTTP status too, as for every picture: the body is no picture.
    if (name.size() <= suffix.size() || !name.ends_with(suffix))
        return Answer::failure(404, "队徽为以球队betradar_id命名的PNG文件", 404);
    auto* team = m_world.teamByBetradarId(name.substr(0, name.size() - suffix.size()));
    if (!team)
        return Answer::failure(404, "没有此队徽：" + name, 404);
    return Answer::raw("image/png", m_logos.png(team->betradarId, team->enName, team->colours));
}

}
