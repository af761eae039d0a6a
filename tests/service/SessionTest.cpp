// The session record and its keychain store.
#include "kit/store/SecureStore.h"
#include "kit/store/UserDefaults.h"
#include "service/KeyChainHelper.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResUserSession.h"
#include "tests/support/ServiceTest.h"

#include <nlohmann/json.hpp>

namespace {

using kit::Json;

// Checks the user session record and the keychain helper that stores values. The session tests
// build a record from a JSON answer or through its setters, pass it through an archive or a copy
// and compare the fields, counting the notifications posted on the way. The helper tests run on a
// secure store that can be told to fail its next adds, and they move time forward with advance, so
// the moment of each retry can be checked exactly.
class SessionTest : public servicetest::ServiceTest { };

// Mixes the forms in which values may arrive: coin is the text "250", the unread counts are 3 and
// "2", and the flags are 1, true and "1". Reading has to convert them all.
const char* FullAnswer = R"({
    "result": "ok", "user_id": "1024", "username": "球迷", "email": "fan@mail.example", "mobile": "13800000000",
    "coin": "250", "photo": "https://img.example/a.png", "is_qiandao_done": 1,
    "access": {"token": "T1", "secret": "S1", "expires": 1800000000.25},
    "has_unread_notification": 3, "has_unread_comment": "2",
    "paihang": {"quarter_yinglilv": "12%", "month_yinglilv": "8%", "week_yinglilv": "-3%"},
    "settings": {"push_on_fav": true}, "username_not_verified": "1"
})";

TEST_F(SessionTest, ReadsTheAnswerWithoutPostingCountChanges)
{
    auto session = ResUserSession::initWithDictionary(Json::parse(FullAnswer));
    ASSERT_TRUE(session);
    EXPECT_EQ(session->userId(), "1024");
    EXPECT_EQ(session->userName(), "球迷");
    EXPECT_EQ(session->coin(), 250);
    EXPECT_TRUE(session->isQianDaoDone());
    EXPECT_EQ(session->token(), "T1");
    EXPECT_EQ(session->secret(), "S1");
    // The fraction .25 is exact in binary, so comparing for equality is sound here.
    EXPECT_EQ(session->expires().seconds, 1800000000.25);
    EXPECT_EQ(session->unreadNotificationCount(), 3);
    EXPECT_EQ(session->unreadCommentCount(), 2);
    EXPECT_EQ(session->seasonReturnRate(), "12%");
    EXPECT_EQ(session->weekReturnRate(), "-3%");
    EXPECT_TRUE(session->isPushOnFaved());
    EXPECT_TRUE(session->isNeedChangeUserName());
    // Filling in the counts 3 and 2 from an answer is silent; only a later setter call announces a
    // change.
    EXPECT_EQ(posted(NotificationMessageCountChanged), 0u);

    session->setUnreadNotificationCount(0);
    EXPECT_EQ(posted(NotificationMessageCountChanged), 1u);
    // The value is already 0, yet a second notification is expected: the setter posts on every
    // call without comparing.
    session->setUnreadNotificationCount(0);
    EXPECT_EQ(posted(NotificationMessageCountChanged), 2u);
}

TEST_F(SessionTest, MissingOrOddPartsOfTheAnswer)
{
    // Parts of the wrong type, here an array, a text and a number where objects belong, are
    // treated as missing. The session is still created, with empty or zero values.
    auto session = ResUserSession::initWithDictionary(Json::parse(R"({"result": "ok", "paihang": [1], "settings": "on", "access": 5})"));
    ASSERT_TRUE(session);
    EXPECT_FALSE(session->token());
    EXPECT_FALSE(session->secret());
    EXPECT_EQ(session->expires().seconds, 0);
    EXPECT_FALSE(session->seasonReturnRate());
    EXPECT_FALSE(session->isPushOnFaved());
    EXPECT_FALSE(ResUserSession::initWithDictionary(nullptr));
}

