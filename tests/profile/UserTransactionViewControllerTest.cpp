/*
 * Exercises the transaction list at two levels: a single cell filled straight from recorded
 * transactions, and the whole screen loading pages through a scripted transport. In the screen
 * test an answer is registered first, then open() or loadMore() triggers the request and lets it
 * finish, and only then are rows and paging state checked. One test runs several scenarios,
 * rebuilding the fixture by hand between them.
 */
#include "profile/UserTransactionViewController.h"

#include "kit/base/Localization.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "profile/UserTransactionTableViewCell.h"
#include "service/NetworkManager.h"
#include "service/models/ResTransaction.h"
#include "tests/support/ScreenTest.h"
#include "ui/DataEmptyView.h"

#include <gtest/gtest.h>

namespace {

using Answer = kit::ScriptedTransport::Answer;

// Looks the wording up by key, so the expected texts below are composed from the same keys
// whatever the language.
std::string transactionText(const char* k)
{
    return kit::localizedString(k);
}

// A page of `count` check-ins with the answer's "total".
Answer transactionsPage(int count, int total)
{
    testsupport::JsonChanges changes { { "/total", std::to_string(total) } };
    // The path ending in "-" appends to the array. Ids restart at 0 on every page, so a second
    // page of 15 repeats ids 0 to 14 of the first; the expected 45 rows therefore also show that
    // equal ids are not merged.
    for (int i = 0; i < count; ++i)
        changes.push_back({ "/transactions/-", R"({"id":")" + std::to_string(i) + R"(","tran_type":"qiandao","amount":"10","status":"COMPLETED","balance":"100","add_time":1781000000})" });
    return testsupport::answerWith("user/transaction@empty", changes);
}

class UserTransactionTest : public testsupport::ScreenTest {
protected:
    // The session is set before the screen exists, so whatever the screen requests on opening
    // already runs for a logged-in user. Answers must be registered before this call.
    void open()
    {
        NetworkManager::manager().setSession(makeSession("1001"));
        screen = std::make_shared<UserTransactionViewController>(kit::TableViewStyle::Plain);
        ScreenTest::open(screen);
        settle();
        advance(0.5);
        settle();
        advance(1);
    }
    // An empty list has no section at all, so section 0 may only be asked for its rows once a
    // section exists.
    long rows() { return screen->tableView().numberOfSections() ? screen->tableView().numberOfRowsInSection(0) : 0; }
    void loadMore()
    {
        screen->beginLoading();
        settle();
        advance(1);
        settle();
    }
    // Replaced by each open(). After a TearDown() and SetUp() inside one test it still points at
    // the earlier screen until open() runs again.
    std::shared_ptr<UserTransactionViewController> screen;
};

TEST_F(UserTransactionTest, EachKindAndStateShowsItsTextsAndSign)
{
    const std::string match = "北岚超：枫港 v 白川";
    // user/transaction@rows.json: one transaction of each kind and state, in the order of the cases.
    struct Case {
        // Index into the recorded "/transactions" array, so reordering that file breaks the
        // pairing with the expected texts.
        int row;
        std::string title;
        std::string detail;
        std::string status;
        std::string balance;
        std::string amount;
    } cases[] = {
        { 0, transactionText("qiandao"), "2026/06/09", transactionText("status") + transactionText("status_completed"), transactionText("balance") + "110", transactionText("amount") + "+10" },
        { 1, transactionText("get_free_coin"), transactionText("empty"), transactionText("status") + transactionText("status_in_progress"), transactionText("balance") + "100", transactionText("amount") + "+100" },
        { 2, transactionText("buy_race"), match, transactionText("status") + transactionText("status_completed"), transactionText("balance") + "90", transactionText("amount") + "-10" },
        { 3, transactionText("submit_recommend"), match, transactionText("status") + transactionText("status_completed"), transactionText("balance") + "40", transactionText("amount") + "-50" },
        { 4, transactionText("buy_jingcai"), match, transactionText("status") + transactionText("status_completed"), transactionText("balance") + "35", transactionText("amount") + "-5" },
        { 5, transactionText("sell_jingcai"), match, transactionText("status") + transactionText("status_completed"), transactionText("balance") + "40", transactionText("amount") + "+5" },
        { 6, transactionText("jingcai_return"), match, transactionText("status") + transactionText("status_completed"), transactionText("balance") + "130", transactionText("amount") + "+90" },
        { 7, transactionText("buy_race"), transactionText("empty"), transactionText("status") + transactionText("status_completed"), transactionText("balance") + "90", transactionText("amount") + "-10" },
        { 8, transactionText("exchange_product"),
            "围巾\n" + transactionText("kuaidi_company") + "迅达\n" + transactionText("kuaidi_number") + "SP1", transactionText("status") + transactionText("status_product_sent"), transactionText("balance") + "1", transactionText("amount") + "-500" },
        { 9, transactionText("exchange_product"), "围巾",
            transactionText("status") + transactionText("status_pending"), transactionText("empty"), transactionText("amount") + "-500" },
        { 10, transactionText("empty"), transactionText("empty"), transactionText("status") + transactionText("status_pending"), transactionText("empty"), transactionText("amount") + "5" },
    };
    // Case 7 is a purchase without a match and case 10 has no recognised kind: both fall back to
    // the "empty" text, and case 10 shows its amount as a plain 5 with no sign.
    for (const auto& c : cases) {
        // The assertion guards the dereference below and ends the whole test, so later rows go
        // unchecked once one fails to parse.
        auto transaction = ResTransaction::initWithDictionary(*testsupport::answerPart("user/transaction@rows", "/transactions/" + std::to_string(c.row)));
        ASSERT_TRUE(transaction) << "row " << c.row;
        // A new cell for each case keeps texts of the previous transaction from hiding a label
        // that was not set.
        UserTransactionTableViewCell row(kit::TableViewCellStyle::Default, "row");
        // The height equals the row height the screen reports in the paging test, and the width
        // gives the right edge checked below: 320 - 10 = 310.
        row.setFrame({ 0, 0, 320, 95 });
        row.setTransaction(*transaction);
        // Frames are only meaningful after this pass; the alignment checks below read them.
        row.layoutIfNeeded();
        EXPECT_EQ(row.titleLabel().text(), c.title) << "row " << c.row;
        EXPECT_EQ(row.orderNumberLabel().text(), c.detail) << "row " << c.row;
        EXPECT_EQ(row.statusLabel().text(), c.status) << "row " << c.row;
        EXPECT_EQ(row.balanceLabel().text(), c.balance) << "row " << c.row;
        EXPECT_EQ(row.amountLabel().text(), c.amount) << "row " << c.row;
        // The right column lines up with the left one, 10 points from the edge.
        EXPECT_DOUBLE_EQ(row.statusLabel().frame().midY(), row.titleLabel().frame().midY()) << "row " << c.row;
        EXPECT_DOUBLE_EQ(row.amountLabel().frame().midY(), row.orderNumberLabel().frame().midY()) << "row " << c.row;
        EXPECT_DOUBLE_EQ(row.balanceLabel().frame().maxX(), 310) << "row " << c.row;
        // Compares the space above the title with the space below the time label: if the title
        // started at 8, the time label would have to end at 95 - 8 = 87.
        const double gap = row.titleLabel().frame().y();
        EXPECT_DOUBLE_EQ(95 - row.timeLabel().frame().maxY(), gap) << "four equal gaps: "
                                                                   << "row " << c.row;
    }
}

TEST_F(UserTransactionTest, PagesUntilAnEmptyPageAndAnEmptyListSaysSo)
{
    transport->on("user/transaction", transactionsPage(30, 45));
    open();
    EXPECT_EQ(screen->title(), kit::localizedString("transaction"));
    EXPECT_EQ(rows(), 30);
    EXPECT_TRUE(screen->canLoading());
    EXPECT_DOUBLE_EQ(screen->heightForRowAtIndexPath(screen->tableView(), kit::IndexPath::forRow(0, 0)), 95);
    // The next page's answer has to be in place before loadMore() sends the request.
    transport->on("user/transaction", transactionsPage(15, 45));
    loadMore();
    // 30 + 15 = 45 rows, which already equals the total, yet loading stays on offer; after a later
    // page it takes an empty one to end it.
    EXPECT_EQ(rows(), 45);
    EXPECT_TRUE(screen->canLoading()) << "the page brought transactions";
    transport->on("user/transaction", transactionsPage(0, 45));
    loadMore();
    EXPECT_EQ(rows(), 45);
    EXPECT_FALSE(screen->canLoading());
    // The "?" and "&" pin the whole parameter, so "per_page=" or a page 30 cannot match. One call
    // each shows that no page was requested twice.
    EXPECT_EQ(callsTo("?page=3&"), 1u);
    EXPECT_EQ(callsTo("?page=2&"), 1u);
    // Starts the next scenario with a fresh fixture. The framework runs TearDown() once more at
    // the end of the test, so each manual one needs its SetUp().
    TearDown();
    SetUp();

    transport->on("user/transaction", transactionsPage(10, 10));
    open();
    EXPECT_EQ(rows(), 10);
    // Unlike the later page above, a first page that holds the full total, 10 of 10, ends paging
    // without asking for an empty page.
    EXPECT_FALSE(screen->canLoading()) << "all shown";
    TearDown();
    SetUp();

    transport->on("user/transaction", Answer::file("user/transaction@empty"));
    open();
    EXPECT_EQ(screen->tableView().numberOfSections(), 0);
    EXPECT_FALSE(screen->dataEmptyView()->isHidden());
    EXPECT_TRUE(shows(kit::localizedString("no_transaction")));
}

}
