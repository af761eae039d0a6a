/*
 * Exercises the functions that group, order and filter lists of matches and tips, and the record
 * that holds a filter choice. Matches are built from a short spec, passed through one function or
 * a chain of two, and the result is turned into a text of ids, so that one string comparison
 * checks membership, grouping and order together. Grouping functions return lists of lists, and
 * sortRacesByImportant takes such a result as its input, while the filters return flat lists.
 * Lines such as handicaps are texts: they are grouped and hidden by the text and ordered by the
 * number read from it.
 */
#include "ui/races/RaceArrayAdditional.h"
#include "kit/base/Localization.h"
#include "races/RaceFilterByObject.h"
#include "service/models/ResRaceLive.h"
#include "tests/support/PlatformTest.h"

#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using Races = std::vector<std::shared_ptr<ResRace>>;
using Groups = std::vector<Races>;

// The defaults describe a match with an odds record but no lines in it and no league. With hasOdds
// false the three line texts are ignored. The tests fill this with designated initializers, which
// must follow the order of declaration, so moving a field breaks those calls.
struct RaceSpec {
    std::string name;
    std::optional<std::string> league;
    std::optional<std::string> handicap;
    std::optional<std::string> overUnder;
    std::optional<std::string> corner;
    bool hasOdds = true;
    long focus = 0;
    bool faved = false;
};

// The name becomes the id, which is what names() prints and the expected strings refer to.
std::shared_ptr<ResRace> makeRace(const RaceSpec& spec)
{
    auto race = std::make_shared<ResRace>();
    race->setId(spec.name);
    // Without a league value the match gets no league object at all, rather than a league with a
    // missing id.
    if (spec.league) {
        auto league = std::make_shared<ResLeague>();
        league->setId(spec.league);
        race->setLeague(league);
    }
    // A record whose lines are all unset is a different input from no record, and both occur
    // below: in the quick filter test f2 has a record without a corner line, noodds has no record.
    if (spec.hasOdds) {
        auto odds = std::make_shared<ResPanKou>();
        odds->setRangFenHandicap(spec.handicap);
        odds->setDaxiaoHandicap(spec.overUnder);
        odds->setCornerHandicap(spec.corner);
        race->setRaceStart(odds);
    }
    race->setFocus(spec.focus);
    race->setIsFaved(spec.faved);
    return race;
}

// Such a match still carries an odds record without lines, because hasOdds stays true.
std::shared_ptr<ResRace> inLeague(std::string name, std::optional<std::string> league)
{
    return makeRace({ .name = std::move(name), .league = std::move(league) });
}

std::shared_ptr<ResRace> withHandicap(std::string name, std::optional<std::string> line)
{
    return makeRace({ .name = std::move(name), .handicap = std::move(line) });
}

// "[a b] [c]": the ids of the groups, each in brackets.
std::string names(const Groups& groups)
{
    // The text is empty only before the first group, so that group alone opens without a leading
    // space. An empty group would still show, as "[]".
    std::string out;
    for (const auto& group : groups) {
        out += out.empty() ? "[" : " [";
        for (size_t i = 0; i < group.size(); ++i)
            out += (i ? " " : "") + group[i]->id().value_or("?");
        out += "]";
    }
    return out;
}

// The flat form, for filter results: ids with single spaces between them. The separator depends on
// the text so far, so ids should not be empty: a leading empty id would leave no trace.
std::string names(const Races& races)
{
    std::string out;
    for (const auto& race : races)
        out += (out.empty() ? "" : " ") + race->id().value_or("?");
    return out;
}

class RaceArrayAdditionalTest : public testsupport::PlatformTest {
protected:
    // The expected order and the hidden lists use the localized text itself, so the tests hold in
    // whichever language the platform runs.
    std::string empty() { return kit::localizedString("empty"); }
};

