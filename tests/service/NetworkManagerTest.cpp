// The network manager's session lifecycle, guest UUID and alerts.
#include "service/NetworkManager.h"
#include "kit/base/Localization.h"
#include "kit/base/NotificationCenter.h"
#include "kit/store/SecureStore.h"
#include "kit/store/UserDefaults.h"
#include "service/ChangeUserNamePresenter.h"
#include "service/CustomUserDefault.h"
#include "service/KXConfigManager.h"
#include "service/KeyChainHelper.h"
#include "service/ServiceNotifications.h"
#include "service/models/ResUserSession.h"
#include "tests/support/ServiceTest.h"
#include "tests/support/TestHooks.h"

#include <nlohmann/json.hpp>

namespace {

// Exercises the NetworkManager singleton's session, guest UUID, alerts and rename hook against
// in-memory secure stores. A restart is played by resetting the manager and then loading the
// session, so whatever survives must have come from a store or the user defaults and not from
// memory. The later fixtures hold two stores, one standing for the keyring and one for a file, and
// swap which is in use between starts. Stores must be put in place before the reset, because the
// fresh manager reads from whichever are set then. Expected results are compared both as signed-in
// state and as the console text captured during a start.
class NetworkManagerTest : public servicetest::ServiceTest { };

// Opening the card sets cardOpen, and nothing here clears it but the test itself. A second request
// can therefore be blocked by hasChangeNameCard until the test closes the card by hand.
class FakeRenamePresenter final : public ChangeUserNamePresenter {
public:
    bool hasChangeNameCard() const override { return cardOpen; }
    void showChangeNameCard(const std::string& userName) override
    {
        shownFor.push_back(userName);
        cardOpen = true;
    }
    bool cardOpen = false;
    std::vector<std::string> shownFor;
};

// The UUID is archived here and KeyChainHelper::save wraps the result in an archive of its own, so
// the stored item is an archive of bytes that are an archive of the string. Readers must unwrap it
// twice.
void storeGuestUUIDItem(const std::string& uuid)
{
    KeyChainHelper::save(KeyChainHelper::YoukeUUIDKey, kit::KeyedArchive::archive(uuid));
}

TEST_F(NetworkManagerTest, EndingNoSessionDoesNothing)
{
    auto& manager = NetworkManager::manager();
    size_t removes = secureStore->itemCount();
    // There is no session to end, so this must not count as a logout: no notification is posted
    // and the store's item count stays as it was.
    manager.setSession(nullptr);
    EXPECT_TRUE(notifications.empty());
    EXPECT_EQ(secureStore->itemCount(), removes);
}

TEST_F(NetworkManagerTest, MakingASessionCurrentStoresItAndPosts)
{
    auto& manager = NetworkManager::manager();
    auto session = makeSession("1001");
    manager.setSession(session);
    EXPECT_EQ(manager.session(), session);
    EXPECT_EQ(posted(NotificationPhotoDidUpdated), 1u);
    ASSERT_TRUE(KXConfigManager::sharedInstance().userDefault());
    EXPECT_EQ(KXConfigManager::sharedInstance().userDefault()->userId(), "1001");
    // Kept to compare with the one present after the second setSession: a different object shows
    // that the per-user defaults were set up again and not skipped because the user id was the
    // same.
    auto firstStore = KXConfigManager::sharedInstance().userDefault();

    // The same user again runs every step again.
    manager.setSession(session);
    EXPECT_EQ(posted(NotificationPhotoDidUpdated), 2u);
    EXPECT_NE(KXConfigManager::sharedInstance().userDefault(), firstStore);
    // Storing the same user twice replaces the item, so the count stays at 1.
    EXPECT_EQ(secureStore->itemCount(), 1u);

    // Without the reset the session would still be in memory, and the checks below would pass even
    // if nothing had been stored.
    kit::TestHooks::resetNetworkManager();
    NetworkManager::manager().loadSession();
    auto restored = NetworkManager::manager().session();
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->userId(), "1001");
    EXPECT_EQ(restored->token(), "token-1001");
    EXPECT_EQ(restored->expires().seconds, 1800000000);
}

