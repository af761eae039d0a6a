// Tips and rankings of the stand-in, read back with the app's own models: listing, posting,
// buying (coins move between users) and settling.
#include "service/models/ResPanKou.h"
#include "service/models/ResRaceRecommendListData.h"
#include "service/models/ResRankList.h"
#include "service/models/ResRankRateUser.h"
#include "service/models/ResWealthList.h"
#include "standin/community/TipMarket.h"
#include "standin/matches/MatchJson.h"
#include "tests/standin/CommunityFixture.h"

namespace {

using nlohmann::json;
using standintest::CommunityFixture;
using standintest::failureOf;

// The helpers pick matches and tips from the fixture's sample world by what a test needs of them,
// not by fixed ids. Both searches give null when nothing fits, so each test asserts the pointer
// before using it.
class CommunityTipsTest : public CommunityFixture {
protected:
    // A match that has not begun and already has odds.
    const standin::Match* openMatch()
    {
        // Read once, so that phase, odds and kickoff are judged at the same instant. The spare
        // hour (3600 s) keeps the match open while a test posts on it.
        double now = clock.now();
        auto found = matches->world().matchesAround(now, [&](const standin::Match& m) {
            return m.phase(now) == standin::Match::Phase::NotBegun && m.currentOdds(now) && m.kickoff() > now + 3600;
        });
        return found.empty() ? nullptr : found.front();
    }

    // A priced tip of someone else than `buyer`, not bought by them yet.
    const standin::CommunityStore::Tip* pricedTip(std::int64_t buyer)
    {
        // The result points at the store's own tip, not at a copy, so a test that changes the
        // store copies the values it wants to compare first.
        for (const auto& tip : community->store().tips) {
            if (tip.price > 0 && tip.userId != buyer && !community->store().bought(buyer, tip.id))
                return &tip;
        }
        return nullptr;
    }

    std::map<std::string, std::string> tipForm(const standin::Match& match, const std::string& type, const std::string& side)
    {
        // Takes the odds as they stand now, so the form agrees with what the server compares it
        // with. The match must have current odds and the type and side must be valid, because both
        // results are dereferenced unchecked.
        auto pick = standin::TipMarket::pick(*match.currentOdds(clock.now()), type, side);
        std::map<std::string, std::string> form = { { "race_id", std::to_string(match.id()) }, { "type", type }, { "yazhu", side },
            { "yazhu_coin", "100" }, { "shoufei", "0" }, { "peilv", pick->peilv } };
        // Without a line in the pick, the form has no pankou key at all rather than an empty one.
        if (!pick->pankou.empty())
            form["pankou"] = pick->pankou;
        return form;
    }
};

TEST_F(CommunityTipsTest, TipListsHaveTipsterMatchAndPick)
{
    // The match with most tips.
    std::map<std::int64_t, int> counts;
    for (const auto& tip : community->store().tips)
        ++counts[tip.raceId];
    // Compares the counts, not the race ids; among equal counts the lowest race id wins, as the
    // map is ordered by it. With no tips at all this is end(), which the next line catches.
    auto busiest = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; });
    ASSERT_NE(busiest, counts.end());

    auto list = ResRaceRecommendListData::initWithDictionary(get("jingcai/list", { { "race_id", std::to_string(busiest->first) } }));
    ASSERT_TRUE(list && list->recommends());
    EXPECT_EQ(list->totalCount(), static_cast<unsigned long>(busiest->second));
    for (const auto& tip : *list->recommends()) {
        EXPECT_TRUE(tip->id() && !tip->id()->empty());
        EXPECT_EQ(tip->raceId(), std::to_string(busiest->first));
        EXPECT_TRUE(tip->type() && !tip->type()->empty());
        EXPECT_TRUE(tip->getYazhuContent()) << *tip->type();
        EXPECT_NE(tip->yazhu(), 0);
        EXPECT_TRUE(tip->yazhuCoin() && tip->chargeCoin() && tip->sp());
        EXPECT_TRUE(tip->addTime());
        ASSERT_TRUE(tip->owner());
        EXPECT_TRUE(tip->owner()->userName());
        ASSERT_TRUE(tip->race());
        EXPECT_TRUE(tip->race()->host() && tip->race()->guest());
    }

    // Settled and open, free and priced tips are all there.
    const auto& tips = community->store().tips;
    // A result of -100 marks a tip that is not settled yet; any other value is an outcome.
    EXPECT_TRUE(std::any_of(tips.begin(), tips.end(), [](auto& t) { return t.result == -100; }));
    EXPECT_TRUE(std::any_of(tips.begin(), tips.end(), [](auto& t) { return t.result != -100; }));
    EXPECT_TRUE(std::any_of(tips.begin(), tips.end(), [](auto& t) { return t.price > 0; }));
    EXPECT_TRUE(std::any_of(tips.begin(), tips.end(), [](auto& t) { return t.price == 0; }));

    // A user's own list needs a session; another user's does not.
    auto tipster = tips.front().userId;
    auto theirs = ResRaceRecommendListData::initWithDictionary(get("user/jingcai", { { "user_id", std::to_string(tipster) } }));
    ASSERT_TRUE(theirs && theirs->recommends());
    // No user_id here: the session alone says whose list is meant. The total must equal the one
    // seen from outside, and the tipster can view their own tip.
    auto own = ResRaceRecommendListData::initWithDictionary(get("user/jingcai", {}, tipster));
    ASSERT_TRUE(own && own->recommends());
    EXPECT_EQ(own->totalCount(), theirs->totalCount());
    EXPECT_TRUE(own->recommends()->front()->canView());
    // With neither a user_id nor a session there is nobody whose list could be given.
    EXPECT_EQ(failureOf(get("user/jingcai")), "401 LOGIN_REQUIRED");
    EXPECT_EQ(failureOf(get("jingcai/list", { { "race_id", "999" } })), "999 RACE_DELETED");
}

