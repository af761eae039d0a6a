// Laying out a row of every list of the app with a word of a megabyte, without a break, in every
// text field the service fills: the row is made, given its content and laid out (its height asked
// for where the list asks for one), as a list does for a row coming into view. Beside each, the same
// row with the texts of its sample answer. Goal: every row within one frame (16 ms) whatever the
// service sends.
//
// Each round builds the contents anew with words that differ from every earlier round's (so no text
// was measured before) and times one layout of each row (thread CPU time); reported: the median and
// the spread of the rounds. The words are cut to a display length (ui/DisplayText) before any label
// measures them, and labels that could take any number of lines end after a few.
#include "bench/SideBySide.h"
#include "community/FriendCellView.h"
#include "community/NewsCellView.h"
#include "community/RaceCommentTableViewCell.h"
#include "detail/PanKouHistoryRowContent.h"
#include "detail/PanKouHistoryTableViewCell.h"
#include "detail/RaceEventTableViewCell.h"
#include "kit/base/Localization.h"
#include "kit/net/AnswerFileNames.h"
#include "kit/ui/Label.h"
#include "kit/ui/Screen.h"
#include "profile/CommentMessageCell.h"
#include "profile/NotificationMessageCell.h"
#include "profile/NotificationMessageContent.h"
#include "profile/UserTransactionTableViewCell.h"
#include "races/HotRaceView.h"
#include "service/models/ResEvent.h"
#include "service/models/ResLeague.h"
#include "service/models/ResLiveBroadcastData.h"
#include "service/models/ResNewsList.h"
#include "service/models/ResNotificationMessage.h"
#include "service/models/ResRace.h"
#include "service/models/ResRaceComment.h"
#include "service/models/ResRaceRecommendListData.h"
#include "service/models/ResRankRateUser.h"
#include "service/models/ResTransaction.h"
#include "service/models/ResUser.h"
#include "service/models/ResWinLosePanKouData.h"
#include "tips/RankRateCellView.h"
#include "tips/RankWealthCellView.h"
#include "tips/RecommendDetailCellView.h"
#include "ui/DisplayText.h"
#include "ui/races/RaceRowContent.h"
#include "ui/races/RaceTableViewCell.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// 1 << 20 is 1,048,576 bytes, and wordOfRound keeps to exactly this length. The word is built once
// a round and then copied into each text field that fill replaces, so a row with five such fields
// carries about 5 MB.
constexpr size_t WordLength = 1 << 20;
// Fifteen rounds use the letters a to o, so no two rounds share even the repeated letter; from 27
// rounds on, only the number at the front would tell the words apart.
constexpr int Rounds = 15;
// In seconds, as benchsupport::threadCpuSeconds counts. It is compared with the processor time of
// the laying-out thread, not with elapsed time, so waiting does not count against a row.
constexpr double Frame = 0.016;

// The keys whose texts are no text a row shows: codes that choose what a row shows, identities and
// picture addresses. They keep their sample values.
const std::set<std::string> CodeKeys = { "id", "user_id", "race_id", "team_id", "i", "type", "tran_type", "status", "yazhu", "photo",
    "photo_url", "f", "t", "initial", "result" };

// Reads one sample answer from the project directory; a name such as "race/comment" contains its
// folder. The parse is told not to throw, so a missing or malformed file yields a discarded value,
// and the failure shows only when a row's `item` calls at() on it, which throws.
nlohmann::json answer(const std::string& name)
{
    std::ifstream in(kit::AnswerFileNames::projectDirectory() / (name + ".json"));
    return nlohmann::json::parse(in, nullptr, false);
}

