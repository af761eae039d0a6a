// Where a paged list's paging stands after each answer: the rule the community's, the rankings' and
// the tips' lists share.
#include "ui/PagedRows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Rows = PagedRows<std::string>::Rows;

// An answer of `count` rows (one of them left empty by the server when `withEmpty`).
std::optional<Rows> page(int count, bool withEmpty = false)
{
    // The rows are named r0, r1 and so on by position, which lets a test tell which of them is
    // left after a removal.
    Rows rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(std::make_shared<std::string>("r" + std::to_string(i)));
    // The null comes on top of `count`, so page(2, true) holds three entries of which two are
    // expected to be kept.
    if (withEmpty)
        rows.push_back(nullptr);
    return rows;
}

TEST(PagedRows, EachAnswerMovesThePagingAsTheListsShowIt)
{
    struct Step {
        // The page, rows and total go into addPage; the remaining three fields are what the list
        // must report straight afterwards.
        uint64_t page;
        std::optional<Rows> rows;
        unsigned long total;
        size_t rowsAfter;
        uint64_t nextPage;
        bool hasMore;
    };
    // Page 1 is measured against the total: 10 rows of 25 offer more, 10 of 10 do not. A later
    // page without rows ends the list even at 20 of 30.
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        { "a first page short of the total offers more", { { 1, page(10), 25, 10, 2, true } } },
        { "a first page that is all there is offers none", { { 1, page(10), 10, 10, 2, false } } },
        { "an empty first page keeps an empty list that later pages join", { { 1, std::nullopt, 5, 0, 2, true }, { 2, page(3), 5, 3, 3, true } } },
        { "a later page appends and offers more while it brings rows", { { 1, page(10), 30, 10, 2, true }, { 2, page(10), 30, 20, 3, true }, { 3, page(0), 30, 20, 3, false } } },
        { "a refresh starts again from page 1", { { 1, page(10), 30, 10, 2, true }, { 2, page(10), 30, 20, 3, true }, { 1, page(4), 4, 4, 2, false } } },
        { "rows the answer leaves empty are skipped", { { 1, page(2, true), 9, 2, 2, true } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new list for every case starts at page 1, while the steps inside a case build on each
        // other.
        PagedRows<std::string> rows;
        EXPECT_EQ(rows.nextPage(), 1u);
        for (const auto& step : c.steps) {
            rows.addPage(step.page, step.rows, step.total);
            EXPECT_EQ(rows.rows().size(), step.rowsAfter);
            EXPECT_EQ(rows.nextPage(), step.nextPage);
            EXPECT_EQ(rows.hasMore(), step.hasMore);
        }
    }
}

TEST(PagedRows, ARowTakenOutLeavesThePagingAndClearStartsOver)
{
    PagedRows<std::string> rows;
    rows.addPage(1, page(3), 10);
    rows.erase(1);
    // Only two rows are left, so index 7 is out of range and must change nothing.
    rows.erase(7);
    ASSERT_EQ(rows.rows().size(), 2u);
    EXPECT_EQ(*rows.rows()[1], "r2");
    // Taking a row out does not pull the next page back.
    EXPECT_EQ(rows.nextPage(), 2u);
    EXPECT_TRUE(rows.hasMore());
    rows.clear();
    EXPECT_TRUE(rows.rows().empty());
    EXPECT_EQ(rows.nextPage(), 1u);
    EXPECT_FALSE(rows.hasMore());
}

}