TEST_F(CommunityTipsTest, BuyingMovesCoinsFromBuyerToTipster)
{
    auto buyer = writer();
    const auto* tip = pricedTip(buyer);
    ASSERT_TRUE(tip);
    // Copied before the purchase, so the checks below do not depend on the tip's state after it.
    std::int64_t price = tip->price, seller = tip->userId, tipId = tip->id;
    // Leaves exactly 5 coins after one purchase: with a price of 50 the buyer starts with 55. A
    // second charge would show as a refusal or as another balance.
    users.find(buyer)->coins = price + 5;
    auto sellerBefore = users.coins(seller);

    auto bought = get("jingcai/buy", { { "jingcai_id", std::to_string(tipId) } }, buyer);
    ASSERT_EQ(failureOf(bought), "success");
    EXPECT_EQ(users.coins(buyer), 5);
    EXPECT_EQ(users.coins(seller), sellerBefore + price);
    EXPECT_EQ(bought["jingcai"]["can_view_jingcai"], 1);

    // Bought once, read for free ever after; it is in the buyer's list.
    ASSERT_EQ(failureOf(get("jingcai/buy", { { "jingcai_id", std::to_string(tipId) } }, buyer)), "success");
    EXPECT_EQ(users.coins(buyer), 5);
    auto list = ResRaceRecommendListData::initWithDictionary(get("user/jingcai/buy_list", {}, buyer));
    ASSERT_TRUE(list && list->recommends());
    EXPECT_TRUE(std::any_of(list->recommends()->begin(), list->recommends()->end(), [&](auto& t) { return t->id() == std::to_string(tipId) && t->canView(); }));

    // Both see the move in their transactions.
    auto buyerTransactions = get("user/transaction", {}, buyer)["transactions"];
    // The newest transaction is expected at index 0. Its balance is the one after the purchase,
    // and it comes as text.
    EXPECT_EQ(buyerTransactions[0]["tran_type"], "buy_jingcai");
    EXPECT_EQ(buyerTransactions[0]["balance"], "5");
    EXPECT_EQ(get("user/transaction", {}, seller)["transactions"][0]["tran_type"], "sell_jingcai");
}

