/*
 * Checks the square photo crop, from its geometry up to the finished pick. The synthetic photos
 * carry their column and row in the colour bytes, so a cut picture itself shows where it was
 * taken. Most tests put the editor straight into the window and read its scroll view and rounding
 * rules through the test API; the last one presents whole pickers over a photo library loaded with
 * two pictures. Delegates record what they are told, and the assertions read those records after a
 * tap or once the simulated clock has moved on.
 */
#include "community/TLImagePickerController.h"
#include "community/TLImageEditView.h"
#include "community/TLImageEditViewController.h"
#include "kit/base/Localization.h"
#include "kit/services/PhotoLibrary.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/NavigationItem.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/ShapeLayer.h"
#include "tests/community/TLImageEditViewControllerTestApi.h"
#include "tests/support/UITest.h"
#include "tests/support/ViewQuery.h"

#include <gtest/gtest.h>

namespace {

// A picture of plain pixels at `scale` pixels a point; the pixel at (x, y) holds x % 256 in red and
// y % 256 in green.
std::shared_ptr<const kit::Image> pickerPhoto(int width, int height, double scale = 1)
{
    kit::Image::Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    // resize fills the new bytes with zero, so blue stays 0 without being written.
    bitmap.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Four bytes a pixel, row after row: (2, 1) in a 100-wide picture starts at byte (1 *
            // 100 + 2) * 4 = 408. The casts come before the multiplication, so the offset is not
            // computed in int.
            auto* p = bitmap.rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
            p[0] = static_cast<uint8_t>(x % 256);
            p[1] = static_cast<uint8_t>(y % 256);
            // Alpha has to be set: the zero left by resize would make the pixel fully transparent.
            p[3] = 255;
        }
    }
    return kit::Image::imageWithBitmap(std::move(bitmap), scale);
}

// The red and green of the first pixel of a picture: the column and row (mod 256) it was cut at.
std::pair<int, int> firstPixel(const kit::Image& image)
{
    // Needs a bitmap with at least one pixel, so the tests check a cut for null before passing it
    // here.
    return { image.bitmap()->rgba[0], image.bitmap()->rgba[1] };
}

// Records each call together with whether the picker was still presented at that moment, so one
// string proves both the call and its timing. A repeated call would show as a second entry.
struct PickLog : TLImagePickerControllerDelegate {
    std::vector<std::string> events;
    kit::ImagePickerInfo info;
    TLImagePickerController* picker = nullptr;
    void didFinishPickingImageWithInfo(TLImagePickerController& p, const kit::ImagePickerInfo& i) override
    {
        // A picker that has been dismissed has no presenting controller, so the plain "result"
        // means it was told after closing.
        events.push_back(p.presentingViewController() ? "result while shown" : "result");
        picker = &p;
        // A copy, so a test can still read the result after the picker has left the screen.
        info = i;
    }
    void imagePickerControllerDidCancel(TLImagePickerController& p) override
    {
        events.push_back(p.presentingViewController() ? "cancel while shown" : "cancel");
    }
};

// The optional stays empty until the editor reports, which tells a missing call from a report that
// carries no cut.
struct EditLog : TLImageEditViewControllerDelegate {
    std::optional<kit::ImagePickerInfo> info;
    void didFinishEditImageWithInfo(TLImageEditViewController*, const kit::ImagePickerInfo& i) override { info = i; }
};

class TLImagePickerTest : public testsupport::UITest {
protected:
    // Shows an editor as the window's root, laid out and ready to measure. The image is set before
    // the editor goes on screen, and the second layout pass picks up whatever the pending work
    // changed after the first.
    std::shared_ptr<TLImageEditViewController> editorOn(std::shared_ptr<const kit::Image> image)
    {
        auto editor = std::make_shared<TLImageEditViewController>();
        editor->setImage(std::move(image));
        window->setRootViewController(editor);
        window->layoutIfNeeded();
        runPending();
        window->layoutIfNeeded();
        return editor;
    }
};

