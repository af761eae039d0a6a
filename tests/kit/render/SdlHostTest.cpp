#include "kit/render/SdlHost.h"
#include "kit/base/RunLoop.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/PanGestureRecognizer.h"
#include "kit/ui/Pasteboard.h"
#include "kit/ui/PickerView.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/TextView.h"
#include "tests/kit/render/RenderTest.h"

#include <SDL2/SDL.h>
#include <cairo.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>

using kit::Color;
using kit::Rect;
using kit::SdlHost;

namespace {

// The host on SDL's offscreen driver: no display needed. (SdlHostOnDisplay below runs the same
// host on a real X server under tests/on-display.)
class SdlHostTest : public testsupport::RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    std::unique_ptr<SdlHost> openHost(double scale = 2)
    {
        auto host = SdlHost::open(window, { scale, "test" });
        EXPECT_TRUE(host.ok()) << (host.ok() ? "" : host.error().message.value_or(""));
        return host.ok() ? std::move(host.value()) : nullptr;
    }
    // Has `wake` done from another thread while the host sleeps with nothing due, and expects the
    // host to wake and end: a watchdog wakes a host that slept through it after 20 s, which fails.
    void expectWokenAndEndedBy(SdlHost& host, const std::function<void()>& wake)
    {
        std::mutex mutex;
        std::condition_variable turned;
        bool returned = false;
        std::atomic<bool> wokenByWatchdog = false;
        std::thread waker([&] {
            wake();
            std::unique_lock lock(mutex);
            if (!turned.wait_for(lock, std::chrono::seconds(20), [&] { return returned; })) {
                wokenByWatchdog = true;
                kit::RunLoop::main().post([] {});
            }
        });
        bool goesOn = host.turn(std::numeric_limits<double>::infinity());
        {
            std::lock_guard lock(mutex);
            returned = true;
        }
        turned.notify_one();
        waker.join();
        EXPECT_FALSE(goesOn);
        EXPECT_TRUE(host.isStopped());
        EXPECT_FALSE(wokenByWatchdog);
    }
    void push(uint32_t type, int x, int y, const SdlHost& host)
    {
        SDL_Event event {};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.windowID = host.windowID();
            event.motion.state = SDL_BUTTON_LMASK;
            event.motion.x = x, event.motion.y = y;
        } else {
            event.button.windowID = host.windowID();
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = x, event.button.y = y;
        }
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    // A key pressed in the host's window (a modifier such as KMOD_LCTRL held), not yet handled.
    static void pressKey(const SdlHost& host, SDL_Keycode key, uint16_t modifiers = KMOD_NONE)
    {
        SDL_Event event {};
        event.type = SDL_KEYDOWN;
        event.key.windowID = host.windowID();
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = key;
        event.key.keysym.mod = modifiers;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    // Text typed in the host's window, not yet handled.
    static void typeText(const SdlHost& host, const char* text)
    {
        SDL_Event event {};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = host.windowID();
        std::snprintf(event.text.text, sizeof event.text.text, "%s", text);
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    std::shared_ptr<kit::Button> addButton(int* presses)
    {
        auto button = std::make_shared<kit::Button>(Rect { 60, 200, 200, 44 });
        button->setTitle("登录", kit::ControlStateNormal);
        button->setBackgroundColor(Color::blueColor());
        button->addTarget(nullptr, "login", kit::ControlEventTouchUpInside, [presses](kit::Control&) { ++*presses; });
        window->addSubview(button);
        return button;
    }
};

TEST_F(SdlHostTest, MouseClicksAndDragsTouchTheWindowInPoints)
{
    int presses = 0;
    addButton(&presses);
    auto page = std::make_shared<kit::View>(Rect { 0, 300, 320, 268 });
    window->addSubview(page);
    std::vector<std::string> pans;
    auto pan = std::make_shared<kit::PanGestureRecognizer>();
    pan->addTarget(nullptr, "pan", [&](kit::GestureRecognizer& r) {
        pans.push_back(kit::toString(static_cast<kit::PanGestureRecognizer&>(r).translationInView(page.get())));
    });
    page->addGestureRecognizer(pan);
    auto host = openHost(2);
    ASSERT_TRUE(host);

    // Window pixels are two a point: (320, 444) is the middle of the button.
    push(SDL_MOUSEBUTTONDOWN, 320, 444, *host);
    push(SDL_MOUSEBUTTONUP, 322, 446, *host);
    host->turn();
    EXPECT_EQ(presses, 1);
    // Released outside: no action.
    push(SDL_MOUSEBUTTONDOWN, 320, 444, *host);
    push(SDL_MOUSEMOTION, 320, 900, *host);
    push(SDL_MOUSEBUTTONUP, 320, 900, *host);
    host->turn();
    EXPECT_EQ(presses, 1);
    // A drag pans; a move with the button up touches nothing.
    push(SDL_MOUSEMOTION, 100, 700, *host);
    push(SDL_MOUSEBUTTONDOWN, 100, 700, *host);
    push(SDL_MOUSEMOTION, 100, 760, *host);
    push(SDL_MOUSEMOTION, 100, 800, *host);
    push(SDL_MOUSEBUTTONUP, 100, 800, *host);
    host->turn();
    EXPECT_EQ(pans, (std::vector<std::string> { "{0, 30}", "{0, 50}", "{0, 50}" }));
}

TEST_F(SdlHostTest, WorkPostedFromAnyThreadWakesTheHostsWaitWithOneEvent)
{
    auto host = openHost(1);
    ASSERT_TRUE(host);
    host->turn();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    auto userEvents = [] { return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_USEREVENT, SDL_LASTEVENT); };

    int ran = 0;
    std::thread worker([&] {
        for (int i = 0; i < 5; ++i)
            kit::RunLoop::main().post([&] { ++ran; });
    });
    worker.join();
    // A burst of posts is one event in SDL's queue, so a host asleep in its wait wakes once.
    EXPECT_EQ(userEvents(), 1);
    // turn() with a long wait returns at once: the event is already there.
    host->turn(60);
    EXPECT_EQ(ran, 5);
    EXPECT_EQ(userEvents(), 0);
    // Taken: the next post wakes it again, and so does a new timer.
    kit::RunLoop::main().post([&] { ++ran; });
    EXPECT_EQ(userEvents(), 1);
    host->turn(60);
    EXPECT_EQ(ran, 6);
    auto timer = kit::RunLoop::main().afterDelay(0, [&] { ++ran; });
    EXPECT_EQ(userEvents(), 1);
    host->turn(60);
    EXPECT_EQ(ran, 7);
}

// Ctrl+C or SIGTERM while the host sleeps with nothing due (a form screen, the service down): the
// host wakes and ends at once. A watchdog wakes a host that slept through it after 20 s, which
// fails the test.
TEST_F(SdlHostTest, AQuitSignalWakesTheSleepingHostAndEndsIt)
{
    for (int signal : { SIGTERM, SIGINT }) {
        SCOPED_TRACE(signal);
        auto host = openHost(1);
        ASSERT_TRUE(host);
        host->turn();
        expectWokenAndEndedBy(*host, [signal] { kill(getpid(), signal); });
    }
}

// Closing the window, or SDL_QUIT, queued while the host sleeps with nothing due (a form screen),
// from whatever thread queues it: the host wakes and ends at once, as on a quit signal, rather than
// when its wait ends for something else. A watchdog wakes a host that slept through it after 20 s,
// which fails the test.
TEST_F(SdlHostTest, ClosingTheWindowWakesTheSleepingHostAndEndsIt)
{
    for (uint32_t type : { uint32_t(SDL_WINDOWEVENT), uint32_t(SDL_QUIT) }) {
        SCOPED_TRACE(type);
        auto host = openHost(1);
        ASSERT_TRUE(host);
        host->turn();
        SDL_Event close {};
        close.type = type;
        if (type == SDL_WINDOWEVENT) {
            close.window.windowID = host->windowID();
            close.window.event = SDL_WINDOWEVENT_CLOSE;
        }
        expectWokenAndEndedBy(*host, [&close] { SDL_PushEvent(&close); });
    }
}

TEST_F(SdlHostTest, AChangedLabelIsAllThatIsDrawnAndPresentedAgain)
{
    auto label = std::make_shared<kit::Label>(Rect { 40, 100, 100, 20 });
    label->setText("0 : 0");
    window->addSubview(label);
    auto button = std::make_shared<kit::View>(Rect { 20, 300, 200, 80 });
    button->setBackgroundColor(Color::blueColor());
    button->setAlpha(0.5);
    window->addSubview(button);
    auto host = openHost(2);
    ASSERT_TRUE(host);
    host->turn();
    EXPECT_EQ(host->lastDrawnArea().width, 640);

    label->setText("1 : 0");
    host->turn();
    auto area = host->lastDrawnArea();
    EXPECT_LE(area.width, 2 * 104);
    EXPECT_LE(area.height, 2 * 24);
    EXPECT_GE(area.x, 2 * 38);
    EXPECT_GE(area.y, 2 * 98);
    button->setAlpha(0.7);
    host->turn();

    // What the window shows is what a whole frame draws.
    SDL_Surface* shown = SDL_GetWindowSurface(SDL_GetWindowFromID(host->windowID()));
    ASSERT_TRUE(shown);
    auto whole = draw(2);
    ASSERT_EQ(shown->w, whole.width);
    int differing = 0;
    for (int y = 0; y < whole.height; ++y) {
        for (int x = 0; x < whole.width; ++x) {
            uint32_t value = *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(shown->pixels) + y * shown->pitch + x * 4);
            uint8_t r, g, b;
            SDL_GetRGB(value, shown->format, &r, &g, &b);
            auto expected = pixel(whole, x, y);
            if (std::abs(expected.r - r) > 2 || std::abs(expected.g - g) > 2 || std::abs(expected.b - b) > 2)
                ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(SdlHostTest, TheWheelScrollsTheScrollViewUnderThePointerWithinItsEdges)
{
    auto list = std::make_shared<kit::ScrollView>(Rect { 0, 0, 320, 400 });
    list->setContentSize({ 320, 1000 });
    window->addSubview(list);
    auto marker = std::make_shared<kit::View>(Rect { 0, 100, 320, 20 });
    marker->setBackgroundColor(Color::redColor());
    list->addSubview(marker);
    // A row that scrolls sideways inside the list.
    auto strip = std::make_shared<kit::ScrollView>(Rect { 0, 200, 320, 50 });
    strip->setContentSize({ 1000, 50 });
    list->addSubview(strip);
    auto host = openHost(1);
    ASSERT_TRUE(host);
    auto wheel = [&](float dx, float dy, int x, int y) {
        SDL_Event event {};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = host->windowID();
        event.wheel.x = static_cast<int>(dx), event.wheel.y = static_cast<int>(dy);
        event.wheel.preciseX = dx, event.wheel.preciseY = dy;
        event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        event.wheel.mouseX = x, event.wheel.mouseY = y;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        host->turn();
    };

    wheel(0, -1, 160, 50); // towards the user: further down the content
    EXPECT_EQ(list->contentOffset(), (kit::Point { 0, SdlHost::WheelStep }));
    auto bitmap = kit::Snapshot::bitmapOfView(*window, 1);
    EXPECT_TRUE(hasColor(bitmap, 160, 100 - SdlHost::WheelStep + 5, Color::redColor()));
    wheel(0, 3, 160, 50);
    EXPECT_EQ(list->contentOffset(), (kit::Point { 0, 0 })); // not past the top
    wheel(0, -100, 160, 50);
    EXPECT_EQ(list->contentOffset(), (kit::Point { 0, 600 })); // nor past the bottom
    wheel(0, 100, 160, 50);

    // Sideways over the strip moves the strip; up and down over it moves the list.
    wheel(2, 0, 160, 220);
    EXPECT_EQ(strip->contentOffset(), (kit::Point { 2 * SdlHost::WheelStep, 0 }));
    wheel(0, -1, 160, 220);
    EXPECT_EQ(strip->contentOffset(), (kit::Point { 2 * SdlHost::WheelStep, 0 }));
    EXPECT_EQ(list->contentOffset(), (kit::Point { 0, SdlHost::WheelStep }));
    wheel(0, -1, 160, 500); // outside every scroll view
    EXPECT_EQ(list->contentOffset(), (kit::Point { 0, SdlHost::WheelStep }));

    // A drag with the button down drags the content.
    push(SDL_MOUSEBUTTONDOWN, 160, 350, *host);
    push(SDL_MOUSEMOTION, 160, 330, *host);
    push(SDL_MOUSEMOTION, 160, 250, *host);
    push(SDL_MOUSEBUTTONUP, 160, 250, *host);
    host->turn();
    EXPECT_EQ(list->contentOffset(), (kit::Point { 0, SdlHost::WheelStep + 100 }));
}

// Two wheels of 31 days; what the user turned to, as component * 100 + row.
struct Days : kit::PickerViewDataSource, kit::PickerViewDelegate {
    std::vector<long> told;
    long numberOfComponentsInPickerView(kit::PickerView&) override { return 2; }
    long numberOfRowsInComponent(kit::PickerView&, long) override { return 31; }
    std::optional<std::string> titleForRow(kit::PickerView&, long row, long) override { return std::to_string(row + 1); }
    void didSelectRow(kit::PickerView&, long row, long component) override { told.push_back(component * 100 + row); }
};

// A picker on `window` standing on row 10 of its right-hand column, telling `days` of its turns.
std::shared_ptr<kit::PickerView> dayPickerOn(kit::View& window, const std::shared_ptr<Days>& days)
{
    auto picker = std::make_shared<kit::PickerView>();
    picker->setDataSource(days);
    picker->setDelegate(days);
    picker->selectRow(10, 1, false);
    window.addSubview(picker);
    return picker;
}

// The wheel over a picker turns the wheel of the column under the pointer; once the notches stop
// it settles on the nearest row and tells its delegate then, once.
TEST_F(SdlHostTest, TheWheelTurnsAPickerWheelThatSettlesOnARow)
{
    auto days = std::make_shared<Days>();
    auto picker = dayPickerOn(*window, days);
    auto host = openHost(1);
    ASSERT_TRUE(host);
    auto wheel = [&](float dy) {
        SDL_Event event {};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = host->windowID();
        event.wheel.y = static_cast<int>(dy);
        event.wheel.preciseY = dy;
        event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        event.wheel.mouseX = 240, event.wheel.mouseY = 100; // over the right-hand column
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        host->turn();
    };
    // Three notches towards the user, a tenth of a second apart: 120 points, 3.75 rows of 32.
    for (int notch = 0; notch < 3; ++notch) {
        wheel(-1);
        advance(0.1);
    }
    EXPECT_TRUE(days->told.empty()) << "the wheel still turns";
    EXPECT_EQ(picker->selectedRowInComponent(1), 10);
    advance(kit::PickerView::WheelRestDelay);
    EXPECT_EQ(days->told, (std::vector<long> { 114 }));
    EXPECT_EQ(picker->selectedRowInComponent(1), 14);
    EXPECT_EQ(picker->selectedRowInComponent(0), 0) << "the other column stays";
    // Away from the user, past the first row: it stops at the top, on the first row.
    wheel(20);
    advance(kit::PickerView::WheelRestDelay);
    EXPECT_EQ(days->told, (std::vector<long> { 114, 100 }));
    // A notch and back settles where it stood and tells nobody.
    wheel(-1);
    wheel(1);
    advance(kit::PickerView::WheelRestDelay);
    EXPECT_EQ(days->told.size(), 2u);
    EXPECT_EQ(picker->selectedRowInComponent(1), 0);
}

// The mouse drags a picker's wheel as a finger does. The host sends no move while the mouse rests,
// so a wheel let go after a rest stays on the row under the middle, and one let go as the mouse
// moves goes on.
TEST_F(SdlHostTest, AMouseDragTurnsAPickerWheelThatStaysWhereTheMouseRested)
{
    struct Case {
        const char* name;
        double restBeforeRelease;
        long lands;
    };
    // 64 points up, 4 points every 0.02 s: two rows of 32 at 200 points a second, which carry the
    // wheel 100 points (about three rows) further.
    const Case cases[] = {
        { "released after a rest", 0.3, 12 },
        { "released on the move", 0, 15 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto days = std::make_shared<Days>();
        auto picker = dayPickerOn(*window, days);
        auto host = openHost(1);
        ASSERT_TRUE(host);
        const int x = 240; // the right-hand column
        push(SDL_MOUSEBUTTONDOWN, x, 108, *host);
        host->turn();
        for (int move = 1; move <= 16; ++move) {
            advance(0.02);
            push(SDL_MOUSEMOTION, x, 108 - 4 * move, *host);
            host->turn();
        }
        advance(c.restBeforeRelease);
        push(SDL_MOUSEBUTTONUP, x, 108 - 64, *host);
        host->turn();
        advance(kit::ScrollView::DecelerationDuration);
        EXPECT_EQ(days->told, (std::vector<long> { 100 + c.lands }));
        EXPECT_EQ(picker->selectedRowInComponent(1), c.lands);
        host.reset();
        picker->removeFromSuperview();
    }
}

TEST_F(SdlHostTest, TypingGoesToTheTextFieldThatIsFirstResponder)
{
    struct Returns : kit::TextFieldDelegate {
        int returns = 0;
        bool textFieldShouldReturn(kit::TextField&) override { return ++returns, false; }
    };
    auto delegate = std::make_shared<Returns>();
    auto field = std::make_shared<kit::TextField>(Rect { 20, 100, 280, 40 });
    field->setDelegate(delegate);
    window->addSubview(field);
    auto host = openHost(1);
    ASSERT_TRUE(host);
    auto type = [&](const char* text) { typeText(*host, text); };
    auto press = [&](SDL_Keycode key) { pressKey(*host, key); };

    type("lost"); // no first responder yet
    host->turn();
    EXPECT_EQ(field->text(), "");
    push(SDL_MOUSEBUTTONDOWN, 100, 120, *host);
    push(SDL_MOUSEBUTTONUP, 100, 120, *host);
    host->turn();
    ASSERT_TRUE(field->isFirstResponder());
    type("3:1 ");
    type("比分");
    press(SDLK_BACKSPACE);
    press(SDLK_RETURN);
    host->turn();
    EXPECT_EQ(field->text(), "3:1 比");
    EXPECT_EQ(delegate->returns, 1);

    // A field asking for a number pad gets only the digits of what the keys type; keys that type
    // no digit leave it as it is.
    field->setText("");
    field->setKeyboardType(kit::KeyboardType::NumberPad);
    type("139-00");
    type("a");
    type("比分");
    type(" 7 ");
    host->turn();
    EXPECT_EQ(field->text(), "139007");
}

TEST_F(SdlHostTest, TheScreenIsDrawnAgainOnlyWhenTheTreeChanged)
{
    auto label = std::make_shared<kit::Label>(Rect { 10, 10, 200, 30 });
    label->setText("比分");
    label->setHighlightedTextColor(Color::redColor());
    window->addSubview(label);
    auto host = openHost(1);
    ASSERT_TRUE(host);
    host->turn();
    EXPECT_EQ(host->frameCount(), 1u);
    host->turn();
    EXPECT_EQ(host->frameCount(), 1u);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        { "colour", [&] { window->setBackgroundColor(Color::grayColor()); } },
        { "text", [&] { label->setText("比分 2:1"); } },
        { "highlight", [&] { label->setHighlighted(true); } },
        { "frame", [&] { label->setFrame({ 10, 12, 200, 30 }); } },
        { "tree", [&] { window->addSubview(std::make_shared<kit::View>(Rect { 0, 0, 10, 10 })); } },
        { "posted", [&] { kit::RunLoop::main().post([&] { label->setAlpha(0.5); }); } },
    };
    unsigned long frames = 1;
    for (const auto& c : changes) {
        c.apply();
        host->turn();
        EXPECT_EQ(host->frameCount(), ++frames) << c.what;
        host->turn();
        EXPECT_EQ(host->frameCount(), frames) << c.what;
    }
}

TEST_F(SdlHostTest, SnapshotsOfTheHostedWindow)
{
    {
        auto box = std::make_shared<kit::View>(Rect { 0, 0, 100, 100 });
        box->setBackgroundColor(Color::redColor());
        window->addSubview(box);
    }
    auto host = openHost(1);
    ASSERT_TRUE(host);
    host->turn();
    auto path = tempRoot / "screen.png";
    ASSERT_TRUE(host->writeSnapshot(path, 2).ok());
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    auto bitmap = kit::Snapshot::bitmapOfSurface(png);
    cairo_surface_destroy(png);
    EXPECT_EQ(bitmap.width, 640);
    EXPECT_EQ(bitmap.height, 1136);
    EXPECT_TRUE(hasColor(bitmap, 150, 150, Color::redColor()));
    EXPECT_TRUE(hasColor(bitmap, 250, 250, Color::whiteColor()));
    EXPECT_FALSE(host->writeSnapshot(tempRoot / "missing" / "screen.png", 2).ok());
}

// Run by ctest under tests/on-display (KAXOLIN_XVFB_TEST=1): a real X window, a click on a button
// whose action ends the run.
TEST_F(SdlHostTest, OnADisplayAClickRunsTheButtonsActionAndTheHostEnds)
{
    if (!std::getenv("KAXOLIN_XVFB_TEST"))
        GTEST_SKIP() << "runs under tests/on-display only";
    unsetenv("SDL_VIDEODRIVER");
    int presses = 0;
    auto button = addButton(&presses);
    auto host = openHost(1);
    ASSERT_TRUE(host);
    EXPECT_FALSE(host->isHeadless());
    button->addTarget(nullptr, "done", kit::ControlEventTouchUpInside, [&](kit::Control&) { host->stop(); });
    kit::RunLoop::main().post([&] {
        push(SDL_MOUSEBUTTONDOWN, 160, 222, *host);
        push(SDL_MOUSEBUTTONUP, 160, 222, *host);
    });
    host->run(20.0);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(host->isStopped());
    EXPECT_GE(host->frameCount(), 1u);
}

// Run under xvfb-run: on x11 the host sleeps on the X connection and its own wake counter with no
// limit of its own; work posted from another thread (before the sleep or during it) ends that sleep,
// and a host that runs without a time limit ends on a posted stop.
TEST_F(SdlHostTest, OnADisplayPostsWakeAHostThatWaitsWithoutLimit)
{
    if (!std::getenv("KAXOLIN_XVFB_TEST"))
        GTEST_SKIP() << "runs under xvfb-run only";
    unsetenv("SDL_VIDEODRIVER");
    auto host = openHost(1);
    ASSERT_TRUE(host);
    ASSERT_FALSE(host->isHeadless());
    host->turn();
    int ran = 0;
    std::thread worker([&] { kit::RunLoop::main().post([&] { ++ran; }); });
    while (ran == 0)
        host->turn(std::numeric_limits<double>::infinity());
    worker.join();
    EXPECT_EQ(ran, 1);
    std::thread stopper([&] { kit::RunLoop::main().post([&] { host->stop(); }); });
    host->run();
    stopper.join();
    EXPECT_TRUE(host->isStopped());
}

// A window goes inside the display's usable area, centred, and at a smaller scale when it does not
// fit there.
TEST_F(SdlHostTest, TheWindowIsPlacedInsideTheUsableAreaAndScaledDownToFit)
{
    struct Case {
        const char* name;
        kit::Size points;
        double scale;
        SdlHost::PixelArea usable;
        double placedScale;
        SdlHost::PixelArea frame;
    };
    const Case cases[] = {
        { "fits", { 375, 667 }, 1, { 0, 0, 1280, 1024 }, 1, { 452, 178, 375, 667 } },
        { "below a top panel", { 320, 568 }, 1, { 0, 30, 1280, 994 }, 1, { 480, 243, 320, 568 } },
        { "too tall at two pixels a point", { 375, 667 }, 2, { 0, 30, 1280, 994 }, 1.49, { 360, 30, 559, 994 } },
        { "too wide", { 414, 736 }, 3, { 0, 0, 1000, 4000 }, 2.41, { 1, 1113, 998, 1774 } },
        { "on a second display", { 320, 568 }, 1, { 1920, 0, 1280, 1024 }, 1, { 2400, 228, 320, 568 } },
        { "no display known", { 320, 568 }, 2, { 0, 0, 0, 0 }, 2, { 0, 0, 640, 1136 } },
    };
    for (const auto& c : cases) {
        auto placed = SdlHost::placement(c.points, c.scale, c.usable);
        EXPECT_DOUBLE_EQ(placed.scale, c.placedScale) << c.name;
        EXPECT_EQ(placed.shrunk, c.placedScale != c.scale) << c.name;
        EXPECT_EQ((std::vector { placed.frame.x, placed.frame.y, placed.frame.width, placed.frame.height }),
            (std::vector { c.frame.x, c.frame.y, c.frame.width, c.frame.height }))
            << c.name;
    }
}

// A window whose options name no scale is two pixels a point where that fits the display, else
// one, as when no display is known.
TEST_F(SdlHostTest, AWindowOfNoGivenScaleIsTwoPixelsAPointWhereThatFits)
{
    struct Case {
        const char* name;
        kit::Size points;
        SdlHost::PixelArea usable;
        double scale;
    };
    const Case cases[] = {
        { "a tall display", { 320, 568 }, { 0, 0, 2560, 1440 }, 2 },
        { "just tall enough", { 320, 568 }, { 0, 0, 640, 1136 }, 2 },
        { "a pixel short", { 320, 568 }, { 0, 0, 640, 1135 }, 1 },
        { "1080 lines less a panel", { 320, 568 }, { 0, 30, 1920, 1050 }, 1 },
        { "a larger phone on a tall display", { 414, 736 }, { 0, 0, 3840, 2160 }, 2 },
        { "no display known", { 320, 568 }, { 0, 0, 0, 0 }, 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SdlHost::automaticScale(c.points, c.usable), c.scale) << c.name;
}

TEST_F(SdlHostTest, TabAndShiftTabMoveEditingBetweenTheFields)
{
    auto first = std::make_shared<kit::TextField>(Rect { 20, 100, 280, 40 });
    auto second = std::make_shared<kit::TextField>(Rect { 20, 160, 280, 40 });
    second->setKeyboardType(kit::KeyboardType::NumberPad);
    window->addSubview(second);
    window->addSubview(first);
    auto host = openHost(1);
    ASSERT_TRUE(host);
    auto press = [&](SDL_Keycode key, uint16_t modifiers = KMOD_NONE) {
        pressKey(*host, key, modifiers);
        host->turn();
    };
    auto type = [&](const char* text) {
        typeText(*host, text);
        host->turn();
    };
    press(SDLK_TAB);
    ASSERT_TRUE(first->isEditing()) << "with nothing edited, Tab starts at the first field";
    press(SDLK_TAB);
    EXPECT_TRUE(second->isEditing());
    type("139 0013");
    EXPECT_EQ(second->text(), "1390013") << "a number pad takes the digits";
    press(SDLK_TAB, KMOD_LSHIFT);
    EXPECT_TRUE(first->isEditing());
    type("3:1");
    EXPECT_EQ(first->text(), "3:1");
}

// Ctrl+A, C, X and V in a text field and a text view, through the desktop's clipboard; a secure
// field gives nothing to copy, and a paste goes through the delegate whole (a number pad's field
// decides itself what it takes).
TEST_F(SdlHostTest, ControlKeysSelectAllCopyCutAndPasteThroughTheClipboard)
{
    auto field = std::make_shared<kit::TextField>(Rect { 20, 100, 280, 40 });
    auto view = std::make_shared<kit::TextView>(Rect { 20, 160, 280, 100 });
    window->addSubview(field);
    window->addSubview(view);
    auto host = openHost(1);
    ASSERT_TRUE(host);
    auto press = [&](SDL_Keycode key, uint16_t modifiers = KMOD_LCTRL) {
        pressKey(*host, key, modifiers);
        host->turn();
    };
    auto clipboard = [] {
        std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), &SDL_free);
        return std::string(text ? text.get() : "");
    };
    ASSERT_EQ(SDL_SetClipboardText("before"), 0);

    ASSERT_TRUE(field->becomeFirstResponder());
    field->insertText("比分 3:1");
    press(SDLK_c);
    EXPECT_EQ(clipboard(), "before") << "nothing selected, nothing copied";
    press(SDLK_a);
    EXPECT_EQ(field->selectedRange(), (kit::TextRange { 0, 6 }));
    press(SDLK_c);
    EXPECT_EQ(clipboard(), "比分 3:1");
    EXPECT_EQ(kit::Pasteboard::general().string(), "比分 3:1");
    EXPECT_EQ(field->text(), "比分 3:1");
    press(SDLK_x);
    EXPECT_EQ(field->text(), "");
    press(SDLK_v);
    press(SDLK_v);
    EXPECT_EQ(field->text(), "比分 3:1比分 3:1");
    press(SDLK_a, KMOD_NONE);
    EXPECT_EQ(field->selectedRange(), (kit::TextRange { 12, 0 })) << "A without Ctrl selects nothing";

    ASSERT_TRUE(view->becomeFirstResponder());
    ASSERT_EQ(SDL_SetClipboardText("第一行\n第二行"), 0);
    press(SDLK_v);
    EXPECT_EQ(view->text(), "第一行\n第二行");
    press(SDLK_a);
    press(SDLK_x);
    EXPECT_EQ(view->text(), "");
    EXPECT_EQ(clipboard(), "第一行\n第二行");

    // A secure field copies nothing; a number pad's field takes a paste whole, its delegate
    // deciding.
    field->setSecureTextEntry(true);
    ASSERT_TRUE(field->becomeFirstResponder());
    press(SDLK_a);
    press(SDLK_c);
    EXPECT_EQ(clipboard(), "第一行\n第二行");
    field->setSecureTextEntry(false);
    field->setText("");
    field->setKeyboardType(kit::KeyboardType::NumberPad);
    ASSERT_EQ(SDL_SetClipboardText("12a"), 0);
    press(SDLK_v);
    EXPECT_EQ(field->text(), "12a");
}

// Run by ctest under xvfb-run, whose screen is 1280 x 1024: a phone window at two pixels a point
// would be 1334 pixels high, so it is shown smaller, wholly on the screen, and says so.
TEST_F(SdlHostTest, OnADisplayATallWindowIsScaledDownToFitTheScreen)
{
    if (!std::getenv("KAXOLIN_XVFB_TEST"))
        GTEST_SKIP() << "runs under xvfb-run only";
    unsetenv("SDL_VIDEODRIVER");
    window = std::make_shared<kit::Window>(Rect { 0, 0, 375, 667 });
    auto host = openHost(2);
    ASSERT_TRUE(host);
    SDL_Window* shown = SDL_GetWindowFromID(host->windowID());
    ASSERT_NE(shown, nullptr);
    SDL_Rect screen {};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &screen), 0) << SDL_GetError();
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(shown, &x, &y);
    SDL_GetWindowSize(shown, &width, &height);
    EXPECT_GE(x, screen.x);
    EXPECT_GE(y, screen.y);
    EXPECT_LE(x + width, screen.x + screen.w);
    EXPECT_LE(y + height, screen.y + screen.h);
    EXPECT_LT(height, 1334);
    EXPECT_NE(host->placementNote().find("not 2"), std::string::npos) << host->placementNote();
}

}
