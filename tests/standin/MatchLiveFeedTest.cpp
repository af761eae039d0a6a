// The live feed on a stepped clock: the full list for the marker "0", then only what changed, began
// or finished since the marker given, with a new marker every time.
#include "service/models/ResLiveBroadcastData.h"
#include "service/models/ResRaceLive.h"
#include "tests/standin/MatchFixture.h"

#include "standin/Server.h"
#include "standin/WorldLock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

namespace {

using standintest::MatchFixture;

class MatchLiveFeedTest : public MatchFixture {
protected:
    std::shared_ptr<ResLiveBroadcastData> feed(const std::string& mt, std::optional<std::int64_t> user = std::nullopt)
    {
        return ResLiveBroadcastData::initWithDictionary(call("v3", "score", { { "mt", mt } }, user));
    }

    static std::size_t size(const ModelList<ResRaceLive>& list) { return list ? list->size() : 0; }
};

TEST_F(MatchLiveFeedTest, FullListReadsCompletely)
{
    auto full = feed("0");
    ASSERT_TRUE(full && full->mt() && full->races());
    EXPECT_NE(full->mt(), "0");
    EXPECT_EQ(size(full->finishedRaces()), 0u);
    EXPECT_GE(full->races()->size(), 2u);
    for (auto& race : *full->races()) {
        EXPECT_EQ(race->raceStatus(), ResRace::Live);
        EXPECT_TRUE(race->statusString() && !race->statusString()->empty());
        ASSERT_TRUE(race->host() && race->guest() && race->league() && race->liveScore());
        EXPECT_TRUE(race->host()->name() && race->host()->id() && race->guest()->name());
        EXPECT_TRUE(race->league()->name() && race->league()->shortName());
        ASSERT_TRUE(race->raceStart() && race->livePankou() && race->attackData() && race->eventsGraph());
        EXPECT_NE(race->raceStart()->rangFenHandicap(), "-");
        EXPECT_NE(race->livePankou()->daxiaoHandicap(), "-");
        EXPECT_TRUE(race->livePankou()->rangfenHostSp());
        if (race->statusString() == "F") {
            ASSERT_TRUE(race->startHalfPankou());
            EXPECT_NE(race->startHalfPankou()->rangFenHandicap(), "-");
        }
    }
    // Malformed, future and very old markers get the full list too.
    for (auto marker : { "", "abc", "-5", "99999999999999", "1000" })
        EXPECT_EQ(size(feed(marker)->races()), full->races()->size()) << marker;
    // Nothing happens between two calls at the same instant.
    auto none = feed(*full->mt());
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->mt());
    EXPECT_FALSE(none->races());
    EXPECT_FALSE(none->finishedRaces());
}

TEST_F(MatchLiveFeedTest, MinuteByMinuteTheMarkerBringsGoalsBeginningsAndEnds)
{
    auto full = feed("0");
    ASSERT_TRUE(full && full->races());
    // The app's list: replaced in place, new ones appended, finished ones removed.
    std::map<std::string, std::shared_ptr<ResRaceLive>> shown;
    for (auto& race : *full->races())
        shown[*race->id()] = race;
    std::string mt = *full->mt();
    bool goal = false, began = false, ended = false, partial = false;
    for (int minute = 0; minute < 180 && !(goal && began && ended && partial); ++minute) {
        step(60);
        auto update = feed(mt);
        ASSERT_TRUE(update && update->mt());
        EXPECT_NE(update->mt(), mt);
        mt = *update->mt();
        if (update->races()) {
            for (auto& race : *update->races()) {
                auto old = shown.find(*race->id());
                if (old == shown.end()) {
                    began = true;
                } else if (race->liveScore()->hostGoal() > old->second->liveScore()->hostGoal() || race->liveScore()->guestGoal() > old->second->liveScore()->guestGoal()) {
                    goal = true;
                }
                shown[*race->id()] = race;
            }
        }
        if (update->finishedRaces()) {
            for (auto& race : *update->finishedRaces()) {
                EXPECT_EQ(race->status(), "全");
                EXPECT_EQ(race->raceStatus(), ResRace::Finished);
                ended = ended || shown.erase(*race->id()) > 0;
            }
        }
        // Most minutes bring only some of the matches being played.
        auto now = feed("0");
        partial = partial || size(update->races()) < size(now->races());
    }
    EXPECT_TRUE(goal);
    EXPECT_TRUE(began);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(partial);

    // What the updates built is what a full load shows now, score for score.
    auto now = feed("0");
    ASSERT_TRUE(now->races());
    EXPECT_EQ(shown.size(), now->races()->size());
    for (auto& race : *now->races()) {
        auto kept = shown.find(*race->id());
        ASSERT_NE(kept, shown.end()) << *race->id();
        EXPECT_EQ(kept->second->liveScore()->hostGoal(), race->liveScore()->hostGoal());
        EXPECT_EQ(kept->second->liveScore()->guestGoal(), race->liveScore()->guestGoal());
        EXPECT_EQ(kept->second->liveScore()->hostCorner(), race->liveScore()->hostCorner());
    }
}

