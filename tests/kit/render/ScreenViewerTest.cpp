/*
 * Runs the screen viewer as a command line would and checks its exit code, its messages and the
 * pictures it writes. The fixture registers two screens, run() passes arguments to the viewer and
 * captures both of its streams, and readPNG() loads a snapshot back for pixel checks. In the runs
 * here 0 means done, 1 that the window or the snapshot could not be had, and 2 that the arguments
 * were wrong. Timing is tested by what colour a page has when the run's seconds are over.
 */
#include "kit/render/ScreenViewer.h"
#include "kit/base/RunLoop.h"
#include "kit/net/HttpClient.h"
#include "kit/ui/Label.h"
#include "kit/ui/Screen.h"
#include "tests/kit/render/RenderTest.h"
#include "tests/support/ScriptedTransport.h"

#include <cairo.h>

#include <sstream>

using kit::Color;
using kit::Rect;
using kit::ScreenViewer;
using kit::ViewerOptions;

namespace {

class ScreenViewerTest : public testsupport::RenderTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, as it makes the fixture state the tests use. The driver has
        // to be chosen before a run opens SDL's video.
        RenderTest::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // A screen that turns red three seconds after it is shown.
        viewer.addScreen("countdown", [] {
            auto screen = std::make_shared<kit::ViewController>();
            auto page = screen->view();
            page->setBackgroundColor(Color::whiteColor());
            // The delay counts from the moment the screen is built, so a run of 2 seconds still
            // sees white and one of 3 sees red.
            kit::RunLoop::main().afterDelay(3, [page] { page->setBackgroundColor(Color::redColor()); });
            return screen;
        });
        // Registered second on purpose to the listing test: names come out in the order they were
        // added, not sorted.
        viewer.addScreen("blue", [] {
            auto screen = std::make_shared<kit::ViewController>();
            screen->view()->setBackgroundColor(Color::blueColor());
            return screen;
        });
    }
    int run(std::vector<std::string> arguments)
    {
        // The program's name takes the place of argv[0]. It goes in before the pointers are
        // collected, because inserting afterwards could move the strings they point into.
        arguments.insert(arguments.begin(), "kaxolin");
        std::vector<const char*> argv;
        for (const auto& a : arguments)
            argv.push_back(a.c_str());
        // Emptied before each run, so a test reads only what the latest run wrote.
        out.str({}), err.str({});
        return viewer.run(static_cast<int>(argv.size()), argv.data(), out, err);
    }
    kit::Image::Bitmap readPNG(const std::filesystem::path& path)
    {
        cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
        // For a file it cannot read cairo returns a surface in an error state, not null, so the
        // status has to be asked. The bitmap is made before the surface is destroyed.
        auto bitmap = kit::Snapshot::bitmapOfSurface(cairo_surface_status(png) == CAIRO_STATUS_SUCCESS ? png : nullptr);
        cairo_surface_destroy(png);
        return bitmap;
    }
    ScreenViewer viewer;
    std::ostringstream out, err;
};

TEST_F(ScreenViewerTest, OptionsAreReadAndBadOnesNamed)
{
    // Here the arguments go in without a program name, unlike the argv that run() builds.
    auto options = ViewerOptions::parse({ "--screen", "live", "--size", "375x667", "--headless", "--seconds", "2.5", "--virtual-time", "--snapshot", "a.png", "--snapshot-scale", "1" });
    ASSERT_TRUE(options.ok());
    EXPECT_EQ(options->screen, "live");
    EXPECT_EQ(options->size, (kit::Size { 375, 667 }));
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->seconds, 2.5);
    EXPECT_TRUE(options->virtualTime);
    EXPECT_EQ(options->snapshot, std::filesystem::path("a.png"));
    EXPECT_EQ(options->snapshotScale, 1);
    auto plain = ViewerOptions::parse({});
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(plain->size, (kit::Size { 320, 568 }));
    EXPECT_FALSE(plain->headless);

    struct Case {
        std::vector<std::string> arguments;
        const char* complaint;
    };
    // The complaint is a part of the expected message. A value of nan needs a refusal of its own
    // kind: comparing it with zero is false either way, so a plain test for negative numbers would
    // let it pass.
    const Case cases[] = {
        { { "--size", "800x600" }, "--size needs one of" },
        { { "--size" }, "--size needs" },
        { { "--seconds", "-1" }, "--seconds needs" },
        { { "--seconds", "nan" }, "--seconds needs" },
        { { "--scale", "1.5" }, "--scale needs" },
        { { "--virtual-time" }, "add --headless" },
        { { "--frobnicate" }, "unknown argument --frobnicate" },
    };
    for (const auto& c : cases) {
        auto bad = ViewerOptions::parse(c.arguments);
        ASSERT_FALSE(bad.ok()) << c.complaint;
        EXPECT_NE(bad.error().message->find(c.complaint), std::string::npos) << *bad.error().message;
        // The same arguments through the whole viewer: a parse error ends the run with 2 and the
        // usage text.
        EXPECT_EQ(run(c.arguments), 2);
        EXPECT_NE(err.str().find("usage:"), std::string::npos);
    }
}

