// The paged lists of matches, data-centre entities, comments, posts, users, tips, messages and
// transactions.
#include "service/models/ResCountryData.h"
#include "service/models/ResDiaryData.h"
#include "service/models/ResLeaguesData.h"
#include "service/models/ResMyFavedList.h"
#include "service/models/ResNewsCommentsList.h"
#include "service/models/ResNewsList.h"
#include "service/models/ResNotificationMessageList.h"
#include "service/models/ResRaceCommentsList.h"
#include "service/models/ResRaceRecommendListData.h"
#include "service/models/ResRacesData.h"
#include "service/models/ResRankRateUser.h"
#include "service/models/ResTeamsData.h"
#include "service/models/ResUserCircleList.h"
#include "service/models/ResUserTransactionList.h"
#include "service/models/ResWealthList.h"
#include "tests/service/models/ModelFixture.h"

#include <nlohmann/json.hpp>

#include <functional>

namespace {

using kit::Json;

// Checks how paged answers become model objects: the total, the page number and the list of
// elements. A table of list classes, each reduced to one function signature, lets the same JSON
// cases run over classes with different element types. Further tests take up what single classes
// add: the favourite flag forced on, diary days read in the calendar's default time zone, and the
// element types that two user lists build from the same rows.
class PagedListsTest : public modeltest::ModelTest { };

// What a test needs of one list class: build it, and tell its page fields and how many elements its
// list holds (none when there is no list).
struct ListClass {
    const char* name;
    const char* key;
    // Writes total and page into the caller's variables and returns the element count. None and 0
    // are different results: none means the model holds no list, 0 means it holds an empty one.
    std::function<std::optional<size_t>(const Json&, unsigned long& total, unsigned long& page)> build;
};

// Both template types are deduced from the getter pointer, which must be const and return a
// reference to a ModelList. The pointer to an inherited getter has the type of the base that
// declares it, so List would then be that base and its initWithDictionary would be run.
template<typename List, typename Element>
ListClass listClass(const char* name, const char* key, const ModelList<Element>& (List::*list)() const)
{
    return { name, key, [list](const Json& answer, unsigned long& total, unsigned long& page) -> std::optional<size_t> {
                auto model = List::initWithDictionary(answer);
                total = model->totalCount();
                page = model->pageNumber();
                // The reference points into the model, which this lambda lets go of on return, so
                // just the size is handed out. Unary * binds tighter than .*, which makes this
                // ((*model).*list)().
                auto& elements = (*model.*list)();
                return elements ? std::optional(elements->size()) : std::nullopt;
            } };
}

std::vector<ListClass> allLists()
{
    // The key is the one in the answer and can differ from the getter's name: news() reads
    // "dongtai" and recommends() reads "jingcai".
    return {
        listClass("ResRacesData", "races", &ResRacesData::races),
        listClass("ResDiaryData", "races", &ResDiaryData::races),
        listClass("ResMyFavedList", "races", &ResMyFavedList::races),
        listClass("ResTeamsData", "teams", &ResTeamsData::teams),
        listClass("ResCountryData", "countries", &ResCountryData::countries),
        listClass("ResLeaguesData", "leagues", &ResLeaguesData::leagues),
        listClass("ResRaceCommentsList", "comments", &ResRaceCommentsList::comments),
        listClass("ResNewsCommentsList", "comments", &ResNewsCommentsList::comments),
        listClass("ResNewsList", "dongtai", &ResNewsList::news),
        listClass("ResUserCircleList", "users", &ResUserCircleList::users),
        listClass("ResRankList", "users", &ResRankList::users),
        listClass("ResWealthList", "users", &ResWealthList::users),
        listClass("ResRaceRecommendListData", "jingcai", &ResRaceRecommendListData::recommends),
        listClass("ResNotificationMessageList", "notifications", &ResNotificationMessageList::notifications),
        listClass("ResUserTransactionList", "transactions", &ResUserTransactionList::transactions),
    };
}

TEST_F(PagedListsTest, PagesAndTheirLists)
{
    for (auto& list : allLists()) {
        // The news-comment page alone has a list, empty, when there are no comments.
        const std::optional<size_t> noElements = std::string(list.name) == "ResNewsCommentsList" ? std::optional<size_t>(0) : std::nullopt;
        // The cases are rebuilt per class since they use its key and its value for no elements. A
        // total sent as the text "120" counts as 120, a missing total or page gives 0, two empty
        // objects count as 2, and an array of just 1 and "x" gives the same as an empty one.
        struct Case {
            Json answer;
            unsigned long total;
            unsigned long page;
            std::optional<size_t> count;
        } cases[] = {
            { Json::object(), 0, 0, noElements },
            { { { "total", "120" }, { "page", 2 }, { list.key, Json::array() } }, 120, 2, noElements },
            { { { "total", 120 }, { list.key, Json::array({ Json::object(), Json::object() }) } }, 120, 0, 2 },
            { { { list.key, Json::object() } }, 0, 0, noElements },
            { { { list.key, Json::array({ 1, "x" }) } }, 0, 0, noElements },
        };
        for (auto& c : cases) {
            // 99 is expected by no case, so an output that build leaves unwritten fails the
            // comparison.
            unsigned long total = 99, page = 99;
            auto count = list.build(c.answer, total, page);
            EXPECT_EQ(total, c.total) << list.name << " " << c.answer.dump();
            EXPECT_EQ(page, c.page) << list.name << " " << c.answer.dump();
            EXPECT_EQ(count, c.count) << list.name << " " << c.answer.dump();
        }
    }
}

TEST_F(PagedListsTest, FavouritesAreAlwaysFavourites)
{
    auto page = ResMyFavedList::initWithDictionary(json(R"({"races": [{"id": "1", "is_faved": 0}, {"id": "2"}]})"));
    for (auto& race : *page->races())
        EXPECT_TRUE(race->isFaved()) << *race;
    EXPECT_FALSE((*ResRacesData::initWithDictionary(json(R"({"races": [{"is_faved": 0}]})"))->races())[0]->isFaved());
}

TEST_F(PagedListsTest, DiaryDays)
{
    // Eight digits in a JSON string make a date; with dashes, as a number or as empty text the day
    // is none. 1435968000 is 16620 whole days of 86400 seconds, thus midnight UTC.
    struct Case {
        Json day;
        std::optional<kit::Date> date;
    } cases[] = {
        { "20150704", kit::Date::fromSeconds(1435968000) },
        { "2015-07-04", std::nullopt },
        { 20150704, std::nullopt },
        { "", std::nullopt },
    };
    for (auto& c : cases) {
        auto diary = ResDiaryData::initWithDictionary(Json { { "selected_day", c.day }, { "today_date", c.day } });
        EXPECT_EQ(diary->selectedDay(), c.date) << c.day.dump();
        EXPECT_EQ(diary->todayDate(), c.date) << c.day.dump();
    }
    // The same text now means midnight in Shanghai, eight hours earlier: 1435968000 - 28800 =
    // 1435939200.
    kit::Calendar::setDefaultTimeZone("Asia/Shanghai");
    auto diary = ResDiaryData::initWithDictionary(json(R"({"selected_day": "20150704", "selected_status": "2", "races": [{"id": "1"}]})"));
    EXPECT_EQ(diary->description(), "ResDiaryData{selectedDay=@1435939200, selectedStatus=\"2\", races=[ResRace{id=\"1\"}]}");
    kit::Calendar::setDefaultTimeZone("UTC");
}

TEST_F(PagedListsTest, RankingsAndTheWealthList)
{
    auto answer = fixture("ranks.json");
    auto ranking = ResRankList::initWithDictionary(answer);
    auto wealth = ResWealthList::initWithDictionary(answer);
    ASSERT_TRUE(ranking->users() && wealth->users());
    for (auto& user : *ranking->users()) {
        // For a polymorphic class, typeid on a reference gives the object's real type and not the
        // element type that the list declares.
        const auto& row = *user;
        EXPECT_EQ(typeid(row), typeid(ResRankRateUser));
    }
    for (auto& user : *wealth->users()) {
        const auto& row = *user;
        EXPECT_EQ(typeid(row), typeid(ResUser));
    }
    // A wealth row is read as a plain user: "coin" and "user_id" of the row itself.
    EXPECT_EQ((*wealth->users())[0]->description(), "ResUser{coinCount=\"9000\"}");
    EXPECT_EQ((*wealth->users())[1]->userName(), "top-level");
}

}
