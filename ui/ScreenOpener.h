#pragma once

#include <memory>

// Where a screen of one area opens a screen of another (a match list opening the match detail, a
// comment row opening a user's profile). Areas build only on ui/, service/ and kit/, never on each
// other, so the area that opens declares, in ui/, one small interface per target screen:
//
//     // ui/openers/RaceDetailOpener.h
//     class RaceDetailOpener {
//     public:
//         virtual ~RaceDetailOpener() = default;
//         // Pushes the detail of the match on `navigation`.
//         virtual void openRaceDetail(kit::NavigationController& navigation, long raceId) = 0;
//     };
//
// the target's area implements it, app/ScreenOpeners.cpp installs the implementation at start-up
// (the one place that knows every area), and the caller asks for it:
//
//     if (auto* opener = ScreenOpener<RaceDetailOpener>::current())
//         opener->openRaceDetail(*navigationController(), race->raceId());
//
// A test installs a recording implementation of the interface instead. Main thread.
template<typename Opener>
class ScreenOpener {
public:
    // Replaces the installed opener (none removes it).
    static void install(std::shared_ptr<Opener> opener) { slot() = std::move(opener); }
    // The installed opener, or null when none is.
    static Opener* current() { return slot().get(); }

private:
    static std::shared_ptr<Opener>& slot()
    {
        // Never destroyed: an opener outlives every screen, and no static destructor runs it.
        static auto* opener = new std::shared_ptr<Opener>();
        return *opener;
    }
};
