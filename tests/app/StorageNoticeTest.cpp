// What the app tells the user at start-up about what this machine does not let it keep: checked
// against the stores as they are made in a fresh run, over folders of each kind.
#include "app/StorageNotice.h"
#include "kit/base/Localization.h"
#include "kit/store/AppDirectories.h"
#include "kit/store/FileSecureStore.h"
#include "kit/store/SecureStore.h"
#include "kit/store/UserDefaults.h"
#include "kit/ui/AlertView.h"
#include "tests/app/StorageNoticeTestApi.h"
#include "tests/support/UITest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A store that keeps its items across runs, as a keyring does.
class StorageNoticeKeyringStore final : public kit::SecureStore {
public:
    kit::Result<void> add(const std::string&, const std::string&, const kit::Bytes&) override { return {}; }
    kit::Result<std::optional<kit::Bytes>> copy(const std::string&, const std::string&) override { return std::optional<kit::Bytes>(); }
    kit::Result<void> remove(const std::string&, const std::string&) override { return {}; }
};

class StorageNoticeTest : public testsupport::UITest {
protected:
    void TearDown() override
    {
        if (!readOnly.empty())
            fs::permissions(readOnly, fs::perms::owner_all);
        UITest::TearDown();
    }
    // The stores as a fresh run makes them over the app folders under `root`.
    void startOver(const fs::path& root, std::shared_ptr<kit::SecureStore> keyring = nullptr)
    {
        kit::AppDirectories::setRoot(root);
        kit::UserDefaults::setStandard(nullptr);
        kit::SecureStore::setShared(keyring ? keyring : kit::SecureStore::makeDefault());
    }

    fs::path readOnly;
};

TEST_F(StorageNoticeTest, SaysWhatCannotBeSavedOnceOnTheConsoleAndOnTheScreen)
{
    fs::path plainFile = tempRoot / "a-file";
    std::ofstream(plainFile) << "not a folder\n";
    readOnly = tempRoot / "read-only";
    fs::create_directories(readOnly / "config");
    fs::create_directories(readOnly / "data");
    fs::permissions(readOnly / "data", fs::perms::owner_read | fs::perms::owner_exec);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");

    struct Case {
        const char* name;
        fs::path root;
        bool keyring;
        bool settingsKept, signInKept;
        const char* key; // of the alert's message; none: nothing is said
        bool needsPermissions; // the superuser writes into read-only folders all the same
    } cases[] = {
        { "writable folders", tempRoot / "fine", false, true, true, nullptr, false },
        { "no folders at all", plainFile, false, false, false, "storage_unsaved_settings_and_signin", false },
        { "no folders, a keyring", plainFile, true, false, true, "storage_unsaved_settings", false },
        { "a read-only data folder", readOnly, false, false, false, "storage_unsaved_settings_and_signin", true },
        { "a read-only data folder, a keyring", readOnly, true, false, true, "storage_unsaved_settings", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsPermissions && ::geteuid() == 0)
            continue;
        startOver(c.root, c.keyring ? std::make_shared<StorageNoticeKeyringStore>() : nullptr);
        auto findings = StorageNoticeTestApi::check();
        EXPECT_EQ(findings.settingsKept, c.settingsKept);
        EXPECT_EQ(findings.signInKept, c.signInKept);

        std::ostringstream console;
        StorageNotice::tell(console);
        auto alerts = kit::AlertView::visibleAlertViews();
        if (!c.key) {
            EXPECT_EQ(console.str(), "");
            EXPECT_TRUE(alerts.empty());
            continue;
        }
        std::string line = console.str();
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << "one line: " << line;
        EXPECT_NE(line.find(c.signInKept ? "settings cannot be saved" : "settings and sign-in cannot be saved"), std::string::npos) << line;
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0]->message(), kit::localizedString(c.key));
        alerts[0]->tapButtonAtIndex(0);
        advance(0.5);
    }
}

}
