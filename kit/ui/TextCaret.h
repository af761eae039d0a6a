#pragma once

#include <memory>

namespace kit {

class Timer;
class View;

// The blinking of the caret of the text input being edited, as the desktop's text entries blink
// theirs: from the moment editing begins, or the text or the caret moves, the caret shows for
// OnSeconds and hides for OffSeconds in turn, and after BlinkTimeout seconds without an edit it
// stays shown and the blinking stops, so an input left open wakes nobody. Only the input being
// edited runs one (start at the beginning of editing, stop at its end); a stopped caret is hidden
// and schedules nothing. Each change of what shows marks the owner's layer changed, so a host
// draws it again. Main thread.
class TextCaret {
public:
    static constexpr double OnSeconds = 0.8;
    static constexpr double OffSeconds = 0.4;
    static constexpr double BlinkTimeout = 10;

    explicit TextCaret(View& owner);
    ~TextCaret();
    TextCaret(const TextCaret&) = delete;
    TextCaret& operator=(const TextCaret&) = delete;

    // Editing begins, or the text or the caret moved: shown at once, blinking from now on.
    void restart();
    // Editing ends: hidden, nothing scheduled.
    void stop();

    bool isActive() const { return m_active; }
    // Whether the caret is drawn now.
    bool isShown() const { return m_active && m_shown; }

private:
    void show(bool);
    void scheduleTurn();

    View& m_owner;
    bool m_active = false;
    bool m_shown = false;
    // When the last edit (or the start) was, on the run loop's clock.
    double m_since = 0;
    std::shared_ptr<Timer> m_timer;
};

}