// The json with every text outside CodeKeys replaced by `word` (or left as it was, for the sample).
void fill(nlohmann::json& json, const std::string* word, const std::set<std::string>& keep = CodeKeys)
{
    // A string is replaced only where it is the value of a key, because the key decides whether it
    // is kept. Numbers, booleans and nulls are left alone, so the models still meet the types the
    // sample has.
    if (json.is_object()) {
        for (auto it = json.begin(); it != json.end(); ++it) {
            if (it->is_string()) {
                // Without a word the walk changes nothing. With one, { "id": "7", "name": "Ann" }
                // keeps "7" and has "Ann" replaced.
                if (word && !keep.contains(it.key()))
                    *it = *word;
            } else {
                // A nested object or array is entered whatever its own key is: `keep` protects
                // strings, not whole branches.
                fill(*it, word, keep);
            }
        }
    } else if (json.is_array()) {
        for (auto& element : json)
            fill(element, word, keep);
    }
}

// A row of a list: from its item of a sample answer (its texts replaced or not), the work of one
// layout, ready to run.
struct Row {
    // The label of the row's line in the report.
    std::string name;
    // The path of the sample answer without ".json"; empty when the row needs none, and `item` is
    // then called with an empty object.
    std::string file;
    // Picks the row's item out of the whole answer and returns it by value, so main can fill that
    // copy without touching the answer.
    std::function<nlohmann::json(const nlohmann::json&)> item;
    // Work is split in two here: calling `prepare` decodes the item and makes the cell, which is
    // not timed, and calling the function it returns sets the content and lays it out, which is.
    // Anything moved from one half to the other changes what the figures mean.
    std::function<std::function<void()>(const nlohmann::json&)> prepare;
};

// Read anew at each call, which the rows do inside `prepare`. The screen's size must therefore be
// set before the first `prepare` runs.
double width()
{
    return kit::Screen::mainScreen().bounds().width();
}

// Makes a fresh cell as wide as the screen. The height is the caller's nominal one; rows that
// compute their own height are asked for it in the timed part.
template<typename Cell>
std::shared_ptr<Cell> makeCell(double height)
{
    auto cell = std::make_shared<Cell>(kit::TableViewCellStyle::Default, "row");
    cell->setFrame({ 0, 0, width(), height });
    return cell;
}

