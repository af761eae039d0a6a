#include "kit/render/SdlHost.h"

#include "kit/base/RunLoop.h"
#include "kit/render/Snapshot.h"
#include "kit/services/SystemSound.h"
#include "kit/ui/KeyInput.h"
#include "kit/ui/Pasteboard.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TextInputTraits.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace kit {

namespace {

constexpr const char* HostErrorDomain = "kit.SdlHost";

struct SurfaceRelease {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

}

void SdlHost::WindowRelease::operator()(SDL_Window* window) const
{
    SDL_DestroyWindow(window);
}

SdlHost::SdlHost(std::shared_ptr<Window> window, Options options)
    : m_window(std::move(window))
    , m_options(std::move(options))
{
}

SdlHost::Placement SdlHost::placement(Size points, double scale, PixelArea usable)
{
    auto pixels = [&](double length, double k) { return static_cast<int>(std::ceil(length * k)); };
    Placement p;
    p.scale = scale;
    if (usable.width > 0 && usable.height > 0 && points.width > 0 && points.height > 0
        && (pixels(points.width, scale) > usable.width || pixels(points.height, scale) > usable.height)) {
        double fit = std::min(usable.width / points.width, usable.height / points.height);
        // In hundredths, rounded down, so that the window stays within the area.
        p.scale = std::max(0.01, std::floor(fit * 100) / 100);
        p.shrunk = true;
    }
    p.frame.width = pixels(points.width, p.scale);
    p.frame.height = pixels(points.height, p.scale);
    p.frame.x = usable.x + std::max(0, (usable.width - p.frame.width) / 2);
    p.frame.y = usable.y + std::max(0, (usable.height - p.frame.height) / 2);
    return p;
}

double SdlHost::automaticScale(Size points, PixelArea usable)
{
    if (usable.width <= 0 || usable.height <= 0)
        return 1;
    return placement(points, LargeScale, usable).shrunk ? 1 : LargeScale;
}

Result<std::unique_ptr<SdlHost>> SdlHost::open(std::shared_ptr<Window> window, Options options)
{
    if (!window)
        return Error { HostErrorDomain, 1, "no window to show" };
    const bool automatic = !options.scale;
    if (options.scale && !(*options.scale > 0))
        options.scale = 1;
    Size size = window->bounds().size;
    if (std::ceil(size.width) <= 0 || std::ceil(size.height) <= 0)
        return Error { HostErrorDomain, 2, "the window has no size" };
    // The window surface is plain memory that the picture is copied into: no GL behind it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Quit signals are the host's (QuitSignals): SDL's own handlers would only queue an event that
    // nothing wakes the host's wait for.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return Error { HostErrorDomain, 3, std::string("SDL cannot start: ") + SDL_GetError() };

    const char* driver = SDL_GetCurrentVideoDriver();
    bool headless = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    // The display's area less its panels; then less the window's frame, once the window has one.
    // Without a display the window is any size.
    SDL_Rect bounds {};
    PixelArea usable;
    if (!headless && SDL_GetDisplayUsableBounds(0, &bounds) == 0)
        usable = { bounds.x, bounds.y, bounds.w, bounds.h };
    double asked = automatic ? automaticScale(size, usable) : *options.scale;
    Placement placed = placement(size, asked, usable);
    std::unique_ptr<SdlHost> host(new SdlHost(std::move(window), std::move(options)));
    host->m_scale = placed.scale;
    bool known = usable.width > 0 && usable.height > 0;
    int x = known ? placed.frame.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    int y = known ? placed.frame.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    host->m_sdlWindow.reset(SDL_CreateWindow(host->m_options.title.c_str(), x, y, placed.frame.width, placed.frame.height, SDL_WINDOW_SHOWN));
    if (!host->m_sdlWindow)
        return Error { HostErrorDomain, 4, std::string("SDL cannot open a window: ") + SDL_GetError() };
    int top = 0, left = 0, bottom = 0, right = 0;
    if (known && SDL_GetWindowBordersSize(host->m_sdlWindow.get(), &top, &left, &bottom, &right) == 0 && top + left + bottom + right > 0) {
        PixelArea inside { usable.x + left, usable.y + top, usable.width - left - right, usable.height - top - bottom };
        if (automatic)
            asked = automaticScale(size, inside);
        placed = placement(size, asked, inside);
        host->m_scale = placed.scale;
        SDL_SetWindowSize(host->m_sdlWindow.get(), placed.frame.width, placed.frame.height);
        SDL_SetWindowPosition(host->m_sdlWindow.get(), placed.frame.x, placed.frame.y);
    }
    if (placed.shrunk) {
        char scales[64];
        std::snprintf(scales, sizeof scales, "%g pixels a point, not %g", placed.scale, asked);
        host->m_placementNote = "the window is shown at " + std::string(scales) + ", to fit the display";
    }
    host->m_headless = headless;
    host->m_frames = std::make_unique<FrameDrawer>(placed.frame.width, placed.frame.height, host->m_scale);
    SDL_StartTextInput();
    host->installWakeHandler();
    // A quit signal's task wakes the wait like any posted work; the turn that runs it ends run().
    host->m_quitSignals = QuitSignals::install([quit = std::weak_ptr<bool>(host->m_quitRequested)] {
        if (auto flag = quit.lock())
            *flag = true;
    });
    // Closing the window (and SDL_QUIT) takes the same path, whoever queues it: SDL calls the watch
    // as the event is queued, and the host's wait, which may not watch what the event came
    // through, ends at once.
    host->m_quitWatch = std::make_unique<QuitWatch>(QuitWatch { host->m_quitRequested });
    SDL_AddEventWatch(&SdlHost::watchQuit, host->m_quitWatch.get());
    // What the app copies goes on the desktop's clipboard too.
    Pasteboard::general().setSystemClipboard([](const std::string& text) { SDL_SetClipboardText(text.c_str()); });
    // Sounds are heard while the window shows; SDL's audio is then started on this thread too.
    SystemSound::setPlaysAloud(true);
    return host;
}

void SdlHost::installWakeHandler()
{
    // On x11 the host's wait is the run loop's own, on the X connection besides: work posted from
    // any thread, a timer scheduled or a source's descriptor ends it, with no message through the X
    // server. (Without a display the wait is the run loop's own too.)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!m_headless && SDL_GetWindowWMInfo(m_sdlWindow.get(), &info) && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display) {
        m_x11Connection = ConnectionNumber(info.info.x11.display);
        return;
    }
    // Elsewhere SDL's own wait, which an event of a registered type ends; the flag keeps a burst
    // of posts to one event until the host has taken it. (Without a display the SDL event is only
    // a record.)
    m_wakeEventType = SDL_RegisterEvents(1);
    if (m_wakeEventType == static_cast<uint32_t>(-1))
        return;
    auto pending = m_wakePending;
    uint32_t type = m_wakeEventType;
    RunLoop::main().setWakeHandler([pending, type] {
        if (pending->exchange(true))
            return;
        SDL_Event event {};
        event.type = type;
        if (SDL_PushEvent(&event) != 1)
            pending->store(false);
    });
}

