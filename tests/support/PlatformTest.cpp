/*
 * Swaps the process-wide services for fresh ones around each test. SetUp() installs the same
 * clock, defaults and secure store that the fixture keeps as members, so a test can drive or
 * inspect what the code under test is given. TearDown() resets the run loop and notification
 * centre before it unsets those services, and deletes the folder last.
 */
#include "tests/support/PlatformTest.h"

#include "kit/base/Date.h"
#include "kit/base/Localization.h"
#include "kit/base/RunLoop.h"
#include "kit/store/AppDirectories.h"
#include "tests/support/TestHooks.h"

#include <random>

namespace testsupport {

std::filesystem::path makeTempFolder(const std::string& prefix)
{
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto p = base / (prefix + "-" + std::to_string(rd()));
        std::error_code ec;
        // create_directory() is false when the folder already exists, so a number drawn twice
        // leads to another try, not to a shared folder.
        if (std::filesystem::create_directory(p, ec))
            return p;
    }
}

void PlatformTest::SetUp()
{
    auto& loop = kit::RunLoop::main();
    loop.becomeMainThread();
    kit::TestHooks::resetRunLoop();
    // Each test starts from the same fixed moment.
    clock = std::make_shared<kit::ManualClock>(1'700'000'000.0);
    kit::Clock::setCurrent(clock);
    kit::TestHooks::resetNotificationCenter();
    defaults = kit::UserDefaults::inMemory();
    kit::UserDefaults::setStandard(defaults);
    secureStore = std::make_shared<kit::MemorySecureStore>();
    kit::SecureStore::setShared(secureStore);
    tempRoot = makeTempFolder("kaxolin-test");
    kit::AppDirectories::setRoot(tempRoot);
    kit::Calendar::setDefaultTimeZone("UTC");
    kit::Calendar::setDefaultLocale("en_US");
    kit::TestHooks::resetLocalization();
    kit::Localization::shared().setPreferredLanguages({ "zh-Hans" });
}

void PlatformTest::TearDown()
{
    kit::TestHooks::resetRunLoop();
    kit::TestHooks::resetNotificationCenter();
    kit::Clock::setCurrent(nullptr);
    kit::SecureStore::setShared(nullptr);
    kit::UserDefaults::setStandard(nullptr);
    kit::AppDirectories::setRoot({});
    // A folder that cannot be removed neither throws nor fails the test.
    std::error_code ec;
    std::filesystem::remove_all(tempRoot, ec);
}

void PlatformTest::advance(double seconds)
{
    kit::RunLoop::main().advance(seconds);
}

bool PlatformTest::runUntil(const std::function<bool()>& done, double realTimeoutSeconds)
{
    return kit::RunLoop::main().runUntil(done, realTimeoutSeconds);
}

}