TEST_F(SessionTest, ArchiveRoundTripAndCopy)
{
    auto session = ResUserSession::initWithDictionary(Json::parse(FullAnswer));
    kit::ArchiveObject record(ResUserSession::ArchiveClassName);
    session->encodeWithCoder(record);
    // Goes through real bytes and back, so a field that is encoded but not restored would show up.
    auto bytes = kit::KeyedArchive::archive(std::make_shared<const kit::ArchiveObject>(record));
    auto back = kit::KeyedArchive::unarchive(bytes);
    ASSERT_TRUE(back);

    // Round 0 restores from the archive and round 1 uses copy(); both have to pass the same
    // checks.
    for (int round = 0; round < 2; ++round) {
        notifications.clear();
        auto restored = round == 0 ? ResUserSession::initWithCoder(*std::get<std::shared_ptr<const kit::ArchiveObject>>(*back)) : session->copy();
        ASSERT_TRUE(restored);
        // Restoring posts twice, unlike reading an answer. The list is cleared at the start of
        // each round so that the two counts do not add up.
        EXPECT_EQ(posted(NotificationMessageCountChanged), 2u);
        EXPECT_FALSE(restored->isNeedChangeUserName()) << "never archived";
        EXPECT_EQ(restored->userId(), session->userId());
        EXPECT_EQ(restored->userName(), session->userName());
        EXPECT_EQ(restored->email(), session->email());
        EXPECT_EQ(restored->mobile(), session->mobile());
        EXPECT_EQ(restored->coin(), 250);
        EXPECT_EQ(restored->photo(), session->photo());
        EXPECT_TRUE(restored->isQianDaoDone());
        EXPECT_EQ(restored->token(), "T1");
        EXPECT_EQ(restored->secret(), "S1");
        EXPECT_EQ(restored->expires().seconds, 1800000000.25);
        EXPECT_EQ(restored->unreadNotificationCount(), 3);
        EXPECT_EQ(restored->unreadCommentCount(), 2);
        EXPECT_EQ(restored->monthReturnRate(), "8%");
        EXPECT_TRUE(restored->isPushOnFaved());
        // This flag is true in the original but is lost on the way, so it is set by hand;
        // otherwise the comparison of the whole records would fail.
        restored->setIsNeedChangeUserName(true);
        EXPECT_EQ(*restored, *session) << restored->description();
    }
    // An archive object of another class is refused with null instead of giving an empty session.
    EXPECT_FALSE(ResUserSession::initWithCoder(kit::ArchiveObject("Other")));
}

TEST_F(SessionTest, WhoIsAGuest)
{
    // A guest has a name starting with "guest_" in lower case, or no name at all, and neither a
    // real e-mail address nor a mobile number. An empty mobile number counts as none. An address
    // in the domain of the first rows is not a real one, so it does not end guest status, but
    // "Guest_8841" is no guest because of its capital letter.
    struct Case {
        std::optional<std::string> userName, email, mobile;
        bool realEmail, guest;
    } cases[] = {
        { "guest_8841", "guest_8841@kaxolin.com", std::nullopt, false, true },
        { "guest_8841", "guest_8841@kaxolin.com", "", false, true },
        { "guest_8841", "guest_8841@kaxolin.com", "13800000000", false, false },
        { "guest_8841", "me@mail.example", std::nullopt, true, false },
        { "Guest_8841", "x@kaxolin.com", std::nullopt, false, false },
        { std::nullopt, std::nullopt, std::nullopt, false, true },
        { "someone", std::nullopt, std::nullopt, false, false },
    };
    for (auto& c : cases) {
        ResUserSession session;
        session.setUserName(c.userName);
        session.setEmail(c.email);
        session.setMobile(c.mobile);
        EXPECT_EQ(session.isRealEmail(), c.realEmail) << c.userName.value_or("-") << " " << c.email.value_or("-");
        EXPECT_EQ(session.isGuest(), c.guest) << c.userName.value_or("-") << " " << c.email.value_or("-") << " " << c.mobile.value_or("-");
    }
}

class KeyChainHelperTest : public servicetest::ServiceTest { };

