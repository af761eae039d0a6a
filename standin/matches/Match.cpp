/*
 * Plays out a whole match from its facts and a seed, then shows only as much of it as has happened
 * by a given instant. The constructor draws the events and the rates behind the attack figures;
 * the odds are drawn on first use, because in-play odds are worked out from the score those events
 * give. Events and odds both lie in time order, and the queries walk them until the first entry
 * later than `now`. No query changes what was drawn, so the same instant gives the same answer.
 */
#include "standin/matches/Match.h"

#include "standin/Random.h"

#include <algorithm>
#include <cmath>

namespace standin {

namespace {

// Multiplies random numbers until the product falls to exp(-mean) or below, and counts the steps,
// at most 20. With mean 1.7 the limit is about 0.18: draws of 0.6, 0.5 and 0.4 give products 0.6,
// 0.3 and 0.12, so the count is 2.
int poisson(Random& random, double mean)
{
    // Knuth's method; the means here are small.
    double limit = std::exp(-std::max(0.0, mean));
    double product = random.unit();
    int count = 0;
    while (product > limit && count < 20) {
        ++count;
        product *= random.unit();
    }
    return count;
}

// Rounds to the nearest quarter: 0.3 becomes 0.25.
double quarter(double value)
{
    return std::round(value * 4.0) / 4.0;
}
double half(double value)
{
    return std::floor(value) + 0.5;
}

// Hong Kong style odds of the two sides of a line, around 0.9 each, tilted by `lean`.
MarketOdds market(Random& random, double line, double lean)
{
    // The second price is taken from what the first leaves of 1.86, so a positive lean raises one
    // and lowers the other. With no lean and a draw of 0.5 each time the prices are 0.92 and 0.94.
    double first = std::clamp(0.92 + lean + (random.unit() - 0.5) * 0.12, 0.70, 1.12);
    double second = std::clamp(1.86 - first + (random.unit() - 0.5) * 0.04, 0.70, 1.16);
    return { line, std::round(first * 100) / 100, std::round(second * 100) / 100 };
}

}

Match::Match(Facts facts, std::uint64_t seed)
    : m_facts(facts)
    , m_seed(seed)
{
    drawEvents(seed);
}

const Match::OddsTimeline& Match::oddsTimeline() const
{
    // Several threads may ask for the first time at once; one draws and the others wait for it.
    // The timeline is not altered afterwards, which lets the queries hand out pointers into it.
    std::call_once(m_odds->drawn, [this] { m_odds->timeline = drawOdds(); });
    return m_odds->timeline;
}

void Match::drawEvents(std::uint64_t seed)
{
    // The order of the draws below is part of the result: an added, removed or moved draw changes
    // what follows it in every match.
    Random random(seed ^ static_cast<std::uint64_t>(m_facts.id) * 0x9E3779B97F4A7C15ULL, "match events");
    double gap = m_facts.strengthGap;
    // The strength gap moves goals from one side to the other: a rate of 2.6 and a gap of 0.6 give
    // means of 1.6 and 1.0. The lower bound keeps a weak side able to score.
    double hostGoals = std::max(0.25, m_facts.goalRate / 2 + gap / 2);
    double guestGoals = std::max(0.25, m_facts.goalRate / 2 - gap / 2);
    double hostCorners = std::max(1.5, m_facts.cornerRate / 2 + gap * 1.5);
    double guestCorners = std::max(1.5, m_facts.cornerRate / 2 - gap * 1.5);
    auto add = [&](MatchEvent::Kind kind, bool host, int count) {
        for (int i = 0; i < count; ++i) {
            int minute = static_cast<int>(random.between(1, 90));
            m_events.push_back({ kind, host, minute, minuteStart(minute) + static_cast<double>(random.between(0, 59)) });
        }
    };
    add(MatchEvent::Kind::Goal, true, poisson(random, hostGoals));
    add(MatchEvent::Kind::Goal, false, poisson(random, guestGoals));
    add(MatchEvent::Kind::YellowCard, true, poisson(random, 1.7));
    add(MatchEvent::Kind::YellowCard, false, poisson(random, 1.9));
    add(MatchEvent::Kind::RedCard, true, random.chance(0.07) ? 1 : 0);
    add(MatchEvent::Kind::RedCard, false, random.chance(0.08) ? 1 : 0);
    add(MatchEvent::Kind::Corner, true, poisson(random, hostCorners));
    add(MatchEvent::Kind::Corner, false, poisson(random, guestCorners));
    // counts, events and drawOdds rely on this order. Events of the same instant stay in the order
    // they were added.
    std::stable_sort(m_events.begin(), m_events.end(), [](auto& a, auto& b) { return a.at < b.at; });

    // A gap of 1 gives the host a share of 0.62, and the clamp keeps it between 0.3 and 0.7 for
    // any gap.
    double share = std::clamp(0.5 + gap * 0.12, 0.3, 0.7);
    m_possession = static_cast<int>(std::lround(share * 100 + (random.unit() - 0.5) * 6));
    for (int side = 0; side < 2; ++side) {
        double edge = side == 0 ? share : 1 - share;
        // These are rates for each minute, which attack multiplies by the minutes played;
        // dangerous attacks are drawn as a fraction of the side's attacks.
        m_attackRate[side] = 0.6 + edge * 1.2 + random.unit() * 0.2;
        m_dangerRate[side] = m_attackRate[side] * (0.45 + random.unit() * 0.2);
        m_shotRate[side] = 0.08 + edge * 0.16 + random.unit() * 0.04;
    }
}

// Minute 1 starts at kick-off and minute 46 at the start of the second half. Minutes below 1 count
// as 1.
double Match::minuteStart(int minute) const
{
    if (minute <= 45)
        return m_facts.kickoff + (std::max(minute, 1) - 1) * 60.0;
    return secondHalfStart() + (minute - 46) * 60.0;
}

// The match clock stands still at half time: 2700 seconds is still reckoned from kick-off, 3000 is
// 300 seconds into the second half.
double Match::instantOfPassedSeconds(int passedSeconds) const
{
    if (passedSeconds <= 45 * 60)
        return m_facts.kickoff + passedSeconds;
    return secondHalfStart() + (passedSeconds - 45 * 60);
}

Match::OddsTimeline Match::drawOdds() const
{
    OddsTimeline timeline;
    // Its final size at once: the match's first answer draws it.
    timeline.reserve(static_cast<std::size_t>(preMatchSnapshots + inPlaySnapshots));
    // The odds have a random stream of their own, so drawing them late, or never, leaves the
    // events as they are.
    Random random(m_seed ^ static_cast<std::uint64_t>(m_facts.id) * 0xC2B2AE3D27D4EB4FULL, "match odds");
    double gap = m_facts.strengthGap;
    // Turns an edge into three prices. At edge 0 the tie has probability 0.27 and each side 0.365,
    // which gives 3.44 and 2.55; 0.93 in place of 1 keeps the prices below the fair ones.
    auto winOdds = [&](OddsSnapshot& snapshot, double edge) {
        double host = 1 / (1 + std::exp(-edge * 1.3));
        double tie = 0.27 - std::min(0.1, std::abs(edge) * 0.05);
        double hostShare = host * (1 - tie);
        double guestShare = (1 - host) * (1 - tie);
        auto price = [](double probability) { return std::round(std::clamp(0.93 / probability, 1.05, 30.0) * 100) / 100; };
        snapshot.hostWin = price(hostShare);
        snapshot.tie = price(tie);
        snapshot.guestWin = price(guestShare);
    };

    // Before kick-off: every six hours from three days ahead, the lines drifting a little.
    for (int i = 0; i < preMatchSnapshots; ++i) {
        OddsSnapshot snapshot;
        snapshot.at = m_facts.kickoff - oddsLead + i * 6 * 3600.0;
        // One drifting edge feeds both handicap lines and the win odds, so a snapshot's markets
        // agree on the favourite.
        double edge = gap + (random.unit() - 0.5) * 0.3;
        double goals = m_facts.goalRate + (random.unit() - 0.5) * 0.4;
        double corners = m_facts.cornerRate + (random.unit() - 0.5) * 1.0;
        // The line is negative when the host is stronger: an edge of 0.6 gives -0.5.
        snapshot.rangfen = market(random, -quarter(edge), 0);
        snapshot.daxiao = market(random, quarter(goals), 0);
        snapshot.corner = market(random, half(corners), 0);
        snapshot.halfRangfen = market(random, -quarter(edge * 0.45), 0);
        snapshot.halfDaxiao = market(random, quarter(goals * 0.45), 0);
        snapshot.halfCorner = market(random, half(corners * 0.45), 0);
        winOdds(snapshot, edge);
        if (snapshot.at < m_facts.kickoff - lateLinesLead)
            snapshot.fullTimeLines = earlyFullTimeLines();
        timeline.push_back(snapshot);
    }
    // In play: every five minutes of the match clock, for what remains of the match.
    for (int passed = inPlaySnapshotGap; passed <= inPlaySnapshots * inPlaySnapshotGap; passed += inPlaySnapshotGap) {
        OddsSnapshot snapshot;
        snapshot.passedSeconds = passed;
        snapshot.at = instantOfPassedSeconds(passed);
        // Counts only what had happened by the snapshot's instant, so the odds do not give away
        // later goals.
        snapshot.score = counts(snapshot.at);
        double left = 1 - passed / 5400.0;
        int goals = snapshot.score.hostGoal + snapshot.score.guestGoal;
        int corners = snapshot.score.hostCorner + snapshot.score.guestCorner;
        double lean = (random.unit() - 0.5) * 0.1;
        snapshot.rangfen = market(random, -quarter(gap * left), lean);
        // At least half a goal is added to those scored, so the line stays above the current
        // total. With a rate of 2.6, half the match left and one goal, it is 1 + 1.25 = 2.25.
        snapshot.daxiao = market(random, goals + std::max(0.5, quarter(m_facts.goalRate * left)), lean);
        snapshot.corner = market(random, corners + half(m_facts.cornerRate * left), lean);
        // First-half markets end with the half; later snapshots keep the default values there.
        if (passed < 45 * 60) {
            double halfLeft = 1 - passed / 2700.0;
            MatchCounts soFar = snapshot.score;
            snapshot.halfRangfen = market(random, -quarter(gap * 0.45 * halfLeft), lean);
            snapshot.halfDaxiao = market(random, soFar.hostGoal + soFar.guestGoal + std::max(0.5, quarter(m_facts.goalRate * 0.45 * halfLeft)), lean);
            snapshot.halfCorner = market(random, soFar.hostCorner + soFar.guestCorner + half(m_facts.cornerRate * 0.45 * halfLeft), lean);
        }
        int lead = snapshot.score.hostGoal - snapshot.score.guestGoal;
        // A lead weighs more as time runs out: one goal adds 1.0 to the edge at 45 minutes and 1.5
        // at 90, while the strength gap fades to nothing.
        winOdds(snapshot, gap * left + lead * (1.5 - left));
        timeline.push_back(snapshot);
    }
    return timeline;
}

// An instant on a boundary belongs to the phase that begins there, so kick-off itself is already
// the first half.
Match::Phase Match::phase(double now) const
{
    double elapsed = now - m_facts.kickoff;
    if (elapsed < 0)
        return Phase::NotBegun;
    if (elapsed < firstHalfLength)
        return Phase::FirstHalf;
    if (elapsed < firstHalfLength + halfTimeLength)
        return Phase::HalfTime;
    if (elapsed < length)
        return Phase::SecondHalf;
    return Phase::Finished;
}

bool Match::isLive(double now) const
{
    auto current = phase(now);
    return current != Phase::NotBegun && current != Phase::Finished;
}

int Match::minute(double now) const
{
    switch (phase(now)) {
    case Phase::NotBegun:
        return 0;
    case Phase::FirstHalf:
        // Minutes count from 1: 30 seconds in is minute 1, 60 seconds is minute 2. The number
        // stays at 45 however long the half runs.
        return std::min(45, static_cast<int>((now - m_facts.kickoff) / 60) + 1);
    case Phase::HalfTime:
        return 45;
    case Phase::SecondHalf:
        return std::min(90, 46 + static_cast<int>((now - secondHalfStart()) / 60));
    case Phase::Finished:
        break;
    }
    return 90;
}

MatchCounts Match::counts(double now) const
{
    MatchCounts counts;
    for (auto& event : m_events) {
        if (event.at > now)
            break;
        switch (event.kind) {
        case MatchEvent::Kind::Goal:
            ++(event.host ? counts.hostGoal : counts.guestGoal);
            break;
        case MatchEvent::Kind::YellowCard:
            ++(event.host ? counts.hostYellow : counts.guestYellow);
            break;
        case MatchEvent::Kind::RedCard:
            ++(event.host ? counts.hostRed : counts.guestRed);
            break;
        case MatchEvent::Kind::Corner:
            ++(event.host ? counts.hostCorner : counts.guestCorner);
            break;
        }
    }
    return counts;
}

std::optional<MatchCounts> Match::halfCounts(double now) const
{
    if (now < m_facts.kickoff + firstHalfLength)
        return std::nullopt;
    // Counted at the end of the half and not at `now`, so the result stays the same for the rest
    // of the match.
    return counts(m_facts.kickoff + firstHalfLength);
}

std::vector<MatchEvent> Match::events(double now) const
{
    std::vector<MatchEvent> result;
    for (auto& event : m_events) {
        if (event.at > now)
            break;
        result.push_back(event);
    }
    return result;
}

bool Match::changedBetween(double since, double now) const
{
    if (phase(since) != phase(now))
        return true;
    for (auto& event : m_events) {
        // An event exactly at `since` was already in the counts of that instant. Leaving it out
        // here, and taking in one at `now`, means that successive intervals neither miss nor
        // repeat a change.
        if (event.at > since && event.at <= now)
            return true;
    }
    // New odds: every six hours before kick-off, every five minutes of play.
    auto published = [&](double at) { return at > since && at <= now; };
    // The publishing times are worked out afresh, which avoids drawing the odds just to compare
    // times. They must stay the same as those in drawOdds.
    for (int i = 0; i < preMatchSnapshots; ++i) {
        if (published(m_facts.kickoff - oddsLead + i * 6 * 3600.0))
            return true;
    }
    for (int passed = inPlaySnapshotGap; passed <= inPlaySnapshots * inPlaySnapshotGap; passed += inPlaySnapshotGap) {
        if (published(instantOfPassedSeconds(passed)))
            return true;
    }
    return false;
}

std::vector<const OddsSnapshot*> Match::odds(double now) const
{
    std::vector<const OddsSnapshot*> result;
    // Returns before touching the timeline, so a match whose odds are not out yet does not draw
    // them.
    if (now < m_facts.kickoff - oddsLead)
        return result;
    for (auto& snapshot : oddsTimeline()) {
        if (snapshot.at > now)
            break;
        result.push_back(&snapshot);
    }
    return result;
}

const OddsSnapshot* Match::firstOdds(double now) const
{
    if (now < m_facts.kickoff - oddsLead)
        return nullptr;
    // The first snapshot is dated exactly at the instant tested above, so it is already published
    // here.
    return &oddsTimeline().front();
}

const OddsSnapshot* Match::openingOdds(double now) const
{
    if (now < m_facts.kickoff - oddsLead)
        return nullptr;
    const OddsSnapshot* last = nullptr;
    for (auto& snapshot : oddsTimeline()) {
        // Stops at the first in-play snapshot, so once play begins this remains the last one from
        // before kick-off.
        if (snapshot.at > now || snapshot.passedSeconds > 0)
            break;
        last = &snapshot;
    }
    return last;
}

FullTimeLines Match::earlyFullTimeLines() const
{
    // Depends on the id alone, so a match's early snapshots all agree and no random draw is used
    // up. Of the ten remainders one means corners only, one none and eight all lines.
    const std::uint64_t mixed = static_cast<std::uint64_t>(m_facts.id) * 0x9E3779B97F4A7C15ULL;
    switch ((mixed >> 32) % 10) {
    case 0:
        return FullTimeLines::CornersOnly;
    case 1:
        return FullTimeLines::None;
    default:
        return FullTimeLines::All;
    }
}

const OddsSnapshot* Match::currentOdds(double now) const
{
    if (now < m_facts.kickoff - oddsLead)
        return nullptr;
    const OddsSnapshot* last = nullptr;
    for (auto& snapshot : oddsTimeline()) {
        if (snapshot.at > now)
            break;
        last = &snapshot;
    }
    return last;
}

Match::Attack Match::attack(double now) const
{
    Attack result;
    // The minute stands still at half time and stays at 90 after the end, and the attack figures
    // with it.
    int played = minute(now);
    if (phase(now) == Phase::NotBegun)
        return result;
    auto score = counts(now);
    for (int side = 0; side < 2; ++side) {
        result.attack[side] = static_cast<int>(m_attackRate[side] * played);
        result.danger[side] = static_cast<int>(m_dangerRate[side] * played);
        int shots = static_cast<int>(m_shotRate[side] * played);
        // Every goal was a shot on target.
        result.shotOn[side] = std::max(shots / 2, side == 0 ? score.hostGoal : score.guestGoal);
        // The odd shot goes wide: 7 shots split into 3 on target and 4 off. Five goals would raise
        // the 3 to 5 and leave the 4 alone.
        result.shotOff[side] = shots - shots / 2;
    }
    result.possession[0] = m_possession;
    result.possession[1] = 100 - m_possession;
    return result;
}

}
