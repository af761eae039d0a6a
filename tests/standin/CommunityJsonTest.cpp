// A purchase's answer writes its tip as text straight away; the tip lists build the same tip as a
// JSON object. Both come from one list of members, and the text must be byte for byte what the
// object writes: members in the order of their keys, the same escapes, bytes that are no UTF-8
// replaced, and the optional members present in the same cases.
#include "standin/community/CommunityJson.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using standin::CommunityJson;

CommunityJson::TipFacts tipFacts()
{
    CommunityJson::TipFacts facts;
    auto& tip = facts.tip;
    tip.id = 4021;
    tip.userId = 17;
    tip.raceId = 880123;
    tip.type = "rangfen";
    tip.yazhu = "gt";
    tip.pankou = "-0.5";
    tip.peilv = "1.90";
    tip.allPeilv = "1.90,2.00";
    tip.stake = 100;
    tip.price = 10;
    tip.reason = "主场状态正好";
    tip.addTime = 1797040800.75;
    facts.canView = true;
    facts.readable = true;
    CommunityJson::UserFacts user;
    user.id = 17;
    user.userName = "北湾看球人";
    user.photo = "http://127.0.0.1:8080/images/avatar/17.png";
    user.coins = 1250;
    user.followed = true;
    user.posts = 3;
    user.tips = 41;
    user.followers = 12;
    user.following = 5;
    user.rates[0] = { 4, 3, 400, 120 };
    user.rates[1] = { 10, 6, 1000, -35 };
    facts.user = user;
    return facts;
}

TEST(CommunityJsonTest, TheTipAsTextIsWhatItsObjectWrites)
{
    struct Case {
        const char* name;
        void (*change)(CommunityJson::TipFacts&);
    } cases[] = {
        { "bought, with everything", [](CommunityJson::TipFacts&) {} },
        { "not readable: no pick", [](CommunityJson::TipFacts& f) {
             f.canView = false;
             f.readable = false;
         } },
        { "win-draw-lose: no line", [](CommunityJson::TipFacts& f) { f.tip.pankou.clear(); } },
        { "no reason", [](CommunityJson::TipFacts& f) { f.tip.reason.clear(); } },
        { "settled: its coins", [](CommunityJson::TipFacts& f) {
             f.tip.result = -5;
             f.tip.resultCoin = -50;
         } },
        { "its tipster gone", [](CommunityJson::TipFacts& f) { f.user.reset(); } },
        { "texts that need escapes", [](CommunityJson::TipFacts& f) {
             f.tip.reason = "say \"go\"\\\n\ttab \x01 end";
             f.user->userName = "</script>";
         } },
        { "bytes that are no UTF-8", [](CommunityJson::TipFacts& f) {
             f.tip.reason = "bad \xff\xfe tail";
             f.user->userName = "\xc3";
         } },
        { "UTF-8 at its edges", [](CommunityJson::TipFacts& f) {
             f.tip.reason = "主场 \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf \x7f overlong \xc0\xaf \xe0\x80\xaf surrogate \xed\xa0\x80 past \xf4\x90\x80\x80";
             f.tip.type = "cut \xe4\xb8";
             f.tip.peilv = "\xf0\x90\x80\x80 \xf4\x8f\xbf\xbf \xed\x9f\xbf \xe0\xa0\x80 \xc2\x80 /";
             f.user->userName = "买家\xe2\x82\xac";
         } },
        { "free, nothing settled", [](CommunityJson::TipFacts& f) {
             f.tip.price = 0;
             f.user->rates[0] = {};
             f.user->rates[1] = {};
         } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto facts = tipFacts();
        c.change(facts);
        std::string text = "prefix:";
        CommunityJson::appendTipText(text, facts);
        EXPECT_EQ(text, "prefix:" + CommunityJson::tipJson(facts).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
}

// The rates go out with one decimal, byte for byte as "%.1f" writes them: ties of the exact value
// to even, negative results, and returns far past a hundred percent.
TEST(CommunityJsonTest, TheRatesAreWrittenAsPrintfWritesThem)
{
    auto printed = [](double value) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.1f", value);
        return std::string(buffer);
    };
    // count, won, staked, result.
    const CommunityJson::RateTotals cases[] = {
        { 16, 1, 16, 1 }, // 6.25
        { 80, 3, 80, 1 }, // 3.75, 1.25
        { 3, 1, 3, -2 }, // 33.33..., -66.66...
        { 7, 7, 7, -7 }, // 100, -100
        { 200, 1, 2000, -1 }, // 0.5, -0.05
        { 1, 0, 1, 9'000'000'000'000'000'000 }, // far past a hundred
        { 0, 0, 0, 0 }, // nothing settled
        { 1000, 999, 1000, 1 }, // 99.9, 0.1
    };
    for (const auto& totals : cases) {
        CommunityJson::RateTotals rates[3] = { totals, totals, totals };
        auto json = CommunityJson::ratesJson(rates);
        double won = totals.count ? 100.0 * static_cast<double>(totals.won) / static_cast<double>(totals.count) : 0;
        double result = totals.staked ? 100.0 * static_cast<double>(totals.result) / static_cast<double>(totals.staked) : 0;
        SCOPED_TRACE(json.dump());
        EXPECT_EQ(json.value("week_shenglv", ""), printed(won));
        EXPECT_EQ(json.value("quarter_yinglilv", ""), printed(result));
        CommunityJson::TipFacts facts = tipFacts();
        for (auto& period : facts.user->rates)
            period = totals;
        std::string text;
        CommunityJson::appendTipText(text, facts);
        EXPECT_NE(text.find("\"month_yinglilv\":\"" + printed(result) + "\""), std::string::npos);
    }
}

}
