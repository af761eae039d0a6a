#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace standin {

class SqlConnection;
class Storage;

// Everything the community side of the stand-in holds: tips and who bought them, news posts with
// their pictures, comments on posts and matches, follows, messages, coin transactions and the
// coin mall's products. Plain records; the operations and the generator fill them, through the
// methods below, which keep the look-ups by user, post and match and, with a storage, write each
// change to its table in the change being made. Times are seconds since 1970 (no time-zone shift;
// the answers add the service's eight hours). Guarded by the server's world lock like every
// module's state.
class CommunityStore {
public:
    // A tip on one market of one match.
    struct Tip {
        std::int64_t id = 0;
        std::int64_t userId = 0;
        std::int64_t raceId = 0;
        std::string type; // market key: "rangfen", "half_rangfen", "daxiao", ... "win_lose"
        std::string yazhu; // side: "gt", "eq" or "lt"
        std::string pankou; // the line as the service wrote it ("" for win-draw-lose)
        std::string peilv; // the odds of the side picked
        std::string allPeilv; // the odds of every side, joined by ","
        std::int64_t stake = 0;
        std::int64_t price = 0; // 0 for a free tip
        std::string reason;
        double addTime = 0;
        // -100 until settled, then -50 void, -10 lost, -5 half lost, 0 push, 5 half won, 10 won.
        int result = -100;
        std::int64_t resultCoin = 0; // coins won (positive) or lost (negative) once settled
    };

    struct Picture {
        // The file name under the pictures' path: a generated picture's ("g12_3_640x480.png") or
        // an uploaded one's (its content's SHA-256 and its kind).
        std::string id;
        int width = 0;
        int height = 0;
    };

    struct NewsPost {
        std::int64_t id = 0;
        std::int64_t userId = 0;
        std::string title;
        std::string text;
        std::vector<Picture> pictures;
        double addTime = 0;
        bool deleted = false;
    };

    // A comment on a news post (onRace false) or on a match.
    struct Comment {
        std::int64_t id = 0;
        std::int64_t userId = 0;
        bool onRace = false;
        std::int64_t ownerId = 0; // the post or the match
        std::int64_t replyTo = 0; // 0 for none
        std::string text;
        double addTime = 0;
        bool deleted = false;
    };

    // One entry of a user's message box. `type` is the service's text ("race_comment",
    // "dongtai_comment", "race_end", "race_begin", "goal", "follow", "jingcai_end", or another).
    struct Message {
        std::int64_t id = 0;
        std::int64_t userId = 0; // whose box
        std::string type;
        double addTime = 0;
        bool read = false;
        std::int64_t commentId = 0;
        std::int64_t newsId = 0;
        std::int64_t raceId = 0;
        std::int64_t followerId = 0;
        std::int64_t tipId = 0;
        std::string teamId; // the scoring team of a goal
        std::string text; // a notice of another kind
    };

    struct Transaction {
        std::int64_t id = 0;
        std::int64_t userId = 0;
        std::string tranType; // "qiandao", "buy_jingcai", "sell_jingcai", "exchange_product", ...
        std::int64_t amount = 0;
        std::string status; // "COMPLETED", "IN_PROGRESS", "PRODUCT_SENT" or "PENDING"
        std::int64_t balance = 0;
        double addTime = 0;
        std::int64_t raceId = 0;
        std::string productId;
        std::string company; // the carrier of a shipped product
        std::string number; // its tracking number
    };

    // Whether a transaction of this type adds coins (the check-in, the welcome gift, a sold tip,
    // a settled tip's return) rather than taking them.
    static bool isCredit(std::string_view tranType)
    {
        return tranType == "qiandao" || tranType == "get_free_coin" || tranType == "sell_jingcai" || tranType == "jingcai_return";
    }

    struct Product {
        std::string id;
        std::string name;
        std::string desc;
        std::int64_t coin = 0;
        bool needAddress = false;
    };

    // A picture a user posted, as a state file of an earlier stand-in kept it (in the file); read
    // only to be imported.
    struct Upload {
        std::string contentType;
        std::string bytes;
    };

    // Pairs of ids, ordered.
    using IdPairs = std::set<std::pair<std::int64_t, std::int64_t>>;

    // The records, oldest first (rising ids). Deques: a record added moves none of the others.
    std::deque<Tip> tips;
    std::deque<NewsPost> news;
    std::deque<Comment> comments;
    std::deque<Message> messages;
    std::deque<Transaction> transactions;
    std::vector<Product> products;
    IdPairs follows; // (follower, followed)
    IdPairs purchases; // (buyer, tip)
    IdPairs blocks; // (user, post) hidden for that user
    IdPairs reports; // (user, post)
    // The pictures of an imported state file, by Picture::id, until the module has kept them.
    std::map<std::string, Upload> uploads;

    // The next free id of each kind; ids start at distinct bases so that one kind's id is never
    // mistaken for another's in a test.
    std::int64_t nextTipId = 5001;
    std::int64_t nextNewsId = 1001;
    std::int64_t nextCommentId = 20001;
    std::int64_t nextMessageId = 70001;
    std::int64_t nextTransactionId = 90001;
    std::int64_t nextUploadId = 1; // names of the pictures of an earlier stand-in