TEST_F(TLImagePickerTest, ALandscapePhotoStartsJustCoveringTheHoleAndCropsItsFullHeight)
{
    auto editor = editorOn(pickerPhoto(1280, 960));
    auto& edit = TLImageEditViewControllerTestApi(*editor).editView();
    auto& scroll = *edit.scrollView();
    // The window is 320 x 568: the two buttons below end at x 320 and y 568. The 280-point hole is
    // centred in it, (320 - 280) / 2 = 20 across and (568 - 280) / 2 = 144 down.
    EXPECT_DOUBLE_EQ(edit.frameSide(), 280);
    EXPECT_EQ(edit.holeFrame(), (kit::Rect { 20, 144, 280, 280 }));
    EXPECT_EQ(edit.frameLayer().frame(), edit.holeFrame());
    // At zoom 1 the photo is fitted to the width, 320 x 240. Its height must grow to the hole's
    // 280 before it covers it, hence 280 / 240 = 7 / 6.
    EXPECT_DOUBLE_EQ(scroll.minimumZoomScale(), 7.0 / 6.0);
    EXPECT_DOUBLE_EQ(scroll.maximumZoomScale(), 3);
    EXPECT_DOUBLE_EQ(scroll.zoomScale(), 7.0 / 6.0) << "raised to the minimum";
    // The photo's sides may be pulled to the hole's: the horizontal range is the photo's overhang.
    advance(0.5);
    // 320 * 7 / 6 is 373.33 points of photo over a 280-point hole, which leaves 93.33 points to
    // scroll sideways.
    EXPECT_NEAR(scroll.maximumContentOffset().x - scroll.minimumContentOffset().x, 320.0 * 7 / 6 - 280, 0.001);
    EXPECT_EQ(edit.cancelButton()->frame(), (kit::Rect { 0, 508, 100, 60 }));
    EXPECT_EQ(edit.chooseButton()->frame(), (kit::Rect { 220, 508, 100, 60 }));

    EditLog log;
    // The log lives on the stack, so the deleter does nothing; the shared pointer only lends the
    // log to the delegate setter and must not free it.
    auto keep = std::shared_ptr<EditLog>(&log, [](EditLog*) {});
    editor->setDelegate(keep);
    ASSERT_TRUE(kit::ViewQuery::tap(*edit.chooseButton()));
    ASSERT_TRUE(log.info);
    ASSERT_TRUE(log.info->cropRect);
    // Started centred: the middle 960 of the 1280 columns, the full height.
    EXPECT_NEAR(log.info->cropRect->x(), 160, 0.01);
    EXPECT_NEAR(log.info->cropRect->y(), 0, 0.01);
    EXPECT_NEAR(log.info->cropRect->width(), 960, 0.01);
    // Compared exactly, unlike the lines above: both sides of the cut come from one rounded
    // number.
    EXPECT_DOUBLE_EQ(log.info->cropRect->height(), log.info->cropRect->width());
    ASSERT_TRUE(log.info->editedImage);
    EXPECT_EQ(log.info->editedImage->size(), (kit::Size { 960, 960 }));
    EXPECT_EQ(log.info->editedImage->bitmap()->rgba[0], 160 % 256) << "the cut starts at the crop's column";
    // The original is handed over whole beside the cut, not replaced by it.
    EXPECT_EQ(log.info->originalImage->size(), (kit::Size { 1280, 960 }));
}

TEST_F(TLImagePickerTest, APhotoCoveringTheHoleKeepsZoomOne)
{
    // 640 x 1200 fits 302.9 x 568: the fitted photo covers the 280-point hole already.
    auto editor = editorOn(pickerPhoto(640, 1200));
    // The fitted width of 302.9 puts the minimum at 280 / 302.9, about 0.92. The zoom is raised
    // only when it lies below the minimum, so here it stays at 1.
    auto& scroll = *TLImageEditViewControllerTestApi(*editor).editView().scrollView();
    EXPECT_LT(scroll.minimumZoomScale(), 1);
    EXPECT_DOUBLE_EQ(scroll.zoomScale(), 1);
}

