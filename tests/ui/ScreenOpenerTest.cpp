#include "ui/ScreenOpener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ProfileOpener {
public:
    virtual ~ProfileOpener() = default;
    virtual void openProfile(long userId) = 0;
};

class RecordingProfileOpener : public ProfileOpener {
public:
    void openProfile(long userId) override { opened.push_back(userId); }
    std::vector<long> opened;
};

TEST(ScreenOpener, ACallerReachesTheInstalledOpenerAndNothingWhenNoneIs)
{
    EXPECT_EQ(ScreenOpener<ProfileOpener>::current(), nullptr);

    auto opener = std::make_shared<RecordingProfileOpener>();
    ScreenOpener<ProfileOpener>::install(opener);
    if (auto* current = ScreenOpener<ProfileOpener>::current())
        current->openProfile(42);
    EXPECT_EQ(opener->opened, std::vector<long> { 42 });

    ScreenOpener<ProfileOpener>::install(nullptr);
    EXPECT_EQ(ScreenOpener<ProfileOpener>::current(), nullptr);
}

}