TEST_F(NetworkManagerTest, EndingTheSessionPostsLogoutAndDeletesTheItem)
{
    auto& manager = NetworkManager::manager();
    manager.setSession(makeSession("1001"));
    // Starts as null so that a logout that is not observed fails the comparison with the manager's
    // address below.
    const void* sender = nullptr;
    auto token = kit::NotificationCenter::defaultCenter().addObserver(nullptr, kNotificationLogout, nullptr,
        [&](const kit::Notification& n) { sender = n.object; });
    manager.setSession(nullptr);
    EXPECT_FALSE(manager.session());
    EXPECT_EQ(posted(kNotificationLogout), 1u);
    EXPECT_EQ(sender, &manager);
    EXPECT_EQ(secureStore->itemCount(), 0u);
    EXPECT_FALSE(KXConfigManager::sharedInstance().userDefault());
}

TEST_F(NetworkManagerTest, AMissingOrCorruptStoredSessionLeavesTheAppLoggedOut)
{
    NetworkManager::manager().loadSession();
    EXPECT_FALSE(NetworkManager::manager().session());
    // Written straight to the store, with the key given twice as KeyChainHelper's items are read
    // elsewhere in these tests, to get round the archiving that save does. The load then meets
    // bytes that are no archive at all, whereas the next step stores a valid archive holding a
    // plain string.
    ASSERT_TRUE(secureStore->add(KeyChainHelper::SessionKey, KeyChainHelper::SessionKey, kit::toBytes("\x01\x02junk")).ok());
    NetworkManager::manager().loadSession();
    EXPECT_FALSE(NetworkManager::manager().session());
    // An archive of the wrong shape too.
    KeyChainHelper::save(KeyChainHelper::SessionKey, std::string("not a record"));
    NetworkManager::manager().loadSession();
    EXPECT_FALSE(NetworkManager::manager().session());
    // Three loads have failed by now: no item, junk bytes and a wrong type. None may post
    // anything, not even a logout, since no session was ever current.
    EXPECT_TRUE(notifications.empty());
}

TEST_F(NetworkManagerTest, GuestUUIDRestore)
{
    // A null pointer means absent, both before and after. With only the backup "UUID-B" present,
    // the UUID comes from it, the item is written anew and the backup stays. With "UUID-K" as the
    // item and "UUID-B" as the backup, the item wins and the backup is removed.
    struct Case {
        const char* item;
        const char* backup;
        const char* expected;
        bool backupAfter;
        const char* itemAfter;
    } cases[] = {
        { "UUID-K", nullptr, "UUID-K", false, "UUID-K" },
        { nullptr, nullptr, nullptr, false, nullptr },
        { nullptr, "UUID-B", "UUID-B", true, "UUID-B" },
        { "UUID-K", "UUID-B", "UUID-K", false, "UUID-K" },
    };
    for (auto& c : cases) {
        // Clears both places first, since the previous row may have left an item or a backup that
        // would decide this row's result.
        KeyChainHelper::deleteItem(KeyChainHelper::YoukeUUIDKey);
        defaults->removeObjectForKey(KeyChainHelper::YoukeUUIDBackUpKey);
        if (c.item)
            storeGuestUUIDItem(c.item);
        if (c.backup)
            defaults->setString(KeyChainHelper::YoukeUUIDBackUpKey, c.backup);
        // The reset comes after the item and backup are in place. The UUID is restored without a
        // call to loadSession, so a manager that was already running would answer with the value
        // of the row before.
        kit::TestHooks::resetNetworkManager();
        auto& manager = NetworkManager::manager();
        EXPECT_EQ(manager.youkeUUID(), c.expected ? std::optional<std::string>(c.expected) : std::nullopt);
        EXPECT_EQ(defaults->hasKey(KeyChainHelper::YoukeUUIDBackUpKey), c.backupAfter);
        auto item = KeyChainHelper::load(KeyChainHelper::YoukeUUIDKey);
        if (c.itemAfter) {
            ASSERT_TRUE(item);
            // Undoes the two layers: load has removed the outer archive and gives bytes, and these
            // unarchive to the string.
            auto inner = kit::KeyedArchive::unarchive(std::get<kit::Bytes>(*item));
            EXPECT_EQ(std::get<std::string>(*inner), c.itemAfter);
        } else {
            EXPECT_FALSE(item);
        }
    }
}