    Tip* tip(std::int64_t id);
    const Tip* tip(std::int64_t id) const;
    NewsPost* post(std::int64_t id);
    const NewsPost* post(std::int64_t id) const;
    const Comment* comment(std::int64_t id) const;
    const Product* product(std::string_view id) const;

    bool isFollowing(std::int64_t follower, std::int64_t followed) const { return follows.count({ follower, followed }) > 0; }
    bool bought(std::int64_t user, std::int64_t tip) const { return purchases.count({ user, tip }) > 0; }
    bool isBlocked(std::int64_t user, std::int64_t post) const { return blocks.count({ user, post }) > 0; }

    // Counts and records by user, post and match (kept as records are added and changed).
    std::int64_t followerCount(std::int64_t user) const;
    std::int64_t followingCount(std::int64_t user) const;
    // Posts not deleted.
    std::int64_t postCount(std::int64_t user) const;
    std::int64_t tipCount(std::int64_t user) const { return static_cast<std::int64_t>(tipsOf(user).size()); }
    // Comments of a post, not deleted.
    std::int64_t commentCount(std::int64_t post) const;
    // The sums of a user's settled tips (their rates over a period back from now).
    struct SettledTotals {
        std::int64_t count = 0;
        std::int64_t won = 0;
        std::int64_t staked = 0;
        std::int64_t result = 0; // coins won, less coins lost
    };
    // The sums of the user's settled tips added at `since` or later. Kept as tips are added and
    // settled, so that no answer goes over all of a tipster's tips.
    SettledTotals settledSince(std::int64_t user, double since) const;
    // Indexes into the lists, oldest first.
    const std::vector<std::size_t>& tipsOf(std::int64_t user) const;
    const std::vector<std::size_t>& commentsOn(bool onRace, std::int64_t owner) const;
    const std::vector<std::size_t>& messagesOf(std::int64_t user) const;
    const std::vector<std::size_t>& transactionsOf(std::int64_t user) const;

    // Changes, each written to the storage when there is one. The add functions give the record
    // its id.
    Tip& addTip(Tip tip);
    NewsPost& addPost(NewsPost post);
    Comment& addComment(Comment comment);
    Message& addMessage(Message message);
    Transaction& addTransaction(Transaction transaction);
    void settle(Tip& tip, int result, std::int64_t resultCoin);
    void remove(NewsPost& post);
    void markRead(Message& message);
    // False when it was so already.
    bool addPurchase(std::int64_t buyer, std::int64_t tip);
    // Where the purchase of `tip` by `buyer` is, or would be added: a purchase looks its pair up
    // once, checking it and then adding it there.
    struct PurchasePlace {
        IdPairs::const_iterator at;
        bool found = false;
    };
    PurchasePlace findPurchase(std::int64_t buyer, std::int64_t tip) const;
    // Adds the purchase not found at `place` (the store unchanged since).
    void addPurchase(std::int64_t buyer, std::int64_t tip, PurchasePlace place);
    bool follow(std::int64_t follower, std::int64_t followed);
    bool unfollow(std::int64_t follower, std::int64_t followed);
    void block(std::int64_t user, std::int64_t post);
    void report(std::int64_t user, std::int64_t post);

    // Where changes are written; none for a store in memory only (tests of the module alone).
    void setStorage(Storage* storage) { m_storage = storage; }
    // The tables of a new database, and every record written into them.
    static void createTables(Storage&);
    void writeAll() const;
    // Replaces the records with the database's (the products stay).
    void load(SqlConnection&);
    // Replaces the records with those of a state file of an earlier stand-in. A value not of its
    // type throws StateError naming it, and leaves the store unchanged.
    void fromJson(const nlohmann::json&);
    // Makes the look-ups again from the lists (after they were filled directly).
    void reindex();

private:
    void writeTip(const Tip&) const;
    void writePost(const NewsPost&) const;
    void writeComment(const Comment&) const;
    void writeMessage(const Message&) const;
    void writeTransaction(const Transaction&) const;
    void indexTip(std::size_t index);
    // Adds a tip just settled to its user's sums.
    void addSettled(const Tip&);
    // Makes the user's sums of settled tips again from their tips.
    void sumSettled(std::int64_t user);
    void indexComment(std::size_t index);

    Storage* m_storage = nullptr;
    std::unordered_map<std::int64_t, std::int64_t> m_postCounts;
    std::unordered_map<std::int64_t, std::int64_t> m_commentCounts;
    std::unordered_map<std::int64_t, std::int64_t> m_followerCounts;
    std::unordered_map<std::int64_t, std::int64_t> m_followingCounts;
    std::unordered_map<std::int64_t, std::vector<std::size_t>> m_tipsByUser;
    // A user's settled tips by the time they were added (rising), and the sums of the tips from
    // each one on.
    struct SettledTips {
        std::vector<double> times;
        std::vector<SettledTotals> from;
    };
    std::unordered_map<std::int64_t, SettledTips> m_settledByUser;
    std::map<std::pair<bool, std::int64_t>, std::vector<std::size_t>> m_commentsByOwner;
    std::unordered_map<std::int64_t, std::vector<std::size_t>> m_messagesByUser;
    std::unordered_map<std::int64_t, std::vector<std::size_t>> m_transactionsByUser;
};

}
