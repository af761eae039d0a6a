/*
 * Checks how images are found by name and what happens when they are not. Most tests write
 * manifests into a temporary resource folder, then ask Image or the shared ImageCatalog and
 * compare the images or the list of problems. The catalogue reads the manifests when first used,
 * so everything a manifest should say has to be written before the first lookup. The last test
 * leaves the temporary folder aside and reads the app's own manifests.
 */
#include "kit/ui/Image.h"
#include "kit/base/Resources.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageCatalog.h"
#include "kit/ui/ImageView.h"
#include "tests/support/TemporaryResources.h"
#include "tests/support/TestHooks.h"
#include "tests/support/UITest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using kit::Image;
using kit::ImageCatalog;

namespace {

class ImageTest : public testsupport::UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // The folder lies under the base fixture's temporary root, so the base set-up has to come
        // first and TearDown goes the other way round.
        resources.emplace(tempRoot / "resources");
        folder = resources->folder();
    }
    void TearDown() override
    {
        resources.reset();
        UITest::TearDown();
    }
    void write(const std::string& name, const std::string& text)
    {
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete when this returns. It creates the file but not the images folder, which must
        // already exist.
        std::ofstream(folder / "images" / name) << text;
    }
    // Optional so that it can be made in SetUp and dropped in TearDown, before the base class
    // cleans up.
    std::optional<testsupport::TemporaryResources> resources;
    std::filesystem::path folder;
};

TEST_F(ImageTest, ManifestsOfAllAreasMergeAndFaultsAreSkippedNotFatal)
{
    write("a_ui.json", R"({
        "back_normal": { "size": [9, 15], "file": "back_normal.png" },
        "race_star_normal0": { "size": [20, 20], "shape": "circle", "color": "F9C716" },
        "broken": { "size": [0, 4] },
        "escape": { "size": [1, 1], "file": "../secret.png" }
    })");
    // The name race_star_normal0 is already taken by a_ui.json, so this entry is reported and
    // dropped, while the other one in the same file is still used.
    write("b_races.json", R"({
        "race_star_normal0": { "size": [30, 30] },
        "toolbar_races_normal": { "size": [24, 24], "shape": "roundrect" }
    })");
    write("c_bad.json", "{ not json");
    // An entry that names a missing file is a fault, so the file has to be there. Its content is
    // not a real picture; the lookup needs only that it exists.
    std::ofstream(folder / "images" / "back_normal.png") << "png";

    auto back = Image::imageNamed("back_normal");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), (kit::Size { 9, 15 }));
    EXPECT_EQ(back->file().filename(), "back_normal.png");
    auto star = Image::imageNamed("race_star_normal0");
    ASSERT_TRUE(star);
    EXPECT_EQ(star->size(), (kit::Size { 20, 20 })); // the first manifest keeps the name
    EXPECT_EQ(star->placeholder()->shape, Image::Shape::Circle);
    EXPECT_EQ(star->placeholder()->color.hexText(), "F9C716");
    EXPECT_TRUE(Image::imageNamed("toolbar_races_normal"));

    EXPECT_FALSE(Image::imageNamed("no_such_image"));
    EXPECT_FALSE(Image::imageNamed("broken"));
    EXPECT_FALSE(Image::imageNamed("escape"));
    auto problems = ImageCatalog::shared().problems();
    // One for each fault: the file that is not JSON, the repeated name, the size with a zero side
    // and the path leading out of the folder.
    EXPECT_EQ(problems.size(), 4u);
    auto mentions = [&](const std::string& s) { return std::any_of(problems.begin(), problems.end(), [&](const auto& p) { return p.find(s) != std::string::npos; }); };
    EXPECT_TRUE(mentions("c_bad.json"));
    EXPECT_TRUE(mentions("already given in a_ui.json"));
    EXPECT_TRUE(mentions("\"broken\""));
    EXPECT_TRUE(mentions("\"escape\""));
}