TEST_F(NetworkManagerTest, CreateAndDeleteTheGuestUUID)
{
    auto& manager = NetworkManager::manager();
    manager.createYoukeUUID();
    ASSERT_TRUE(manager.youkeUUID());
    // The text form of a UUID has 32 hexadecimal digits and 4 hyphens, 36 characters in all.
    EXPECT_EQ(manager.youkeUUID()->size(), 36u);
    kit::TestHooks::resetNetworkManager();
    auto uuid = NetworkManager::manager().youkeUUID();
    EXPECT_TRUE(uuid);
    // Planted after the manager has restored its UUID, so that it plays no part in the restore and
    // only shows what deleting does: the item and the value in memory go, the backup stays. A
    // later start would restore from such a backup, as the third row of GuestUUIDRestore shows.
    defaults->setString(KeyChainHelper::YoukeUUIDBackUpKey, "kept");
    NetworkManager::manager().deleteYoukeUUID();
    EXPECT_FALSE(NetworkManager::manager().youkeUUID());
    EXPECT_FALSE(KeyChainHelper::load(KeyChainHelper::YoukeUUIDKey));
    EXPECT_EQ(defaults->stringForKey(KeyChainHelper::YoukeUUIDBackUpKey), "kept");
}

TEST_F(NetworkManagerTest, NoticeAlertShowsEachMessage)
{
    auto& manager = NetworkManager::manager();
    manager.showNoticeAlertView("first");
    manager.showNoticeAlertView("second");
    auto* alert = noticeAlert();
    ASSERT_TRUE(alert);
    // Both messages are recorded by one alert object in the order they were shown, so the second
    // call reuses the alert and does not drop the first message.
    EXPECT_EQ(alert->shownMessages(), (std::vector<std::optional<std::string>> { "first", "second" }));
    EXPECT_EQ(alert->buttonTitle(), kit::localizedString("done"));
}

TEST_F(NetworkManagerTest, UpdateAlertOpensTheStorePage)
{
    auto& manager = NetworkManager::manager();
    std::vector<std::string> opened;
    // Replaces the opener with one that records the address, so the tap below can be checked
    // without starting a browser.
    manager.setURLOpener([&](const std::string& url) { opened.push_back(url); });
    manager.showUpdateAlertView();
    auto* alert = updateAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->shownMessages().size(), 1u);
    EXPECT_EQ(alert->message(), kit::localizedString("update_app_notice"));
    manager.showUpdateAlertView();
    EXPECT_EQ(updateAlert(), alert) << "made once";
    alert->tapButton(0);
    EXPECT_EQ(opened, std::vector<std::string> { servicetest::testSettings().appStoreURL });
}

TEST_F(NetworkManagerTest, ASessionThatNeedsANewUserNameCallsTheRenameHook)
{
    auto presenter = std::make_shared<FakeRenamePresenter>();
    auto& manager = NetworkManager::manager();
    manager.setChangeUserNamePresenter(presenter);

    manager.setSession(makeSession("1001", "plain"));
    EXPECT_TRUE(presenter->shownFor.empty());

    auto flagged = makeSession("1002", "guest_77");
    // The flag on the session is what triggers the card; the session before it had a user name
    // too, but no flag, and the presenter was left alone.
    flagged->setIsNeedChangeUserName(true);
    manager.setSession(flagged);
    EXPECT_EQ(presenter->shownFor, std::vector<std::string> { "guest_77" });
    // The flag is still set, but the fake's card is open from the first call, and that is what
    // keeps the count at 1.
    manager.setSession(flagged);
    EXPECT_EQ(presenter->shownFor.size(), 1u) << "one card at a time";

    // A session read back from the keychain never asks.
    presenter->cardOpen = false;
    // The card was closed just before, so an open card cannot be the reason for silence. The
    // presenter is also set again on the fresh manager before the load, since otherwise a wrongful
    // request would have nowhere to be recorded.
    kit::TestHooks::resetNetworkManager();
    NetworkManager::manager().setChangeUserNamePresenter(presenter);
    NetworkManager::manager().loadSession();
    ASSERT_TRUE(NetworkManager::manager().session());
    EXPECT_EQ(presenter->shownFor.size(), 1u);
}

