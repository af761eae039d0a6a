// Runs against a real Secret Service: ctest starts it on a private session bus (with_keyring.sh).
#include "kit/store/SecretServiceStore.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(SecretServiceStore, AddCopyAndDeleteItems)
{
    if (!std::getenv("KAXOLIN_SECRET_SERVICE_TEST"))
        GTEST_SKIP() << "needs the private keyring that ctest starts";
    auto store = kit::SecretServiceStore::connect();
    ASSERT_TRUE(store) << "no Secret Service on the bus";
    const std::string key = "org.kaxolin.test.item";
    (void)store->remove(key, key);
    kit::Bytes value = { 'a', 0, 'b', 255 };
    ASSERT_TRUE(store->add(key, key, value).ok());
    auto dup = store->add(key, key, value);
    ASSERT_FALSE(dup.ok());
    EXPECT_EQ(dup.error().code, kit::SecureStore::DuplicateItem);
    auto read = store->copy(key, key);
    ASSERT_TRUE(read.ok());
    ASSERT_TRUE(read->has_value());
    EXPECT_EQ(**read, value);
    ASSERT_TRUE(store->remove(key, key).ok());
    EXPECT_FALSE(store->copy(key, key)->has_value());
}

TEST(SecretServiceStore, AddressesWithoutATransportReachNoBus)
{
    struct Case {
        const char* address;
        bool usable;
    };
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

}
