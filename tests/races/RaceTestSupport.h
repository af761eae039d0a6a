#pragma once

#include "service/models/ResRaceLive.h"
#include "service/models/ResUserSession.h"
#include "tests/support/ScriptedTransport.h"
#include "ui/openers/SignInOpener.h"

#include <memory>
#include <string>

namespace racestest {

// Counts the sign-in forms the gates open.
class RecordingSignInOpener : public SignInOpener {
public:
    void presentLogin() override { ++logins; }
    void openBindMobile(kit::NavigationController&) override { }
    void openBindEmail(kit::NavigationController&) override { }
    void openGuestBinding(kit::NavigationController&) override { }
    void openChangePassword(kit::NavigationController&) override { }

    int logins = 0;
};

// Installs a recording sign-in opener for the test's lifetime.
std::shared_ptr<RecordingSignInOpener> installSignInOpener();
void removeSignInOpener();

// Answers every call still open with a failure, so that no handler (and what it holds) outlives
// the test.
void endOpenCalls(kit::ScriptedTransport&);

// A logged-in user for the network manager.
std::shared_ptr<ResUserSession> makeSession(const std::string& userId = "1001");

// A live match with its league, teams (ids "<id>h" and "<id>g"), live score and opening odds.
std::shared_ptr<ResRaceLive> makeLiveRace(const std::string& id, const std::string& league, const std::string& host, const std::string& guest,
    unsigned long hostGoals = 0, unsigned long guestGoals = 0);

}
