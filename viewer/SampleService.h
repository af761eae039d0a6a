#pragma once

#include "kit/base/Json.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {
class AnswerFileTransport;
}

// The service as the screen viewer's screens meet it: every call is answered from the project's
// answer files (tests/data/answers, the files the screen tests read) by a kit::AnswerFileTransport
// under the network manager, the network is always reachable, and the settings and secure items
// live in memory. So a screen loads its sample contents through its own requests, the same on
// every machine, and looking at screens never reaches a server or changes the app's own settings.
// Main thread.
class SampleService {
public:
    // Before the first screen is made (and before the network manager is first used).
    static void install();
    // The answers of an operation for the screen being looked at: the named files in turn, the last
    // for every later call (AnswerFileTransport::answerInTurn).
    static void answerInTurn(const std::string& operationPath, std::vector<std::string> names);
    // An answer file read as it is, for a page of the viewer that shows parts of screens rather
    // than a screen that loads; none when the file is missing or is not JSON.
    static std::optional<kit::Json> answer(std::string_view name);
    // The sample user signed in (东港球迷, 100 coins, a bound mobile number), or nobody.
    enum class Session { SignedIn,
        SignedOut };
    static void setSampleSession(Session);
};