TEST_F(KeyChainHelperTest, SavesLoadsAndDeletes)
{
    KeyChainHelper::save("item", std::string("value"));
    // Saving under an existing name replaces the value, so the store still holds one item
    // afterwards.
    KeyChainHelper::save("item", std::string("newer"));
    auto loaded = KeyChainHelper::load("item");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(std::get<std::string>(*loaded), "newer");
    EXPECT_EQ(secureStore->itemCount(), 1u);
    KeyChainHelper::deleteItem("item");
    EXPECT_FALSE(KeyChainHelper::load("item"));
    // The item's name serves as both service and account. The next test relies on this when it
    // writes to the store directly.
    auto query = KeyChainHelper::getKeychainQuery("item");
    EXPECT_EQ(query.service, "item");
    EXPECT_EQ(query.account, "item");
}

TEST_F(KeyChainHelperTest, ACorruptItemReadsAsNone)
{
    // Puts plain bytes in place, past the helper, which would have archived them. Loading must
    // then report no value instead of failing.
    ASSERT_TRUE(secureStore->add("item", "item", kit::toBytes("not an archive")).ok());
    EXPECT_FALSE(KeyChainHelper::load("item"));
}

TEST_F(KeyChainHelperTest, AFailedWriteIsRetriedAfterOneAndThenThreeSeconds)
{
    // The UUID is saved as an archive of its text, yet the backup checked below holds the plain
    // text, so the helper has to unpack it first.
    auto inner = kit::KeyedArchive::archive(std::string("UUID-1"));
    // Enough failures for the first attempt and both retries.
    secureStore->failNextAdds(3);
    KeyChainHelper::save(KeyChainHelper::YoukeUUIDKey, inner);
    EXPECT_EQ(secureStore->addAttempts(), 1u);
    // The backup is there although the write to the store has just failed, and before any retry.
    EXPECT_EQ(defaults->stringForKey(KeyChainHelper::YoukeUUIDBackUpKey), "UUID-1");
    advance(0.99);
    EXPECT_EQ(secureStore->addAttempts(), 1u);
    advance(0.01);
    EXPECT_EQ(secureStore->addAttempts(), 2u);
    // The three seconds count from the second attempt, so the third comes four seconds after the
    // save.
    advance(2.99);
    EXPECT_EQ(secureStore->addAttempts(), 2u);
    advance(0.01);
    EXPECT_EQ(secureStore->addAttempts(), 3u);
    // No fourth attempt follows, however long one waits.
    advance(60);
    EXPECT_EQ(secureStore->addAttempts(), 3u);
    EXPECT_FALSE(KeyChainHelper::load(KeyChainHelper::YoukeUUIDKey)) << "the last result is ignored";
}

TEST_F(KeyChainHelperTest, ARetrySucceedsAndOtherItemsKeepNoBackup)
{
    secureStore->failNextAdds(1);
    KeyChainHelper::save(KeyChainHelper::SessionKey, std::string("session"));
    // Only the guest UUID gets a copy in the defaults; a session must not turn up under that key.
    EXPECT_FALSE(defaults->hasKey(KeyChainHelper::YoukeUUIDBackUpKey));
    advance(1);
    EXPECT_EQ(std::get<std::string>(*KeyChainHelper::load(KeyChainHelper::SessionKey)), "session");
    advance(10);
    // One failure and one successful retry make two attempts; after a success the three-second
    // retry is dropped.
    EXPECT_EQ(secureStore->addAttempts(), 2u);
}

TEST_F(KeyChainHelperTest, ADeleteOrANewerSaveCancelsPendingRetries)
{
    secureStore->failNextAdds(1);
    KeyChainHelper::save(KeyChainHelper::SessionKey, std::string("old"));
    // A retry for "old" is waiting at this point. Were it not cancelled, it would write the
    // deleted session back after one second.
    KeyChainHelper::deleteItem(KeyChainHelper::SessionKey);
    advance(10);
    EXPECT_FALSE(KeyChainHelper::load(KeyChainHelper::SessionKey)) << "a logged-out session must not come back";

    // Only the first save fails. The second succeeds at once, so a leftover retry of "old" would
    // overwrite "new" a second later.
    secureStore->failNextAdds(1);
    KeyChainHelper::save(KeyChainHelper::SessionKey, std::string("old"));
    KeyChainHelper::save(KeyChainHelper::SessionKey, std::string("new"));
    advance(10);
    EXPECT_EQ(std::get<std::string>(*KeyChainHelper::load(KeyChainHelper::SessionKey)), "new");
}

}
