// The keyring when using it would ask the user: a Secret Service of the test's own on a private
// session bus (FakeSecretService), whose default collection is locked and whose unlock shows a
// prompt that waits until the test answers it.
#include "app/KeyringOpener.h"
#include "kit/base/RunLoop.h"
#include "kit/store/AppDirectories.h"
#include "kit/store/SecureStore.h"
#include "service/KeyChainHelper.h"
#include "service/NetworkManager.h"
#include "tests/app/FakeSecretService.h"
#include "tests/support/ServiceTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

class KeyringOpenerTest : public servicetest::ServiceTest {
protected:
    static void SetUpTestSuite()
    {
        if (const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS"))
            savedBus = bus;
        service = new apptest::FakeSecretService;
        if (service->ready())
            ::setenv("DBUS_SESSION_BUS_ADDRESS", service->address().c_str(), 1);
    }
    static void TearDownTestSuite()
    {
        kit::SecureStore::setShared(nullptr);
        delete service;
        service = nullptr;
        if (savedBus)
            ::setenv("DBUS_SESSION_BUS_ADDRESS", savedBus->c_str(), 1);
        else
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    void SetUp() override
    {
        ServiceTest::SetUp();
        if (!service->ready())
            GTEST_SKIP() << "no dbus-daemon to run a Secret Service on";
        service->reset();
        // A run's start: the stores as the app chooses them, over the test's folders.
        kit::SecureStore::setShared(nullptr);
    }

    static std::string fileStore() { return "the file " + (kit::AppDirectories::data() / "secure-store.json").string(); }
    static bool fileHoldsSession()
    {
        auto item = kit::SecureStore::shared().copy(KeyChainHelper::SessionKey, KeyChainHelper::SessionKey);
        return item && item->has_value();
    }

    static inline apptest::FakeSecretService* service = nullptr;
    static inline std::optional<std::string> savedBus;
};

TEST_F(KeyringOpenerTest, AStartAsksTheLockedKeyringNothingOnTheMainThread)
{
    // The start as far as the sign-in goes, then a sign-in: none of it may wait for a dialog.
    NetworkManager::manager().loadSession();
    NetworkManager::manager().setSession(makeSession("1001"));
    EXPECT_EQ(service->promptsShown(), 0) << "the main thread asked the user";
    EXPECT_FALSE(service->autoDismissed());
    EXPECT_EQ(kit::SecureStore::keyring(), kit::SecureStore::Keyring::Locked);
    EXPECT_EQ(kit::SecureStore::shared().description(), fileStore()) << "the file serves until the keyring is opened";
    EXPECT_TRUE(fileHoldsSession());
}

TEST_F(KeyringOpenerTest, TheKeyringIsAskedOnceOnAWorkerAndADismissalIsFinal)
{
    NetworkManager::manager().loadSession();
    ASSERT_TRUE(KeyringOpener::start());
    ASSERT_TRUE(service->waitForPrompts(1, 30)) << "no dialog was shown";

    // While the dialog is open, the main run loop turns and the sign-in is kept in the file.
    bool fired = false;
    kit::RunLoop::main().afterDelay(1, [&fired] { fired = true; });
    advance(2);
    EXPECT_TRUE(fired);
    NetworkManager::manager().setSession(makeSession("1001"));
    EXPECT_TRUE(fileHoldsSession());
    EXPECT_FALSE(KeyringOpener::start()) << "asked once a run";

    testing::internal::CaptureStderr();
    service->completePrompt(true);
    bool answered = runUntil([] { return kit::SecureStore::keyring() == kit::SecureStore::Keyring::NotOpened; });
    std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(answered);
    EXPECT_EQ(said, "the keyring was not unlocked (the dialog was dismissed): the sign-in is kept in " + fileStore() + " for this run, and the keyring is not asked again until the app starts anew\n");

    // A dismissal is final for the run.
    EXPECT_FALSE(KeyringOpener::start());
    NetworkManager::manager().setSession(makeSession("1002"));
    EXPECT_TRUE(fileHoldsSession());
    EXPECT_EQ(service->promptsShown(), 1);
    EXPECT_FALSE(service->autoDismissed()) << "the main thread waited for the dialog";
}

TEST_F(KeyringOpenerTest, AKeyringOpenedTakesTheSignIn)
{
    NetworkManager::manager().loadSession();
    NetworkManager::manager().setSession(makeSession("1001"));
    ASSERT_TRUE(fileHoldsSession());
    ASSERT_TRUE(KeyringOpener::start());
    ASSERT_TRUE(service->waitForPrompts(1, 30));

    testing::internal::CaptureStderr();
    service->completePrompt(false);
    bool answered = runUntil([] { return kit::SecureStore::keyring() == kit::SecureStore::Keyring::InUse; });
    std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(answered);
    EXPECT_FALSE(service->locked());
    EXPECT_EQ(kit::SecureStore::shared().description(), "the keyring");
    auto file = kit::SecureStore::otherShared();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->description(), fileStore());
    auto left = file->copy(KeyChainHelper::SessionKey, KeyChainHelper::SessionKey);
    ASSERT_TRUE(left.ok());
    EXPECT_FALSE(left->has_value()) << "the session moved to the keyring";
    EXPECT_TRUE(kit::UserDefaults::standard().boolForKey(KeyChainHelper::SessionInKeyringKey));
    EXPECT_EQ(said, "the sign-in was found in " + fileStore() + ", not in the keyring that this run uses: it is moved to the keyring\n") << "the move is said, once";
    EXPECT_EQ(service->promptsShown(), 1);
}

}
