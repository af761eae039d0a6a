#pragma once

#include "ui/openers/DetailOpener.h"
#include "ui/openers/ProfileOpener.h"
#include "ui/openers/SignInOpener.h"

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// Stands in for the other areas' screens behind every opener interface of ui/openers/, one
// implementation of each; ScreenTest installs it for each test. Each call is recorded as one line,
// in order:
//   DetailOpener   "race detail <league name>/<race id>"
//   ProfileOpener  "settings"
//   SignInOpener   "login", "bind mobile", "bind e-mail", "guest binding", "change password"
class RecordingOpeners : public DetailOpener, public ProfileOpener, public SignInOpener {
public:
    // Installs `openers` as the opener of every interface.
    static void install(const std::shared_ptr<RecordingOpeners>& openers);
    // Leaves no opener installed.
    static void uninstall();

    // How many calls were recorded as `line`.
    size_t count(const std::string& line) const;

    void openRaceDetail(kit::NavigationController&, const std::string& leagueName, const std::string& raceId) override;
    void openSettings(kit::NavigationController&) override;
    void presentLogin() override;
    void openBindMobile(kit::NavigationController&) override;
    void openBindEmail(kit::NavigationController&) override;
    void openGuestBinding(kit::NavigationController&) override;
    void openChangePassword(kit::NavigationController&) override;

    std::vector<std::string> opened;
};

}
