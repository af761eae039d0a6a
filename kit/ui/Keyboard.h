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
};

// Posts the keyboard notices on the default notification centre, as the text inputs do when they
// take or give up the keyboard, and as tests do. Main thread.
class Keyboard {
public:
    static constexpr double DefaultHeight = 216;

    // The keyboard's frame when up: the bottom DefaultHeight points of the main screen.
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
    // Down, as at start (no notice is posted).
    static void reset();
};

}