int SdlHost::watchQuit(void* watch, SDL_Event* event)
{
    // Any thread: only posts.
    if (event->type == SDL_QUIT || (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_CLOSE)) {
        RunLoop::main().post([quit = static_cast<QuitWatch*>(watch)->quit] {
            if (auto flag = quit.lock())
                *flag = true;
        });
    }
    return 1;
}

SdlHost::~SdlHost()
{
    // A sound still playing stops with the window: its device and SDL's audio are closed here, on
    // the thread that owns SDL, before SDL's video quits.
    SystemSound::setPlaysAloud(false);
    if (m_quitWatch)
        SDL_DelEventWatch(&SdlHost::watchQuit, m_quitWatch.get());
    if (m_wakeEventType != static_cast<uint32_t>(-1))
        RunLoop::main().setWakeHandler(nullptr);
    if (m_sdlWindow)
        Pasteboard::general().setSystemClipboard(nullptr);
    // open() started the video subsystem before making the host: the window goes before it stops.
    if (m_sdlWindow) {
        SDL_StopTextInput();
        m_sdlWindow.reset();
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

uint32_t SdlHost::windowID() const
{
    return SDL_GetWindowID(m_sdlWindow.get());
}

Point SdlHost::pointOf(int x, int y) const
{
    return { x / m_scale, y / m_scale };
}

void SdlHost::handle(const SDL_Event& event)
{
    if (event.type == m_wakeEventType) {
        m_wakePending->store(false);
        return;
    }
    switch (event.type) {
    case SDL_QUIT:
        stop();
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            stop();
        else if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            m_exposed = true;
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && m_pressed) {
            m_pressed = false;
            m_window->sendTouchCancelled();
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) {
            m_pressed = true;
            m_window->sendTouchBegan(pointOf(event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        if (m_pressed)
            m_window->sendTouchMoved(pointOf(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEWHEEL: {
        // Wheel up shows content further up: the offset goes down.
        double flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        scrollAt(pointOf(event.wheel.mouseX, event.wheel.mouseY), { flip * event.wheel.preciseX * WheelStep, -flip * event.wheel.preciseY * WheelStep });
        break;
    }
    case SDL_TEXTINPUT:
        if (auto* input = KeyInput::current()) {
            // What these keys type on the input's keyboard: a number pad has digits only.
            std::string typed = event.text.text;
            if (auto* traits = dynamic_cast<TextInputTraits*>(input))
                typed = traits->typedText(typed);
            if (!typed.empty())
                input->insertText(typed);
        }
        break;
    case SDL_KEYDOWN:
        if (auto* input = KeyInput::current()) {
            SDL_Keycode key = event.key.keysym.sym;
            const bool control = (event.key.keysym.mod & KMOD_CTRL) != 0 && (event.key.keysym.mod & (KMOD_ALT | KMOD_GUI)) == 0;
            if (control && key == SDLK_a)
                input->selectAll();
            else if (control && (key == SDLK_c || key == SDLK_x)) {
                if (auto text = input->selectedText()) {
                    // The pasteboard puts it on the desktop's clipboard too.
                    Pasteboard::general().setString(*text);
                    if (key == SDLK_x)
                        input->deleteBackward();
                }
            } else if (control && key == SDLK_v)
                paste(*input);
            else if (key == SDLK_BACKSPACE)
                input->deleteBackward();
            else if (key == SDLK_RETURN || key == SDLK_KP_ENTER)
                input->insertText("\n");
        }
        if (event.key.keysym.sym == SDLK_TAB)
            KeyInput::moveToNextInput(*m_window, (event.key.keysym.mod & KMOD_SHIFT) != 0);
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && m_pressed) {
            m_pressed = false;
            m_window->sendTouchEnded(pointOf(event.button.x, event.button.y));
        }
        break;
    default:
        break;
    }
}

void SdlHost::paste(KeyInput& input)
{
    // The desktop's clipboard, else what the app copied last.
    std::string text;
    if (SDL_HasClipboardText()) {
        std::unique_ptr<char, decltype(&SDL_free)> clipboard(SDL_GetClipboardText(), &SDL_free);
        if (clipboard)
            text = clipboard.get();
    } else if (Pasteboard::general().string()) {
        text = *Pasteboard::general().string();
    }
    // Pasted whole, whatever the keyboard could type (the input's delegate decides, as for a paste
    // on the phone); a lone line break is not the return key.
    if (!text.empty() && text != "\n")
        input.insertText(text);
}

void SdlHost::scrollAt(Point point, Point delta)
{
    m_window->layoutIfNeeded();
    auto hit = m_window->hitTest(point, nullptr);
    // The innermost scroll view under the pointer that can still move that way takes the scroll.
    for (View* view = hit.get(); view; view = view->superview()) {
        auto* scroll = dynamic_cast<ScrollView*>(view);
        if (!scroll || !scroll->isScrollEnabled())
            continue;
        Point offset = scroll->contentOffset();
        Point low = scroll->minimumContentOffset();
        Point high = scroll->maximumContentOffset();
        Point target = offset;
        if (delta.x != 0)
            target.x = std::clamp(offset.x + delta.x, low.x, std::max(low.x, high.x));
        if (delta.y != 0)
            target.y = std::clamp(offset.y + delta.y, low.y, std::max(low.y, high.y));
        if (target != offset) {
            scroll->setContentOffset(target);
            return;
        }
    }
}

bool SdlHost::waitOnX11(double seconds)
{
    // Events SDL or Xlib read already (drawing syncs with the server) are not on the connection any
    // more: take them in first and do not sleep when there are any (the run loop's sources are
    // still looked at).
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
        seconds = 0;
    const int connection[] = { m_x11Connection };
    // Whether the X connection has more to read in.
    return RunLoop::main().waitForWork(seconds, connection);
}

void SdlHost::waitOnSdl(double seconds)
{
    // SDL's wait cannot watch the run loop's sources: while they watch something it sleeps at most
    // SourceSlice at a time and lets them work in between.
    RunLoop& loop = RunLoop::main();
    const bool watching = loop.sourcesAreWatching();
    if (seconds > 0) {
        if (watching)
            seconds = std::min(seconds, SourceSlice);
        SDL_WaitEventTimeout(nullptr, std::isinf(seconds) ? -1 : static_cast<int>(std::min(std::ceil(seconds * 1000), double(std::numeric_limits<int>::max()))));
    }
    if (watching)
        loop.waitForWork(0);
}

bool SdlHost::turn(double waitSeconds)
{
    // Never sleep past due run-loop work: a post or a new timer also ends the wait, so it ends at
    // the earlier of an SDL event, new work, a source's descriptor or instant, and the next timer.
    if (auto due = RunLoop::main().secondsUntilNextWork())
        waitSeconds = std::min(waitSeconds, *due);
    // Without a display (SDL's offscreen or dummy driver) SDL cannot wait for events, only poll
    // them a millisecond apart, and there are no desktop events to wait for: the wait is the run
    // loop's own.
    if (m_headless) {
        RunLoop::main().waitForWork(waitSeconds);
        takeEvents(Pump::Each);
    } else if (m_x11Connection >= 0) {
        // The wait pumped SDL's events before it slept; they need pumping again only when the X
        // connection woke it (anything Xlib reads meanwhile is taken in before the next wait).
        takeEvents(waitOnX11(waitSeconds) ? Pump::Once : Pump::Skip);
    } else {
        waitOnSdl(waitSeconds);
        takeEvents(Pump::Each);
    }
    RunLoop::main().runPending();
    if (*m_quitRequested)
        stop();
    redrawIfChanged();
    return !m_stopped;
}

void SdlHost::takeEvents(Pump pump)
{
    SDL_Event event;
    if (pump == Pump::Each) {
        while (!m_stopped && SDL_PollEvent(&event))
            handle(event);
        return;
    }
    if (pump == Pump::Once)
        SDL_PumpEvents();
    while (!m_stopped && SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
        handle(event);
}

void SdlHost::run(std::optional<double> seconds)
{
    using Clock = std::chrono::steady_clock;
    auto end = seconds ? Clock::now() + std::chrono::duration<double>(*seconds) : Clock::time_point::max();
    // Sleeps until an SDL event, posted work or the next timer, with no limit of its own; with a
    // real-time limit, until it passes at the latest.
    for (;;) {
        double wait = std::numeric_limits<double>::infinity();
        if (seconds)
            wait = std::chrono::duration<double>(end - Clock::now()).count();
        if (!turn(std::max(wait, 0.0)) || Clock::now() >= end)
            break;
    }
}

void SdlHost::drawIntoWindowSurface(SDL_Surface* target)
{
    // The window's pixels are cairo's when they are 32-bit words of red, green and blue (the alpha
    // byte kept or left unused): the frame is then drawn straight into them, with no canvas of its
    // own to fill and copy from. Other formats are copied into from the frame's own canvas.
    cairo_format_t format = CAIRO_FORMAT_INVALID;
    if (target->format->format == SDL_PIXELFORMAT_XRGB8888)
        format = CAIRO_FORMAT_RGB24;
    else if (target->format->format == SDL_PIXELFORMAT_ARGB8888)
        format = CAIRO_FORMAT_ARGB32;
    m_windowPixels = { target->pixels, target->w, target->h, target->pitch };
    if (format != CAIRO_FORMAT_INVALID && target->pitch == cairo_format_stride_for_width(format, target->w)) {
        m_frames->setCanvas(CairoSurfaceHandle(cairo_image_surface_create_for_data(static_cast<unsigned char*>(target->pixels), format, target->w, target->h, target->pitch)));
        m_drawsIntoWindow = true;
    } else if (m_drawsIntoWindow) {
        m_frames->setCanvas(CairoSurfaceHandle(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(target->w, 1), std::max(target->h, 1))));
        m_drawsIntoWindow = false;
    }
}

void SdlHost::redrawIfChanged()
{
    m_window->layoutIfNeeded();
    // The window's surface belongs to the window (SDL frees it with the window, or makes a new one
    // when the window's size changes).
    SDL_Surface* target = SDL_GetWindowSurface(m_sdlWindow.get());
    if (target && !(m_windowPixels == WindowPixels { target->pixels, target->w, target->h, target->pitch }))
        drawIntoWindowSurface(target);
    if (m_exposed)
        m_frames->invalidate();
    m_exposed = false;
    FrameDrawer::PixelArea drawn = m_frames->drawIfChanged(*m_window);
    if (drawn.isEmpty())
        return;
    m_lastDamage = { drawn.x, drawn.y, drawn.width, drawn.height };
    if (!target)
        return;
    SDL_Rect area { drawn.x, drawn.y, drawn.width, drawn.height };
    if (!m_drawsIntoWindow) {
        // A view of the canvas's pixels: freeing it leaves the pixels to cairo. Only the part drawn
        // is presented.
        cairo_surface_t* canvas = m_frames->canvas();
        std::unique_ptr<SDL_Surface, SurfaceRelease> source(SDL_CreateRGBSurfaceWithFormatFrom(cairo_image_surface_get_data(canvas),
            cairo_image_surface_get_width(canvas), cairo_image_surface_get_height(canvas), 32, cairo_image_surface_get_stride(canvas), SDL_PIXELFORMAT_ARGB8888));
        if (!source)
            return;
        SDL_SetSurfaceBlendMode(source.get(), SDL_BLENDMODE_NONE);
        SDL_Rect to = area;
        SDL_BlitSurface(source.get(), &area, target, &to);
    }
    SDL_UpdateWindowSurfaceRects(m_sdlWindow.get(), &area, 1);
}

Result<void> SdlHost::writeSnapshot(const std::filesystem::path& path, double scale)
{
    m_window->layoutIfNeeded();
    return Snapshot::writePNG(*m_window, path, scale, &m_frames->renderer());
}

}