// The square cut: rounded once in pixels, one side for both, moved back inside the bitmap.
TEST_F(TLImagePickerTest, TheSquareIsRoundedOnceInPixelsAndKeptInsideTheBitmap)
{
    // One row of the table: a crop in points on a photo of the given pixel size and scale, and the
    // pixel square it must become.
    struct Case {
        const char* name;
        kit::Rect crop; // in points
        int width, height;
        double scale;
        kit::Rect cut; // in pixels
    };
    // Scale multiplies first, then position and side are rounded, the side is limited to the
    // shorter edge and the square is moved inside. "scale 3 past the edge": x 50 * 3 = 150 and
    // side 20 * 3 = 60 in a 180-pixel bitmap, so x moves back to 180 - 60 = 120, and y -3 becomes
    // 0.
    const Case cases[] = {
        { "floating error of a centring", { 160.0000001, -0.0000002, 959.9999997, 959.9999997 }, 1280, 960, 1, { 160, 0, 960, 960 } },
        { "half pixels round once", { 10.4, 10.6, 20.5, 20.5 }, 100, 80, 1, { 10, 11, 21, 21 } },
        { "pulled past the left edge", { -10.5, 20, 40, 40 }, 100, 80, 1, { 0, 20, 40, 40 } },
        { "pulled past the right and bottom edges", { 90, 70, 40, 40 }, 100, 80, 1, { 60, 40, 40, 40 } },
        { "larger than the shorter side", { -5, 0, 100, 100 }, 100, 80, 1, { 0, 0, 80, 80 } },
        { "scale 2 is cut in pixels", { 10, 20, 30, 30 }, 200, 200, 2, { 20, 40, 60, 60 } },
        { "scale 3 past the edge", { 50, -1, 20, 20 }, 180, 180, 3, { 120, 0, 60, 60 } },
        { "no size", { 10, 10, 0.2, 0.2 }, 100, 80, 1, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto picture = pickerPhoto(c.width, c.height, c.scale);
        const auto cut = TLImageEditViewControllerTestApi::pixelSquare(c.crop, *picture);
        EXPECT_EQ(cut, c.cut);
        auto image = TLImageEditViewControllerTestApi::croppedImage(*picture, cut);
        // A side of 0.2 rounds to 0 pixels. Such a cut gives no picture at all, so there is
        // nothing further to compare in this case.
        if (c.cut.isEmpty()) {
            EXPECT_FALSE(image);
            continue;
        }
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size(), c.cut.size) << "the picture is the rectangle reported";
        // The cut drops the photo's scale: 60 pixels cut from a scale 2 photo have size 60, not
        // 30, which keeps the picture's size equal to the reported rectangle.
        EXPECT_EQ(image->scale(), 1);
        EXPECT_EQ(firstPixel(*image), std::pair(static_cast<int>(c.cut.x()) % 256, static_cast<int>(c.cut.y()) % 256));
    }
    // Only whole pixels inside the bitmap are cut.
    EXPECT_FALSE(TLImageEditViewControllerTestApi::croppedImage(*pickerPhoto(100, 80), { -1, 0, 10, 10 }));
    // croppedImage does not round for its caller: a fractional origin is refused, so the rectangle
    // has to come out of pixelSquare first.
    EXPECT_FALSE(TLImageEditViewControllerTestApi::croppedImage(*pickerPhoto(100, 80), { 0.5, 0, 10, 10 }));
    // Columns 95 to 105 run past the width of 100, and the cut is refused rather than shortened.
    EXPECT_FALSE(TLImageEditViewControllerTestApi::croppedImage(*pickerPhoto(100, 80), { 95, 0, 10, 10 }));
}

