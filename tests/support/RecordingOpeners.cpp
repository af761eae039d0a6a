#include "tests/support/RecordingOpeners.h"

#include "ui/ScreenOpener.h"

#include <algorithm>

namespace testsupport {

void RecordingOpeners::install(const std::shared_ptr<RecordingOpeners>& openers)
{
    ScreenOpener<DetailOpener>::install(openers);
    ScreenOpener<ProfileOpener>::install(openers);
    ScreenOpener<SignInOpener>::install(openers);
}

void RecordingOpeners::uninstall()
{
    ScreenOpener<DetailOpener>::install(nullptr);
    ScreenOpener<ProfileOpener>::install(nullptr);
    ScreenOpener<SignInOpener>::install(nullptr);
}

size_t RecordingOpeners::count(const std::string& line) const
{
    return static_cast<size_t>(std::ranges::count(opened, line));
}

void RecordingOpeners::openRaceDetail(kit::NavigationController&, const std::string& leagueName, const std::string& raceId)
{
    opened.push_back("race detail " + leagueName + "/" + raceId);
}

void RecordingOpeners::openSettings(kit::NavigationController&)
{
    opened.push_back("settings");
}

void RecordingOpeners::presentLogin()
{
    opened.push_back("login");
}

void RecordingOpeners::openBindMobile(kit::NavigationController&)
{
    opened.push_back("bind mobile");
}

void RecordingOpeners::openBindEmail(kit::NavigationController&)
{
    opened.push_back("bind e-mail");
}

void RecordingOpeners::openGuestBinding(kit::NavigationController&)
{
    opened.push_back("guest binding");
}

void RecordingOpeners::openChangePassword(kit::NavigationController&)
{
    opened.push_back("change password");
}

}
