#pragma once

#include "kit/base/QuitSignals.h"
#include "kit/base/Result.h"
#include "kit/render/FrameDrawer.h"
#include "kit/ui/Window.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

struct SDL_Surface;
struct SDL_Window;
union SDL_Event;

namespace kit {

class KeyInput;

// Shows a kit window in a desktop window through SDL2 and drives the app from SDL's event loop on
// the main thread: each turn takes the pending SDL events, runs the main run loop's due work, lays
// the tree out and draws it again where it changed (FrameDrawer). The left mouse button is the
// finger: pressing, dragging and releasing it touch the window (taps, pans, drags of scroll views).
// The wheel scrolls the innermost scroll view under the pointer that can move that way,
// WheelStep points a notch, within its edges. Typed text goes to the first responder when it is
// a text input (KeyInput), as the keys of its keyboard type (a number pad types digits only);
// backspace deletes backwards, return types "\n", and Tab and Shift+Tab move editing to the next
// or previous text input from the control last clicked or edited (KeyInput::moveToNextInput). Ctrl+A selects the whole text, Ctrl+C and
// Ctrl+X copy and cut the selection, Ctrl+V pastes the desktop's clipboard. What the app copies to
// the pasteboard goes on the desktop's clipboard.
// Closing the desktop window or SDL_QUIT (whichever thread queues it), SIGINT (Ctrl+C) or SIGTERM
// (QuitSignals, while the host lives), or stop(), ends run() at once, whatever the next timer: each
// posts to the main run loop, which wakes any wait. Where SDL finds no display it runs on its
// offscreen driver: nothing is shown, but everything else works and snapshots can be written.
// While the host lives, system sounds are played aloud (SystemSound::setPlaysAloud); their audio is
// closed, on the main thread, before the host quits SDL's video.
// One host at a time. Main thread.
class SdlHost {
public:
    static constexpr double WheelStep = 40;

    // The window pixels a point of a window whose options name none, when it fits the display.
    static constexpr double LargeScale = 2;

    struct Options {
        // Window pixels a point; none: LargeScale when the window fits the display's usable area
        // at it, else 1 (automaticScale()).
        std::optional<double> scale;
        std::string title = "Kaxolin";
    };

    // Opens a desktop window of the kit window's size, inside the usable area of the first display
    // (placement()). Fails when SDL cannot start.
    static Result<std::unique_ptr<SdlHost>> open(std::shared_ptr<Window>, Options);
    ~SdlHost();
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    const std::shared_ptr<Window>& window() const { return m_window; }
    // True when SDL runs without a display (its offscreen or dummy driver).
    bool isHeadless() const { return m_headless; }
    // SDL's id of the desktop window (events sent to it name it).
    uint32_t windowID() const;
    // How many times the screen has been drawn.
    unsigned long frameCount() const { return m_frames ? m_frames->frameCount() : 0; }
    // The window pixels the last frame drew and presented (the damage since the frame before).
    struct PixelArea {
        int x = 0, y = 0, width = 0, height = 0;
    };
    PixelArea lastDrawnArea() const { return m_lastDamage; }

    // Where a desktop window of `points` at `scale` pixels a point goes in a display's usable area
    // (in pixels, less the room the window's frame takes): centred in it, at a smaller scale when
    // it does not fit (`shrunk`). An empty area (no display known) leaves the scale as it is.
    struct Placement {
        double scale = 1;
        PixelArea frame;
        bool shrunk = false;
    };
    static Placement placement(Size points, double scale, PixelArea usable);
    // The scale of a window of `points` whose options name none: LargeScale when it fits `usable`
    // at that scale, else 1 (also when no display area is known).
    static double automaticScale(Size points, PixelArea usable);
    // Says so when the window was made smaller than asked to fit the display; empty otherwise.
    const std::string& placementNote() const { return m_placementNote; }

