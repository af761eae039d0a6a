/*
 * Builds a football world from a seed and a data folder, and turns match ids back into matches.
 * The constructor makes the leagues first, then the teams, then the team lists of cups and
 * international competitions; days and past meetings are drawn from those tables and refer to them
 * by index. A fixture's id is its day and its place in that day's sorted list, so a lookup finds
 * the kept day, or makes it again, and indexes into it. Past meetings have an id range of their
 * own that spells out both teams. Random streams are seeded per purpose, day or match, so results
 * do not depend on the order of requests.
 */
#include "standin/matches/MatchWorld.h"

#include "standin/Random.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace standin {

namespace {

constexpr double serviceOffset = 8 * 3600; // the service's calendar runs on UTC+8
// Also the factor between day and index in a fixture id, so changing it renumbers every fixture,
// including those in stored favourites and purchases.
constexpr std::int64_t matchesPerDayLimit = 10000;
// Ids from here up are past meetings. Fixture ids stay below it until day 100,000,000, so the two
// ranges do not meet.
constexpr std::int64_t pastMeetingBase = 1'000'000'000'000;

// Fills in the first "%s" only; a pattern without one comes back unchanged.
std::string replaced(std::string pattern, const std::string& value)
{
    auto at = pattern.find("%s");
    if (at != std::string::npos)
        pattern.replace(at, 2, value);
    return pattern;
}

// Touches only an ASCII lower-case first byte, so empty text and text starting with a multi-byte
// character pass through as they are.
std::string capitalised(std::string text)
{
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

// Days since 1970 of a civil date, and back (Howard Hinnant's algorithms).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // Counts the year from March, which puts the leap day last. 1 January 1970 becomes year 1969,
    // era 4, day 135080 of the era, and 4 * 146097 + 135080 - 719468 gives 0.
    y -= m <= 2;
    std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    auto yoe = static_cast<unsigned>(y - era * 400);
    unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d)
{
    z += 719468;
    // Division truncates towards zero, so negative values are shifted first to round down; the day
    // within the era then stays in 0..146096.
    std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    auto doe = static_cast<unsigned>(z - era * 146097);
    unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<std::int64_t>(yoe) + era * 400;
    unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // The month counted from March as 0; 10 and 11 are January and February, which belong to the
    // next civil year, hence the last line's correction.
    unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

}

MatchWorld::MatchWorld(Options options)
    : m_options(std::move(options))
{
    makeLeaguesAndTeams(WorldData::load(m_options.dataFolder));
}

std::int64_t MatchWorld::dayOf(double instant)
{
    // Rounds down rather than towards zero, so instants before day 0 get negative days. 16:00 UTC
    // on 1 January 1970 is 57600; with the offset it makes 86400, which is day 1.
    return static_cast<std::int64_t>(std::floor((instant + serviceOffset) / 86400));
}

double MatchWorld::dayStart(std::int64_t day)
{
    return static_cast<double>(day) * 86400 - serviceOffset;
}

std::string MatchWorld::dayText(std::int64_t day)
{
    std::int64_t y = 0;
    unsigned m = 0, d = 0;
    civilFromDays(day, y, m, d);
    // Room for any year the day number can give (and, as far as the compiler can tell, any month
    // and day), so the text is never cut.
    char text[48];
    std::snprintf(text, sizeof text, "%04lld%02u%02u", static_cast<long long>(y), m, d);
    return text;
}

std::optional<std::int64_t> MatchWorld::parseDay(const std::string& text)
{
    // Exactly eight digits, so the conversions below can neither throw nor overflow.
    if (text.size() != 8 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int y = std::stoi(text.substr(0, 4));
    auto m = static_cast<unsigned>(std::stoi(text.substr(4, 2)));
    auto d = static_cast<unsigned>(std::stoi(text.substr(6, 2)));
    if (y < 1970 || m < 1 || m > 12 || d < 1 || d > 31)
        return std::nullopt;
    auto day = daysFromCivil(y, m, d);
    // The day number rolls over into the next month, so the text made from it differs: "20230231"
    // comes back as "20230303".
    if (dayText(day) != text) // 31 February and the like
        return std::nullopt;
    return day;
}

void MatchWorld::makeLeaguesAndTeams(const WorldData& data)
{
    // One stream serves leagues and teams alike. Adding, removing or reordering a draw changes
    // everything drawn after it for the same seed.
    Random random(m_options.seed, "leagues and teams");
    m_countries = data.countries;

    auto pattern = [&](const std::string& kind) -> const WorldData::LeaguePattern* {
        for (auto& item : data.leaguePatterns) {
            if (item.kind == kind)
                return &item;
        }
        return nullptr;
    };
    auto addLeague = [&](League league) {
        // Ids follow the order of adding: the first league is "101", the next "102". The order of
        // countries and patterns in the data therefore decides them.
        league.id = std::to_string(101 + m_leagues.size());
        m_leagues.push_back(std::move(league));
    };
    for (auto& country : m_countries) {
        // Entries of this continent get every "intl" pattern as a competition, whatever their
        // league count says.
        if (country.continentId == "1") {
            for (auto& item : data.leaguePatterns) {
                if (item.kind != "intl")
                    continue;
                League league;
                league.countryId = country.id;
                league.name = item.name;
                league.shortName = item.shortName;
                league.enName = item.enName;
                league.initial = item.initial;
                league.kind = League::Kind::International;
                league.star = 5;
                // A competition left unimportant here can be the one makeDay uses to fill the
                // hours. The very first league is important whatever its name.
                league.important = m_leagues.empty() || item.shortName != "友谊赛";
                addLeague(std::move(league));
            }
            continue;
        }
        const char* kinds[] = { "top", "second", "cup" };
        // The position picks both the pattern and the kind. A missing pattern is skipped without
        // shifting the others, so a cup stays a cup when there is no second division.
        for (int i = 0; i < std::min(country.leagueCount, 3); ++i) {
            auto* item = pattern(kinds[i]);
            if (!item)
                continue;
            League league;
            league.countryId = country.id;
            league.name = replaced(item->name, country.name);
            league.shortName = replaced(item->shortName, country.name);
            league.enName = replaced(item->enName, country.enName);
            league.initial = country.initial;
            league.kind = i == 0 ? League::Kind::Top : i == 1 ? League::Kind::Second
                                                              : League::Kind::Cup;
            league.star = i == 0 ? 5 : 3;
            bool bigCountry = country.continentId == "3" || country.id == "21" || country.id == "22";
            league.important = i == 0 && bigCountry;
            addLeague(std::move(league));
        }
    }
    for (auto& league : m_leagues) {
        league.goalRate = 2.3 + random.unit() * 0.7;
        league.jingCai = league.important;
        // The draw happens only for top divisions that are not important, so changing a league's
        // importance also shifts the draws after it.
        league.zuCai = league.kind == League::Kind::Top && (league.important || random.chance(0.3));
        league.danChang = league.kind != League::Kind::Cup;
    }

    // 300 teams, shared out among the divisions, the first ones getting one more.
    std::vector<int> divisions;
    for (int i = 0; i < static_cast<int>(m_leagues.size()); ++i) {
        if (m_leagues[i].kind == League::Kind::Top || m_leagues[i].kind == League::Kind::Second)
            divisions.push_back(i);
    }
    constexpr int teamCount = 300;
    std::set<std::string> usedNames;
    for (int t = 0; t < teamCount; ++t) {
        // Deals the teams out in turn: with 40 divisions, teams 0, 40 and 80 go to the first. The
        // data must give at least one top or second division, as the remainder needs a divisor
        // above zero.
        int leagueIndex = divisions[static_cast<std::size_t>(t) % divisions.size()];
        auto& league = m_leagues[static_cast<std::size_t>(leagueIndex)];
        Team team;
        // Draws again when a name is taken or repeats its syllable; the bound keeps a small
        // syllable list from looping for ever.
        for (int attempt = 0; attempt < 200; ++attempt) {
            auto& first = random.pick(data.syllables);
            auto& second = random.pick(data.syllables);
            auto& suffix = random.pick(data.suffixes);
            // Compares the entries themselves, not their text.
            if (&first == &second)
                continue;
            std::string name = first.text + second.text + suffix.text;
            if (usedNames.count(name))
                continue;
            usedNames.insert(name);
            team.name = name;
            team.enName = capitalised(first.pinyin) + second.pinyin + " " + suffix.english;
            // Taken from the pinyin, so that teams with Chinese names sort and group under a Latin
            // letter.
            team.initial = capitalised(first.pinyin.substr(0, 1));
            team.enInitial = team.initial;
            break;
        }
        team.id = std::to_string(1001 + t);
        team.countryId = league.countryId;
        team.league = leagueIndex;
        // Steps of 7 keep these ids distinct (48010, 48017, ...), which the lookup by this id
        // relies on.
        team.betradarId = std::to_string(48010 + t * 7);
        // Top-division teams start 0.35 ahead, yet the ranges overlap: a second-division draw of
        // 0.8 gives 0.52, a top-division draw of 0.1 gives 0.415.
        team.strength = (league.kind == League::Kind::Top ? 0.35 : 0.0) + random.unit() * 0.65;
        team.focusRate = std::round(random.unit() * 1000) / 1000;
        for (auto& colour : team.colours)
            colour = static_cast<std::uint32_t>(random.next() & 0xFFFFFF);
        // The list holds the index the team is about to get in m_teams, so the two additions must
        // stay together.
        league.teams.push_back(t);
        m_teams.push_back(std::move(team));
    }
    // Cups draw on their country's divisions; the international competitions on the top divisions.
    for (auto& league : m_leagues) {
        if (league.kind == League::Kind::Cup || league.kind == League::Kind::International) {
            // Needs every team to be made already. Only the competition's list grows; a team's own
            // league stays its division.
            for (int t = 0; t < teamCount; ++t) {
                auto& home = m_leagues[static_cast<std::size_t>(m_teams[static_cast<std::size_t>(t)].league)];
                bool plays = league.kind == League::Kind::Cup ? home.countryId == league.countryId : home.kind == League::Kind::Top;
                if (plays)
                    league.teams.push_back(t);
            }
        }
    }
}

const MatchWorld::Country* MatchWorld::country(const std::string& id) const
{
    for (auto& item : m_countries) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

int MatchWorld::leagueIndex(const std::string& id) const
{
    for (std::size_t i = 0; i < m_leagues.size(); ++i) {
        if (m_leagues[i].id == id)
            return static_cast<int>(i);
    }
    return -1;
}

const MatchWorld::League* MatchWorld::league(const std::string& id) const
{
    int index = leagueIndex(id);
    // Points into the vector filled during construction. Callers subtract the start of the vector
    // from such pointers to get the index back, so the tables must not be changed or copied on the
    // way.
    return index < 0 ? nullptr : &m_leagues[static_cast<std::size_t>(index)];
}

int MatchWorld::teamIndex(const std::string& id) const
{
    for (std::size_t i = 0; i < m_teams.size(); ++i) {
        if (m_teams[i].id == id)
            return static_cast<int>(i);
    }
    return -1;
}

const MatchWorld::Team* MatchWorld::team(const std::string& id) const
{
    int index = teamIndex(id);
    return index < 0 ? nullptr : &m_teams[static_cast<std::size_t>(index)];
}

const MatchWorld::Team* MatchWorld::teamByBetradarId(const std::string& id) const
{
    for (auto& item : m_teams) {
        if (item.betradarId == id)
            return &item;
    }
    return nullptr;
}

Match MatchWorld::makeMatch(std::int64_t id, double kickoff, int leagueIndex, int host, int guest, std::uint64_t seed) const
{
    auto& league = m_leagues[static_cast<std::size_t>(leagueIndex)];
    auto& home = m_teams[static_cast<std::size_t>(host)];
    auto& away = m_teams[static_cast<std::size_t>(guest)];
    // Seeded by the match's id, so its facts come out the same whether its day is kept or made
    // again.
    Random random(seed ^ static_cast<std::uint64_t>(id), "match facts");
    Match::Facts facts;
    facts.id = id;
    facts.kickoff = kickoff;
    facts.league = leagueIndex;
    facts.host = host;
    facts.guest = guest;
    // The 0.3 favours the host. Strengths 0.8 against 0.5 give 0.78; the same teams the other way
    // round give -0.18, and equal teams 0.3.
    facts.strengthGap = (home.strength - away.strength) * 1.6 + 0.3;
    facts.goalRate = league.goalRate + (random.unit() - 0.5) * 0.5;
    facts.cornerRate = 9 + random.unit() * 2.5;
    facts.important = league.important;
    // Shifts the range of the draw below: important leagues reach 2 to 5, other top divisions 1 to
    // 4, the rest 0 to 3.
    int base = league.important ? 2 : league.kind == League::Kind::Top ? 1
                                                                       : 0;
    facts.focus = static_cast<int>(std::min<std::int64_t>(5, base + random.between(0, 3)));
    return Match(facts, m_options.seed);
}

std::shared_ptr<MatchWorld::Day> MatchWorld::makeDay(std::int64_t day) const
{
    // The multiplication spreads neighbouring days over the whole 64 bits; it is done unsigned,
    // where overflow wraps by definition.
    Random random(m_options.seed ^ (static_cast<std::uint64_t>(day) * 0x9E3779B97F4A7C15ULL), "fixtures");
    // 1970-01-01 was a Thursday: 2 and 3 are Saturday and Sunday.
    std::int64_t weekday = ((day % 7) + 7) % 7;
    bool weekend = weekday == 2 || weekday == 3;
    struct Fixture {
        double kickoff;
        int league;
        int host;
        int guest;
    };
    std::vector<Fixture> fixtures;
    // Teams already drawn for this day. At normal density a team plays at most once a day; above
    // 1.0 that rule is lifted, or the 300 teams would cap the number of matches.
    std::set<int> busy;
    bool crowded = m_options.density > 1.0;
    // `slot` is the quarter hour of the day of the first kick-off it may have; `slots` how many
    // quarter hours it may be placed in.
    auto schedule = [&](int leagueIndex, int count, int slot = 0, int slots = 96) {
        auto& teams = m_leagues[static_cast<std::size_t>(leagueIndex)].teams;
        // Two different teams are needed, and picking needs a list that is not empty.
        if (teams.size() < 2)
            return;
        for (int i = 0; i < count; ++i) {
            // After twelve failed draws the match is dropped, so `count` is an upper limit and a
            // day with many busy teams may get fewer.
            for (int attempt = 0; attempt < 12; ++attempt) {
                int host = random.pick(teams);
                int guest = random.pick(teams);
                if (host == guest || (!crowded && (busy.count(host) || busy.count(guest))))
                    continue;
                busy.insert(host);
                busy.insert(guest);
                // Kick-offs on the quarter hour, spread over the whole day so that something is
                // always being played.
                double kickoff = dayStart(day) + static_cast<double>(random.between(slot, slot + slots - 1)) * 900;
                fixtures.push_back({ kickoff, leagueIndex, host, guest });
                break;
            }
        }
    };
    auto scaled = [&](double count) {
        // Rounds by chance to keep the average: 2.3 gives 2 matches, and a third one in 30% of the
        // cases.
        double wanted = count * m_options.density;
        auto whole = static_cast<int>(wanted);
        return whole + (random.chance(wanted - whole) ? 1 : 0);
    };
    for (int l = 0; l < static_cast<int>(m_leagues.size()); ++l) {
        auto kind = m_leagues[static_cast<std::size_t>(l)].kind;
        double count = 0;
        if (kind == League::Kind::Top || kind == League::Kind::Second)
            count = weekend ? 3.0 + random.unit() * 2.5 : random.unit() * 2.6;
        else if (kind == League::Kind::Cup)
            count = random.chance(0.3) ? 1.0 + random.unit() * 2 : 0;
        else
            count = random.chance(0.45) ? 1.0 + random.unit() * 2 : 0;
        schedule(l, scaled(count));
    }
    // Friendlies fill the hours, so that at any time of day some match is likely being played.
    for (int l = 0; l < static_cast<int>(m_leagues.size()); ++l) {
        auto& league = m_leagues[static_cast<std::size_t>(l)];
        if (league.kind != League::Kind::International || league.important)
            continue;
        // Twelve blocks of two hours, eight quarter hours each: block 5 covers slots 40 to 47,
        // kick-offs from 10:00 to 11:45 service time.
        for (int hours = 0; hours < 12; ++hours)
            schedule(l, scaled(random.chance(0.8) ? 1 : 0), hours * 8, 8);
        // One such competition is enough; later ones keep only their ordinary matches.
        break;
    }
    // Sorting must come before the ids, which are positions in this order. A stable sort keeps
    // equal kick-offs in the order drawn, so their ids are repeatable.
    std::stable_sort(fixtures.begin(), fixtures.end(), [](auto& a, auto& b) { return a.kickoff < b.kickoff; });
    // Keeps the index below the id factor, so ids cannot run into the next day's; the latest
    // kick-offs are the ones dropped.
    if (fixtures.size() > static_cast<std::size_t>(matchesPerDayLimit))
        fixtures.resize(static_cast<std::size_t>(matchesPerDayLimit));

    auto result = std::make_shared<Day>();
    result->reserve(fixtures.size());
    for (std::size_t i = 0; i < fixtures.size(); ++i) {
        auto& fixture = fixtures[i];
        // Match 12 of day 19728 gets id 197280012.
        result->push_back(makeMatch(day * matchesPerDayLimit + static_cast<std::int64_t>(i), fixture.kickoff, fixture.league, fixture.host, fixture.guest, m_options.seed));
    }
    return result;
}

void MatchWorld::prepare(double now)
{
    std::int64_t today = dayOf(now);
    // Erasing gives up only the map's share, so a day someone still holds lives on. The plain
    // pointers from matchesAround hold no share and must not be used after a call that drops their
    // day.
    for (auto it = m_days.begin(); it != m_days.end();) {
        if (it->first < today - daysBack - 1 || it->first > today + daysAhead + 1)
            it = m_days.erase(it);
        else
            ++it;
    }
    for (std::int64_t d = today - daysBack - 1; d <= today + daysAhead + 1; ++d) {
        // Days already kept are left alone, so pointers into them stay good and a new midnight
        // normally costs one day's making.
        if (!m_days.count(d))
            m_days.emplace(d, makeDay(d));
    }
}

std::shared_ptr<const MatchWorld::Day> MatchWorld::day(std::int64_t day) const
{
    auto found = m_days.find(day);
    if (found != m_days.end())
        return found->second;
    // Each call outside the window makes a separate object with equal contents, so compare such
    // matches by id, not by address.
    return makeDay(day);
}

std::shared_ptr<const Match> MatchWorld::pastMeeting(int host, int guest, int k) const
{
    auto teams = static_cast<int>(m_teams.size());
    // Also screens the parts match() decodes from an id, so it must come before any indexing.
    if (host < 0 || guest < 0 || host >= teams || guest >= teams || host == guest || k < 0 || k > 3)
        return nullptr;
    // Three digits each for guest and `k`, which holds while there are at most 1000 teams. Host
    // 12, guest 34, `k` 2 give 1000012034002.
    std::int64_t id = pastMeetingBase + host * 1'000'000LL + guest * 1'000LL + k;
    // Long before any window: a season apart each, in the host's league.
    std::int64_t day = 19000 - k * 120 - (host * 7 + guest * 3) % 60;
    Random random(m_options.seed ^ static_cast<std::uint64_t>(id), "past meeting");
    // Slots 40 to 88 are kick-offs from 10:00 to 22:00 service time.
    double kickoff = dayStart(day) + static_cast<double>(random.between(40, 88)) * 900;
    int league = m_teams[static_cast<std::size_t>(host)].league;
    return std::make_shared<Match>(makeMatch(id, kickoff, league, host, guest, m_options.seed));
}

std::shared_ptr<const Match> MatchWorld::match(std::int64_t id) const
{
    if (id >= pastMeetingBase) {
        // Undoes the layout made in pastMeeting: 12034002 splits into host 12, guest 34 and `k` 2.
        // The meeting is then made again, as none is stored.
        std::int64_t rest = id - pastMeetingBase;
        auto host = static_cast<int>(rest / 1'000'000);
        auto guest = static_cast<int>(rest / 1'000 % 1'000);
        auto k = static_cast<int>(rest % 1'000);
        return pastMeeting(host, guest, k);
    }
    // Refused before the division, since a negative remainder would turn into a huge index.
    if (id < 0)
        return nullptr;
    auto fixtures = day(id / matchesPerDayLimit);
    auto index = static_cast<std::size_t>(id % matchesPerDayLimit);
    // A day seldom fills its whole id range, so an index past its last fixture names no match.
    if (index >= fixtures->size())
        return nullptr;
    // Shares the day's ownership, so a day made anew lives as long as the match handed out.
    return std::shared_ptr<const Match>(fixtures, &(*fixtures)[index]);
}

}