// The table of rows to measure. Nothing is read, decoded or laid out here; the functions do that
// when main calls them. The helper lambdas below are copied into the table, so they need not
// outlive this call.
std::vector<Row> rows()
{
    // Holds the list's name as a bare pointer, so it must be given a string literal or something
    // else that outlives the table. A list that is missing or too short makes at() throw.
    auto at = [](const char* list, size_t index) {
        return [list, index](const nlohmann::json& answer) { return answer.at(list).at(index); };
    };
    auto notification = [](size_t index) {
        return [index](const nlohmann::json& item) -> std::function<void()> {
            auto message = ResNotificationMessage::initWithDictionary(kit::Json(item));
            auto cell = makeCell<NotificationMessageCell>(60);
            return [message, cell] {
                // Building the content from the message belongs to the timed part, since a list
                // does it too for a row coming into view.
                cell->setContent(NotificationMessageContent::make(*message));
                cell->getCellHeight();
            };
        };
    };
    // Shared by two rows that differ only in the sample record they take, a shipped exchange and a
    // tip sold.
    auto transaction = [](const nlohmann::json& item) -> std::function<void()> {
        auto record = ResTransaction::initWithDictionary(kit::Json(item));
        auto cell = makeCell<UserTransactionTableViewCell>(95);
        return [record, cell] {
            cell->setTransaction(*record);
            cell->layoutIfNeeded();
        };
    };
    return {
        { "comment row, a reply", "race/comment", at("comments", 0),
            [](const nlohmann::json& item) -> std::function<void()> {
                auto comment = ResRaceComment::initWithDictionary(kit::Json(item));
                auto cell = makeCell<RaceCommentTableViewCell>(80);
                return [comment, cell] {
                    // The closure holds both the comment and the cell, so they live until the
                    // timed call is over.
                    cell->setComment(comment);
                    cell->getCellHeight();
                };
            } },
        { "comment reply message row", "user/notification/comment", at("notifications", 0),
            [](const nlohmann::json& item) -> std::function<void()> {
                auto message = ResNotificationMessage::initWithDictionary(kit::Json(item));
                auto cell = makeCell<CommentMessageCell>(80);
                return [message, cell] {
                    cell->setMessage(*message);
                    cell->getCellHeight();
                };
            } },
        { "goal notification row", "user/notification", at("notifications", 0), notification(0) },
        { "match begin notification row", "user/notification", at("notifications", 3), notification(3) },
        { "match end notification row", "user/notification", at("notifications", 4), notification(4) },
        { "new follower notification row", "user/notification", at("notifications", 5), notification(5) },
        { "tip result notification row", "user/notification", at("notifications", 6), notification(6) },
        { "coin transaction row, a shipped exchange", "user/transaction", at("transactions", 1), transaction },
        { "coin transaction row, a tip sold", "user/transaction", at("transactions", 2), transaction },
        { "news feed row", "dongtai/hot", at("dongtai", 0),
            [](const nlohmann::json& item) -> std::function<void()> {
                auto news = ResNews::initWithDictionary(kit::Json(item));
                auto view = std::make_shared<NewsCellView>();
                // This row is asked for its height rather than laid out in a frame given here.
                return [news, view] {
                    view->setNews(news);
                    view->getViewHeight();
                };
            } },
        { "live match row", "score", at("rs", 0),
            [](const nlohmann::json& item) -> std::function<void()> {
                // The model decodes a whole answer, not a single match, so the item is wrapped as
                // { "rs": [item] } and its first race taken back out. This happens before the
                // timing starts.
                auto data = ResLiveBroadcastData::initWithDictionary(kit::Json(nlohmann::json { { "rs", nlohmann::json::array({ item }) } }));
                auto race = data->races()->front();
                auto cell = makeCell<RaceTableViewCell>(90);
                return [race, cell] {
                    // Chooses the form of a match being played, with a running score and the live
                    // line, so the row is measured with those parts asked for.
                    RaceRowOptions options;
                    options.phase = RaceRowOptions::Phase::Live;
                    options.score = RaceRowOptions::Score::Running;
                    options.showsLiveLine = true;
                    cell->setContent(RaceRowContent::make(*race, options));
                    cell->layoutIfNeeded();
                };
            } },
        { "hot match card", "race/explore", at("ongoing", 0),
            [](const nlohmann::json& item) -> std::function<void()> {
                auto race = ResRace::initWithDictionary(kit::Json(item));
                // This view takes its frame when it is made, so it does not go through makeCell.
                auto view = std::make_shared<HotRaceView>(kit::Rect { 0, 0, width(), 89 });
                return [race, view] {
                    view->setRace(race);
                    view->layoutIfNeeded();
                };
            } },
        { "tip row", "jingcai/list", at("jingcai", 0),
            [](const nlohmann::json& item) -> std::function<void()> {
                // Wrapped in a list of one, as for the live match row, here under "jingcai".
                auto data = ResRaceRecommendListData::initWithDictionary(kit::Json(nlohmann::json { { "jingcai", nlohmann::json::array({ item }) } }));
                auto tip = data->recommends()->front();
                auto view = std::make_shared<RecommendDetailCellView>();
                view->setFrame({ 0, 0, width(), 90 });
                return [tip, view] {
                    view->setRecommendDetail(tip);
                    view->layoutIfNeeded();
                };
            } },
        { "professional rank row", "paihang/zhuanjia", at("users", 0),
            [](const nlohmann::json& item) -> std::function<void()> {
                auto user = ResRankRateUser::initWithDictionary(kit::Json(item));
                auto view = std::make_shared<RankRateCellView>();
                view->setFrame({ 0, 0, width(), 60 });
                return [user, view] {
                    view->setUser(user);
                    // The three figures are set apart from the user. One that the item lacks is
                    // shown as "0", so the label has a text to lay out either way.
                    view->setRaceCount(user->weekRecommendCount().value_or("0"));
                    view->setWinRate(user->weekWinRate().value_or("0"));
                    view->setReturnRate(user->weekReturnRate().value_or("0"));
                    view->layoutIfNeeded();
                };
            } },
        { "wealth rank row", "paihang/caifu", at("users", 0),
            [](const nlohmann::json& item) -> std::function<void()> {
                auto user = ResUser::initWithDictionary(kit::Json(item));
                auto view = std::make_shared<RankWealthCellView>();
                view->setFrame({ 0, 0, width(), 60 });
                return [user, view] {
                    view->setUser(user);
                    view->setCoinCount(user->coinCount().value_or("0"));
                    view->layoutIfNeeded();
                };
            } },
        { "follow list row", "user/following", at("users", 0),
            [](const nlohmann::json& item) -> std::function<void()> {
                auto user = ResUser::initWithDictionary(kit::Json(item));
                auto view = std::make_shared<FriendCellView>(kit::Rect { 0, 0, width(), 60 });
                return [user, view] {
                    view->setUser(user);
                    view->layoutIfNeeded();
                };
            } },
        { "odds history row, win-draw-lose", "",
            [](const nlohmann::json&) { return nlohmann::json { { "host_sp", "1.85" }, { "tie_sp", "3.20" }, { "guest_sp", "4.10" }, { "host_goal", 1 }, { "guest_goal", 0 }, { "passed_sec", 1800 } }; },
            [](const nlohmann::json& item) -> std::function<void()> {
                // The item is written out in the table instead of read from a file. Its three odds
                // are strings and become the word; the goals and the seconds are numbers and stay
                // as they are.
                auto snapshot = ResWinLosePanKouData::initWithDictionary(kit::Json(item));
                auto cell = makeCell<PanKouHistoryTableViewCell>(30);
                return [snapshot, cell] {
                    cell->setContent(PanKouHistoryRowContent::make(PanKouHistoryRowContent::Market::WinLose, *snapshot, nullptr));
                    cell->layoutIfNeeded();
                };
            } },
        // The events tab and the data centre's browser fill the platform's plain row, as below.
        { "match event row", "race/view", [](const nlohmann::json& answer) { return answer.at("race").at("events").at(0); },
            [](const nlohmann::json& item) -> std::function<void()> {
                auto event = ResEvent::initWithDictionary(kit::Json(item));
                auto cell = makeCell<RaceEventTableViewCell>(30);
                return [event, cell] {
                    // The plain text label is filled directly, so the cut to a display length is
                    // made here, inside the timed part. Without it the label would be handed the
                    // whole megabyte.
                    cell->textLabel()->setText(DisplayText::name(event->content()));
                    // Only the label was changed, so the cell itself is marked before its layout
                    // is asked for.
                    cell->setNeedsLayout();
                    cell->layoutIfNeeded();
                };
            } },
        { "league browser row", "league", at("leagues", 0),
            [](const nlohmann::json& item) -> std::function<void()> {
                auto league = ResLeague::initWithDictionary(kit::Json(item));
                auto cell = makeCell<kit::TableViewCell>(44);
                return [league, cell] {
                    // The same steps as for the match event row, on the platform's own cell class.
                    cell->textLabel()->setText(DisplayText::name(league->name()));
                    cell->setNeedsLayout();
                    cell->layoutIfNeeded();
                };
            } },
    };
}

