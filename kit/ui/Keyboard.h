#pragma once

#include "kit/ui/Geometry.h"

#include <optional>

namespace kit {

class TestHooks;
struct Notification;

inline constexpr const char* KeyboardWillShowNotification = "KeyboardWillShowNotification";
inline constexpr const char* KeyboardDidShowNotification = "KeyboardDidShowNotification";
inline constexpr const char* KeyboardWillHideNotification = "KeyboardWillHideNotification";
inline constexpr const char* KeyboardDidHideNotification = "KeyboardDidHideNotification";
inline constexpr const char* KeyboardWillChangeFrameNotification = "KeyboardWillChangeFrameNotification";
inline constexpr const char* KeyboardDidChangeFrameNotification = "KeyboardDidChangeFrameNotification";

// What a keyboard notice carries (its userInfo): the keyboard's frame before and after, in the
// screen's (key window's) coordinates, and its animation.
struct KeyboardInfo {
    Rect frameBegin;
    Rect frameEnd;
    double animationDuration = 0.25;
    int animationCurve = 7;

    // Whether the keyboard, once moved, covers part of the main screen (an on-screen keyboard); a
    // physical keyboard's frame has no height.
    bool coversScreen() const;
};

// Posts the keyboard notices on the default notification centre, as the text inputs do when they
// take or give up the keyboard, and as tests do. Main thread.
//
// The keyboard of this desktop is the physical one: it takes no room on the screen, so its frame
// is a zero-height strip at the bottom edge of the main screen, shown or hidden, and screens that
// make room for a keyboard move nothing. Tests of how a screen makes room for a phone's on-screen
// keyboard give the keyboard its height (setHeight(PhoneHeight)).
class Keyboard {
public:
    // The height of a phone's on-screen keyboard.
    static constexpr double PhoneHeight = 216;

    // The height of the keyboard the text inputs bring up: 0 (the physical keyboard) unless set.
    static double height();
    static void setHeight(double);

    // The keyboard's frame when up: the bottom height() points of the main screen.
    static Rect shownFrame();
    // Just below the main screen.
    static Rect hiddenFrame();

    // Will-change-frame, will-show, then did-show and did-change-frame.
    static void postShow(Rect frameEnd = shownFrame(), double duration = 0.25);
    // Will-change-frame, will-hide, then did-hide and did-change-frame.
    static void postHide(double duration = 0.25);
    // The notice's info; none when the notification carries none.
    static std::optional<KeyboardInfo> info(const Notification&);
    static bool isShown();

private:
    friend class TestHooks;
    // Down and of no height, as at start (no notice is posted).
    static void reset();
};

}