TEST_F(MatchLiveFeedTest, FavouritesShowInTheSignedInUsersFeed)
{
    auto full = feed("0");
    ASSERT_TRUE(full && full->races());
    auto id = *(*full->races())[0]->id();
    call("v1", "race/fav", { { "race_id", id } }, 3);
    auto mine = feed("0", 3);
    ASSERT_TRUE(mine && mine->races());
    for (auto& race : *mine->races())
        EXPECT_EQ(race->isFaved(), race->id() == id);
    auto theirs = feed("0", 4);
    ASSERT_TRUE(theirs && theirs->races());
    for (auto& race : *theirs->races())
        EXPECT_FALSE(race->isFaved());
}

// A read of the full feed while another call writes it, each as the server runs a read: the
// handler under the world lock shared, what it leaves for later once the lock is let go. The read
// does not wait for the writing under the lock, so a change gets the lock meanwhile; the first feed
// of all is waited for (outside the lock) and written once. A second later, a read while the new
// feed is written does not wait at all: it answers the feed kept.
TEST_F(MatchLiveFeedTest, AReadWhileTheFeedIsWrittenLetsChangesThrough)
{
    using namespace std::chrono_literals;
    constexpr auto deadline = 10s;
    // Each writing of the feed says it began and is held until let go.
    std::promise<void> began[2];
    std::promise<void> mayEnd[2];
    std::shared_future<void> ends[2] = { mayEnd[0].get_future().share(), mayEnd[1].get_future().share() };
    std::atomic<int> writings = 0;
    standin::MatchesModule::Options options;
    options.beforeFeedWrite = [&] {
        int writing = writings++;
        if (writing < 2) {
            began[writing].set_value();
            ends[writing].wait_for(deadline);
        }
    };
    standin::MatchesModule feeding(*context, options);
    standin::OperationTable feedTable;
    feeding.registerOperations(feedTable);
    const standin::Operation* score = feedTable.find("v3", "score");
    ASSERT_TRUE(score);

    standin::WorldLock world;
    auto read = [&](std::promise<void>* holdsLock) {
        standin::Call call;
        call.version = "v3";
        call.path = "score";
        call.httpMethod = "GET";
        call.params = { { "mt", "0" } };
        call.now = clock.now();
        standin::Answer answer;
        {
            std::shared_lock lock(world);
            if (holdsLock)
                holdsLock->set_value();
            answer = score->handler(call);
        }
        return answer.made();
    };
    auto writer = std::async(std::launch::async, [&] { return read(nullptr); });
    EXPECT_EQ(began[0].get_future().wait_for(deadline), std::future_status::ready);
    std::promise<void> readerHoldsLock;
    auto reader = std::async(std::launch::async, [&] { return read(&readerHoldsLock); });
    EXPECT_EQ(readerHoldsLock.get_future().wait_for(deadline), std::future_status::ready);
    auto change = std::async(std::launch::async, [&] { std::unique_lock lock(world); });
    EXPECT_EQ(change.wait_for(deadline), std::future_status::ready) << "a change waited for the feed being written";
    mayEnd[0].set_value();
    auto written = writer.get();
    auto answered = reader.get();
    ASSERT_TRUE(written.body && answered.body);
    EXPECT_EQ(answered.body, written.body);
    EXPECT_EQ(writings, 1);

    clock.step(1);
    auto nextWriter = std::async(std::launch::async, [&] { return read(nullptr); });
    EXPECT_EQ(began[1].get_future().wait_for(deadline), std::future_status::ready);
    auto nextReader = std::async(std::launch::async, [&] { return read(nullptr); });
    bool answeredMeanwhile = nextReader.wait_for(deadline) == std::future_status::ready;
    EXPECT_TRUE(answeredMeanwhile) << "a read waited for the next feed being written";
    mayEnd[1].set_value();
    auto kept = nextReader.get();
    auto next = nextWriter.get();
    ASSERT_TRUE(kept.body && next.body);
    EXPECT_EQ(kept.body, written.body);
    EXPECT_NE(*next.body, *written.body);
    EXPECT_EQ(writings, 2);
}