// The sign-in (the session and the guest UUID) kept by an earlier run in the other secure store:
// the file of a run without a session bus, now that the keyring answers.
class SignInStoresTest : public servicetest::ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        secureStore = std::make_shared<kit::MemorySecureStore>("the keyring");
        // A guest signed in on an earlier run that used the other store.
        kit::SecureStore::setShared(other);
        // The other store is the shared one at this point, so both the session and the guest UUID
        // are written there. The swap below must come after these two writes.
        NetworkManager::manager().setSession(makeSession("1001", "guest_1001"));
        storeGuestUUIDItem("UUID-G");
        kit::SecureStore::setShared(secureStore);
        kit::SecureStore::setOtherShared(other);
        // Drops the session and the per-user state set up while writing, so that the tests see
        // what a new process would read from the stores.
        kit::TestHooks::resetNetworkManager();
        kit::TestHooks::resetConfigManager();
        // Guards the starting point: two items in the other store and none in the one in use.
        // Without this, a test that expects a move could pass on items that were already in place.
        ASSERT_EQ(other->itemCount(), 2u);
        ASSERT_EQ(secureStore->itemCount(), 0u);
    }
    // A start of the app as far as the sign-in goes: the manager restores the guest UUID, then the
    // session is loaded. What it said on the error output.
    std::string start()
    {
        kit::TestHooks::resetNetworkManager();
        // The capture opens before the new manager is first asked for here, so that a line printed
        // while the guest UUID is restored is caught along with those from loading the session.
        testing::internal::CaptureStderr();
        NetworkManager::manager().loadSession();
        return testing::internal::GetCapturedStderr();
    }
    static bool signedIn()
    {
        auto& manager = NetworkManager::manager();
        return manager.session() && manager.session()->userId() == "1001" && manager.youkeUUID() == "UUID-G";
    }

    // The name given to a store is the text the console messages use for it, so changing it
    // changes the expected lines in these tests.
    std::shared_ptr<kit::MemorySecureStore> other = std::make_shared<kit::MemorySecureStore>("the file secure-store.json");
};

TEST_F(SignInStoresTest, ASignInKeptInTheOtherStoreIsReadThereAndMovedOnce)
{
    std::string said = start();
    EXPECT_TRUE(signedIn());
    EXPECT_EQ(secureStore->itemCount(), 2u) << "the session and the guest UUID are in the store in use";
    EXPECT_EQ(other->itemCount(), 0u) << "and no longer in the other";
    EXPECT_EQ(said, "the sign-in was found in the file secure-store.json, not in the keyring that this run uses: it is moved to the keyring\n") << "one line";

    size_t adds = secureStore->addAttempts();
    said = start();
    EXPECT_TRUE(signedIn());
    EXPECT_EQ(said, "") << "moved once";
    EXPECT_EQ(secureStore->addAttempts(), adds + 1) << "only the loaded session is stored again";
}

TEST_F(SignInStoresTest, ASignInThatCannotBeMovedStaysWhereItIs)
{
    // The store in use refuses every write of this start, the session's own store and its retries too.
    secureStore->failNextAdds(100);
    std::string said = start();
    EXPECT_TRUE(signedIn()) << "read where it is";
    EXPECT_EQ(secureStore->itemCount(), 0u);
    // An item leaves its old store only once the new one has taken it. With the writes refused,
    // both stay where they were, and the user is still signed in from there.
    EXPECT_EQ(other->itemCount(), 2u) << "nothing is lost";
    EXPECT_EQ(said, "the sign-in was found in the file secure-store.json, not in the keyring that this run uses: it is read there, and stays there as it could not be moved (the store refused the item)\n");

    // A later start whose store takes it moves it.
    secureStore->failNextAdds(0);
    said = start();
    EXPECT_TRUE(signedIn());
    EXPECT_EQ(secureStore->itemCount(), 2u);
    EXPECT_EQ(other->itemCount(), 0u);
    EXPECT_NE(said.find("it is moved to the keyring"), std::string::npos) << said;
}

TEST_F(SignInStoresTest, ALogoutLeavesNoSessionInEitherStore)
{
    secureStore->failNextAdds(100);
    start();
    ASSERT_TRUE(signedIn());
    NetworkManager::manager().setSession(nullptr);
    // The refused writes left two items in the other store, the session and the guest UUID.
    // Logging out has to delete the session there too, although that store is not the one in use,
    // and leaves 1 item, the UUID.
    EXPECT_EQ(other->itemCount(), 1u) << "the session must go, else the next start would sign the user in again";

    secureStore->failNextAdds(0);
    start();
    EXPECT_FALSE(NetworkManager::manager().session());
    EXPECT_EQ(NetworkManager::manager().youkeUUID(), "UUID-G") << "the device's guest UUID outlives a logout";
}

}

namespace {

// A start of the app as far as the sign-in goes, over the stores as given; what it said.
std::string startOver(std::shared_ptr<kit::SecureStore> store, kit::SecureStore::Keyring reach, std::shared_ptr<kit::SecureStore> other)
{
    // Both stores are set before the reset, so the fresh manager's first read already uses them. A
    // null other store means that this run has no second place to look in.
    kit::SecureStore::setShared(std::move(store), reach);
    kit::SecureStore::setOtherShared(std::move(other));
    kit::TestHooks::resetNetworkManager();
    testing::internal::CaptureStderr();
    NetworkManager::manager().loadSession();
    return testing::internal::GetCapturedStderr();
}

// A sign-in kept in the keyring by an earlier run, and a run that cannot reach the keyring.
class UnreachedKeyringTest : public servicetest::ServiceTest {
protected:
    std::string start(std::shared_ptr<kit::SecureStore> store, kit::SecureStore::Keyring reach, std::shared_ptr<kit::SecureStore> other)
    {
        return startOver(std::move(store), reach, std::move(other));
    }
    static bool signedIn()
    {
        auto& session = NetworkManager::manager().session();
        return session && session->userId() == "1001";
    }