// The filters get a non-empty hidden list here, so they also have to cope with a value that no
// match has.
TEST_F(RaceArrayAdditionalTest, EveryOperationOnAnEmptyListGivesAnEmptyList)
{
    Races none;
    EXPECT_TRUE(sortRacesByLeagueName(none).empty());
    EXPECT_TRUE(sortRacesByRangQiu(none).empty());
    EXPECT_TRUE(sortRacesByDaXiaoQiu(none).empty());
    EXPECT_TRUE(sortRacesByZuCai(none, true, true, true).empty());
    EXPECT_TRUE(sortRacesByImportant(Groups {}).empty());
    EXPECT_TRUE(filterRacesBy(none, RaceQuickFilter::Focus).empty());
    EXPECT_TRUE(filterRacesByLeagueArray(none, { "1" }).empty());
    EXPECT_TRUE(filterRacesByRangQiuArray(none, { "0.5" }).empty());
    EXPECT_TRUE(filterRacesByDaxXiaoQiuArray(none, { "2.5" }).empty());
    EXPECT_TRUE(sortRecommendByRace({}).empty());
}

// A group opens at the first match of its league, and later ones join it even when others stand
// between: in A B A C B, a2 goes to a1 past b1. Two matches without a league are not equal to each
// other, so x and y each form a group.
TEST_F(RaceArrayAdditionalTest, LeagueGroupsStandInOrderOfFirstAppearance)
{
    struct Case {
        const char* what;
        Races input;
        const char* expected;
    } cases[] = {
        { "A B A C B", { inLeague("a1", "A"), inLeague("b1", "B"), inLeague("a2", "A"), inLeague("c1", "C"), inLeague("b2", "B") }, "[a1 a2] [b1 b2] [c1]" },
        { "no league id never matches", { inLeague("x", std::nullopt), inLeague("y", std::nullopt), inLeague("a", "A") }, "[x] [y] [a]" },
        { "one league", { inLeague("a1", "A"), inLeague("a2", "A") }, "[a1 a2]" },
        { "ids compared as texts", { inLeague("one", "1"), inLeague("zero-one", "01") }, "[one] [zero-one]" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(names(sortRacesByLeagueName(c.input)), c.expected) << c.what;
}

// Grouping goes by text and ordering by number. In the first case a and e share "0.5" and form one
// group, -0.25 and 0 go before it, and the empty text counts as 1000 and ends the list. "0.50" and
// "0.5" are worth the same but stay two groups, in their input order. Only 1500 gets past the
// empty text.
TEST_F(RaceArrayAdditionalTest, LineGroupsAreOrderedByTheirValueWithTheEmptyTextLast)
{
    struct Case {
        const char* what;
        Races input;
        const char* expected;
    } cases[] = {
        { "0.5 empty -0.25 0 0.5", { withHandicap("a", "0.5"), withHandicap("b", empty()), withHandicap("c", "-0.25"), withHandicap("d", "0"), withHandicap("e", "0.5") }, "[c] [d] [a e] [b]" },
        { "no odds record orders as 0, one group each", { makeRace({ .name = "x", .hasOdds = false }), withHandicap("a", "0.5"), makeRace({ .name = "y", .hasOdds = false }) }, "[x] [y] [a]" },
        { "same value, two texts, two groups side by side", { withHandicap("a", "0.50"), withHandicap("b", "0.5"), withHandicap("c", "0.25") }, "[c] [a] [b]" },
        { "split lines read their first number", { withHandicap("a", "0.5/1"), withHandicap("b", "0.25,0.5"), withHandicap("c", "1") }, "[b] [a] [c]" },
        { "a line worth more than 1000 comes after the empty text", { withHandicap("a", "1500"), withHandicap("b", empty()) }, "[b] [a]" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(names(sortRacesByRangQiu(c.input)), c.expected) << c.what;

    // The over/under form follows the same rule: a and c join through "3" although b stands
    // between them, and 2.5 moves ahead.
    Races overUnder { makeRace({ .name = "a", .overUnder = "3" }), makeRace({ .name = "b", .overUnder = "2.5" }), makeRace({ .name = "c", .overUnder = "3" }) };
    EXPECT_EQ(names(sortRacesByDaXiaoQiu(overUnder)), "[b] [a c]");
}

TEST_F(RaceArrayAdditionalTest, TheLineNumberIsReadTheSameWayInEveryLocale)
{
    // The table fixes how a text is read: leading blanks, an optional sign, digits with an
    // optional point, and an exponent only when digits follow it, so "1e2" is 100 while "1e" and
    // "1e+" are 1. Reading stops at the first character that does not fit, which makes "0x10" 0
    // and "0.5/1" 0.5. A text without a leading number gives 0.
    struct Case {
        std::optional<std::string> text;
        float expected;
    } cases[] = {
        { std::nullopt, 0 },
        { "", 0 },
        { "abc", 0 },
        { "-", 0 },
        { ".", 0 },
        { "+", 0 },
        { "0.5", 0.5f },
        { "  -0.25", -0.25f },
        { "\t+1.75x", 1.75f },
        { "0.5/1", 0.5f },
        { "0.5,1", 0.5f },
        { ".5", 0.5f },
        { "2.", 2.0f },
        { "1e2", 100.0f },
        { "1E-1", 0.1f },
        { "1e", 1.0f },
        { "1e+", 1.0f },
        { "0x10", 0.0f },
        { "inf", 0.0f },
        { "nan", 0.0f },
        { "2,5", 2.0f },
        { "0.1", 0.1f },
    };
    for (const auto& c : cases)
        EXPECT_EQ(raceLineLeadingNumber(c.text), c.expected) << c.text.value_or("(none)");
    // Exponents out of range still give a value: too large ends in infinity, too small in 0.
    EXPECT_TRUE(std::isinf(raceLineLeadingNumber("1e99")));
    EXPECT_TRUE(std::isinf(raceLineLeadingNumber("-1e99999")));
    EXPECT_EQ(raceLineLeadingNumber("1e-99999"), 0.0f);
    // Single precision, compared as a double.
    EXPECT_EQ(raceLineOrderValue("0.1"), static_cast<double>(0.1f));
    // The empty text has a fixed order value instead of a parsed one, which is what places its
    // group after lines worth less than 1000.
    EXPECT_EQ(raceLineOrderValue(empty()), 1000.0);

    // A locale whose decimal mark is a comma changes nothing.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because a later setlocale call may overwrite the text that the returned
    // pointer refers to.
    std::string saved = previous ? previous : "C";
    // The second locale is tried only if the first is not installed. If neither is, setlocale
    // leaves the locale as it was and the block is skipped.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8")) {
        // A parser that followed this locale would stop at the point and read 0, and would read
        // "2,5" as 2.5.
        EXPECT_EQ(raceLineLeadingNumber("0.5"), 0.5f);
        EXPECT_EQ(raceLineLeadingNumber("2,5"), 2.0f);
    }
    // The locale belongs to the whole process, so it is put back for the tests that follow. The
    // checks above use EXPECT, which lets a failure still reach this line.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST_F(RaceArrayAdditionalTest, LeagueMarksSelectAndLeagueWeightsOrder)
{
    // The name doubles as the league id, so every marked match has a league of its own and forms
    // its own group when grouped below.
    auto marked = [](std::string name, bool zu, bool jing, bool dan) {
        auto race = inLeague(name, name);
        race->league()->setIsZuCai(zu);
        race->league()->setIsJingCai(jing);
        race->league()->setIsDanChang(dan);
        return race;
    };
    // The match without a league stands last so that the range further down can leave it out by
    // stopping one short of the end.
    Races races { marked("zj", true, true, false), marked("none", false, false, false), marked("all", true, true, true), marked("z", true, false, false), marked("d", false, false, true), inLeague("noleague", std::nullopt) };
    races.back()->setLeague(nullptr);

    struct Case {
        // The flags combine as "or": with all three set, d passes on its single mark. With none
        // set nothing passes, rather than everything.
        bool zu, jing, dan;
        const char* expected;
    } selections[] = {
        { true, false, false, "zj all z" },
        { false, true, false, "zj all" },
        { false, false, true, "all d" },
        { true, true, true, "zj all z d" },
        { false, false, false, "" },
    };
    for (const auto& c : selections)
        EXPECT_EQ(names(sortRacesByZuCai(races, c.zu, c.jing, c.dan)), c.expected) << c.zu << c.jing << c.dan;

    Races withLeagues(races.begin(), races.end() - 1);
    // The marks weigh differently, not just by their number: z and d have one mark each, yet z
    // comes first.
    EXPECT_EQ(names(sortRacesByImportant(sortRacesByLeagueName(withLeagues))), "[all] [zj] [z] [d] [none]");
    // Equal weights keep their order.
    Races twins { marked("b", true, false, false), marked("a", true, false, false) };
    // The input runs b, a so that an order by name would be noticed.
    EXPECT_EQ(names(sortRacesByImportant(sortRacesByLeagueName(twins))), "[b] [a]");
}

TEST_F(RaceArrayAdditionalTest, TheQuickFilterKeepsWhatItsCodeSays)
{
    // f0 holds the empty text as its corner line, f2 a record without a corner line and noodds no
    // record, so Corner has three ways to find nothing. Focus keeps values above 0, which drops
    // both f0 and neg. Faved looks at the mark alone and so keeps noodds.
    Races races {
        makeRace({ .name = "f0", .corner = empty(), .focus = 0 }),
        makeRace({ .name = "f1", .corner = "9.5", .focus = 1, .faved = true }),
        makeRace({ .name = "f2", .focus = 2 }),
        makeRace({ .name = "neg", .corner = "10", .focus = -1 }),
        makeRace({ .name = "noodds", .hasOdds = false, .faved = true }),
    };
    struct Case {
        RaceQuickFilter code;
        const char* expected;
    } cases[] = {
        { RaceQuickFilter::Focus, "f1 f2" },
        { RaceQuickFilter::Corner, "f1 neg" },
        { RaceQuickFilter::Faved, "f1 noodds" },
        { RaceQuickFilter::All, "f0 f1 f2 neg noodds" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(names(filterRacesBy(races, c.code)), c.expected) << static_cast<long>(c.code);
}

TEST_F(RaceArrayAdditionalTest, HiddenValuesDropEveryMatchThatHasThem)
{
    Races races {
        makeRace({ .name = "a1", .league = "A", .handicap = "0.5", .overUnder = "2.5" }),
        makeRace({ .name = "b1", .league = "B", .handicap = "0", .overUnder = "3" }),
        makeRace({ .name = "a2", .league = "A", .handicap = "0.50", .overUnder = "2.5" }),
        makeRace({ .name = "none", .hasOdds = false }),
    };
    struct Case {
        const char* what;
        // The filters are templates; naming them for ResRace gives all three this one pointer
        // type, so a single table can hold them.
        Races (*filter)(const Races&, const std::vector<std::string>&);
        // These are the values to drop, not to keep, so an empty list keeps every match. Values
        // are compared as texts: hiding "0.5" removes a1 but leaves a2 with "0.50".
        std::vector<std::string> hidden;
        const char* expected;
    } cases[] = {
        { "league A", filterRacesByLeagueArray<ResRace>, { "A" }, "b1 none" },
        { "unknown league", filterRacesByLeagueArray<ResRace>, { "Z" }, "a1 b1 a2 none" },
        { "nothing hidden", filterRacesByLeagueArray<ResRace>, {}, "a1 b1 a2 none" },
        { "handicap 0.5, by its text", filterRacesByRangQiuArray<ResRace>, { "0.5" }, "b1 a2 none" },
        { "two handicaps", filterRacesByRangQiuArray<ResRace>, { "0.5", "0" }, "a2 none" },
        { "over/under 2.5", filterRacesByDaxXiaoQiuArray<ResRace>, { "2.5" }, "b1 none" },
        // A match without a league or odds record has the no-value key of the filter screen.
        { "the no-value league", filterRacesByLeagueArray<ResRace>, { RaceNoLeagueKey }, "a1 b1 a2" },
        { "no odds record as the empty line", filterRacesByRangQiuArray<ResRace>, { kit::localizedString("empty") }, "a1 b1 a2" },
        { "no over/under record as the empty line", filterRacesByDaxXiaoQiuArray<ResRace>, { kit::localizedString("empty") }, "a1 b1 a2" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(names(c.filter(races, c.hidden)), c.expected) << c.what;
}

TEST_F(RaceArrayAdditionalTest, ResultsAreNewListsOfTheSameMatches)
{
    Races races { inLeague("a", "A"), inLeague("b", "B") };
    // All drops nothing, yet the result must still be a separate list: adding and erasing in it
    // leaves the source at "a b".
    auto kept = filterRacesBy(races, RaceQuickFilter::All);
    kept.push_back(inLeague("c", "C"));
    kept.erase(kept.begin());
    EXPECT_EQ(names(races), "a b");
    auto filtered = filterRacesByLeagueArray(races, {});
    ASSERT_EQ(filtered.size(), 2u);
    // Only the list is new. The matches are shared, so a change made to one through the result
    // shows in the source too.
    EXPECT_EQ(filtered[0].get(), races[0].get());

    // The live form keeps its class.
    std::vector<std::shared_ptr<ResRaceLive>> live { std::make_shared<ResRaceLive>() };
    // The written-out type is part of the check: a function that returned lists of the base class
    // would not compile here.
    std::vector<std::vector<std::shared_ptr<ResRaceLive>>> grouped = sortRacesByLeagueName(live);
    EXPECT_EQ(grouped.size(), 1u);
}

TEST_F(RaceArrayAdditionalTest, TipsGroupByTheirMatch)
{
    auto tip = [](std::optional<std::string> raceId) {
        auto detail = std::make_shared<ResRecommendDetail>();
        // Without an id the tip gets no match object at all.
        if (raceId) {
            auto race = std::make_shared<ResRace>();
            race->setId(raceId);
            detail->setRace(race);
        }
        return detail;
    };
    std::vector<std::shared_ptr<ResRecommendDetail>> tips { tip("1"), tip("2"), tip("1"), tip(std::nullopt), tip(std::nullopt) };
    auto groups = sortRecommendByRace(tips);
    // Match 1 has two tips, match 2 one, and the two tips without a match stay apart, which makes
    // 2 + 1 + 1 = 4 groups and five tips.
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].size(), 2u);
    // Inside a group the tips keep their input order, so the third tip follows the first.
    EXPECT_EQ(groups[0][1].get(), tips[2].get());
}

TEST_F(RaceArrayAdditionalTest, AFilterRecordStartsEmptyAndCopiesAsANewArray)
{
    RaceFilterByObject filter;
    EXPECT_EQ(filter.filterType(), RaceFilterByObject::FilterType::None);
    EXPECT_TRUE(filter.filterArray().empty());
    filter.setFilterType(RaceFilterByObject::FilterType::ByLeague);
    filter.filterArray().push_back("A");
    RaceFilterByObject copy = filter;
    // The first push had to reach the record through the returned reference; this one must reach
    // the copy only, leaving one entry in the source.
    copy.filterArray().push_back("B");
    EXPECT_EQ(filter.filterArray().size(), 1u);
    EXPECT_EQ(copy.filterType(), RaceFilterByObject::FilterType::ByLeague);
}

}