// A call held up between its two parts (its second taken under the world lock, the feed written
// after) while a later second's feed is written and kept: it does not put its older feed back in
// place of the newer one, so a read while the feed is written next still answers no older one.
TEST_F(MatchLiveFeedTest, ACallHeldUpWhileALaterFeedIsKeptPutsNoOlderOneBack)
{
    std::function<void()> meanwhile;
    int writings = 0;
    standin::MatchesModule::Options options;
    options.beforeFeedWrite = [&] {
        ++writings;
        if (meanwhile)
            meanwhile();
    };
    standin::MatchesModule feeding(*context, options);
    standin::OperationTable feedTable;
    feeding.registerOperations(feedTable);
    const standin::Operation* score = feedTable.find("v3", "score");
    ASSERT_TRUE(score);
    // The handler's part (under the world lock in the server); its later part is run by made().
    auto read = [&] {
        standin::Call call;
        call.version = "v3";
        call.path = "score";
        call.httpMethod = "GET";
        call.params = { { "mt", "0" } };
        call.now = clock.now();
        return score->handler(call);
    };
    auto marker = [](const standin::Answer& answer) {
        return ResLiveBroadcastData::initWithDictionary(nlohmann::json::parse(answer.serialise()))->mt().value_or("");
    };

    read().made();
    clock.step(1);
    auto held = read();
    clock.step(1);
    const auto newer = read().made();
    held.made();
    // Every read from now on: one that comes while the feed is written, and the one that writes it.
    std::vector<std::string> markers;
    meanwhile = [&] { markers.push_back(marker(read().made())); };
    markers.push_back(marker(read().made()));
    for (const auto& mt : markers)
        EXPECT_GE(std::stoll(mt), std::stoll(marker(newer))) << "an older feed than one given before";
    EXPECT_EQ(writings, 2) << "a second's feed is written once";
}

// A writing of the full feed held open by a test: armed, the next writing says it began and waits
// (at most ten seconds) until let go.
class HeldWriting {
public:
    void arm()
    {
        std::lock_guard lock(m_mutex);
        m_armed = true;
    }
    // MatchesModule::Options::beforeFeedWrite.
    void writing()
    {
        {
            std::lock_guard lock(m_mutex);
            if (!m_armed)
                return;
            m_armed = false;
            m_began.set_value();
        }
        m_mayEnd.wait_for(std::chrono::seconds(10));
    }
    bool waitUntilBegun() { return m_began.get_future().wait_for(std::chrono::seconds(10)) == std::future_status::ready; }
    void letGo() { m_letGo.set_value(); }

private:
    std::mutex m_mutex;
    bool m_armed = false;
    std::promise<void> m_began;
    std::promise<void> m_letGo;
    std::shared_future<void> m_mayEnd = m_letGo.get_future().share();
};

