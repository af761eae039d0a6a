#include "tests/standin/EndToEndFixture.h"

#include "kit/base/Format.h"
#include "kit/base/Localization.h"
#include "kit/net/URLErrors.h"
#include "service/NetworkManager.h"
#include "service/models/ResLiveBroadcastData.h"
#include "service/models/ResRaceLive.h"
#include "service/models/ResScore.h"
#include "service/models/ResUserSession.h"
#include "service/requests/ReqLiveBroadcast.h"
#include "service/requests/ReqLogin.h"
#include "service/requests/ReqQianDao.h"
#include "standin/matches/MatchesModule.h"

#include <gtest/gtest.h>

namespace standintest {
namespace {

TEST_F(EndToEndTest, LoginMakesTheStandInsSessionCurrent)
{
    signIn(3);
    auto session = NetworkManager::manager().session();
    std::optional<standin::User> user = userOf(*m_server, 3);
    ASSERT_TRUE(user);
    EXPECT_EQ(session->userId(), "3");
    EXPECT_EQ(session->userName(), user->userName);
    EXPECT_EQ(session->coin(), user->coins);
    ASSERT_TRUE(session->token());
    // The server is asked as well, since a token the client merely stored would not prove that it
    // is accepted.
    EXPECT_TRUE(tokenIsValid(*m_server, *session->token()));

    auto wrong = std::make_shared<ReqLogin>();
    wrong->setAccount(user->userName);
    wrong->setPassword("not the password");
    testsupport::Outcome out;
    // send returns true for a refused login as well, because the failure handler ran; the counts
    // below tell the two apart.
    ASSERT_TRUE(send(*wrong, out));
    EXPECT_EQ(out.failures, 1);
    ASSERT_TRUE(out.error);
    EXPECT_EQ(out.error->code, 403);
    EXPECT_FALSE(out.error->message.value_or("").empty());
}

TEST_F(EndToEndTest, AnExpiredTokenIsRenewedAndTheCallRepeated)
{
    signIn(4);
    // Copied as a string before the renewal, so that the old token can still be compared once the
    // session has a new one.
    std::string firstToken = *NetworkManager::manager().session()->token();
    m_server->clock().step(601);

    auto checkIn = std::make_shared<ReqQianDao>();
    testsupport::Outcome out;
    ASSERT_TRUE(send(*checkIn, out));
    // One success and no failure: the refusal of the old token and the login that follows stay
    // hidden from the caller's handlers.
    EXPECT_EQ(out.successes, 1) << (out.error ? out.error->message.value_or("") : "");
    EXPECT_EQ(out.failures, 0);
    EXPECT_TRUE(checkIn->relogin()) << "the call was renewed once";
    ASSERT_TRUE(out.object());
    EXPECT_EQ((*out.object())["qiandao"], 1);

    auto session = NetworkManager::manager().session();
    ASSERT_TRUE(session && session->token());
    EXPECT_NE(*session->token(), firstToken);
    EXPECT_TRUE(tokenIsValid(*m_server, *session->token()));
    // The day is counted in UTC+8, hence the 28800 seconds (8 hours) added before dividing by
    // 86400. Here 1797040800 + 601 + 28800 = 1797070201, which gives day 20799 once the cast drops
    // the fraction.
    EXPECT_EQ(userOf(*m_server, 4)->checkInDay, static_cast<std::int64_t>((Start + 601 + 28800) / 86400));
}

TEST_F(EndToEndTest, TheLiveFeedReportsAGoal)
{
    auto* matches = dynamic_cast<standin::MatchesModule*>(m_server->module("matches"));
    ASSERT_TRUE(matches);
    double now = m_server->clock().now();
    // A match being played whose next goal comes within the half hour.
    const standin::Match* playing = nullptr;
    double goalAt = 0;
    // The match must be live now so that the first feed call can show it with a score.
    for (const auto* match : matches->world().matchesAround(now, [&](const standin::Match& m) { return m.isLive(now); })) {
        for (const auto& event : match->events(match->end())) {
            // Strictly after now, so the goal is not yet part of the counts taken below. The
            // events are asked for up to the match's end, which is why goals still to come are
            // among them.
            if (event.kind == standin::MatchEvent::Kind::Goal && event.at > now && event.at < now + 1800) {
                playing = match;
                goalAt = event.at;
                break;
            }
        }
        if (playing)
            break;
    }
    ASSERT_TRUE(playing) << "the sample evening has a match with a goal to come";
    auto before = playing->counts(now);

    std::shared_ptr<ResLiveBroadcastData> first;
    auto full = std::make_shared<ReqLiveBroadcast>();
    // With no failure handler, a failed call leaves first null and shows up as the wait below
    // giving up.
    full->request([&](const auto&, const std::shared_ptr<ResLiveBroadcastData>& data) { first = data; }, nullptr);
    ASSERT_TRUE(runUntil([&] { return first != nullptr; }));
    ASSERT_TRUE(first->mt());
    ASSERT_TRUE(first->races());
    // Finds the chosen match in either answer by its id, compared as text. Null means that the
    // answer has no list of matches or that this match is not in it.
    auto findRace = [&](const ResLiveBroadcastData& data) -> std::shared_ptr<ResRaceLive> {
        if (!data.races())
            return nullptr;
        for (const auto& race : *data.races()) {
            if (race->id() == std::to_string(playing->id()))
                return race;
        }
        return nullptr;
    };
    auto race = findRace(*first);
    ASSERT_TRUE(race);
    ASSERT_TRUE(race->liveScore());
    EXPECT_EQ(race->liveScore()->hostGoal() + race->liveScore()->guestGoal(),
        static_cast<unsigned long>(before.hostGoal + before.guestGoal));

    // Lands one second past the goal: with a goal 600 seconds ahead the step is 601. Staying this
    // close matters, as the last check expects exactly one goal more than before.
    m_server->clock().step(goalAt - now + 1);
    std::shared_ptr<ResLiveBroadcastData> second;
    auto update = std::make_shared<ReqLiveBroadcast>();
    // Handing back the mt of the first answer is what sets this call apart from the first one, and
    // the new answer must carry a different mt.
    update->setMt(first->mt());
    update->request([&](const auto&, const std::shared_ptr<ResLiveBroadcastData>& data) { second = data; }, nullptr);
    ASSERT_TRUE(runUntil([&] { return second != nullptr; }));
    EXPECT_NE(second->mt(), first->mt());
    auto changed = findRace(*second);
    ASSERT_TRUE(changed) << "the match with the new goal is in the update";
    EXPECT_EQ(changed->liveScore()->hostGoal() + changed->liveScore()->guestGoal(),
        race->liveScore()->hostGoal() + race->liveScore()->guestGoal() + 1);
}

TEST_F(EndToEndTest, FaultsReachTheAppAsTheServiceWouldSendThem)
{
    struct Case {
        const char* rule;
        bool sessionKept;
        bool errorGiven;
    };
    // A failure is expected in all four cases. They differ in whether the session survives and
    // whether the handler is given an error, which only the 503 case expects.
    const Case cases[] = {
        { "user/qiandao=888:1", true, false },
        { "user/qiandao=777:1", false, false },
        { "user/qiandao=INVALID_TOKEN:1", false, false },
        { "user/qiandao=503:1", true, true },
    };
    // The plain 503 page is told by its status: the service is unavailable.
    auto unavailable = kit::format(kit::localizedString("http_error_unavailable"), { 503L });
    for (const auto& c : cases) {
        // A case that ends the session makes the next one sign in again: the second case reuses
        // the first one's session, while the third and fourth need a new one.
        if (!NetworkManager::manager().session())
            signIn(8);
        ASSERT_TRUE(m_server->faults().parseRule(c.rule));
        auto checkIn = std::make_shared<ReqQianDao>();
        testsupport::Outcome out;
        ASSERT_TRUE(send(*checkIn, out)) << c.rule;
        EXPECT_EQ(out.failures, 1) << c.rule;
        EXPECT_EQ(out.error.has_value(), c.errorGiven) << c.rule;
        if (out.error) {
            EXPECT_EQ(out.error->domain, kit::HttpResponseErrorDomain) << c.rule;
            // The code is the general bad response error; the status 503 itself is seen only in
            // the message.
            EXPECT_EQ(out.error->code, static_cast<long>(kit::URLError::BadServerResponse)) << c.rule;
            EXPECT_EQ(out.error->message, unavailable) << c.rule;
        }
        // The alerts and the end of a session are queued after the handler.
        runUntil([&] { return (NetworkManager::manager().session() != nullptr) == c.sessionKept; }, 2.0);
        EXPECT_EQ(NetworkManager::manager().session() != nullptr, c.sessionKept) << c.rule;
    }
}

} // namespace
} // namespace standintest