TEST_F(ScreenViewerTest, HeadlessRunsInVirtualTimeWriteTheScreenAsItIsThen)
{
    auto early = tempRoot / "early.png";
    auto late = tempRoot / "late.png";
    ASSERT_EQ(run({ "--headless", "--virtual-time", "--seconds", "2", "--snapshot", early.string(), "--snapshot-scale", "1" }), 0) << err.str();
    // The timer is due at exactly the end of the run and still has to fire before the snapshot. No
    // snapshot scale is given, and the picture comes out at two pixels a point: 414 x 736 gives
    // 828 x 1472.
    ASSERT_EQ(run({ "--screen", "countdown", "--size", "414x736", "--headless", "--virtual-time", "--seconds", "3", "--snapshot", late.string() }), 0) << err.str();
    EXPECT_NE(out.str().find("wrote "), std::string::npos);

    auto before = readPNG(early);
    EXPECT_EQ(before.width, 320);
    EXPECT_EQ(before.height, 568);
    EXPECT_TRUE(hasColor(before, 100, 100, Color::whiteColor()));
    // The main screen keeps the size of the latest run.
    EXPECT_EQ(kit::Screen::mainScreen().bounds().size, (kit::Size { 414, 736 }));
    auto after = readPNG(late);
    EXPECT_EQ(after.width, 828);
    EXPECT_EQ(after.height, 1472);
    EXPECT_TRUE(hasColor(after, 400, 700, Color::redColor()));
}

TEST_F(ScreenViewerTest, InVirtualTimeAnAnswerIsHandledWhenItComes)
{
    // A screen whose call is answered after a second; two seconds after its answer (decoded on
    // another thread) the page turns red.
    auto transport = kit::ScriptedTransport::create();
    // The sum leaves no slack: answered at 1, red 2 later, which is the 3 seconds of the run. If
    // the clock ran on while the answer was being decoded, to 1.5 say, red would come at 3.5 and
    // the snapshot would be white.
    transport->setDefaultAnswer(kit::ScriptedTransport::Answer::json(R"({"result":"ok"})").after(1));
    viewer.addScreen("loads", [transport] {
        auto screen = std::make_shared<kit::ViewController>();
        auto page = screen->view();
        page->setBackgroundColor(Color::whiteColor());
        // The scripted transport answers this call. The failure handler does nothing, so a failed
        // call shows as a page that stays white.
        kit::HttpClient::create("http://127.0.0.1:9/", transport)->GET(
            "feed", {}, [page](const auto&, const auto&) { kit::RunLoop::main().afterDelay(2, [page] { page->setBackgroundColor(Color::redColor()); }); }, [](const auto&, const auto&) {});
        return screen;
    });
    auto path = tempRoot / "loads.png";
    ASSERT_EQ(run({ "--screen", "loads", "--headless", "--virtual-time", "--seconds", "3", "--snapshot", path.string(), "--snapshot-scale", "1" }), 0) << err.str();
    EXPECT_EQ(transport->callCount(), 1u);
    EXPECT_TRUE(hasColor(readPNG(path), 100, 100, Color::redColor()));
}

TEST_F(ScreenViewerTest, ScreensAreListedAndChosenByName)
{
    EXPECT_EQ(run({ "--list-screens" }), 0);
    EXPECT_EQ(out.str(), "countdown\nblue\n");
    EXPECT_EQ(run({ "--screen", "nothing", "--headless" }), 2);
    // An unknown name is answered with the names there are.
    EXPECT_NE(err.str().find("countdown blue"), std::string::npos);

    auto path = tempRoot / "blue.png";
    ASSERT_EQ(run({ "--screen", "blue", "--headless", "--snapshot", path.string() }), 0) << err.str();
    EXPECT_TRUE(hasColor(readPNG(path), 10, 10, Color::blueColor()));
    // The folder does not exist, so the screen runs but its picture cannot be written: 1, not the
    // 2 of a wrong argument.
    EXPECT_EQ(run({ "--screen", "blue", "--headless", "--snapshot", (tempRoot / "no" / "such.png").string() }), 1);
    EXPECT_NE(err.str().find("cannot write"), std::string::npos);
}

TEST_F(ScreenViewerTest, WithoutADisplayTheWindowNeedsATimeLimit)
{
    // On the offscreen driver nobody can close the window, so a run without a limit is refused
    // with a hint at --headless.
    EXPECT_EQ(run({ "--screen", "blue" }), 1);
    EXPECT_NE(err.str().find("--headless"), std::string::npos);
    auto path = tempRoot / "window.png";
    // Zero counts as a limit, and the screen is still drawn for the snapshot.
    ASSERT_EQ(run({ "--screen", "blue", "--seconds", "0", "--snapshot", path.string() }), 0) << err.str();
    EXPECT_TRUE(hasColor(readPNG(path), 10, 10, Color::blueColor()));
}

}