// An entry is made into an image when its name is first asked for, not when the manifests are read:
// what it names is looked for then (a start-up makes only the images its first frame shows), and
// the lists of names and faults make every entry.
TEST_F(ImageTest, AnEntryIsMadeWhenItsNameIsFirstAskedFor)
{
    write("a_ui.json", R"({
        "early": { "size": [4, 4] },
        "late": { "size": [6, 6], "file": "late.png" },
        "never_asked": { "size": [6, 6], "file": "gone.png" }
    })");
    ASSERT_TRUE(Image::imageNamed("early"));
    // The manifests were read by the lookup of "early", when this file did not exist yet. Had
    // "late" been checked then, the lookup below would fail.
    std::ofstream(folder / "images" / "late.png") << "png";
    auto late = Image::imageNamed("late");
    ASSERT_TRUE(late);
    EXPECT_EQ(late->file().filename(), "late.png");
    // Asking for the problems makes the entries nobody has asked for, which is how the missing
    // gone.png comes to light.
    auto problems = ImageCatalog::shared().problems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("\"never_asked\": file gone.png is missing"), std::string::npos) << problems[0];
    // A faulty entry keeps its place in the list of names.
    EXPECT_EQ(ImageCatalog::shared().names(), (std::vector<std::string> { "early", "late", "never_asked" }));
}

TEST_F(ImageTest, MissingImagesShowNothingAndNeverCrash)
{
    // The lookup gives no image, and the view must accept that and stay at zero size.
    kit::ImageView view(Image::imageNamed("nothing_here"));
    EXPECT_EQ(view.frame(), kit::Rect());
    EXPECT_EQ(view.sizeThatFits({}), kit::Size());
    kit::Button button;
    button.setImage(Image::imageNamed("nothing_here"), kit::ControlStateNormal);
    EXPECT_FALSE(button.currentImage());
    EXPECT_TRUE(button.imageView()->isHidden());

    ImageCatalog::shared().registerImage("avatar_default", { 40, 40 });
    kit::ImageView avatar(Image::imageNamed("avatar_default"));
    // A view made from an image starts at the origin with the image's own size.
    EXPECT_EQ(avatar.frame(), kit::Rect(0, 0, 40, 40));
    EXPECT_EQ(avatar.dumpAttributes(), std::vector<std::string> { "image=avatar_default" });
}

TEST_F(ImageTest, StretchableCopiesAndBitmaps)
{
    ImageCatalog::shared().registerImage("content_bg", { 10, 4 });
    auto bg = Image::imageNamed("content_bg")->resizableImageWithCapInsets({ 1, 0, 1, 0 }, Image::ResizingMode::Stretch);
    EXPECT_EQ(bg->name(), "content_bg");
    EXPECT_EQ(bg->capInsets(), (kit::EdgeInsets { 1, 0, 1, 0 }));
    // The insets belong to the copy; the image in the catalogue, which others share, is unchanged.
    EXPECT_EQ(Image::imageNamed("content_bg")->capInsets(), kit::EdgeInsets());

    // Four bytes per pixel, 4 × 2 × 4 = 32 in all. At scale 2 that is 2 × 1 points, and turning it
    // to the right swaps the sides.
    Image::Bitmap pixels { 4, 2, std::vector<uint8_t>(4 * 2 * 4, 255) };
    auto picture = Image::imageWithBitmap(pixels, 2.0, Image::Orientation::Right);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), (kit::Size { 1, 2 })); // 2 × 1 points, turned
    // Three bytes cannot fill 4 × 2 pixels, so no image is made.
    EXPECT_FALSE(Image::imageWithBitmap({ 4, 2, std::vector<uint8_t>(3) }));
}

// Every manifest the app ships reads without a fault.
TEST(ShippedImageSet, HasNoProblems)
{
    kit::Resources::setDirectory({});
    // The catalogue is shared by the whole process. It is reset here so that nothing read by
    // earlier tests is reused, and again at the end so that later ones start afresh.
    kit::TestHooks::resetImageCatalog();
    // Compared with an empty list instead of by size, so a failure prints the problems themselves.
    EXPECT_EQ(ImageCatalog::shared().problems(), std::vector<std::string> {});
    kit::TestHooks::resetImageCatalog();
}

}
