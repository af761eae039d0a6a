/*
 * Keeps the keyboard's height and the frame it was last shown at, and tells observers of its moves
 * through the default notification centre. The shown and hidden frames are worked out from the
 * main screen's bounds at each call. A stored frame means the keyboard is up; posting a show sets
 * it and posting a hide clears it.
 */
#include "kit/ui/Keyboard.h"

#include "kit/base/NotificationCenter.h"
#include "kit/ui/Screen.h"

#include <algorithm>

namespace kit {

namespace {
std::optional<Rect> g_shownFrame;
double g_keyboardHeight = 0;
}

bool KeyboardInfo::coversScreen() const
{
    return frameEnd.height() > 0 && frameEnd.width() > 0 && frameEnd.intersects(Screen::mainScreen().bounds());
}

double Keyboard::height()
{
    return g_keyboardHeight;
}

void Keyboard::setHeight(double height)
{
    g_keyboardHeight = std::max(0.0, height);
}

// On a 320 by 480 screen a height of 216 gives y = 264; a height of 0 gives an empty strip at y =
// 480.
Rect Keyboard::shownFrame()
{
    Rect s = Screen::mainScreen().bounds();
    return { 0, s.height() - g_keyboardHeight, s.width(), g_keyboardHeight };
}

Rect Keyboard::hiddenFrame()
{
    Rect s = Screen::mainScreen().bounds();
    return { 0, s.height(), s.width(), g_keyboardHeight };
}

void Keyboard::postShow(Rect frameEnd, double duration)
{
    // Built before the stored frame is replaced: a second show at another height starts from the
    // frame shown before, not from the hidden one.
    KeyboardInfo info { g_shownFrame.value_or(hiddenFrame()), frameEnd, duration, 7 };
    g_shownFrame = frameEnd;
    auto& center = NotificationCenter::defaultCenter();
    center.post(KeyboardWillChangeFrameNotification, nullptr, info);
    center.post(KeyboardWillShowNotification, nullptr, info);
    center.post(KeyboardDidShowNotification, nullptr, info);
    center.post(KeyboardDidChangeFrameNotification, nullptr, info);
}

void Keyboard::postHide(double duration)
{
    KeyboardInfo info { g_shownFrame.value_or(shownFrame()), hiddenFrame(), duration, 7 };
    // Cleared before posting, so observers that ask isShown() already get false.
    g_shownFrame.reset();
    auto& center = NotificationCenter::defaultCenter();
    center.post(KeyboardWillChangeFrameNotification, nullptr, info);
    center.post(KeyboardWillHideNotification, nullptr, info);
    center.post(KeyboardDidHideNotification, nullptr, info);
    center.post(KeyboardDidChangeFrameNotification, nullptr, info);
}

std::optional<KeyboardInfo> Keyboard::info(const Notification& n)
{
    if (const auto* info = std::any_cast<KeyboardInfo>(&n.userInfo))
        return *info;
    return std::nullopt;
}

bool Keyboard::isShown()
{
    return g_shownFrame.has_value();
}

void Keyboard::reset()
{
    g_shownFrame.reset();
    g_keyboardHeight = 0;
}

}