    std::shared_ptr<kit::MemorySecureStore> keyring = std::make_shared<kit::MemorySecureStore>("the keyring");
    std::shared_ptr<kit::MemorySecureStore> file = std::make_shared<kit::MemorySecureStore>("the file secure-store.json");
};

TEST_F(UnreachedKeyringTest, ARunThatCannotReachTheKeyringSaysOnceWhyTheUserLooksSignedOut)
{
    using Keyring = kit::SecureStore::Keyring;
    // The reason is the part of the console line in parentheses; the rest of the line is the same
    // for the four states.
    struct Case {
        Keyring keyring;
        const char* why;
    } cases[] = {
        { Keyring::NoBus, "there is no session bus" },
        { Keyring::NoService, "no Secret Service answers on the session bus" },
        { Keyring::Locked, "it is locked" },
        { Keyring::NotOpened, "it was not unlocked" },
    };
    // A run that reaches the keyring signs the user in.
    EXPECT_EQ(start(keyring, Keyring::InUse, file), "");
    NetworkManager::manager().setSession(makeSession("1001"));
    ASSERT_EQ(keyring->itemCount(), 1u);
    ASSERT_EQ(file->itemCount(), 0u);
    // The raw stored bytes, compared after each run on the file. Comparing bytes and not the user
    // id also catches a session that was rewritten with the same user.
    const auto kept = keyring->copy(KeyChainHelper::SessionKey, KeyChainHelper::SessionKey).value();

    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // A run that cannot: signed out, and the console says why, once.
        EXPECT_EQ(start(file, c.keyring, nullptr),
            std::string("the sign-in is kept in the keyring, which this run cannot reach (") + c.why
                + "): the app shows the user signed out, and a run that reaches the keyring signs them in again\n");
        EXPECT_FALSE(NetworkManager::manager().session());
        // Loads again without a reset, so this is still the same run, and the notice must not come
        // a second time.
        testing::internal::CaptureStderr();
        NetworkManager::manager().loadSession();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "once a run";
        EXPECT_EQ(keyring->copy(KeyChainHelper::SessionKey, KeyChainHelper::SessionKey).value(), kept) << "the keyring's copy is untouched";

        // The next run that reaches the keyring signs the user in again, and says nothing.
        EXPECT_EQ(start(keyring, Keyring::InUse, file), "");
        EXPECT_TRUE(signedIn());
    }

    // Signed out for good: nothing to say.
    NetworkManager::manager().setSession(nullptr);
    // The logout was made with the keyring in use, so it removed the session and also whatever
    // told later runs that one was kept there. A run without the keyring then has nothing to
    // report.
    EXPECT_EQ(start(file, Keyring::NoBus, nullptr), "");
}

}

namespace {

// Runs that cannot reach the keyring at their start (no session bus, locked), then one that can or a
// keyring opened during the run: the sign-in each leaves, and what it says of it.
class NewerSignInTest : public servicetest::ServiceTest {
protected:
    using Keyring = kit::SecureStore::Keyring;

