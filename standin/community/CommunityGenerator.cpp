/*
 * Builds the community's sample data in steps that each draw from their own random stream, named
 * by a label next to the seed, so a change to one step's draws does not shift those of another
 * stream. Later steps read what earlier ones stored: messages come from comments, follows and
 * tips, and transactions from tips, purchases and products. Several steps first collect drafts,
 * then sort or adjust them, and only then add them to the store, because the order of adding
 * matters to their readers. The last step also writes the final coin balances back to the users.
 */
#include "standin/community/CommunityGenerator.h"

#include "standin/Random.h"
#include "standin/Users.h"
#include "standin/community/TipMarket.h"
#include "standin/matches/MatchWorld.h"

#include <algorithm>
#include <map>

namespace standin {

namespace {

// Words of the sample posts and comments, in the service's language: made up, naming no real club
// or person.
const std::vector<std::string> kOpenings = { "今晚有大戏", "惊天逆转", "客场难打", "德比日", "又是早早进球", "连续零封",
    "争冠白热化", "周末推荐", "杯赛爆冷预警", "近况分析" };
const std::vector<std::string> kSentences = {
    "主队从开场哨响就高位逼抢，一直没有松劲。",
    "八天三赛，他们的中场明显跑不动了。",
    "我看上半场进球不多，下半场才会打开。",
    "角球是全场的主题：半场就有十二个。",
    "客队从秋天到现在一场客场都没赢过。",
    "盯紧左路，机会都是从那边来的。",
    "赔率一上午都在走，市场并不看好热门。",
    "防守赢得冠军，这条后防线是联赛最好的。",
    "平局对双方都合适，别指望有多精彩。",
    "上次交手两张红牌，这场肯定火药味十足。",
    "新教练新阵型，定位球还是老问题。",
    "小将又进球了，近四场打进五球。",
};
const std::vector<std::string> kComments = { "同意，客队看着很弱。", "不可能，主胜稳了。", "好眼光！", "上周这场我输了不少金币。",
    "大2.5球是稳妥的选择。", "分析得好，谢谢。", "门将太神了。", "裁判毁了这场比赛。", "关注你了，等更多推荐。",
    "角球盘才是价值所在。", "现在说还太早，等首发吧。", "典型的偷袭得手。" };
const std::vector<std::string> kReasons = { "主队状态好，盘口给得很大方。", "两队都很能进球，大球有价值。", "客队主力后卫缺阵。",
    "两队历史交锋进球都不多。", "边锋面对密集防守能制造大量角球。", "市场对上周的结果反应过度。" };
// The order matters: makeTips draws half of its types from the first three entries alone.
const std::vector<std::string> kMarkets = { "rangfen", "daxiao", "corner", "win_lose", "half_rangfen", "half_daxiao", "half_corner" };

// Guests are left out, so they never follow, post, comment or tip. makeMessages and
// makeTransactions go through all users instead, guests included.
std::vector<std::int64_t> userIds(const Users& users)
{
    std::vector<std::int64_t> ids;
    for (const auto* user : users.all()) {
        if (!user->guest)
            ids.push_back(user->id);
    }
    return ids;
}

// The odds published last by `at`, or null.
const OddsSnapshot* oddsAt(const Match& match, double at)
{
    // Takes the last entry as the newest, so it relies on the match listing its odds in order of
    // time.
    auto list = match.odds(at);
    return list.empty() ? nullptr : list.back();
}

}

std::vector<CommunityStore::Product> CommunityGenerator::products()
{
    // The last field tells whether the product needs an address; AccountOperations::exchange
    // starts such an order as PENDING and completes the others at once.
    return {
        { "p1", "球队围巾", "温暖的针织围巾，颜色任选 &amp; 附赠一枚配套徽章。", 800, true },
        { "p2", "比赛用球", "标准尺寸训练用球，没有任何人签名。", 1500, true },
        { "p3", "话费10元", "10元手机话费，充值到绑定的手机号。", 300, false },
        { "p4", "话费50元", "50元手机话费，充值到绑定的手机号。", 1400, false },
        { "p5", "咖啡杯", "印有Kaxolin标志的马克杯，容量350毫升。", 500, true },
        { "p6", "球场海报", "50 x 70 厘米的夜间灯光球场海报。", 400, true },
        { "p7", "视频月卡", "一个月无广告观看比赛集锦。", 1000, false },
        { "p8", "运动水壶", "不锈钢水壶，冷饮保冷十二小时。", 600, true },
    };
}

// The store is emptied first, so old content does not mix with the new. Messages and transactions
// must stay last, since they are derived from the content made before them. The long thread must
// come after the race comments so that its extra comments follow all others.
void CommunityGenerator::generate(CommunityStore& store) const
{
    store = CommunityStore {};
    store.products = products();
    makeFollows(store);
    makeTips(store);
    makeNews(store);
    makeRaceComments(store);
    makeOfficialNotice(store);
    makeLongThread(store);
    makeMessages(store);
    makeTransactions(store);
}

void CommunityGenerator::makeFollows(CommunityStore& store) const
{
    Random random(m_seed, "community follows");
    auto ids = userIds(m_users);
    if (ids.size() < 2)
        return;
    for (auto id : ids) {
        auto count = random.between(2, 9);
        for (std::int64_t i = 0; i < count; ++i) {
            // A draw that hits the user itself is dropped and not repeated, so a user may end up
            // with fewer follows than `count`.
            auto other = random.pick(ids);
            if (other != id)
                store.follows.insert({ id, other });
        }
    }
}

void CommunityGenerator::makeTips(CommunityStore& store) const
{
    Random random(m_seed, "community tips");
    // Its own stream, so the other draws stay as they were.
    Random voids(m_seed, "community void tips");
    auto ids = userIds(m_users);
    auto matches = m_world.matchesAround(m_now, [&](const Match& match) {
        // Matches of the past ten days and of the next two: tips are posted up to three days before
        // kick-off, when the first odds come out.
        return match.kickoff() < m_now + 2 * 86400;
    });
    if (ids.empty() || matches.empty())
        return;
    struct Draft {
        double at;
        CommunityStore::Tip tip;
    };
    // Tips are made user by user but have to enter the store in order of time, so they wait here
    // until they are sorted.
    std::vector<Draft> drafts;
    for (auto id : ids) {
        // A third of the users post a lot (the rank lists' tipsters), the others a little or nothing.
        auto count = random.chance(0.35) ? random.between(8, 20) : random.between(0, 4);
        for (std::int64_t i = 0; i < count; ++i) {
            const Match& match = *matches[static_cast<size_t>(random.between(0, static_cast<std::int64_t>(matches.size()) - 1))];
            // Between ten minutes and two days before kick-off. For a match that starts in 24
            // hours, a draw of 30 hours gives a tip posted 6 hours ago, while a draw of 10 hours
            // lies 14 hours ahead and is dropped. So `count` is an upper limit and not the number
            // of tips a user gets.
            double at = match.kickoff() - static_cast<double>(random.between(600, 2 * 86400));
            if (at > m_now)
                continue;
            // The tip must use the odds as they stood when it was posted, not those of today;
            // without odds by then there is nothing to bet on.
            const OddsSnapshot* snapshot = oddsAt(match, at);
            if (!snapshot)
                continue;
            CommunityStore::Tip tip;
            tip.userId = id;
            tip.raceId = match.id();
            // Half of the draws take one of the first three markets, the other half any of the
            // seven. With even draws each of the first three gets 1/6 + 1/14, about 24 percent,
            // and each of the others about 7 percent.
            tip.type = random.chance(0.5) ? kMarkets[static_cast<size_t>(random.between(0, 2))] : random.pick(kMarkets);
            tip.yazhu = random.chance(0.5) ? "gt" : "lt";
            // Only win_lose can be a draw bet. The order of the condition also means that the
            // extra random number is used up for that type alone.
            if (tip.type == "win_lose" && random.chance(0.25))
                tip.yazhu = "eq";
            auto pick = TipMarket::pick(*snapshot, tip.type, tip.yazhu);
            if (!pick)
                continue;
            tip.pankou = pick->pankou;
            tip.peilv = pick->peilv;
            tip.allPeilv = pick->allPeilv;
            tip.stake = random.between(1, 50) * 10;
            // About 45 percent of the tips cost something, 10 to 100 coins but never more than the
            // stake: a stake of 30 with a draw of 80 gives a price of 30. A price of 0 marks a
            // free tip, which gets no buyers below.
            tip.price = random.chance(0.45) ? std::min<std::int64_t>(tip.stake, random.between(1, 10) * 10) : 0;
            if (random.chance(0.8))
                tip.reason = random.pick(kReasons);
            tip.addTime = at;
            // Without an outcome by now the tip's result is left as it is. The later steps take a
            // result of -100 as still open.
            if (auto outcome = TipMarket::settle(tip, match, m_now)) {
                tip.result = outcome->result;
                tip.resultCoin = outcome->resultCoin;
                // A few settled tips were voided by the service (the stake stays with the tipster).
                if (voids.chance(0.04)) {
                    // Any result other than -100 counts as settled later on, so a voided tip still
                    // gets its end message. With resultCoin at 0, makeTransactions pays back
                    // exactly the stake: 200 out, 200 in.
                    tip.result = -50;
                    tip.resultCoin = 0;
                }
            }
            drafts.push_back({ at, std::move(tip) });
        }
    }
    std::stable_sort(drafts.begin(), drafts.end(), [](const Draft& a, const Draft& b) { return a.at < b.at; });
    for (auto& draft : drafts) {
        // The purchases need the tip's id, so they are made from the stored tip and not from the
        // draft.
        auto& tip = store.addTip(std::move(draft.tip));
        if (tip.price == 0)
            continue;
        // Some other users bought the priced tips.
        auto buyers = random.between(0, 4);
        for (std::int64_t i = 0; i < buyers; ++i) {
            // A draw of the tipster is skipped, as nobody buys their own tip; the number of buyers
            // can therefore be lower than drawn.
            auto buyer = random.pick(ids);
            if (buyer != tip.userId)
                store.purchases.insert({ buyer, tip.id });
        }
    }
}

void CommunityGenerator::makeNews(CommunityStore& store) const
{
    Random random(m_seed, "community news");
    auto ids = userIds(m_users);
    if (ids.empty())
        return;
    // All times are drawn and sorted before any post is made, so posts enter the store oldest
    // first. makeLongThread depends on this order to find the newest post.
    std::vector<double> times;
    for (int i = 0; i < 140; ++i)
        times.push_back(m_now - static_cast<double>(random.between(120, 10 * 86400)));
    std::sort(times.begin(), times.end());
    for (double at : times) {
        CommunityStore::NewsPost post;
        post.userId = random.pick(ids);
        if (random.chance(0.7))
            post.title = random.pick(kOpenings);
        // One to four different sentences.
        auto sentences = static_cast<std::size_t>(random.between(1, 4));
        std::vector<std::size_t> chosen;
        // Draws again on a repeat until enough different sentences are found. This ends only
        // because at most four are asked for and kSentences has twelve; the list must never get
        // shorter than the highest number drawn.
        while (chosen.size() < sentences) {
            auto index = static_cast<std::size_t>(random.between(0, static_cast<std::int64_t>(kSentences.size()) - 1));
            if (std::find(chosen.begin(), chosen.end(), index) == chosen.end())
                chosen.push_back(index);
        }
        for (auto index : chosen)
            post.text += (post.text.empty() ? "" : " ") + kSentences[index];
        post.addTime = at;
        post.deleted = random.chance(0.03);
        auto& added = store.addPost(std::move(post));
        auto pictures = random.chance(0.4) ? 0 : random.between(1, 6);
        for (std::int64_t k = 1; k <= pictures; ++k) {
            // Generated pictures are drawn on demand from their name; the size is part of it.
            int width = random.chance(0.5) ? 640 : 480;
            int height = random.chance(0.5) ? 480 : 640;
            // Pictures are added after the post is stored because their names contain its id. The
            // second picture of post 12 at 640 by 480 is named "g12_2_640x480.png".
            added.pictures.push_back({ "g" + std::to_string(added.id) + "_" + std::to_string(k) + "_" + std::to_string(width) + "x" + std::to_string(height) + ".png", width, height });
        }
        // Comments on the post, some of them replies to an earlier one.
        auto count = random.between(0, 8);
        std::vector<std::int64_t> thread;
        // Each comment moves the time on by a minute to six hours, so a thread runs forward from
        // its post, and it is cut off as soon as the next comment would lie in the future.
        double time = at;
        for (std::int64_t c = 0; c < count; ++c) {
            time += static_cast<double>(random.between(60, 6 * 3600));
            if (time > m_now)
                break;
            CommunityStore::Comment comment;
            comment.userId = random.pick(ids);
            comment.ownerId = added.id;
            comment.text = random.pick(kComments);
            comment.addTime = time;
            // Only ids already in the thread can be picked, so a reply always follows the comment
            // it answers. Deleted comments stay in the list and can be answered too.
            if (!thread.empty() && random.chance(0.35))
                comment.replyTo = random.pick(thread);
            comment.deleted = random.chance(0.03);
            thread.push_back(store.addComment(std::move(comment)).id);
        }
    }
}

void CommunityGenerator::makeOfficialNotice(CommunityStore& store) const
{
    // The official account's notice of the week: a long text of many lines and one picture.
    if (!m_users.find(Users::OfficialUserId))
        return;
    CommunityStore::NewsPost post;
    post.userId = Users::OfficialUserId;
    post.title = "本周社区动态";
    post.text = "本周更新：\n1. 即时比分更快了\n2. 每条动态可发六张图片\n3. 可以屏蔽不想看的动态\n"
                "4. 周排行每周一重置\n5. 任何动态都可以举报\n6. 图片可全屏查看\n7. 感谢大家公平竞技";
    // An hour old, which keeps it on the current page of news for any `now`; the day's minimum age
    // in makeLongThread would rule it out as well as the check on its author.
    post.addTime = m_now - 3600;
    auto& added = store.addPost(std::move(post));
    added.pictures.push_back({ "g" + std::to_string(added.id) + "_1_640x480.png", 640, 480 });
}

void CommunityGenerator::makeLongThread(CommunityStore& store) const
{
    // The newest post with pictures, a day old or more, gets forty more comments spread over its
    // life, so its comments run over two pages. A stream of its own, and comments added after every
    // other, so the posts, comments and ids made before stay as they were.
    auto ids = userIds(m_users);
    if (ids.empty())
        return;
    const CommunityStore::NewsPost* thread = nullptr;
    // Keeps overwriting the candidate, so the last fitting post wins. That is the newest one
    // because makeNews added its posts in order of time.
    for (const auto& post : store.news) {
        if (!post.deleted && !post.pictures.empty() && post.userId != Users::OfficialUserId && post.addTime <= m_now - 86400)
            thread = &post;
    }
    if (!thread)
        return;
    const auto postId = thread->id;
    const double from = thread->addTime;
    Random random(m_seed, "community long thread");
    for (int i = 1; i <= LongThreadComments; ++i) {
        CommunityStore::Comment comment;
        comment.userId = random.pick(ids);
        comment.ownerId = postId;
        comment.text = random.pick(kComments);
        // Divides the post's life into 41 equal parts and puts a comment at each inner border. For
        // a post 41 hours old the first comment comes one hour after it and the last one hour
        // before now, so none falls on either end.
        comment.addTime = from + (m_now - from) * i / (LongThreadComments + 1);
        store.addComment(std::move(comment));
    }
}

void CommunityGenerator::makeRaceComments(CommunityStore& store) const
{
    Random random(m_seed, "community race comments");
    auto ids = userIds(m_users);
    auto matches = m_world.matchesAround(m_now, [&](const Match& match) { return match.kickoff() < m_now + 86400; });
    if (ids.empty())
        return;
    struct Draft {
        CommunityStore::Comment comment;
        int replyIndex = -1; // index into the same match's drafts
    };
    // Comments stay drafts, grouped by match, until their states are set: whether one was answered
    // is known only when all later ones exist, and ids exist only once they are stored.
    std::vector<std::vector<Draft>> perMatch;
    for (const Match* match : matches) {
        if (!random.chance(0.35))
            continue;
        std::vector<Draft> drafts;
        double time = match->kickoff() - static_cast<double>(random.between(600, 86400));
        auto count = random.between(1, 10);
        // The start can already lie in the future for a match that has not kicked off; the loop
        // then makes nothing and the match keeps an empty list, which the steps below pass over.
        for (std::int64_t c = 0; c < count && time < m_now; ++c) {
            Draft draft;
            draft.comment.userId = random.pick(ids);
            draft.comment.onRace = true;
            draft.comment.ownerId = match->id();
            draft.comment.text = random.pick(kComments);
            draft.comment.addTime = time;
            // The index always points to an earlier draft of the same match, since the current one
            // is not in the list yet. The search for answers and the translation to ids below both
            // rest on this.
            if (!drafts.empty() && random.chance(0.3))
                draft.replyIndex = static_cast<int>(random.between(0, static_cast<std::int64_t>(drafts.size()) - 1));
            drafts.push_back(std::move(draft));
            time += static_cast<double>(random.between(60, 3 * 3600));
        }
        perMatch.push_back(std::move(drafts));
    }
    // Every state the comment rows draw: some answered comments were deleted since (their quote
    // reads as removed) and some comments run over several lines. A stream of its own, so the
    // comments, times and replies above stay as they were.
    Random states(m_seed, "community race comment states");
    bool oneDeleted = false;
    for (auto& drafts : perMatch) {
        for (std::size_t i = 0; i < drafts.size(); ++i) {
            auto& comment = drafts[i].comment;
            // Replies point only backwards, so it is enough to search the drafts after this one.
            const bool answered = std::any_of(drafts.begin() + static_cast<std::ptrdiff_t>(i) + 1, drafts.end(),
                [i](const Draft& later) { return later.replyIndex == static_cast<int>(i); });
            // The first answered comment is always one of them.
            if (answered && (!oneDeleted || states.chance(0.25))) {
                comment.deleted = true;
                oneDeleted = true;
            }
            if (states.chance(0.2))
                comment.text += " " + states.pick(kSentences) + " " + states.pick(kSentences);
        }
    }
    for (auto& drafts : perMatch) {
        std::vector<std::int64_t> added;
        for (auto& draft : drafts) {
            // Turns the draft index into the stored id. The answered comment comes earlier in the
            // list, so its id is already in `added`; reordering the drafts before this point would
            // break the link.
            if (draft.replyIndex >= 0)
                draft.comment.replyTo = added[static_cast<size_t>(draft.replyIndex)];
            added.push_back(store.addComment(std::move(draft.comment)).id);
        }
    }
}

void CommunityGenerator::makeMessages(CommunityStore& store) const
{
    Random random(m_seed, "community messages");
    std::vector<CommunityStore::Message> drafts;
    // Replies to a user's comments.
    for (const auto& comment : store.comments) {
        if (!comment.replyTo)
            continue;
        // Users get no message for answering themselves, nor is one made when the answered comment
        // is not found.
        const auto* answered = store.comment(comment.replyTo);
        if (!answered || answered->userId == comment.userId)
            continue;
        CommunityStore::Message message;
        message.userId = answered->userId;
        message.type = comment.onRace ? "race_comment" : "dongtai_comment";
        message.addTime = comment.addTime;
        message.commentId = comment.id;
        if (comment.onRace)
            message.raceId = comment.ownerId;
        else
            message.newsId = comment.ownerId;
        // Replies older than three days count as read and newer ones as unread, so this flag
        // follows from the time and not from a random draw.
        message.read = m_now - comment.addTime > 3 * 86400;
        drafts.push_back(message);
    }
    // New followers, over the past week.
    for (const auto& [follower, followed] : store.follows) {
        if (!random.chance(0.5))
            continue;
        CommunityStore::Message message;
        message.userId = followed;
        message.type = "follow";
        message.followerId = follower;
        message.addTime = m_now - static_cast<double>(random.between(300, 7 * 86400));
        message.read = random.chance(0.6);
        drafts.push_back(message);
    }
    // Settled tips.
    for (const auto& tip : store.tips) {
        // Open tips have no end to report. For settled ones the message is dated at the end of the
        // match, or at the tip's own time if the match is not found.
        if (tip.result == -100)
            continue;
        auto match = m_world.match(tip.raceId);
        CommunityStore::Message message;
        message.userId = tip.userId;
        message.type = "jingcai_end";
        message.tipId = tip.id;
        message.raceId = tip.raceId;
        message.addTime = match ? match->end() : tip.addTime;
        message.read = random.chance(0.5);
        drafts.push_back(message);
    }
    // Match notices of the matches a user cares about, and one notice of another kind each.
    auto matches = m_world.matchesAround(m_now, [&](const Match& match) { return match.kickoff() < m_now; });
    for (const auto* user : m_users.all()) {
        for (int i = 0; i < 4 && !matches.empty(); ++i) {
            const Match& match = *matches[static_cast<size_t>(random.between(0, static_cast<std::int64_t>(matches.size()) - 1))];
            CommunityStore::Message message;
            message.userId = user->id;
            message.raceId = match.id();
            message.read = random.chance(0.5);
            auto events = match.events(m_now);
            std::vector<MatchEvent> goals;
            std::copy_if(events.begin(), events.end(), std::back_inserter(goals), [](const MatchEvent& e) { return e.kind == MatchEvent::Kind::Goal; });
            int kind = static_cast<int>(random.between(0, 2));
            // A kind that does not fit the match falls through to race_begin: a goal notice needs
            // a goal by now, and an end notice needs a finished match. Every chosen match has
            // kicked off, so the start notice always fits. One match can be drawn more than once
            // for the same user.
            if (kind == 2 && !goals.empty()) {
                const auto& goal = random.pick(goals);
                message.type = "goal";
                message.addTime = goal.at;
                // The match facts hold positions in the world's team list, not team ids, so the id
                // has to be looked up.
                message.teamId = m_world.teams()[static_cast<size_t>(goal.host ? match.facts().host : match.facts().guest)].id;
            } else if (kind == 1 && match.phase(m_now) == Match::Phase::Finished) {
                message.type = "race_end";
                message.addTime = match.end();
            } else {
                message.type = "race_begin";
                message.addTime = match.kickoff();
            }
            drafts.push_back(message);
        }
        CommunityStore::Message notice;
        notice.userId = user->id;
        notice.type = "system";
        notice.text = "欢迎来到社区：发布竞猜、关注高手、赢取金币。";
        // Never dated before the account existed: a user created two days ago gets it two days
        // ago, one created a month ago gets it nine days ago.
        notice.addTime = std::max(user->createdAt, m_now - 9 * 86400);
        notice.read = true;
        drafts.push_back(notice);
    }
    // The drafts were made source by source. Sorting by time before adding means that
    // AccountOperations, which reads a user's messages from the back, meets the newest first.
    std::stable_sort(drafts.begin(), drafts.end(), [](const auto& a, const auto& b) { return a.addTime < b.addTime; });
    for (auto& message : drafts)
        store.addMessage(std::move(message));
}

void CommunityGenerator::makeTransactions(CommunityStore& store) const
{
    Random random(m_seed, "community transactions");
    std::map<std::int64_t, std::vector<CommunityStore::Transaction>> perUser;
    auto add = [&](std::int64_t user, std::string type, std::int64_t amount, double at, std::int64_t race = 0) {
        CommunityStore::Transaction t;
        t.userId = user;
        t.tranType = std::move(type);
        t.amount = amount;
        t.status = "COMPLETED";
        t.addTime = at;
        t.raceId = race;
        perUser[user].push_back(std::move(t));
        // The pointer leads into the user's vector and holds only until the next entry for that
        // user is added, as the vector may then move its contents. The exchange below finishes
        // with it before any such call.
        return &perUser[user].back();
    };
    for (const auto& tip : store.tips) {
        add(tip.userId, "post_jingcai", tip.stake, tip.addTime, tip.raceId);
        if (tip.result != -100) {
            auto match = m_world.match(tip.raceId);
            // A tip is booked as the full stake going out and, once settled, the stake plus its
            // result coming back. A stake of 100 with a result of 90 returns 190; with a result of
            // -100 nothing is left and no entry is made.
            std::int64_t returned = tip.stake + tip.resultCoin;
            if (returned > 0)
                add(tip.userId, "jingcai_return", returned, match ? match->end() : tip.addTime, tip.raceId);
        }
    }
    for (const auto& [buyer, tipId] : store.purchases) {
        const auto* tip = store.tip(tipId);
        if (!tip)
            continue;
        // A purchase follows the tip by a minute to a day but is held back to now, so a fresh tip
        // has no sale in the future. Buyer and tipster get entries with the same price and time,
        // one paying and one earning.
        double at = std::min(m_now, tip->addTime + static_cast<double>(random.between(60, 86400)));
        add(buyer, "buy_jingcai", tip->price, at, tip->raceId);
        add(tip->userId, "sell_jingcai", tip->price, at, tip->raceId);
    }
    auto products = store.products;
    auto raceIds = m_world.matchesAround(m_now, [&](const Match& match) { return match.kickoff() < m_now; });
    for (const auto* user : m_users.all()) {
        for (int day = 1; day <= 9; ++day) {
            // The random part stays below 40000 seconds, less than a day, so two check-ins of a
            // user never swap places and lie more than twelve hours apart.
            if (random.chance(0.55))
                add(user->id, "qiandao", 10, m_now - day * 86400.0 - static_cast<double>(random.between(0, 40000)));
        }
        // A first amount only; the balancing below raises it where the history needs more.
        add(user->id, "get_free_coin", 100, user->createdAt);
        if (!raceIds.empty() && random.chance(0.4)) {
            const Match& match = *raceIds[static_cast<size_t>(random.between(0, static_cast<std::int64_t>(raceIds.size()) - 1))];
            add(user->id, "buy_race", 10, match.kickoff() - 3600, match.id());
        }
        if (random.chance(0.3)) {
            const auto& product = random.pick(products);
            auto* t = add(user->id, "exchange_product", product.coin, m_now - static_cast<double>(random.between(3600, 8 * 86400)));
            t->productId = product.id;
            static const std::vector<std::string> states = { "PENDING", "IN_PROGRESS", "PRODUCT_SENT", "COMPLETED" };
            t->status = random.pick(states);
            // Only a parcel on its way carries a carrier and a tracking number; in the other
            // states both keep their defaults.
            if (t->status == "PRODUCT_SENT") {
                t->company = "迅达快递";
                t->number = "SP" + std::to_string(random.between(100000000, 999999999));
            }
        }
    }
    // The history adds up to the user's coins: the welcome gift comes first and is as large as
    // keeps every balance at or above zero, and the coins are where the history ends (at least as
    // many as were drawn for the user).
    std::vector<CommunityStore::Transaction> all;
    for (auto& [user, list] : perUser) {
        std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.addTime < b.addTime; });
        auto gift = std::find_if(list.begin(), list.end(), [](const auto& t) { return t.tranType == "get_free_coin"; });
        // A tip or another entry can be dated before the account's creation, which would put
        // spending ahead of the gift. The gift takes the earliest time and moves to the front,
        // while the others keep their order.
        if (gift != list.end() && gift != list.begin()) {
            gift->addTime = list.front().addTime;
            std::rotate(list.begin(), gift, gift + 1);
        }
        auto signedAmount = [](const CommunityStore::Transaction& t) { return CommunityStore::isCredit(t.tranType) ? t.amount : -t.amount; };
        std::int64_t balance = 0;
        std::int64_t lowest = 0;
        for (const auto& t : list) {
            balance += signedAmount(t);
            lowest = std::min(lowest, balance);
        }
        User* owner = m_users.find(user);
        std::int64_t drawn = owner ? owner->coins : 0;
        // Covers both the deepest dip and the gap to the drawn coins. Entries of +100, -300 and
        // +50 give balances of 100, -200 and -150; with 400 coins drawn, extra is the largest of
        // 0, 200 and 550. The gift becomes 650 and the balances 650, 350 and 400.
        std::int64_t extra = std::max({ std::int64_t(0), -lowest, drawn - balance });
        if (!list.empty() && list.front().tranType == "get_free_coin")
            list.front().amount += extra;
        balance = 0;
        // The balances need a second pass because the larger gift lifts every one of them.
        for (auto& t : list) {
            balance += signedAmount(t);
            t.balance = balance;
        }
        // This changes the caller's users although the method is const. Without it the coins shown
        // for a user would not match the balance of the last transaction.
        if (owner)
            owner->coins = balance;
        all.insert(all.end(), list.begin(), list.end());
    }
    // Merges all users into one history by time. The sort has to be stable: a gift shares its time
    // with the entry it was moved ahead of, and swapping the two would put their balances out of
    // order.
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.addTime < b.addTime; });
    for (auto& t : all)
        store.addTransaction(std::move(t));
}

}