// Calls held up on the way, each run as the server runs a read (the handler under the world lock,
// its later part once the lock is let go), on a stepped clock: no answer is older than two seconds
// when it is given, and a reader's marker never goes back. Held between its two parts while the
// clock runs on, a call writes the feed of when it writes, not of when its handler ran. Coming
// while a writer has been at work for seconds (a crowded processor), a call does not answer the
// feed kept from before that writer began; the writer, once done, answers the later feed kept
// meanwhile. A marker written half a millisecond after the instant of its answer (markers are whole
// milliseconds) is no marker from the future: asked again at once, it is not answered the full feed
// kept from before it.
TEST_F(MatchLiveFeedTest, NoAnswerIsOlderThanTwoSecondsNorAMarkerBackForACallHeldUp)
{
    auto marker = [](const standin::Answer& answer) {
        auto data = ResLiveBroadcastData::initWithDictionary(nlohmann::json::parse(answer.serialise()));
        return data && data->mt() ? std::string(*data->mt()) : std::string();
    };
    // An answer and the clock's time when it was given.
    using Given = std::pair<standin::Answer, double>;
    // `read(mt)` runs a call's handler (made() runs its later part).
    using Read = std::function<standin::Answer(const std::string& mt)>;
    struct Case {
        const char* name;
        // The answers one reader got, in turn.
        std::function<std::vector<Given>(const Read& read, HeldWriting& held)> run;
    };
    auto given = [this](standin::Answer answer) { return Given { std::move(answer), clock.now() }; };
    const Case cases[] = {
        { "held between its handler and its writing",
            [&](const Read& read, HeldWriting&) {
                std::vector<Given> answers { given(read("0").made()) };
                clock.step(1);
                auto handled = read("0");
                clock.step(3);
                answers.push_back(given(handled.made()));
                return answers;
            } },
        { "coming while a writer has been at work for three seconds",
            [&](const Read& read, HeldWriting& held) {
                std::vector<Given> answers { given(read("0").made()) };
                clock.step(1);
                held.arm();
                auto writer = std::async(std::launch::async, [&] { return read("0").made(); });
                EXPECT_TRUE(held.waitUntilBegun());
                clock.step(3);
                answers.push_back(given(read("0").made()));
                held.letGo();
                answers.push_back(given(writer.get()));
                return answers;
            } },
        { "asking again with a marker rounded up",
            [&](const Read& read, HeldWriting&) {
                std::vector<Given> answers { given(read("0").made()) };
                clock.step(0.9996);
                answers.push_back(given(read(marker(answers.back().first)).made()));
                answers.push_back(given(read(marker(answers.back().first)).made()));
                return answers;
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clock.step(3600);
        HeldWriting held;
        standin::MatchesModule::Options options;
        options.beforeFeedWrite = [&] { held.writing(); };
        standin::MatchesModule feeding(*context, options);
        standin::OperationTable feedTable;
        feeding.registerOperations(feedTable);
        const standin::Operation* score = feedTable.find("v3", "score");
        ASSERT_TRUE(score);
        const Read read = [&](const std::string& mt) {
            standin::Call call;
            call.version = "v3";
            call.path = "score";
            call.httpMethod = "GET";
            call.params = { { "mt", mt } };
            call.now = clock.now();
            return score->handler(call);
        };
        long long last = 0;
        for (const auto& [answer, at] : c.run(read, held)) {
            const std::string mt = marker(answer);
            ASSERT_FALSE(mt.empty()) << answer.serialise().substr(0, 200);
            const long long milliseconds = std::stoll(mt);
            EXPECT_GE(milliseconds, std::llround((at - 2) * 1000)) << "an answer " << (at * 1000 - static_cast<double>(milliseconds)) / 1000 << " s old";
            EXPECT_GE(milliseconds, last) << "the marker went back";
            last = std::max(last, milliseconds);
        }
    }
}

// The full feed through the whole server, with its kept answers, on a fast clock: readers ask for it
// again and again while writers change the world (favourites), and the clock moves a second each
// time the feed has been written, once its writer has asked again. A writing is held until the
// second's changes are made and other readers were answered meanwhile (the feed kept, of the
// second before), so that every second has readers answered while the feed is written. No reader
// is ever given an older feed than one it had: its marker never goes back.
TEST(MatchLiveFeedServerTest, AReadersMarkerNeverGoesBackOnAFastClock)
{
    constexpr int readers = 12;
    constexpr int writers = 4;
    constexpr int seconds = 10;
    using namespace std::chrono_literals;
    // A bounded wait for other threads: what the test holds is let go at the latest after it.
    auto waitUntil = [](const std::function<bool()>& done) {
        for (auto end = std::chrono::steady_clock::now() + 10s; !done() && std::chrono::steady_clock::now() < end;)
            std::this_thread::yield();
    };
    std::atomic<int> second = 0; // how often the clock has moved
    std::atomic<int> changes = 0;
    std::atomic<int> answered = 0;
    std::atomic<bool> running = false;
    thread_local bool wrote = false;
    standin::ServerOptions options;
    options.quiet = true;
    options.answerCache = true;
    options.userCount = writers;
    // An evening with matches being played, in the service's time zone.
    standin::Server server(options, standin::Clock::stepped(1797685200));
    standin::MatchesModule::Options holding;
    holding.beforeFeedWrite = [&] {
        if (!running)
            return;
        wrote = true;
        waitUntil([&] { return !running || changes >= writers * (second + 1); });
        int from = answered;
        waitUntil([&] { return !running || answered >= from + readers; });
    };
    auto& matches = server.addModule(std::make_unique<standin::MatchesModule>(server.context(), holding));
    auto feed = [&] {
        standin::Call call;
        call.version = "v3";
        call.path = "score";
        call.httpMethod = "GET";
        call.params = { { "mt", "0" }, { "request_time", "1" } };
        const auto answer = server.dispatch(std::move(call));
        std::string serialised = answer.body ? std::string() : answer.serialise();
        const std::string& text = answer.body ? *answer.body : serialised;
        auto at = text.find("\"mt\":\"");
        return at == std::string::npos ? std::int64_t(-1) : std::atoll(text.c_str() + at + 6);
    };
    ASSERT_GT(feed(), 0);
    std::vector<std::string> tokens;
    std::vector<std::string> raceIds;
    server.withWorld([&] {
        for (int user = 1; user <= writers; ++user)
            tokens.push_back(server.sessions().issue(user, server.clock().now()).token);
        for (const auto* match : matches.world().matchesAround(server.clock().now(), [](const standin::Match&) { return true; })) {
            if (raceIds.size() < 8)
                raceIds.push_back(std::to_string(match->id()));
        }
    });
    ASSERT_FALSE(raceIds.empty());

    std::atomic<int> wentBack = 0;
    std::atomic<int> unreadable = 0;
    std::atomic<int> refused = 0;
    // The first second's feed is to be written.
    server.clock().step(1);
    running = true;
    std::vector<std::thread> threads;
    for (int r = 0; r < readers; ++r) {
        threads.emplace_back([&] {
            std::int64_t last = 0;
            bool askAgain = false;
            while (second < seconds) {
                std::int64_t mt = feed();
                if (mt <= 0)
                    ++unreadable;
                else if (mt < last)
                    ++wentBack;
                last = std::max(last, mt);
                ++answered;
                // The writer of a feed asks once more, then moves the clock on.
                if (askAgain) {
                    askAgain = false;
                    server.clock().step(1);
                    ++second;
                }
                if (wrote) {
                    wrote = false;
                    askAgain = true;
                }
            }
            running = false;
        });
    }
    // One change each a second by each writer.
    for (int w = 0; w < writers; ++w) {
        threads.emplace_back([&, w] {
            for (int n = 0; second < seconds; ++n) {
                int now = second;
                standin::Call call;
                call.version = "v1";
                call.path = n % 2 ? "race/unfav" : "race/fav";
                call.httpMethod = "POST";
                call.params = { { "token", tokens[static_cast<std::size_t>(w)] }, { "race_id", raceIds[static_cast<std::size_t>(n / 2) % raceIds.size()] } };
                if (server.dispatch(std::move(call)).kind != standin::Answer::Kind::Success)
                    ++refused;
                ++changes;
                waitUntil([&] { return second != now; });
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(unreadable, 0);
    EXPECT_EQ(refused, 0) << "of " << changes << " changes";
    EXPECT_EQ(wentBack, 0) << "of " << answered << " answers in " << second << " seconds";
}

}
