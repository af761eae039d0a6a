// Service texts are cut to a display length before a row measures them, and no row's label takes
// any number of lines: a megabyte of text in every field of a row's content cannot make the row
// wrap it, while ordinary texts show whole.
#include "ui/DisplayText.h"

#include "community/FriendCellView.h"
#include "community/NewsCellView.h"
#include "community/RaceCommentTableViewCell.h"
#include "kit/base/Utf8.h"
#include "kit/ui/Label.h"
#include "profile/CommentMessageCell.h"
#include "profile/NotificationMessageCell.h"
#include "profile/NotificationMessageContent.h"
#include "profile/UserTransactionTableViewCell.h"
#include "races/HotRaceView.h"
#include "service/models/ResLiveBroadcastData.h"
#include "service/models/ResNews.h"
#include "service/models/ResNotificationMessage.h"
#include "service/models/ResRace.h"
#include "service/models/ResRaceComment.h"
#include "service/models/ResRaceRecommendListData.h"
#include "service/models/ResTransaction.h"
#include "service/models/ResUser.h"
#include "tests/support/AnswerFiles.h"
#include "tests/support/UITest.h"
#include "tests/support/ViewQuery.h"
#include "tips/RecommendDetailCellView.h"
#include "ui/races/RaceRowContent.h"
#include "ui/races/RaceTableViewCell.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <set>
#include <string>

