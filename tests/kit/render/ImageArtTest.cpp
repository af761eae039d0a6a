#include "kit/base/Localization.h"
#include "kit/base/Resources.h"
#include "kit/render/Snapshot.h"
#include "kit/ui/ImageCatalog.h"
#include "kit/ui/ImageView.h"
#include "tests/kit/render/ShippedArtTest.h"
#include "tests/support/SourceTree.h"
#include "tests/support/TemporaryResources.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

using kit::Color;
using kit::Image;
using kit::ImageCatalog;
using kit::ImageView;
using kit::Rect;
using testsupport::PixelBox;

namespace {

// The named pictures the app ships, drawn as a person sees them.
class ImageArtTest : public testsupport::ShippedArtTest {
protected:
    std::shared_ptr<ImageView> show(const std::string& name, const Rect& frame)
    {
        auto image = Image::imageNamed(name);
        EXPECT_TRUE(image) << name;
        auto view = std::make_shared<ImageView>(frame);
        view->setImage(image);
        window->addSubview(view);
        return view;
    }
    static PixelBox scaled(const Rect& r, int scale)
    {
        return { static_cast<int>(r.x() * scale), static_cast<int>(r.y() * scale), static_cast<int>(r.width() * scale), static_cast<int>(r.height() * scale) };
    }
    // Pixels of the region neither the background nor the colour: the blur of a scaled bitmap.
    static int countBetween(const kit::Image::Bitmap& b, const PixelBox& box, const Color& background, const Color& ink)
    {
        return box.width * box.height - countNear(b, box, background, 40) - countNear(b, box, ink, 40);
    }
};

// Every picture the code names is in the manifests, and every entry has real art.
TEST_F(ImageArtTest, EveryNamedPictureOfTheCodeHasArt)
{
    std::filesystem::path root = testsupport::SourceTree::directory();
    // A string literal on a line that names an image: imageNamed("back_normal"),
    // imageNamed(kit::format("race_star_normal%ld", {n})), imageViewWithImageNamed("..."), ...
    const std::regex imageCall(R"([Ii]mage[A-Za-z]*Named\()");
    const std::regex literal(R"re("([A-Za-z][A-Za-z0-9_]*(%ld)?[A-Za-z0-9_]*)")re");
    std::set<std::string> named;
    for (const char* folder : { "kit", "service", "ui", "signin", "races", "detail", "tips", "community", "profile", "app" }) {
        std::error_code ec;
        for (std::filesystem::recursive_directory_iterator it(root / folder, ec), end; !ec && it != end; it.increment(ec)) {
            auto extension = it->path().extension();
            if (extension != ".cpp" && extension != ".h")
                continue;
            std::ifstream in(it->path());
            for (std::string line; std::getline(in, line);) {
                if (!std::regex_search(line, imageCall))
                    continue;
                for (std::sregex_iterator m(line.begin(), line.end(), literal), last; m != last; ++m)
                    named.insert((*m)[1].str());
            }
        }
    }
    ASSERT_TRUE(named.count("back_normal")) << "the scan of the sources found nothing";
    auto& catalog = ImageCatalog::shared();
    std::vector<std::string> missing;
    for (const auto& name : named) {
        if (auto at = name.find("%ld"); at != std::string::npos) {
            // A picture per focus level.
            for (int level = 1; level <= 5; ++level) {
                std::string one = name.substr(0, at) + std::to_string(level) + name.substr(at + 3);
                if (!catalog.contains(one))
                    missing.push_back(one);
            }
        } else if (!catalog.contains(name)) {
            missing.push_back(name);
        }
    }
    EXPECT_EQ(missing, std::vector<std::string> {}) << "names the code uses that no manifest gives";

    std::vector<std::string> bare;
    for (const auto& name : catalog.names()) {
        auto image = catalog.imageNamed(name);
        if (!image->art() && image->file().empty())
            bare.push_back(name);
    }
    EXPECT_EQ(bare, std::vector<std::string> {}) << "entries that are still a bare placeholder shape";
    // Theme icons the installed theme lacks are listed here too.
    EXPECT_EQ(catalog.problems(), std::vector<std::string> {});
}

// Each shipped picture draws its art, not its placeholder: at least one pixel differs from the
// placeholder's colour, and something is drawn.
TEST_F(ImageArtTest, EveryShippedPictureDraws)
{
    auto names = ImageCatalog::shared().names();
    ASSERT_GT(names.size(), 150u);
    const double cell = 40;
    int columns = static_cast<int>(320 / cell);
    window->setBackgroundColor(Color::colorWithHexRGB("6D7A80"));
    std::vector<std::pair<std::string, Rect>> shown;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0 && i % (columns * 14) == 0) {
            auto bitmap = draw(2);
            for (const auto& [name, frame] : shown)
                EXPECT_FALSE(inkBox(bitmap, scaled(frame, 2), Color::colorWithHexRGB("6D7A80"), 8).empty()) << name << " draws nothing";
            if (const char* sheet = std::getenv("KAXOLIN_ART_SHEET")) {
                EXPECT_TRUE(kit::Snapshot::writePNG(*window, std::string(sheet) + "-" + std::to_string(i) + ".png", 2, &renderer).ok());
            }
            for (auto& view : std::vector(window->subviews()))
                view->removeFromSuperview();
            shown.clear();
        }
        size_t slot = i % (columns * 14);
        auto image = Image::imageNamed(names[i]);
        kit::Size size = image->size();
        double k = std::min({ 1.0, (cell - 4) / size.width, (cell - 4) / size.height });
        // Hair lines stay at least 2 points thick, so that they show at this size.
        double width = std::max(size.width * k, 2.0), height = std::max(size.height * k, 2.0);
        Rect frame { (slot % columns) * cell + (cell - width) / 2, (slot / columns) * cell + (cell - height) / 2, width, height };
        show(names[i], frame);
        shown.emplace_back(names[i], frame);
    }
    auto bitmap = draw(2);
    for (const auto& [name, frame] : shown)
        EXPECT_FALSE(inkBox(bitmap, scaled(frame, 2), Color::colorWithHexRGB("6D7A80"), 8).empty()) << name << " draws nothing";
    if (const char* sheet = std::getenv("KAXOLIN_ART_SHEET")) {
        EXPECT_TRUE(kit::Snapshot::writePNG(*window, std::string(sheet) + "-last.png", 2, &renderer).ok());
    }
}