// "done" in the editor: the square cut is the one reported, square to the pixel and inside the
// bitmap, whatever the photo's shape and scale and wherever the user left it. A portrait photo at
// zoom 1 fills the hole's width at 320 points: the hole's 280 points are 840 of its 960 pixels.
TEST_F(TLImagePickerTest, DoneReportsTheSquareItCut)
{
    struct Case {
        const char* name;
        int width, height;
        double scale;
        // Moves the photo before "done" (by the scroll view's content offset); none: as centred.
        std::optional<kit::Point> shift;
        kit::Rect cut;
    };
    // Worked for the tall portrait: 1920 pixels fit 568 points, 3.38 pixels a point, so the hole's
    // 280 points are 946.48 pixels and round to 946. Centred, it starts at (1080 - 946.48) / 2 =
    // 66.76, rounded to 67, and (1920 - 946.48) / 2 = 486.76, rounded to 487.
    const Case cases[] = {
        { "landscape as centred", 1280, 960, 1, std::nullopt, { 160, 0, 960, 960 } },
        { "portrait as centred", 960, 1280, 1, std::nullopt, { 60, 220, 840, 840 } },
        { "tall portrait as centred", 1080, 1920, 1, std::nullopt, { 67, 487, 946, 946 } },
        { "odd portrait as centred", 757, 1009, 1, std::nullopt, { 47, 173, 662, 662 } },
        { "scale 2 is cut in pixels", 2560, 1920, 2, std::nullopt, { 320, 0, 1920, 1920 } },
        { "pulled past the left edge", 1280, 960, 1, kit::Point { -60, 0 }, { 0, 0, 960, 960 } },
        { "pulled past the bottom edge", 960, 1280, 1, kit::Point { 0, 400 }, { 60, 440, 840, 840 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto editor = editorOn(pickerPhoto(c.width, c.height, c.scale));
        advance(0.5);
        auto& scroll = *TLImageEditViewControllerTestApi(*editor).editView().scrollView();
        // The sign of x chooses the axis: -60 goes 60 points left of the smallest offset, while
        // the other case goes 400 points below the largest. The square then stops at the bitmap's
        // edge: x 0, or y 1280 - 840 = 440.
        if (c.shift) {
            // Beyond the scroll limits, as a finger holds the photo past its edge.
            scroll.setContentOffset(c.shift->x < 0 ? kit::Point { scroll.minimumContentOffset().x + c.shift->x, scroll.contentOffset().y }
                                                   : kit::Point { scroll.contentOffset().x, scroll.maximumContentOffset().y + c.shift->y });
        }
        auto log = std::make_shared<EditLog>();
        editor->setDelegate(log);
        ASSERT_TRUE(kit::ViewQuery::tap(*TLImageEditViewControllerTestApi(*editor).editView().chooseButton()));
        ASSERT_TRUE(log->info);
        ASSERT_TRUE(log->info->cropRect);
        ASSERT_TRUE(log->info->editedImage);
        const auto cut = *log->info->cropRect;
        EXPECT_EQ(cut, c.cut);
        EXPECT_EQ(log->info->editedImage->size(), cut.size) << "the picture is the rectangle reported";
        // Both sides wrap at 256: the scale 2 photo is cut at column 320, which reads as red 64.
        EXPECT_EQ(firstPixel(*log->info->editedImage), std::pair(static_cast<int>(cut.x()) % 256, static_cast<int>(cut.y()) % 256));
        // Takes this editor out of the window before the next case puts in its own.
        window->setRootViewController(nullptr);
    }
}

TEST_F(TLImagePickerTest, PickingReportsAfterClosingCancellingBeforeAndRechooseNothing)
{
    // The two sizes differ so that the size reported tells which index was chosen.
    kit::PhotoLibrary::shared().setImages({ pickerPhoto(1280, 960), pickerPhoto(64, 48) });
    auto presenter = std::make_shared<kit::ViewController>();
    window->setRootViewController(presenter);
    auto log = std::make_shared<PickLog>();

    // Without editing: the upright photo and no cut, told once the picker has closed.
    auto plain = TLImagePickerController::initWithSourceType(kit::ImagePickerSourceType::PhotoLibrary);
    plain->setDelegate(log);
    presenter->presentViewController(plain, true);
    advance(0.5);
    ASSERT_EQ(plain->picker()->offeredAssets().size(), 2u);
    ASSERT_TRUE(plain->picker()->choosePhotoAtIndex(1));
    EXPECT_TRUE(log->events.empty()) << "nothing before the picker has closed";
    advance(0.5);
    ASSERT_EQ(log->events, (std::vector<std::string> { "result" }));
    EXPECT_FALSE(log->info.editedImage);
    EXPECT_FALSE(log->info.cropRect);
    EXPECT_EQ(log->info.originalImage->size(), (kit::Size { 64, 48 }));
    EXPECT_FALSE(presenter->presentedViewController());

    // With editing: the editor comes over the library; "Rechoose" goes back and tells nobody;
    // the editor's "cancel" ends the whole pick, told before the picker closes.
    log->events.clear();
    auto editing = TLImagePickerController::initWithSourceType(kit::ImagePickerSourceType::PhotoLibrary);
    editing->setAllowsEditing(true);
    editing->setDelegate(log);
    presenter->presentViewController(editing, true);
    advance(0.5);
    ASSERT_TRUE(editing->picker()->choosePhotoAtIndex(0));
    advance(0.5);
    // The navigation stack owns the editor. This raw pointer ends with "Rechoose", so it is looked
    // up again after the next choice.
    auto* editor = dynamic_cast<TLImageEditViewController*>(editing->topViewController());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->title(), kit::localizedString("Choose_Preview"));
    ASSERT_TRUE(editor->navigationItem().leftBarButtonItem());
    EXPECT_EQ(editor->navigationItem().leftBarButtonItem()->title(), kit::localizedString("Rechoose"));
    editor->navigationItem().leftBarButtonItem()->sendAction();
    advance(0.5);
    // Only the library is left on the stack, and choosing from it again must open an editor as it
    // did the first time.
    EXPECT_EQ(editing->viewControllers().size(), 1u);
    EXPECT_TRUE(log->events.empty());
    ASSERT_TRUE(editing->picker()->choosePhotoAtIndex(0));
    advance(0.5);
    editor = dynamic_cast<TLImageEditViewController*>(editing->topViewController());
    ASSERT_TRUE(editor);
    ASSERT_TRUE(kit::ViewQuery::tap(*TLImageEditViewControllerTestApi(*editor).editView().cancelButton()));
    EXPECT_EQ(log->events, (std::vector<std::string> { "cancel while shown" })) << "told at the tap, before the picker closes";
    advance(0.5);
    EXPECT_FALSE(presenter->presentedViewController());

    // The editor's "done" hands over the square once the picker has closed.
    log->events.clear();
    auto cropping = TLImagePickerController::initWithSourceType(kit::ImagePickerSourceType::PhotoLibrary);
    cropping->setAllowsEditing(true);
    cropping->setDelegate(log);
    presenter->presentViewController(cropping, true);
    advance(0.5);
    ASSERT_TRUE(cropping->picker()->choosePhotoAtIndex(0));
    advance(0.5);
    editor = dynamic_cast<TLImageEditViewController*>(cropping->topViewController());
    ASSERT_TRUE(editor);
    ASSERT_TRUE(kit::ViewQuery::tap(*TLImageEditViewControllerTestApi(*editor).editView().chooseButton()));
    advance(0.5);
    ASSERT_EQ(log->events, (std::vector<std::string> { "result" }));
    ASSERT_TRUE(log->info.editedImage);
    EXPECT_NEAR(log->info.editedImage->size().width, log->info.editedImage->size().height, 1) << "square to the pixel";
    // The same picture object, not an equal one: the picker keeps exactly what it handed to its
    // delegate.
    EXPECT_EQ(cropping->pickedInfo().editedImage, log->info.editedImage);
}

}