    // Turns until the desktop window is closed, stop() is called, or the real-time limit passes.
    // Between turns the host sleeps until an event, posted work, the next timer or a run-loop
    // source (the HTTP transport's sockets), however far off (no wake-ups of its own while the app
    // is idle).
    void run(std::optional<double> seconds = std::nullopt);
    // One turn, first waiting up to `waitSeconds` (infinity: no limit) for an SDL event, posted
    // work, the next timer or a run-loop source, whose work runs in the wait. False once the host
    // is to stop.
    bool turn(double waitSeconds = 0);
    void stop() { m_stopped = true; }
    bool isStopped() const { return m_stopped; }

    // Writes what the window shows now as a PNG.
    Result<void> writeSnapshot(const std::filesystem::path&, double scale);

private:
    SdlHost(std::shared_ptr<Window>, Options);
    void handle(const SDL_Event&);
    // SDL's event watch, on the thread that queues an event: closing the window and SDL_QUIT post
    // the quit to the main run loop, which wakes any wait (as QuitSignals does).
    static int watchQuit(void* watch, SDL_Event*);
    void installWakeHandler();
    // Sleeps until the X connection has something, or the run loop's wait ends; true in the first
    // case.
    bool waitOnX11(double seconds);
    // Handles SDL's queued events, pumping SDL's event sources before each (SDL_PollEvent), once
    // before them all, or not at all.
    enum class Pump {
        Each,
        Once,
        Skip,
    };
    void takeEvents(Pump);
    // Sleeps in SDL's own wait (displays other than x11).
    void waitOnSdl(double seconds);
    // The longest sleep of SDL's own wait while the run loop's sources watch something.
    static constexpr double SourceSlice = 0.005;
    Point pointOf(int x, int y) const;
    void scrollAt(Point, Point delta);
    // Ctrl+V: the clipboard's text into the input being edited.
    void paste(KeyInput&);
    void redrawIfChanged();
    // Makes the window's surface the frame's canvas where cairo can draw into its pixels, else
    // gives the frame a canvas of its own again.
    void drawIntoWindowSurface(SDL_Surface*);

    struct WindowRelease {
        void operator()(SDL_Window*) const; // SDL_DestroyWindow
    };

    std::shared_ptr<Window> m_window;
    Options m_options;
    // Window pixels a point, as placed.
    double m_scale = 1;
    std::unique_ptr<SDL_Window, WindowRelease> m_sdlWindow;
    // The picture drawn: into the window's surface (`m_drawsIntoWindow`), or into a canvas of its
    // own that SDL blits from, its pixels borrowed for each copy to the window.
    std::unique_ptr<FrameDrawer> m_frames;
    // The window surface last looked at, by its pixels and their size (a new surface may take the
    // memory of the one before): a new one is looked at again before the next frame.
    struct WindowPixels {
        void* pixels = nullptr;
        int width = 0, height = 0, pitch = 0;
        bool operator==(const WindowPixels&) const = default;
    };
    WindowPixels m_windowPixels;
    bool m_drawsIntoWindow = false;
    PixelArea m_lastDamage;
    std::string m_placementNote;
    bool m_headless = false;
    bool m_stopped = false;
    bool m_exposed = true;
    bool m_pressed = false;
    // How run-loop work wakes the host's wait. On x11 the host waits in the run loop's own wait,
    // which watches the X connection too (-1: not on x11): waking SDL's own wait would take a
    // message through the X server. Elsewhere an SDL event of a registered type ends SDL's wait
    // (-1: none registered). Without a display the wait is the run loop's own and needs no wake.
    int m_x11Connection = -1;
    uint32_t m_wakeEventType = static_cast<uint32_t>(-1);
    std::shared_ptr<std::atomic<bool>> m_wakePending = std::make_shared<std::atomic<bool>>(false);
    // Set on the main thread by a quit signal's task, or a closing window's, which may run after
    // the host is gone.
    std::shared_ptr<bool> m_quitRequested = std::make_shared<bool>(false);
    std::unique_ptr<QuitSignals> m_quitSignals;
    // What SDL's event watch (watchQuit) is given while the host lives.
    struct QuitWatch {
        std::weak_ptr<bool> quit;
    };
    std::unique_ptr<QuitWatch> m_quitWatch;
};

}