// A few pictures at 1, 2 and 3 pixels a point: the art fills the same share of its frame at every
// scale, and its edges stay as sharp (a scaled bitmap would blur into ever more in-between pixels).
TEST_F(ImageArtTest, IconsStaySharpAtEveryScale)
{
    struct Case {
        const char* name;
        Rect frame;
        Color background;
        Color ink;
    };
    const std::vector<Case> cases {
        { "back_normal", { 10, 10, 9, 15 }, Color::colorWithHexRGB("087F5C"), Color::whiteColor() },
        { "race_star_click3", { 40, 10, 18, 18 }, Color::whiteColor(), Color::colorWithHexRGB("F9C716") },
        { "Checkmark", { 70, 10, 14, 11 }, Color::whiteColor(), Color::colorWithHexRGB("10AF80") },
        { "race_event_red", { 100, 10, 16, 16 }, Color::whiteColor(), Color::colorWithHexRGB("F04124") },
        { "empty_refresh_normal", { 130, 10, 90, 30 }, Color::colorWithHexRGB("F1F3F4"), Color::whiteColor() },
    };
    for (const auto& c : cases) {
        auto backing = std::make_shared<kit::View>(c.frame.insetBy(-2, -2));
        backing->setBackgroundColor(c.background);
        window->addSubview(backing);
        show(c.name, c.frame);
    }
    std::map<std::string, std::vector<double>> share;
    for (int scale : { 1, 2, 3 }) {
        auto bitmap = draw(scale);
        for (const auto& c : cases) {
            PixelBox box = scaled(c.frame, scale);
            double area = box.width * box.height;
            int ink = countNear(bitmap, box, c.ink, 40);
            EXPECT_GT(ink, 0) << c.name << " at " << scale;
            share[c.name].push_back(ink / area);
            // In-between pixels lie along the outlines only: their number grows with the scale,
            // not with its square.
            double edge = countBetween(bitmap, box, c.background, c.ink) / static_cast<double>(scale);
            share[std::string(c.name) + " edge"].push_back(edge);
        }
    }
    for (const auto& c : cases) {
        const auto& s = share[c.name];
        EXPECT_NEAR(s[1], s[0], 0.12) << c.name;
        EXPECT_NEAR(s[2], s[1], 0.06) << c.name;
        const auto& e = share[std::string(c.name) + " edge"];
        EXPECT_LT(e[2], e[1] * 1.4 + 2) << c.name << ": blurred at 3 pixels a point";
    }
}

