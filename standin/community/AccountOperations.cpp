/*
 * Answers four v1 calls about the caller's own data: two message lists split by type, a list of
 * coin transactions, and the exchange of coins for a product. The lists share one path: take the
 * user's indices from the store, drop entries dated after the call, sort newest first, cut out the
 * requested page and write its rows with a CommunityJson made for that call. Listing messages also
 * marks the page's rows read, which lowers the unread counts, so both message calls are registered
 * as changes. The exchange takes the coins before it records anything.
 */
#include "standin/community/AccountOperations.h"

#include "standin/Context.h"
#include "standin/community/CommunityInput.h"

#include <algorithm>

namespace standin {

namespace {

using nlohmann::json;

}

void AccountOperations::registerOn(OperationTable& table)
{
    table.add(
        "v1", "user/notification/comment", [this](const Call& c) { return messages(c, true); }, Access::Changes, SignIn::Required);
    table.add(
        "v1", "user/notification", [this](const Call& c) { return messages(c, false); }, Access::Changes, SignIn::Required);
    table.add(
        "v1", "user/transaction", [this](const Call& c) { return transactions(c); }, Access::Reads, SignIn::Required);
    table.add(
        "v1", "app/exchange_product", [this](const Call& c) { return exchange(c); }, Access::Changes, SignIn::Required);
}

CommunityJson AccountOperations::writer(const Call& call) const
{
    return CommunityJson(m_context, m_store, m_matches, call.now, call.userId);
}

std::int64_t AccountOperations::unreadComments(std::int64_t userId) const
{
    const auto& mine = m_store.messagesOf(userId);
    return std::count_if(mine.begin(), mine.end(), [this](std::size_t index) {
        const auto& m = m_store.messages[index];
        return !m.read && isCommentMessage(m);
    });
}

std::int64_t AccountOperations::unreadNotifications(std::int64_t userId) const
{
    const auto& mine = m_store.messagesOf(userId);
    return std::count_if(mine.begin(), mine.end(), [this](std::size_t index) {
        const auto& m = m_store.messages[index];
        return !m.read && !isCommentMessage(m);
    });
}

Answer AccountOperations::messages(const Call& call, bool comments)
{
    std::vector<CommunityStore::Message*> list;
    const auto& mine = m_store.messagesOf(*call.userId);
    // Goes backwards so that the entry added last comes first; the stable sort below then keeps
    // that order among messages with the same time.
    for (auto it = mine.rbegin(); it != mine.rend(); ++it) {
        auto& message = m_store.messages[*it];
        if (isCommentMessage(message) == comments && message.addTime <= call.now)
            list.push_back(&message);
    }
    std::stable_sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->addTime > b->addTime; });
    // The slice is cut after the filter, so the size it works with counts only messages of the
    // asked kind that are already due.
    auto slice = CommunityInput::slice(call, list.size());
    auto out = writer(call);
    json items = json::array();
    for (auto i = slice.first; i < slice.last; ++i) {
        items.push_back(out.message(*list[i]));
        // What a user has been shown is read from now on; the page itself says how it was.
        m_store.markRead(*list[i]);
    }
    return Answer::ok(CommunityInput::page(slice, list.size(), "notifications", std::move(items)));
}

// Lists the way messages() does but changes nothing in the store, which is why it can be const and
// registered with Access::Reads.
Answer AccountOperations::transactions(const Call& call) const
{
    std::vector<const CommunityStore::Transaction*> list;
    const auto& mine = m_store.transactionsOf(*call.userId);
    for (auto it = mine.rbegin(); it != mine.rend(); ++it) {
        const auto& transaction = m_store.transactions[*it];
        if (transaction.addTime <= call.now)
            list.push_back(&transaction);
    }
    std::stable_sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->addTime > b->addTime; });
    auto slice = CommunityInput::slice(call, list.size());
    auto out = writer(call);
    json items = json::array();
    for (auto i = slice.first; i < slice.last; ++i)
        items.push_back(out.transaction(*list[i]));
    return Answer::ok(CommunityInput::page(slice, list.size(), "transactions", std::move(items)));
}

Answer AccountOperations::exchange(const Call& call)
{
    auto id = call.param("product_id").value_or("");
    if (id.empty())
        return Answer::badInput("product_id不能为空");
    const auto* product = m_store.product(id);
    if (!product)
        return Answer::notFound("商品不存在：\"" + id + "\"");
    // The price goes in as a negative change, so 800 coins become -800. A refusal ends the call
    // here, before any transaction exists; moving this step below addTransaction would leave a
    // record of a purchase that was not paid.
    if (!m_context.users().changeCoins(*call.userId, -product->coin))
        return Answer::business("JINGCAI_NOT_ENOUGH_COIN");
    CommunityStore::Transaction transaction;
    transaction.userId = *call.userId;
    transaction.tranType = "exchange_product";
    transaction.amount = product->coin;
    // A product sent by post waits for its parcel; the others are done at once.
    transaction.status = product->needAddress ? "PENDING" : "COMPLETED";
    // Read after the coins were taken, so the entry holds the balance that follows the exchange.
    transaction.balance = m_context.users().coins(*call.userId);
    transaction.addTime = call.now;
    transaction.productId = product->id;
    // The local transaction is moved away here, so the answer is written from the stored entry.
    auto& added = m_store.addTransaction(std::move(transaction));
    return Answer::ok({ { "coin", m_context.users().coins(*call.userId) }, { "transaction", writer(call).transaction(added) } });
}

}