// A word of a megabyte that no earlier round used: one letter repeated, after the round's number.
std::string wordOfRound(int round)
{
    // The parentheses matter: with braces this would be a string of two characters instead of a
    // letter repeated WordLength times.
    std::string word(WordLength, static_cast<char>('a' + round % 26));
    const std::string mark = "w" + std::to_string(round);
    // Overwrites as many letters as the mark has, so the length stays the same: round 3 gives
    // "w3ddd…" and round 14 "w14ooo…".
    word.replace(0, mark.size(), mark);
    return word;
}

}

// Lays out each row once untimed, then in each round times it with its sample texts and with the
// round's word, and prints one line a row. The exit status is 0 only if no row reached a frame
// with the word in any round, so a script can act on it.
int main()
{
    kit::Localization::shared().setPreferredLanguages({ "zh-Hans" });
    std::printf("laying out one row of each list, 320x568 points; a word of %zu bytes without a break in every text field\n", WordLength);
    std::printf("  load before: %s\n", benchsupport::loadAverage().c_str());
    // Must come before any `prepare`, since the cells take their width from the screen. The size
    // is also written out in the heading printed above; change both together.
    kit::Screen::mainScreen().setSize({ 320, 568 });
    struct Result {
        std::vector<double> sample;
        std::vector<double> word;
    };
    auto all = rows();
    // Runs parallel to `all`: results[k] belongs to all[k].
    std::vector<Result> results(all.size());
    // A first layout of each row loads the fonts and pictures: not timed.
    for (size_t k = 0; k < all.size(); ++k) {
        auto source = all[k].file.empty() ? nlohmann::json::object() : answer(all[k].file);
        auto item = all[k].item(source);
        // Prepares and lays out in one go; the cell is dropped at once, as each later round makes
        // its own.
        all[k].prepare(item)();
    }
    for (int round = 0; round < Rounds; ++round) {
        const std::string word = wordOfRound(round);
        for (size_t k = 0; k < all.size(); ++k) {
            // Read and parsed again in every round, outside the timing, because fill changes the
            // item taken from it.
            auto source = all[k].file.empty() ? nlohmann::json::object() : answer(all[k].file);
            auto item = all[k].item(source);
            auto sample = all[k].prepare(item);
            double start = benchsupport::threadCpuSeconds();
            // Runs before fill touches the item, so this layout sees the sample texts. They are
            // the same in every round and were already laid out once above; only the word is new
            // each time.
            sample();
            results[k].sample.push_back(benchsupport::threadCpuSeconds() - start);
            fill(item, &word);
            // A new model and a new cell, so nothing set on the sample's cell carries over into
            // this measurement.
            auto hostile = all[k].prepare(item);
            start = benchsupport::threadCpuSeconds();
            hostile();
            results[k].word.push_back(benchsupport::threadCpuSeconds() - start);
        }
    }
    std::printf("  load after:  %s\n", benchsupport::loadAverage().c_str());
    std::printf("  %d rounds, thread CPU time; median [lowest-highest round]\n", Rounds);
    std::printf("  %-44s %22s %26s\n", "row", "sample texts", "megabyte words");
    bool met = true;
    for (size_t k = 0; k < all.size(); ++k) {
        auto sample = benchsupport::spreadOf(results[k].sample);
        auto word = benchsupport::spreadOf(results[k].word);
        // Judged by the slowest round, not the median: one round of 16 ms or more among the
        // fifteen fails the whole run. The sample's times are reported but do not count.
        met = met && word.high < Frame;
        // Seconds become milliseconds here, so 0.0123 prints as 12.30. The verdict uses the
        // unrounded time: 15.998 ms prints as 16.00 and still passes.
        std::printf("  %-44s %7.2f ms [%.2f-%.2f] %9.2f ms [%.2f-%.2f]%s\n", all[k].name.c_str(), sample.median * 1e3, sample.low * 1e3, sample.high * 1e3,
            word.median * 1e3, word.low * 1e3, word.high * 1e3, word.high < Frame ? "" : "  OVER ONE FRAME");
    }
    std::printf("every row laid out within one frame (%.0f ms) in every round: %s\n", Frame * 1e3, met ? "yes" : "NO");
    return met ? 0 : 1;
}