TEST_F(CommunityTipsTest, BuyingRefusesBadInputAndShortPurses)
{
    auto buyer = writer();
    const auto* tip = pricedTip(buyer);
    ASSERT_TRUE(tip);
    // One coin short is the closest a purse can come and still be refused: 49 coins for a price of
    // 50.
    users.find(buyer)->coins = tip->price - 1;
    auto sellerBefore = users.coins(tip->userId);
    struct Case {
        std::map<std::string, std::string> params;
        std::optional<std::int64_t> user;
        std::string failure;
    };
    // The first three rows send the same valid tip id and differ only in the user, where nullopt
    // means no session. The last three keep the buyer and spoil the id: missing, negative, and
    // well formed but unknown.
    const std::vector<Case> cases = {
        { { { "jingcai_id", std::to_string(tip->id) } }, buyer, "999 JINGCAI_NOT_ENOUGH_COIN" },
        { { { "jingcai_id", std::to_string(tip->id) } }, userWithoutMobile(), "999 MOBILE_NOT_BINDED" },
        { { { "jingcai_id", std::to_string(tip->id) } }, std::nullopt, "401 LOGIN_REQUIRED" },
        { {}, buyer, "400 jingcai_id不能为空" },
        { { { "jingcai_id", "-3" } }, buyer, "400 jingcai_id须为整数，不能是\"-3\"" },
        { { { "jingcai_id", "77" } }, buyer, "404 竞猜不存在：77" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(failureOf(get("jingcai/buy", c.params, c.user)), c.failure);
    // Checked after all the refusals together: no coins left the buyer, none reached the tipster,
    // and no purchase was recorded.
    EXPECT_EQ(users.coins(buyer), tip->price - 1);
    EXPECT_EQ(users.coins(tip->userId), sellerBefore);
    EXPECT_FALSE(community->store().bought(buyer, tip->id));
}

TEST_F(CommunityTipsTest, PostingPaysTheStakeAndAMovedLineSendsTheOddsBack)
{
    const auto* match = openMatch();
    ASSERT_TRUE(match);
    auto tipster = writer();
    // The stake in the form is 100, so the first post leaves 150 - 100 = 50, too little for
    // another one.
    users.find(tipster)->coins = 150;

    auto form = tipForm(*match, "daxiao", "gt");
    form["reason"] = "Both defences are poor";
    auto posted = post("jingcai/post", form, tipster);
    ASSERT_EQ(failureOf(posted), "success");
    // The result is "success" whether the tip was posted or the odds were sent back; only the
    // race_start key tells the two apart.
    EXPECT_FALSE(posted.contains("race_start"));
    EXPECT_EQ(users.coins(tipster), 50);
    auto list = ResRaceRecommendListData::initWithDictionary(get("jingcai/list", { { "race_id", std::to_string(match->id()) } }));
    ASSERT_TRUE(list && list->recommends());
    const auto& newest = list->recommends()->front();
    EXPECT_EQ(newest->id(), posted["jingcai"]["id"]);
    EXPECT_EQ(newest->reason(), "Both defences are poor");
    EXPECT_EQ(newest->result(), -100);
    EXPECT_EQ(newest->pankouData(), form["pankou"]);

    // A line that moved: the current odds come back, nothing is posted or paid.
    auto moved = form;
    // Stands for a line the client saw earlier, and works as long as the match's current line is
    // not 9.5. The tipster has 50 coins for a stake of 100 and still gets the odds back, so the
    // line is compared before the purse.
    moved["pankou"] = "9.5";
    auto answer = post("jingcai/post", moved, tipster);
    ASSERT_EQ(failureOf(answer), "success");
    ASSERT_TRUE(answer.contains("race_start"));
    auto odds = ResPanKou::initWithDictionary(answer["race_start"]);
    ASSERT_TRUE(odds);
    // The expected text is made with the server's own formatting, so the check is about the line's
    // value and not its spelling.
    EXPECT_EQ(odds->daxiaoHandicap(), standin::MatchJson::lineText(match->currentOdds(clock.now())->daxiao.line));
    EXPECT_EQ(users.coins(tipster), 50);

    // Too few coins for the stake.
    EXPECT_EQ(failureOf(post("jingcai/post", form, tipster)), "999 JINGCAI_NOT_ENOUGH_COIN");
    EXPECT_EQ(users.coins(tipster), 50);
}

TEST_F(CommunityTipsTest, PostingRefusesBadForms)
{
    const auto* match = openMatch();
    ASSERT_TRUE(match);
    auto tipster = writer();
    // Far more than the stake of 100, so that no refusal below can come from a short purse.
    users.find(tipster)->coins = 10000;
    auto form = tipForm(*match, "rangfen", "lt");
    struct Case {
        std::string key;
        std::optional<std::string> value; // none removes the key
        std::string failure;
    };
    // Each row changes or removes one key of a form that is otherwise valid, so the failure
    // belongs to that key. The side "eq" is refused because the form's type is rangfen, and 9
    // coins is one below the least stake.
    const std::vector<Case> cases = {
        { "race_id", std::nullopt, "400 race_id不能为空" },
        { "race_id", "999", "999 RACE_DELETED" },
        { "type", "penalties", "400 type须为玩法（rangfen、half_rangfen、daxiao、half_daxiao、corner、half_corner或win_lose），不能是\"penalties\"" },
        { "yazhu", "eq", "400 yazhu须为gt、lt（win_lose还可为eq），不能是\"eq\"" },
        { "yazhu", std::nullopt, "400 yazhu不能为空" },
        { "yazhu_coin", "9", "400 yazhu_coin须为整数，至少10金币" },
        { "shoufei", "2", "400 shoufei须为0或1" },
    };
    for (const auto& c : cases) {
        auto bad = form;
        if (c.value)
            bad[c.key] = *c.value;
        else
            bad.erase(c.key);
        EXPECT_EQ(failureOf(post("jingcai/post", bad, tipster)), c.failure) << c.key;
    }
    // A price above the stake, and a price from a tipster without settled tips.
    auto priced = form;
    // A price of 200 is above the stake of 100. The 50 set afterwards lies between 10 and 100, so
    // the same form can then fail only for who posts it.
    priced["shoufei"] = "1";
    priced["shoufei_coin"] = "200";
    EXPECT_EQ(failureOf(post("jingcai/post", priced, tipster)), "400 shoufei_coin须为整数，从10到押注金币数");
    priced["shoufei_coin"] = "50";
    // Looks for a user with a mobile, so that a missing one is not the reason for the refusal, and
    // with no tips at all, hence none settled. Zero means nobody was found.
    std::int64_t newcomer = 0;
    for (const auto* user : users.all()) {
        const auto& tips = community->store().tips;
        if (!user->mobile.empty() && std::none_of(tips.begin(), tips.end(), [&](auto& t) { return t.userId == user->id; })) {
            newcomer = user->id;
            break;
        }
    }
    ASSERT_NE(newcomer, 0);
    users.find(newcomer)->coins = 1000;
    EXPECT_EQ(get("jingcai/can_shoufei", {}, newcomer)["can_shoufei"], false);
    EXPECT_EQ(failureOf(post("jingcai/post", priced, newcomer)), "999 SHOUFEI_NOT_ALLOWED");
    // Covers every refused post of the tipster above: none of them took the stake.
    EXPECT_EQ(users.coins(tipster), 10000);
}

TEST_F(CommunityTipsTest, FinishedMatchesSettleTheirTips)
{
    const auto* match = openMatch();
    ASSERT_TRUE(match);
    auto tipster = writer();
    // Exactly the stake, so the balance is 0 after posting and whatever is there later came from
    // settling.
    users.find(tipster)->coins = 100;
    ASSERT_EQ(failureOf(post("jingcai/post", tipForm(*match, "win_lose", "gt"), tipster)), "success");
    ASSERT_EQ(users.coins(tipster), 0);
    // Posting appends to the store, so the new tip is the last one. Its id is kept and the tip is
    // looked up again once time has moved.
    const auto& tip = community->store().tips.back();
    std::int64_t tipId = tip.id;

    // The step is a length of time, not a moment: a match that ends in 7200 s gives a step of
    // 7260, one minute past its end.
    step(match->end() + 60 - clock.now());
    const auto* settled = community->store().tip(tipId);
    ASSERT_NE(settled->result, -100);
    auto counts = match->counts(clock.now());
    // For win_lose the side "gt" bets on the host, so a draw loses too: 1:1 gives false and a
    // result of -10.
    bool won = counts.hostGoal > counts.guestGoal;
    EXPECT_EQ(settled->result, won ? 10 : -10);
    // A win returns the stake of 100 and adds resultCoin; a loss pays nothing, and the stake is
    // already gone.
    EXPECT_EQ(users.coins(tipster), won ? 100 + settled->resultCoin : 0);

    auto box = get("user/notification", {}, tipster);
    // The type is tested first because other notifications may have no jingcai object, and
    // indexing a const json by a missing key is not allowed.
    auto message = std::find_if(box["notifications"].begin(), box["notifications"].end(), [&](const json& m) {
        return m["type"] == "jingcai_end" && m["jingcai"]["id"] == std::to_string(tipId);
    });
    ASSERT_NE(message, box["notifications"].end());
    EXPECT_EQ((*message)["jingcai"]["jieguo"], settled->result);
}

TEST(CommunityTipMarket, QuarterLinesSettleAsTwoHalves)
{
    struct Case {
        double margin; // the side's goals beyond the line's middle
        double line;
        int result;
    };
    // The margin already includes the line. Over 2.75 with 3 goals gives 0.25: the half on 2.5
    // wins and the half on 3 is returned, so the result is 5. With 2 goals the margin is -0.75 and
    // both halves lose, giving -10.
    const std::vector<Case> cases = {
        { 0.5, -0.5, 10 },
        { -0.5, -0.5, -10 },
        { 0, 0, 0 },
        // A quarter line of -0.25 is half on 0 and half on -0.5.
        { 0.25, -0.25, 5 },
        { -0.25, -0.25, -5 },
        { 0.75, -0.25, 10 },
        { -0.75, 2.75, -10 },
        { 0.25, 2.75, 5 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(standin::TipMarket::lineResult(c.margin, c.line), c.result) << c.margin << " on " << c.line;
}

TEST_F(CommunityTipsTest, RankListsHaveRatesAndUsers)
{
    // The period is both the request's key and the prefix of the answer's fields, as in
    // week_yinglilv.
    for (const char* period : { "week", "month", "quarter" }) {
        auto answer = get("paihang/zhuanjia", { { period, "1" }, { "per_page", "100" } });
        auto list = ResRankList::initWithDictionary(answer);
        ASSERT_TRUE(list && list->users()) << period;
        for (const auto& user : *list->users()) {
            // The list holds its rows by a base type; the cast proves that the model made rows
            // with rates.
            auto* row = dynamic_cast<ResRankRateUser*>(user.get());
            ASSERT_TRUE(row);
            EXPECT_TRUE(row->userId() && row->userName() && row->photo());
            EXPECT_TRUE(row->weekReturnRate() && row->monthWinRate() && row->seasonRecommendCount());
        }
        // Best first; the loser list the other way round.
        auto rate = [](const json& row, const char* p) { return std::stod(row[std::string(p) + "_yinglilv"].get<std::string>()); };
        EXPECT_GE(rate(answer["users"].front(), period), rate(answer["users"].back(), period));
        auto losers = get("paihang/mingdeng", { { period, "1" }, { "per_page", "100" } });
        // Holds only if one page takes in the whole ranking, hence the per_page of 100. Rates are
        // compared rather than users, since users with equal rates may come in either order.
        EXPECT_EQ(rate(losers["users"].front(), period), rate(answer["users"].back(), period));
    }
    auto wealth = ResWealthList::initWithDictionary(get("paihang/caifu", { { "per_page", "100" } }));
    ASSERT_TRUE(wealth && wealth->users());
    EXPECT_EQ(wealth->users()->size(), 50u);
    // Coin counts are text and must be compared as numbers: as text, "900" would rank above
    // "1000".
    EXPECT_GE(std::stoll(*wealth->users()->front()->coinCount()), std::stoll(*wealth->users()->back()->coinCount()));
    // Wealth rows carry no rates, so they must not be of the rate class.
    EXPECT_FALSE(dynamic_cast<ResRankRateUser*>(wealth->users()->front().get()));
}

}