    std::string start(std::shared_ptr<kit::SecureStore> store, kit::SecureStore::Keyring reach, std::shared_ptr<kit::SecureStore> other)
    {
        return startOver(std::move(store), reach, std::move(other));
    }
    // The file is passed as the other store, which is how a sign-in or a mark left by a run
    // without the keyring comes to be noticed.
    std::string startWithKeyring() { return start(keyring, Keyring::InUse, file); }
    // The keyring opened during a run that started on the file (KeyringOpener); what it said.
    std::string openKeyring()
    {
        // There is no reset here, unlike in a start: the same manager goes on with its session in
        // memory, and secureStoreChanged is what makes it bring the two stores into line. The
        // stores must be swapped before that call.
        kit::SecureStore::setShared(keyring, Keyring::InUse);
        kit::SecureStore::setOtherShared(file);
        testing::internal::CaptureStderr();
        NetworkManager::manager().secureStoreChanged();
        return testing::internal::GetCapturedStderr();
    }
    // Uses the same "-" and "?" as holds, so one table can state both who is signed in and what a
    // store keeps.
    static std::string signedInAs()
    {
        auto& session = NetworkManager::manager().session();
        return session ? session->userId().value_or("?") : "-";
    }
    // Whose session the store keeps: the user id, "-" for none, "mark" for a deletion mark.
    static std::string holds(kit::SecureStore& store)
    {
        // The result has three levels that must be told apart: a read that failed, a read that
        // found no item, and an item with no bytes. The last is a deletion mark and has to be
        // recognised before unarchiving, where it would look like a broken session.
        auto item = store.copy(KeyChainHelper::SessionKey, KeyChainHelper::SessionKey);
        if (!item)
            return "(unreadable)";
        if (!item->has_value())
            return "-";
        if ((*item)->empty())
            return "mark";
        auto outer = kit::KeyedArchive::unarchive(**item);
        // Points into outer, so outer has to stay in scope until the inner archive has been read.
        auto* inner = outer ? std::get_if<kit::Bytes>(&outer.value()) : nullptr;
        if (!inner)
            return "(not a session)";
        auto value = kit::KeyedArchive::unarchive(*inner);
        auto* record = value ? std::get_if<std::shared_ptr<const kit::ArchiveObject>>(&value.value()) : nullptr;
        auto session = record && *record ? ResUserSession::initWithCoder(**record) : nullptr;
        return session ? session->userId().value_or("?") : "(not a session)";
    }