// Key pixels: the white back arrow points left, the favourite's star carries its level in white on
// yellow, the ball is white with a dark centre, and the refresh button's word is green on white.
TEST_F(ImageArtTest, KeyPixelsOfThePictures)
{
    window->setBackgroundColor(Color::colorWithHexRGB("087F5C"));
    show("back_normal", { 10, 10, 9, 15 });
    show("race_star_click3", { 40, 10, 18, 18 });
    show("race_detail_bar_football", { 70, 10, 12, 12 });
    show("empty_refresh_normal", { 100, 10, 90, 30 });
    for (int scale : { 1, 2, 3 }) {
        auto b = draw(scale);
        auto at = [&](double x, double y) { return std::pair { static_cast<int>(x * scale), static_cast<int>(y * scale) }; };
        // The arrow's tip is at its left, middle; its open side at the right, middle, is green.
        auto [tipX, tipY] = at(11.5, 17.5);
        EXPECT_TRUE(hasColor(b, tipX, tipY, Color::whiteColor(), 60)) << scale;
        auto [openX, openY] = at(17.5, 17.5);
        EXPECT_TRUE(hasColor(b, openX, openY, Color::colorWithHexRGB("087F5C"), 20)) << scale;
        // The star: yellow near a point, white in the digit's stroke somewhere at its centre.
        auto [armX, armY] = at(49, 13);
        EXPECT_TRUE(hasColor(b, armX, armY, Color::colorWithHexRGB("F9C716"), 40)) << scale;
        EXPECT_GT(countNear(b, scaled({ 46, 16, 6, 7 }, scale), Color::whiteColor(), 50), 0) << scale;
        // The ball: dark centre, white near the rim.
        auto [ballX, ballY] = at(76, 16);
        EXPECT_TRUE(hasColor(b, ballX, ballY, Color::colorWithHexRGB("2E3436"), 40)) << scale;
        EXPECT_GT(countNear(b, scaled({ 70, 10, 12, 12 }, scale), Color::whiteColor(), 30), 10 * scale * scale) << scale;
        // The refresh button: white face, green word in its middle.
        auto [faceX, faceY] = at(104, 14);
        EXPECT_TRUE(hasColor(b, faceX, faceY, Color::whiteColor(), 10)) << scale;
        EXPECT_GT(countNear(b, scaled({ 120, 15, 50, 20 }, scale), Color::colorWithHexRGB("10AF80"), 60), 8 * scale * scale) << scale;
    }
}

