#pragma once

#include <optional>
#include <ostream>
#include <string>

// What this machine lets the app keep for its next run, looked at once at start-up: the settings
// (the user defaults in the config folder and each user's settings file in the data folder) and
// the sign-in (the session in the secure store). When a part cannot be kept (no home folder, a
// folder that cannot be written, no private folder at all) the app still runs, keeping it in
// memory until it ends, and says so once: a line on the console and an alert on the screen.
// Main thread.
class StorageNotice {
public:
    struct Findings {
        bool settingsKept = true;
        bool signInKept = true;
    };

    // The console line; none when everything is kept.
    static std::optional<std::string> consoleLine(const Findings&);
    // The alert's message, in the app's language; none when everything is kept.
    static std::optional<std::string> message(const Findings&);
    // Checks, and when something cannot be kept writes the line to `console` and shows the alert
    // over the key window.
    static void tell(std::ostream& console);

private:
    friend class StorageNoticeTestApi;

    // What this machine lets the app keep.
    static Findings check();
};