    std::shared_ptr<kit::MemorySecureStore> keyring = std::make_shared<kit::MemorySecureStore>("the keyring");
    std::shared_ptr<kit::MemorySecureStore> file = std::make_shared<kit::MemorySecureStore>("the file secure-store.json");
};

TEST_F(NewerSignInTest, AKeyringOpenedDuringTheRunSaysOnceThatItTakesTheSignIn)
{
    const std::string moved = "the sign-in was found in the file secure-store.json, not in the keyring that this run uses: it is moved to the keyring\n";
    for (bool guest : { false, true }) {
        SCOPED_TRACE(guest ? "with a guest UUID" : "without a guest UUID");
        // Matters for the second pass, where the keyring is in use and still holds the first
        // pass's session. Without this logout, the start on the file below would report a sign-in
        // kept in the keyring and not stay silent.
        NetworkManager::manager().setSession(nullptr);
        NetworkManager::manager().deleteYoukeUUID();
        EXPECT_EQ(start(file, Keyring::Locked, nullptr), "");
        if (guest)
            NetworkManager::manager().createYoukeUUID();
        NetworkManager::manager().setSession(makeSession("1001"));
        ASSERT_EQ(holds(*file), "1001");

        EXPECT_EQ(openKeyring(), moved) << "one line for the session and the guest UUID";
        EXPECT_EQ(signedInAs(), "1001");
        EXPECT_EQ(holds(*keyring), "1001");
        EXPECT_EQ(file->itemCount(), 0u) << "the file keeps nothing";
        // One item for the session, and one more for the guest UUID in the pass that made it.
        EXPECT_EQ(keyring->itemCount(), guest ? 2u : 1u);
        EXPECT_EQ(startWithKeyring(), "") << "the next run finds it in the keyring";
        EXPECT_EQ(signedInAs(), "1001");
    }
}

TEST_F(NewerSignInTest, TheNextRunWithTheKeyringFindsWhatTheLastRunLeft)
{
    enum class Reach {
        Reached,
        NoBus,
        LockedNotOpened,
        // Locked at the start, opened after what the user did.
        OpenedLater,
    };
    enum class Action {
        SignInAsAnother,
        SignInAndOut,
        Nothing,
    };
    const std::string replaced = "the sign-in in the file secure-store.json was made while the keyring could not be reached, after the one the keyring keeps: it is moved to the keyring, in place of that older one\n";
    const std::string ended = "the sign-in was ended while the keyring could not be reached (the file secure-store.json keeps a mark of it): the older sign-in the keyring keeps is deleted\n";
    // Take "no bus, in and out": the keyring keeps 1001, the file gets 1002, and the logout leaves
    // a mark in the file because 1001 cannot be deleted yet. The next run reads the mark, deletes
    // 1001 and ends with nothing in either store. When the keyring is reached, the logout deletes
    // the session there directly and no mark is needed, so the file holds "-".
    struct Case {
        const char* name;
        Reach reach;
        Action action;
        // The user default that says where the session was last written is lost before the next run.
        bool defaultLost;
        // What the file holds when the run ends.
        const char* fileHolds;
        // What the keyring's opening said (OpenedLater), then the next run with the keyring.
        std::string saidAtOpening;
        std::string saidNext;
        const char* signedIn;
        const char* keyringHolds;
    } cases[] = {
        { "reached, another user", Reach::Reached, Action::SignInAsAnother, false, "-", "", "", "1002", "1002" },
        { "reached, in and out", Reach::Reached, Action::SignInAndOut, false, "-", "", "", "-", "-" },
        { "reached, nothing", Reach::Reached, Action::Nothing, false, "-", "", "", "1001", "1001" },
        { "no bus, another user", Reach::NoBus, Action::SignInAsAnother, false, "1002", "", replaced, "1002", "1002" },
        { "no bus, in and out", Reach::NoBus, Action::SignInAndOut, false, "mark", "", ended, "-", "-" },
        { "no bus, nothing", Reach::NoBus, Action::Nothing, false, "-", "", "", "1001", "1001" },
        { "locked, another user", Reach::LockedNotOpened, Action::SignInAsAnother, false, "1002", "", replaced, "1002", "1002" },
        { "locked, in and out", Reach::LockedNotOpened, Action::SignInAndOut, false, "mark", "", ended, "-", "-" },
        { "locked, nothing", Reach::LockedNotOpened, Action::Nothing, false, "-", "", "", "1001", "1001" },
        { "opened later, another user", Reach::OpenedLater, Action::SignInAsAnother, false, "-", replaced, "", "1002", "1002" },
        { "opened later, in and out", Reach::OpenedLater, Action::SignInAndOut, false, "-", ended, "", "-", "-" },
        { "opened later, nothing", Reach::OpenedLater, Action::Nothing, false, "-", "", "", "1001", "1001" },
        { "no bus, another user, default lost", Reach::NoBus, Action::SignInAsAnother, true, "1002", "", replaced, "1002", "1002" },
        { "no bus, in and out, default lost", Reach::NoBus, Action::SignInAndOut, true, "mark", "", ended, "-", "-" },
        { "no bus, nothing, default lost", Reach::NoBus, Action::Nothing, true, "-", "", "", "1001", "1001" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // User 1001 signed in on a run with the keyring.
        startWithKeyring();
        NetworkManager::manager().setSession(makeSession("1001"));
        ASSERT_EQ(holds(*keyring), "1001");
        ASSERT_EQ(holds(*file), "-");

        // The run in question.
        if (c.reach == Reach::Reached)
            startWithKeyring();
        else
            start(file, c.reach == Reach::NoBus ? Keyring::NoBus : Keyring::Locked, nullptr);
        // Both other actions begin by signing in as 1002; the sign-in-and-out rows then end that
        // session in the next step.
        if (c.action != Action::Nothing)
            NetworkManager::manager().setSession(makeSession("1002"));
        if (c.action == Action::SignInAndOut)
            NetworkManager::manager().setSession(nullptr);
        // Plays a keyring whose unlocking was declined during the run: the state changes, but the
        // store is still the file and the manager is not reset. The expected results match the
        // no-bus rows.
        if (c.reach == Reach::LockedNotOpened)
            kit::SecureStore::setShared(file, Keyring::NotOpened);
        if (c.reach == Reach::OpenedLater) {
            EXPECT_EQ(openKeyring(), c.saidAtOpening);
            EXPECT_EQ(signedInAs(), c.signedIn) << "once the keyring is opened";
        }
        // After a late opening the file is already empty, since its entry was taken over then. In
        // the rows that never got the keyring it still holds 1002 or the mark for the next run.
        EXPECT_EQ(holds(*file), c.fileHolds);
        // The last three rows expect exactly what the same rows expect with the default in place,
        // so the file's entry or mark must be enough to decide which sign-in is newer.
        if (c.defaultLost)
            defaults->removeObjectForKey(KeyChainHelper::SessionInKeyringKey);

        // The next run with the keyring.
        EXPECT_EQ(startWithKeyring(), c.saidNext);
        EXPECT_EQ(signedInAs(), c.signedIn);
        EXPECT_EQ(holds(*keyring), c.keyringHolds);
        EXPECT_EQ(holds(*file), "-") << "the file's entry was taken over";
        // And the one after it finds the same, silently.
        EXPECT_EQ(startWithKeyring(), "");
        EXPECT_EQ(signedInAs(), c.signedIn);
        // Logs out with the keyring in use, so that the next row does not start with this row's
        // user.
        NetworkManager::manager().setSession(nullptr);
    }
}

TEST_F(NewerSignInTest, AnEntryTheKeyringRefusesStaysInTheFileForTheNextRun)
{
    // In the first row the old 1001 is already gone from the keyring when the write of 1002 is
    // refused, so the file holds the one copy left. That is why the next run prints the plain "was
    // found in" line and does not mention an older sign-in. In the second row 1001 survives in the
    // keyring, and the mark must survive with it, or the next run would sign 1001 in again.
    struct Case {
        const char* name;
        bool signsOut;
        std::string said;
        // This run, then the next one that the keyring lets through.
        const char* signedIn;
        const char* keyringHolds;
        const char* fileHolds;
        std::string saidNext;
        const char* keyringHoldsNext;
    } cases[] = {
        { "another user, the write refused", false,
            "the sign-in in the file secure-store.json was made while the keyring could not be reached, after the one the keyring keeps: it is read there, and stays there as it could not be moved (the store refused the item)\n",
            "1002", "-", "1002", "the sign-in was found in the file secure-store.json, not in the keyring that this run uses: it is moved to the keyring\n", "1002" },
        { "in and out, the delete refused", true,
            "the sign-in was ended while the keyring could not be reached (the file secure-store.json keeps a mark of it): the older sign-in the keyring keeps could not be deleted (the store refused to remove the item), so the app shows the user signed out and the next run tries again\n",
            "-", "1001", "mark", "the sign-in was ended while the keyring could not be reached (the file secure-store.json keeps a mark of it): the older sign-in the keyring keeps is deleted\n", "-" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startWithKeyring();
        NetworkManager::manager().setSession(makeSession("1001"));
        start(file, Keyring::NoBus, nullptr);
        NetworkManager::manager().setSession(makeSession("1002"));
        if (c.signsOut)
            NetworkManager::manager().setSession(nullptr);

        keyring->failNextAdds(100);
        // Refuses one removal in the sign-out row. In the other row removals go through, which is
        // how the keyring comes to hold "-" there.
        keyring->failNextRemoves(c.signsOut ? 1 : 0);
        EXPECT_EQ(startWithKeyring(), c.said);
        EXPECT_EQ(signedInAs(), c.signedIn);
        EXPECT_EQ(holds(*keyring), c.keyringHolds);
        EXPECT_EQ(holds(*file), c.fileHolds) << "nothing newer is lost";

        // Only the refused writes need cancelling; the single refused removal was used up by the
        // start above.
        keyring->failNextAdds(0);
        EXPECT_EQ(startWithKeyring(), c.saidNext);
        EXPECT_EQ(signedInAs(), c.signedIn);
        EXPECT_EQ(holds(*keyring), c.keyringHoldsNext);
        EXPECT_EQ(holds(*file), "-");
        NetworkManager::manager().setSession(nullptr);
    }
}

TEST_F(NewerSignInTest, TheGuestUUIDMadeOrForgottenWithoutTheKeyringHolds)
{
    for (bool forgotten : { false, true }) {
        SCOPED_TRACE(forgotten ? "forgotten" : "made anew");
        startWithKeyring();
        NetworkManager::manager().createYoukeUUID();
        // Copied before the run without the keyring, so that the UUID made there can be shown to
        // be a different one.
        const auto first = NetworkManager::manager().youkeUUID();
        ASSERT_TRUE(first);

        start(file, Keyring::NoBus, nullptr);
        ASSERT_FALSE(NetworkManager::manager().youkeUUID()) << "the keyring is out of reach";
        // This UUID goes to the file while the keyring still keeps the first one, so the next
        // start has to choose between the two.
        NetworkManager::manager().createYoukeUUID();
        const auto second = NetworkManager::manager().youkeUUID();
        ASSERT_TRUE(second);
        ASSERT_NE(second, first);
        if (forgotten)
            NetworkManager::manager().deleteYoukeUUID();

        startWithKeyring();
        // The later action wins. Made anew, the second UUID replaces the first in the keyring;
        // forgotten, the first must not come back although it was out of reach when the UUID was
        // deleted.
        EXPECT_EQ(NetworkManager::manager().youkeUUID(), forgotten ? std::nullopt : second);
        // No session is stored in this test, so the count is that of the guest UUID alone: 1 when
        // made anew, 0 when forgotten. The file ends empty in both passes, with no mark left
        // behind.
        EXPECT_EQ(keyring->itemCount(), forgotten ? 0u : 1u);
        EXPECT_EQ(file->itemCount(), 0u);
        NetworkManager::manager().deleteYoukeUUID();
    }
}

}