// A favourite star reads the same everywhere: the "_click" picture (the favourite's) is a star
// filled with the match detail's favourite yellow, the "_normal" one is an outline without it; a
// star with a focus level carries its number in both.
TEST_F(ImageArtTest, FavouriteStarsReadChosenOnlyWhenClicked)
{
    struct Case {
        std::string normal;
        std::string click;
        Color background;
    };
    const Color rowWhite = Color::whiteColor();
    const Color navigationGreen = Color::colorWithHexRGB("087F5C");
    std::vector<Case> cases {
        { "race_star_gray_normal", "race_star_gray_click", rowWhite },
        { "race_detail_fav_start_normal", "race_detail_fav_start_click", navigationGreen },
    };
    for (int level = 1; level <= 5; ++level) {
        std::string n = std::to_string(level);
        cases.push_back({ "race_star_normal" + n, "race_star_click" + n, rowWhite });
        cases.push_back({ "race_detail_focus_star_normal" + n, "race_detail_focus_star_click" + n, navigationGreen });
    }
    const Color favourite = Color::colorWithHexRGB("F9C716");
    struct Shown {
        std::string name;
        Rect frame;
        Color background;
    };
    std::vector<Shown> shown;
    double y = 10;
    for (const auto& c : cases) {
        double x = 10;
        for (const auto& name : { c.normal, c.click }) {
            auto image = Image::imageNamed(name);
            ASSERT_TRUE(image) << name;
            Rect frame { x, y, image->size().width, image->size().height };
            auto backing = std::make_shared<kit::View>(frame.insetBy(-2, -2));
            backing->setBackgroundColor(c.background);
            window->addSubview(backing);
            show(name, frame);
            shown.push_back({ name, frame, c.background });
            x += 40;
        }
        y += 30;
    }
    for (int scale : { 1, 2, 3 }) {
        auto b = draw(scale);
        struct Reading {
            int ink = 0; // pixels that are not the background
            int favourite = 0; // pixels of the favourite's yellow
            int warm = 0; // pixels of any yellow or orange, pale or dark
        };
        std::map<std::string, Reading> read;
        for (const auto& s : shown) {
            PixelBox box = scaled(s.frame, scale);
            Reading r { box.width * box.height - countNear(b, box, s.background, 40), countNear(b, box, favourite, 40), 0 };
            for (int py = box.y; py < box.y + box.height; ++py) {
                for (int px = box.x; px < box.x + box.width; ++px) {
                    auto p = pixel(b, px, py);
                    r.warm += p.r - p.b > 60 && p.g - p.b > 40;
                }
            }
            read[s.name] = r;
        }
        for (const auto& c : cases) {
            const Reading& normal = read[c.normal];
            const Reading& click = read[c.click];
            EXPECT_EQ(normal.warm, 0) << c.normal << " at " << scale << ": not chosen, yet yellow";
            EXPECT_GT(click.favourite * 3, click.ink) << c.click << " at " << scale << ": chosen, yet not filled with the favourite's yellow";
            // An outline, with its number: less drawn than the filled star.
            EXPECT_LT(normal.ink, click.ink * 9 / 10) << c.normal << " at " << scale << ": not an outline beside " << c.click;
        }
    }
}

// The word on a button comes from the strings table when drawn, so it follows the language.
TEST_F(ImageArtTest, ButtonWordsFollowTheStringsTable)
{
    show("empty_refresh_normal", { 100, 10, 90, 30 });
    PixelBox word { 206, 26, 168, 48 }; // inside the button's border
    auto before = inkBox(draw(2), word, Color::whiteColor(), 60);
    kit::Localization::shared().addEntries(kit::Localization::DevelopmentLanguage, { { "refresh_button_title", "再试一次看看" } });
    auto after = inkBox(draw(2), word, Color::whiteColor(), 60);
    EXPECT_GT(after.width, before.width + 20) << before << " " << after;
}

class ImageArtManifestTest : public testsupport::RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        resources.emplace(tempRoot / "resources");
        folder = resources->folder();
    }
    void TearDown() override
    {
        resources.reset();
        RenderTest::TearDown();
    }
    std::optional<testsupport::TemporaryResources> resources;
    std::filesystem::path folder;
};

