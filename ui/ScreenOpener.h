#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>

// Where a screen of one area opens a screen of another (a match list opening the match detail, a
// comment row opening a user's profile). Areas build only on ui/, service/ and kit/, never on each
// other, so each target area declares, in ui/openers/, one small interface with an operation per
// screen the other areas open there:
//
//     // ui/openers/DetailOpener.h
//     class DetailOpener {
//     public:
//         virtual ~DetailOpener() = default;
//         // Pushes the detail of the match on `navigation`.
//         virtual void openRaceDetail(kit::NavigationController& navigation, const std::string& leagueName, const std::string& raceId) = 0;
//     };
//
// the target's area implements it (detail/DetailScreens), app/ScreenOpeners.cpp installs the
// implementation at start-up (the one place that knows every area), and the caller asks for it:
//
//     if (auto* opener = ScreenOpener<DetailOpener>::current())
//         opener->openRaceDetail(*navigationController(), leagueName, raceId);
//
// The interfaces, one per target area: DetailOpener (match detail), ProfileOpener (the "me" tab's
// screens: settings, profiles, messages), SignInOpener (the account forms), and TipsOpener,
// CommunityOpener and RacesOpener (the tips, community and match-list areas), each declared with
// the first screen another area opens there. A new screen another area opens is one more operation
// on its area's interface, not a new interface.
//
// Asking with no opener installed is a wiring fault: debug builds stop at once with a message that
// names the interface; release builds get null and the caller does nothing. Tests install recording
// openers for every interface (testsupport::ScreenTest). Main thread.
template<typename Opener>
class ScreenOpener {
public:
    // Replaces the installed opener (none removes it).
    static void install(std::shared_ptr<Opener> opener) { slot() = std::move(opener); }
    // The installed opener; see above for none.
    static Opener* current()
    {
        Opener* opener = slot().get();
#ifndef NDEBUG
        if (!opener)
            missing(__PRETTY_FUNCTION__);
#endif
        return opener;
    }
    // Whether one is installed (for start-up and tests; callers ask current()).
    static bool isInstalled()
    {
        return slot() != nullptr;
    }

private:
    static std::shared_ptr<Opener>& slot()
    {
        // Never destroyed: an opener outlives every screen, and no static destructor runs it.
        static auto* opener = new std::shared_ptr<Opener>();
        return *opener;
    }
    [[noreturn]] static void missing(const char* asker)
    {
        std::fprintf(stderr, "no screen opener installed: %s\n", asker);
        std::abort();
    }
};