namespace {

// Characters (code points) of a text.
size_t characters(const std::string& text)
{
    // In UTF-8 the bytes after a character's first have the form 10xxxxxx, so counting all others
    // counts code points: "字" is three bytes and adds one.
    size_t count = 0;
    for (unsigned char c : text)
        count += (c & 0xC0) != 0x80;
    return count;
}

// Needed for characters of several bytes, since the string constructor that takes a count repeats
// a single byte. Zero or fewer times gives an empty text.
std::string repeated(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

TEST(DisplayText, NamesAndTextsAreCutToTheirLengthsOrdinaryOnesNot)
{
    struct Case {
        const char* name;
        std::string shown;
        std::string expected;
    };
    const std::string comment500(500, 'c');
    // The name limit is tried on both sides: 64 characters stay whole, and 65 become 64 plus an
    // ellipsis, so a cut name is 65 characters long. The 70 Chinese characters take 210 bytes; a
    // limit counted in bytes would cut them much earlier and could split one.
    const Case cases[] = {
        { "an ordinary team name", DisplayText::name(std::string("北原联")), "北原联" },
        { "no name", DisplayText::name(std::optional<std::string>()), "" },
        { "a name of 64 characters", DisplayText::name(std::string(64, 'n')), std::string(64, 'n') },
        { "a name of 65 characters", DisplayText::name(std::string(65, 'n')), std::string(64, 'n') + "\u2026" },
        { "a comment of 500 characters", DisplayText::text(comment500), comment500 },
        { "a word of a megabyte", DisplayText::text(std::string(1 << 20, 'w')), std::string(DisplayText::TextLength, 'w') + "\u2026" },
        { "Chinese text counts characters", DisplayText::name(repeated("字", 70)), repeated("字", 64) + "\u2026" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.shown, c.expected);
    }
}

// The sample answer's item with every text (but codes, identities and addresses) replaced.
nlohmann::json itemWith(const char* file, const char* list, size_t index, const std::string& word)
{
    // The checked lookups further down throw when the list or the item is missing, so a changed
    // sample answer cannot quietly yield an empty item.
    auto bytes = testsupport::AnswerFiles::read(file);
    EXPECT_TRUE(bytes) << file;
    auto item = nlohmann::json::parse(kit::toString(*bytes)).at(list).at(index);
    // These keys are skipped at any depth, so the item keeps its kind and state and still takes
    // the same path through the models and rows.
    static const std::set<std::string> keep = { "id", "user_id", "race_id", "team_id", "i", "type", "tran_type", "status", "yazhu", "photo", "photo_url", "f", "t" };
    // A std::function, because the lambda has to call itself for nested objects and arrays.
    std::function<void(nlohmann::json&)> replace = [&](nlohmann::json& json) {
        for (auto it = json.begin(); it != json.end(); ++it) {
            // The object test must come before key(), which throws on an array's iterator. Strings
            // that stand directly in an array are therefore left as they are, and so are numbers,
            // booleans and nulls.
            if (it->is_string() && json.is_object() && !keep.contains(it.key()))
                *it = word;
            else if (it->is_structured())
                replace(*it);
        }
    };
    replace(item);
    return item;
}

class RowsOfServiceTextTest : public testsupport::UITest { };

// Every row of the lists that show service text, its content's every text a long word: each label
// holds no more than its display length (a format around at most a few of them), none takes any
// number of lines, and the row's height stays that of a row.
TEST_F(RowsOfServiceTextTest, NoLabelOfARowHoldsMoreThanItsDisplayLengthOrTakesAnyNumberOfLines)
{
    // One unbroken word far above every display length, so a label that skips the cut stands out
    // by both its length and its height.
    const std::string word(100000, 'w');
    const double width = 320;
    // The cases hold functions, not finished rows, so each row is built inside the loop under the
    // trace that names it.
    struct Case {
        const char* name;
        std::function<std::shared_ptr<kit::View>()> make;
    };
    const Case cases[] = {
        { "comment row, a reply", [&] {
             auto cell = std::make_shared<RaceCommentTableViewCell>();
             cell->setComment(ResRaceComment::initWithDictionary(kit::Json(itemWith("race/comment", "comments", 0, word))));
             // The height is asked for after the content is set, so it is that of the filled row
             // and would show text that wraps without limit.
             cell->setFrame({ 0, 0, width, cell->getCellHeight() });
             return cell;
         } },
        { "comment reply message row", [&] {
             auto message = ResNotificationMessage::initWithDictionary(kit::Json(itemWith("user/notification/comment", "notifications", 0, word)));
             auto cell = std::make_shared<CommentMessageCell>();
             cell->setMessage(*message);
             cell->setFrame({ 0, 0, width, cell->getCellHeight() });
             return cell;
         } },
        { "goal notification row", [&] {
             auto cell = std::make_shared<NotificationMessageCell>();
             cell->setContent(NotificationMessageContent::make(*ResNotificationMessage::initWithDictionary(kit::Json(itemWith("user/notification", "notifications", 0, word)))));
             cell->setFrame({ 0, 0, width, cell->getCellHeight() });
             return cell;
         } },
        { "tip result notification row", [&] {
             auto cell = std::make_shared<NotificationMessageCell>();
             // Item 6 of the same answer that gives the goal row its item 0: the kind of
             // notification comes from the sample, as its type field is not replaced.
             cell->setContent(NotificationMessageContent::make(*ResNotificationMessage::initWithDictionary(kit::Json(itemWith("user/notification", "notifications", 6, word)))));
             cell->setFrame({ 0, 0, width, cell->getCellHeight() });
             return cell;
         } },
        { "coin transaction row, a shipped exchange", [&] {
             auto cell = std::make_shared<UserTransactionTableViewCell>();
             // This row is given a fixed height rather than asked for one, so here the checks on
             // the labels carry the test, not the height.
             cell->setFrame({ 0, 0, width, 95 });
             cell->setTransaction(*ResTransaction::initWithDictionary(kit::Json(itemWith("user/transaction", "transactions", 1, word))));
             cell->layoutIfNeeded();
             return cell;
         } },
        { "news feed row", [&] {
             auto view = std::make_shared<NewsCellView>();
             view->setNews(ResNews::initWithDictionary(kit::Json(itemWith("dongtai/hot", "dongtai", 0, word))));
             view->setFrame({ 0, 0, width, view->getViewHeight() });
             return view;
         } },
        { "live match row", [&] {
             // The model reads a whole answer, so the single item is wrapped in an "rs" list again
             // before parsing. The front() below relies on that one race coming through.
             auto data = ResLiveBroadcastData::initWithDictionary(kit::Json(nlohmann::json { { "rs", nlohmann::json::array({ itemWith("score", "rs", 0, word) }) } }));
             auto cell = std::make_shared<RaceTableViewCell>(kit::TableViewCellStyle::Default, "row");
             cell->setFrame({ 0, 0, width, 90 });
             RaceRowOptions options;
             // Turns on the live line as well, so that its texts are part of what is checked.
             options.showsLiveLine = true;
             cell->setContent(RaceRowContent::make(*data->races()->front(), options));
             cell->layoutIfNeeded();
             return cell;
         } },
        { "hot match card", [&] {
             auto view = std::make_shared<HotRaceView>(kit::Rect { 0, 0, width, 89 });
             view->setRace(ResRace::initWithDictionary(kit::Json(itemWith("race/explore", "ongoing", 0, word))));
             view->layoutIfNeeded();
             return view;
         } },
        { "tip row", [&] {
             // Wrapped under the list's own key for the same reason as the live match.
             auto data = ResRaceRecommendListData::initWithDictionary(kit::Json(nlohmann::json { { "jingcai", nlohmann::json::array({ itemWith("jingcai/list", "jingcai", 0, word) }) } }));
             auto view = std::make_shared<RecommendDetailCellView>();
             view->setFrame({ 0, 0, width, 90 });
             view->setRecommendDetail(data->recommends()->front());
             view->layoutIfNeeded();
             return view;
         } },
        { "follow list row", [&] {
             auto view = std::make_shared<FriendCellView>(kit::Rect { 0, 0, width, 60 });
             view->setUser(ResUser::initWithDictionary(kit::Json(itemWith("user/following", "users", 0, word))));
             view->layoutIfNeeded();
             return view;
         } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto row = c.make();
        // A loose bound is enough: even at 100 letters a line, an uncut word of 100000 letters
        // would take 1000 lines and go far past it.
        EXPECT_LT(row->frame().height(), 1000) << "the height of a row";
        // Labels are found by their class, not by name, so one added to a row later is checked
        // without a change here.
        for (auto* label : kit::ViewQuery::findViewsOfClass<kit::Label>(*row, false)) {
            const auto text = label->attributedText().string();
            // Only the start of the text goes into the trace, or a failure would print up to
            // 100000 letters.
            SCOPED_TRACE(text.substr(0, 40));
            // One bound serves every label: three cut names with their ellipses, 3 * 65 = 195
            // characters, one cut text, and 40 more for the words of a format and the text's own
            // ellipsis. An uncut word exceeds it many times over.
            EXPECT_LE(characters(text), 3 * (DisplayText::NameLength + 1) + DisplayText::TextLength + 40);
            // Zero lines means no limit in a label, so every label here has to name a number.
            EXPECT_GT(label->numberOfLines(), 0);
        }
    }
}

}
