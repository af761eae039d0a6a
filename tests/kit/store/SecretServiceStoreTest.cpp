// Runs against a real Secret Service: ctest starts it on a private session bus (with_keyring.sh).
#include "kit/store/SecretServiceStore.h"
#include "kit/store/AppDirectories.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

TEST(SecretServiceStore, AddCopyAndDeleteItems)
{
    // Without the variable the test would add and delete items in whatever keyring the session
    // has.
    if (!std::getenv("KAXOLIN_SECRET_SERVICE_TEST"))
        GTEST_SKIP() << "needs the private keyring that ctest starts";
    auto store = kit::SecretServiceStore::connect();
    ASSERT_TRUE(store) << "no Secret Service on the bus";
    // A run that stopped halfway may have left this item behind, and the first add would then fail
    // as a duplicate. The result of the removal is dropped because there is usually nothing to
    // remove.
    const std::string key = "org.kaxolin.test.item";
    (void)store->remove(key, key);
    // The zero in the middle and the 255 show that the value is kept as bytes: handled as a C
    // string it would end after 'a'.
    kit::Bytes value = { 'a', 0, 'b', 255 };
    ASSERT_TRUE(store->add(key, key, value).ok());
    // Adding under a pair of names already in use is refused, even with the same value, and does
    // not overwrite.
    auto dup = store->add(key, key, value);
    ASSERT_FALSE(dup.ok());
    EXPECT_EQ(dup.error().code, kit::SecureStore::DuplicateItem);
    auto read = store->copy(key, key);
    ASSERT_TRUE(read.ok());
    ASSERT_TRUE(read->has_value());
    EXPECT_EQ(**read, value);
    ASSERT_TRUE(store->remove(key, key).ok());
    // A missing item is a successful copy holding an empty optional, not an error.
    EXPECT_FALSE(store->copy(key, key)->has_value());
}

TEST(SecretServiceStore, AddressesWithoutATransportReachNoBus)
{
    struct Case {
        const char* address;
        bool usable;
    };
    // Entries are separated by semicolons and one usable entry is enough, so
    // "disabled:;unix:path=/run/bus" passes. The transport name must match whole and be followed
    // by a colon: "unix" and "unixy:path=/run/bus" both fail.
    const Case cases[] = {
        { "unix:path=/run/user/1000/bus", true },
        { "unix:abstract=/tmp/dbus-x,guid=0123", true },
        { "tcp:host=127.0.0.1,port=4000", true },
        { "nonce-tcp:host=localhost,port=4000,noncefile=/tmp/n", true },
        { "autolaunch:", true },
        { "disabled:;unix:path=/run/bus", true },
        { "disabled:", false },
        { "disabled:;nothing:", false },
        { "unix", false },
        { "unixy:path=/run/bus", false },
        { ";;", false },
        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(kit::SecretServiceStore::hasUsableTransport(c.address), c.usable) << c.address;
}

// The store a run did not choose, where an earlier run may have kept its items: the file while the
// keyring is in use; none while the file is (no bus answers, so the keyring cannot be asked).
TEST(SecretServiceStore, TheOtherStoreIsTheFileWhileTheKeyringIsInUse)
{
    // The process id keeps test processes that run at the same time out of each other's folder.
    auto root = std::filesystem::temp_directory_path() / ("kaxolin-other-store-" + std::to_string(::getpid()));
    kit::AppDirectories::setRoot(root);
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied into a string because the pointer from getenv may no longer be valid once setenv
    // changes the variable.
    const std::string savedBus = bus ? bus : "";
    const auto file = "the file " + (kit::AppDirectories::data() / "secure-store.json").string();

    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    // Dropping the shared store makes the next shared() choose again. The address has to be
    // changed first, or the choice would be made under the old one.
    kit::SecureStore::setShared(nullptr);
    EXPECT_EQ(kit::SecureStore::shared().description(), file);
    EXPECT_FALSE(kit::SecureStore::otherShared());

    if (std::getenv("KAXOLIN_SECRET_SERVICE_TEST")) {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", savedBus.c_str(), 1);
        kit::SecureStore::setShared(nullptr);
        EXPECT_EQ(kit::SecureStore::shared().description(), "the keyring");
        auto other = kit::SecureStore::otherShared();
        ASSERT_TRUE(other);
        EXPECT_EQ(other->description(), file);
    }

    // A variable that was not set is removed again instead of being left as an empty string, since
    // the two are different states to later code in this process.
    if (bus)
        ::setenv("DBUS_SESSION_BUS_ADDRESS", savedBus.c_str(), 1);
    else
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // The store chosen under this root is dropped before the root is reset and the folder deleted,
    // so that later tests choose their own.
    kit::SecureStore::setShared(nullptr);
    kit::AppDirectories::setRoot({});
    std::filesystem::remove_all(root);
}

}