// A missing theme icon or a drawing librsvg cannot read draws the entry's fallback shape and is
// listed; a bad layer skips the entry; none stops the others.
TEST_F(ImageArtManifestTest, MissingThemeIconsAndBadLayersAreListedNotFatal)
{
    std::ofstream(folder / "images" / "art.json") << R"({
        "gone": { "size": [20, 20], "color": "00FF00", "art": [ { "icon": "no-such-icon-here-symbolic", "tint": "FF0000" } ] },
        "bad_svg": { "size": [20, 20], "color": "FF00FF", "art": [ { "svg": "<svg" } ] },
        "two_kinds": { "size": [20, 20], "art": [ { "icon": "go-previous-symbolic", "text": "x" } ] },
        "escape": { "size": [20, 20], "art": [ { "icon": "../../../../etc/passwd" } ] },
        "bad_tint": { "size": [20, 20], "art": [ { "icon": "go-previous-symbolic", "tint": "red" } ] },
        "good": { "size": [20, 20], "art": [ { "icon": "go-previous-symbolic", "tint": "0000FF" } ] }
    })";
    auto& catalog = ImageCatalog::shared();
    auto problems = catalog.problems();
    ASSERT_EQ(problems.size(), 5u) << ::testing::PrintToString(problems);
    EXPECT_EQ(std::count_if(problems.begin(), problems.end(), [](const std::string& p) { return p.find("\"gone\": theme icon no-such-icon-here-symbolic is not installed") != std::string::npos; }), 1)
        << ::testing::PrintToString(problems);
    EXPECT_TRUE(catalog.contains("gone"));
    EXPECT_EQ(std::count_if(problems.begin(), problems.end(), [](const std::string& p) { return p.find("\"bad_svg\": \"svg\" is not a drawable SVG document; drawn as its placeholder") != std::string::npos; }), 1)
        << ::testing::PrintToString(problems);
    EXPECT_TRUE(catalog.contains("bad_svg"));
    EXPECT_FALSE(catalog.contains("two_kinds"));
    EXPECT_FALSE(catalog.contains("bad_tint"));
    EXPECT_TRUE(catalog.contains("good"));

    auto gone = std::make_shared<ImageView>(Rect { 10, 10, 20, 20 });
    gone->setImage(Image::imageNamed("gone"));
    window->addSubview(gone);
    auto good = std::make_shared<ImageView>(Rect { 40, 10, 20, 20 });
    good->setImage(Image::imageNamed("good"));
    window->addSubview(good);
    auto badSvg = std::make_shared<ImageView>(Rect { 70, 10, 20, 20 });
    badSvg->setImage(Image::imageNamed("bad_svg"));
    window->addSubview(badSvg);
    auto b = draw(2);
    EXPECT_TRUE(hasColor(b, 40, 40, Color::colorWithHexRGB("00FF00"))) << "the fallback shape";
    EXPECT_TRUE(hasColor(b, 160, 40, Color::colorWithHexRGB("FF00FF"))) << "the bad drawing's fallback shape";
    EXPECT_GT(countNear(b, { 80, 20, 40, 40 }, Color::colorWithHexRGB("0000FF"), 40), 50) << "the tinted icon";
    EXPECT_EQ(countNear(b, { 80, 20, 40, 40 }, Color::colorWithHexRGB("2E3436"), 40), 0) << "the icon's own colour";
}

// Vector backgrounds keep their edges when stretched between cap insets.
TEST_F(ImageArtManifestTest, CappedArtKeepsItsEdges)
{
    std::ofstream(folder / "images" / "art.json") << R"({
        "frame": { "size": [20, 20], "art": [ { "svg": "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'><rect width='20' height='20' fill='#FF0000'/><rect x='4' y='4' width='12' height='12' fill='#0000FF'/></svg>" } ] }
    })";
    auto view = std::make_shared<ImageView>(Rect { 10, 10, 100, 40 });
    view->setImage(Image::imageNamed("frame")->resizableImageWithCapInsets({ 4, 4, 4, 4 }, Image::ResizingMode::Stretch));
    window->addSubview(view);
    for (int scale : { 1, 3 }) {
        auto b = draw(scale);
        EXPECT_TRUE(hasColor(b, 12 * scale, 30 * scale, Color::redColor(), 10)) << "left edge 4 pt wide at " << scale;
        EXPECT_TRUE(hasColor(b, 16 * scale, 30 * scale, Color::blueColor(), 10)) << "middle at " << scale;
        EXPECT_TRUE(hasColor(b, 108 * scale, 30 * scale, Color::redColor(), 10)) << "right edge at " << scale;
    }
}

}
