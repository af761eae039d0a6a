// The post editor on scripted answers: the photo strip's geometry, the title limit, the photo
// pickers, the fields a post sends, its photos encoded off the main thread, and the outcomes.
#include "community/PostNewsViewController.h"
#include "community/CanDeleteImageView.h"
#include "community/NewsChooseImageView.h"
#include "community/PostNewsView.h"
#include "community/TLImagePickerController.h"

#include "kit/base/Base64.h"
#include "kit/base/DispatchQueue.h"
#include "kit/base/Localization.h"
#include "kit/base/NotificationCenter.h"
#include "kit/render/JPEGRepresentation.h"
#include "kit/services/ImageDecoder.h"
#include "kit/services/MultiPhotoPickerController.h"
#include "kit/services/PhotoAsset.h"
#include "kit/services/PhotoLibrary.h"
#include "kit/store/Files.h"
#include "kit/ui/ActionSheet.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/NavigationItem.h"
#include "kit/ui/ProgressHud.h"
#include "kit/ui/Screen.h"
#include "service/NetworkManager.h"
#include "service/ServiceNotifications.h"
#include "service/requests/PhotoField.h"
#include "service/requests/ReqSubmitNews.h"
#include "tests/support/FormFields.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/TestPictures.h"
#include "tests/support/ViewQuery.h"
#include "ui/CustomActionSheet.h"
#include "ui/CustomTextField.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/UIPlaceHolderTextView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace {

// A photo of `width` × `height` pixels whose red channel is `red`.
std::shared_ptr<const kit::Image> photo(int width, int height, uint8_t red = 200)
{
    kit::Image::Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    // Four bytes a pixel, in the order red, green, blue, alpha: a photo of 20 × 10 takes 800
    // bytes. The loop below steps by four to write one pixel at a time, and every pixel is opaque.
    bitmap.rgba.resize(static_cast<size_t>(width * height * 4));
    for (size_t i = 0; i < bitmap.rgba.size(); i += 4) {
        bitmap.rgba[i] = red;
        bitmap.rgba[i + 1] = 120;
        bitmap.rgba[i + 2] = 60;
        bitmap.rgba[i + 3] = 255;
    }
    return kit::Image::imageWithBitmap(std::move(bitmap));
}

// Photos told apart by their sizes: 20 × 10, 21 × 10, ...
std::vector<std::shared_ptr<const kit::Image>> photos(size_t count)
{
    std::vector<std::shared_ptr<const kit::Image>> out;
    // The width carries the index, so a test can read a photo's place in the list back from the
    // size of the JPEG that was sent. The third of them, index 2, is 22 × 10. These sizes are
    // small enough to be sent unscaled.
    for (size_t i = 0; i < count; ++i)
        out.push_back(photo(20 + static_cast<int>(i), 10));
    return out;
}

// The size of the JPEG a photo field carries, as "WxH"; empty when it is not one.
std::string photoSize(const std::string& base64)
{
    auto bytes = kit::base64Decode(base64);
    // Bad base64, bytes that do not decode and an image without pixels all end as an empty string.
    // A caller comparing with "20x10" then sees a plain mismatch rather than a crash.
    if (!bytes)
        return {};
    auto decoded = kit::ImageDecoder::decode(*bytes);
    if (!decoded || !(*decoded)->bitmap())
        return {};
    return std::to_string((*decoded)->bitmap()->width) + "x" + std::to_string((*decoded)->bitmap()->height);
}

// A JPEG of `width` × `height` with detail (gradients under waves, as a photo has them), whose orientation tag
// says `orientation` (1 upright, 6 turned a quarter right, ...; 0: no tag).
kit::Bytes detailedJpeg(int width, int height, int orientation = 0)
{
    kit::Image::Bitmap bitmap { width, height, {} };
    // Each factor is widened before the product, so the size of a large picture is not worked out
    // in int.
    bitmap.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            auto* p = &bitmap.rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            // Red grows from left to right and green from top to bottom, each staying below 255:
            // at width 2400 the column 1200 gives 127 and the last one 254. A picture that was
            // mirrored, turned or shifted therefore differs in its colours, not only in its size.
            p[0] = static_cast<uint8_t>(x * 255 / width);
            p[1] = static_cast<uint8_t>(y * 255 / height);
            // The product of sine and cosine lies between -1 and 1, so blue stays between 28 and
            // 228 and the cast to a byte cannot wrap.
            p[2] = static_cast<uint8_t>(128 + 100 * std::sin(x / 13.0) * std::cos(y / 17.0));
            p[3] = 255;
        }
    }
    auto jpeg = *kit::JPEGRepresentation(*kit::Image::imageWithBitmap(std::move(bitmap)), 0.9);
    if (orientation == 0)
        return jpeg;
    // An APP1 "Exif" segment right after the start marker: a big-endian TIFF header and one entry,
    // the orientation (0x0112, a short).
    const kit::Bytes exif { 0xFF, 0xE1, 0x00, 0x22, 'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0,
        static_cast<uint8_t>(orientation), 0, 0, 0, 0, 0, 0 };
    // Two bytes in is just past the start marker (FF D8). The segment's length, 0x22 or 34, counts
    // itself (2), "Exif" with two zeros (6), the TIFF header (8), the entry count (2), the entry
    // (12) and the offset of the next directory (4). Anything added to the segment must change
    // that length too, or a reader loses its place in the file.
    jpeg.insert(jpeg.begin() + 2, exif.begin(), exif.end());
    return jpeg;
}

// The quantization tables of a JPEG (its DQT segments), which its quality chose.
kit::Bytes quantizationTables(const kit::Bytes& jpeg)
{
    kit::Bytes tables;
    // Starts after the two-byte start marker and hops from segment to segment. It stops at the
    // start of scan (DA), after which compressed data follows that cannot be walked by lengths, or
    // as soon as a marker is not where one is due.
    for (size_t at = 2; at + 4 <= jpeg.size() && jpeg[at] == 0xFF && jpeg[at + 1] != 0xDA;) {
        // The length is big-endian and counts its own two bytes but not the marker's. With 00 43
        // it is 67, so the whole segment takes 69 bytes, which is why the step and the copy both
        // add 2.
        const size_t length = (size_t(jpeg[at + 2]) << 8) | jpeg[at + 3];
        // A table segment is copied whole, marker and length included, and a file may have several
        // of them. The copy ends at the end of the file at the latest, even if the stated length
        // runs past it.
        if (jpeg[at + 1] == 0xDB)
            tables.insert(tables.end(), jpeg.begin() + static_cast<long>(at), jpeg.begin() + static_cast<long>(std::min(jpeg.size(), at + 2 + length)));
        at += 2 + length;
    }
    return tables;
}

// The mean difference of the red, green and blue of two pictures of the same size, in levels.
double meanDifference(const kit::Image::Bitmap& a, const kit::Image::Bitmap& b)
{
    double total = 0;
    size_t count = 0;
    // Pixels are paired by their position in the buffer, so the result means something only for
    // pictures of equal width and height; the loop ends with the shorter buffer. A single pixel
    // that is off by 3, 0 and 3 gives 2.0. Two empty pictures give 0, not a division by zero.
    for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c)
            total += std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
        count += 3;
    }
    return count ? total / static_cast<double>(count) : 0;
}

// Opens a plain root controller and pushes a fresh editor on it, so that a test can see whether
// the editor is still on top or has gone back to the root. A signed-in session is in place before
// either is made, and an observer counts the notices that tell the feeds to reload. Tests that run
// through a table call TearDown and SetUp by hand between cases, so both must work repeatedly on
// one fixture object.
class PostNewsTest : public testsupport::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The initial value in the class applies only once per fixture object. When a test calls
        // SetUp again for its next case, the count has to go back to zero here.
        posted = 0;
        NetworkManager::manager().setSession(makeSession("1001"));
        root = std::make_shared<BaseHudViewController>();
        open(root);
        token = kit::NotificationCenter::defaultCenter().addObserver(this, NotificationRefreshNewsAdd, nullptr, [this](const kit::Notification&) { ++posted; });
        editor = std::make_shared<PostNewsViewController>();
        keep(editor);
        // Pushed without animation, then pending work and layout are run, so the frames and
        // buttons are ready when the test body starts.
        root->navigationController()->pushViewController(editor, false);
        runPending();
        window->layoutIfNeeded();
    }
    void TearDown() override
    {
        // The observer's callback captures this fixture, so it is dropped before the base class
        // takes down the rest.
        token.reset();
        ScreenTest::TearDown();
    }

    // This and the helpers below look the views up through `editor` on each call, so they follow
    // the new editor after a repeated SetUp. None of them may be called once a test has reset
    // `editor`.
    PostNewsView& page() { return editor->postNewsView(); }
    NewsChooseImageView& strip() { return *page().chooseImageView(); }
    kit::Button& fabu() { return static_cast<kit::Button&>(*editor->navigationItem().rightBarButtonItem()->customView()); }
    std::string hudText() { return ScreenTest::hudText(*editor); }
    // The photos chosen through the library picker, as the user does it.
    void chooseFromLibrary(const std::vector<std::shared_ptr<const kit::Image>>& library, const std::vector<size_t>& picks)
    {
        kit::PhotoLibrary::shared().setImages(library);
        // A failed ASSERT in here leaves only this helper, and the calling test goes on. The
        // library has to be filled before this tap, as the picker opened from the sheet offers
        // what is in it.
        ASSERT_TRUE(kit::ViewQuery::tap(*strip().addImageButton()));
        auto sheets = kit::ActionSheet::visibleActionSheets();
        ASSERT_EQ(sheets.size(), 1u);
        // Button 0 is the camera and button 1 the library. The time advanced afterwards lets the
        // sheet give way to the picker before the picker is looked up.
        sheets[0]->tapButtonAtIndex(1);
        advance(0.35);
        auto* picker = dynamic_cast<kit::MultiPhotoPickerController*>(root->navigationController()->presentedViewController());
        ASSERT_TRUE(picker);
        // The order of `picks` is the order of selection, and so the order of the photos in the
        // strip and in the post. Each toggle must be accepted, so a caller may not pick more than
        // the room left among the six.
        for (size_t index : picks)
            EXPECT_TRUE(picker->togglePhotoAtIndex(index));
        picker->finish();
        advance(0.35);
        EXPECT_EQ(root->navigationController()->presentedViewController(), nullptr);
        window->layoutIfNeeded();
    }
    // Every photo of `folder`, chosen through the library picker in the order it lists them; the
    // files in the order chosen.
    std::vector<std::filesystem::path> chooseFolder(const std::filesystem::path& folder, size_t count)
    {
        std::vector<std::filesystem::path> files;
        kit::PhotoLibrary::shared().setFolder(folder);
        // Goes straight to the library source, without the add button and its sheet, which
        // chooseFromLibrary covers.
        editor->pickPhotoFromSource(kit::ImagePickerSourceType::PhotoLibrary);
        advance(0.35);
        auto* picker = dynamic_cast<kit::MultiPhotoPickerController*>(root->navigationController()->presentedViewController());
        EXPECT_TRUE(picker);
        // ASSERT_TRUE would return without a value, which a function with a result cannot do. So
        // the check is an EXPECT followed by an early return, and callers that index the files
        // check their count first.
        if (!picker)
            return files;
        EXPECT_TRUE(runUntil([&] { return picker->offeredAssets().size() == count; })) << "listed off the main thread";
        for (size_t i = 0; i < picker->offeredAssets().size(); ++i) {
            EXPECT_TRUE(picker->togglePhotoAtIndex(i));
            // Noted in the same pass that selects them, so the file at index i belongs to the
            // photo at index i among those added by this call.
            files.push_back(*picker->offeredAssets()[i]->file());
        }
        // Taken before finish(), so that the wait counts only the photos this call adds to those
        // the editor may hold already.
        const size_t before = editor->images().size();
        picker->finish();
        EXPECT_TRUE(runUntil([&] { return editor->images().size() == before + count; })) << "decoded off the main thread";
        advance(0.35);
        window->layoutIfNeeded();
        return files;
    }
    // The post's fields, once the photos are encoded and the call is sent.
    std::map<std::string, std::string> submitted()
    {
        // The encoding ends on a worker thread and the call is then sent by work on the main
        // thread, so the condition runs the pending work itself each time before it looks for the
        // call.
        EXPECT_TRUE(runUntil([&] {
            runPending();
            return callsTo("dongtai/post") > 0;
        }));
        // Takes the first post recorded. A test that sends twice must count the calls for its
        // second one, since this would return at once with the fields of the first.
        for (const auto& call : transport->calls()) {
            if (call.url().find("dongtai/post") != std::string::npos)
                return testsupport::formFields(call.bodyText());
        }
        // Reached only if the wait above failed; the empty map then makes the caller's comparisons
        // fail as well.
        return {};
    }

    std::shared_ptr<BaseHudViewController> root;
    std::shared_ptr<PostNewsViewController> editor;
    std::optional<kit::ObserverToken> token;
    int posted = 0;
};

// At a width of 375 a cell is (375 - 60) / 3 = 105 wide, the 60 being four gaps of 15. Cells
// repeat every 120 points, so index 3 starts the second row at 15, 135. The height is 120 for each
// row plus 15: 135 for one row, 255 for two. The add button counts as a cell, so three photos
// already need the second row, while with six the button is hidden and no third row appears.
TEST_F(PostNewsTest, TheStripPlacesThreePhotosARowAndTheAddButtonAfterThem)
{
    useScreen({ 375, 667 });
    struct Case {
        size_t photos;
        kit::Rect lastPhoto;
        std::optional<kit::Rect> addButton; // none: hidden
        double height;
    };
    const Case cases[] = {
        { 0, {}, kit::Rect { 15, 15, 105, 105 }, 135 },
        { 1, { 15, 15, 105, 105 }, kit::Rect { 135, 15, 105, 105 }, 135 },
        { 2, { 135, 15, 105, 105 }, kit::Rect { 255, 15, 105, 105 }, 135 },
        { 3, { 255, 15, 105, 105 }, kit::Rect { 15, 135, 105, 105 }, 255 },
        { 4, { 15, 135, 105, 105 }, kit::Rect { 135, 135, 105, 105 }, 255 },
        { 5, { 135, 135, 105, 105 }, kit::Rect { 255, 135, 105, 105 }, 255 },
        { 6, { 255, 135, 105, 105 }, std::nullopt, 255 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.photos) + " photos");
        auto strip = std::make_shared<NewsChooseImageView>(kit::Rect { 0, 0, 375, 300 });
        strip->setImages(photos(c.photos));
        // layoutIfNeeded does its work only for a view marked as needing it, so the mark is set
        // first.
        strip->setNeedsLayout();
        strip->layoutIfNeeded();
        EXPECT_EQ(strip->getViewHeight(), c.height);
        ASSERT_EQ(strip->imageViews().size(), c.photos);
        EXPECT_EQ(strip->addImageButton()->isHidden(), !c.addButton);
        if (c.addButton) {
            EXPECT_EQ(strip->addImageButton()->frame(), *c.addButton);
        }
        // With no photos there is no last cell, and back() on an empty list is undefined.
        if (c.photos == 0)
            continue;
        const auto& last = strip->imageViews().back();
        EXPECT_EQ(last->frame(), c.lastPhoto);
        // The tag is the photo's index counted from 0, so the last of four photos carries 3.
        EXPECT_EQ(last->deleteButton()->tag(), static_cast<long>(c.photos - 1));
        // The cell is laid out by itself to give its own subviews their frames. The badge's left
        // edge follows from the cell's width: 105 - 5 - 20 = 80.
        last->setNeedsLayout();
        last->layoutIfNeeded();
        // The badge sits 5 points in from the top and right edges; the photo fills the cell.
        EXPECT_EQ(last->deleteButton()->frame(), (kit::Rect { 80, 5, 20, 20 }));
        EXPECT_EQ(last->imageView()->frame(), (kit::Rect { 0, 0, 105, 105 }));
        EXPECT_EQ(last->imageView()->contentMode(), kit::ContentMode::ScaleAspectFill);
    }
}

// The title takes 44 points, with its 30-point field centred by 7 above and below. A gap of 5 puts
// the text at 49, and the strip follows the text directly. Only the 480-point screen has the
// shorter text of 120. On 320 × 568 the strip starts at 49 + 150 = 199 and, with cells of 86.67,
// is 116.67 high.
TEST_F(PostNewsTest, TheEditorStacksTheTitleTheTextAndTheStrip)
{
    struct Case {
        kit::Size screen;
        double textHeight;
    };
    for (const Case& c : { Case { { 320, 480 }, 120 }, Case { { 320, 568 }, 150 }, Case { { 375, 667 }, 150 } }) {
        SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height));
        TearDown();
        SetUp();
        // The screen is set after SetUp, when the editor is already open, so the frames checked
        // below must follow the change of screen.
        useScreen(c.screen);
        const double width = c.screen.width;
        EXPECT_EQ(editor->title(), kit::localizedString("post_news"));
        EXPECT_EQ(fabu().titleForState(kit::ControlStateNormal), kit::localizedString("fabu"));
        EXPECT_TRUE(fabu().isEnabled());
        EXPECT_EQ(page().titileContentView()->frame(), (kit::Rect { 0, 0, width, 44 }));
        EXPECT_EQ(page().titleTextField()->frame(), (kit::Rect { 0, 7, width, 30 }));
        EXPECT_EQ(page().detailTextView()->frame(), (kit::Rect { 0, 49, width, c.textHeight }));
        const double side = (width - 60) / 3;
        EXPECT_EQ(strip().frame(), (kit::Rect { 0, 49 + c.textHeight, width, side + 30 }));
        EXPECT_EQ(page().titleTextField()->placeholder(), kit::localizedString("add_news_title_placeholder"));
        EXPECT_EQ(page().detailTextView()->placeholder(), kit::localizedString("add_news_detail_placeholder"));
    }
}

// The limit's rule is TextInputRules' own (TextInputRulesTest); here that the title applies it with
// 20 units, counted on the text an edit leaves.
TEST_F(PostNewsTest, TheTitleLimitCountsTheTextAnEditLeaves)
{
    auto& field = *page().titleTextField();
    ASSERT_TRUE(field.becomeFirstResponder());
    // Three kept letters, five characters and twelve letters make 20. The limit counts characters
    // here, not bytes: each of the five takes three bytes in UTF-8, and the string is 30 bytes
    // long.
    const std::string atTheLimit = "xxx北湾看球人" + std::string(12, 'x');
    field.setText(std::string(20, 'x'));
    // Starts at 3 and covers five characters. Typing over them leaves 15 + 5 = 20, which is
    // allowed. A check that added the new text to the old length would see 25 and refuse it.
    field.setSelectedRange({ 3, 5 });
    field.insertText("北湾看球人");
    EXPECT_EQ(field.text(), atTheLimit) << "five over five at the limit";
    // This would make 21, so the field keeps its text unchanged.
    field.insertText("a");
    EXPECT_EQ(field.text(), atTheLimit) << "one more at the limit";
    // The text has no limit.
    page().detailTextView()->becomeFirstResponder();
    page().detailTextView()->insertText(std::string(600, 'y'));
    EXPECT_EQ(page().detailTextView()->text().size(), 600u);
    // A tap on the text starts editing there; one on the page ends it.
    page().endEditing(true);
    ASSERT_TRUE(kit::ViewQuery::tap(*page().detailTextView()));
    EXPECT_TRUE(page().detailTextView()->isFirstResponder());
    kit::ViewQuery::tapAt(*window, { 10, window->bounds().height() - 10 });
    EXPECT_FALSE(page().detailTextView()->isFirstResponder());
}

// A post needs words in its text or at least one photo; a title alone does not count. Blankness is
// judged with ideographic and no-break spaces as spaces, but only to decide: a text or title that
// is sent goes out exactly as typed, spaces included. A blank title leaves its field out of the
// form instead of sending it empty.
TEST_F(PostNewsTest, ThePostSendsTheTitleOnlyWithWordsTheTextAsTypedAndThePhotosInOrder)
{
    struct Case {
        const char* name;
        std::string title;
        std::string text;
        size_t photos;
        bool refused;
        std::optional<std::string> sentTitle;
    };
    const Case cases[] = {
        { "a title alone is refused", "Derby", " \n ", 0, true, std::nullopt },
        { "nothing at all is refused", "", "", 0, true, std::nullopt },
        { "blank text with a photo", "", "  \n ", 1, false, std::nullopt },
        { "a title with spaces around it", "  Derby day ", "Full house", 0, false, "  Derby day " },
        { "a title of spaces is left out", "   ", "Full house", 2, false, std::nullopt },
        { "a title of ideographic and no-break spaces is left out", "\u3000\u00a0", "Full house", 0, false, std::nullopt },
        { "a text of ideographic spaces is no text", "Derby", "\u3000\u3000\n", 0, true, std::nullopt },
        { "a title between wide spaces goes as typed", "\u3000Derby\u3000", "Full house", 0, false, "\u3000Derby\u3000" },
        { "photos without text", "Derby", "", 3, false, "Derby" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        page().titleTextField()->setText(c.title);
        page().detailTextView()->setText(c.text);
        if (c.photos) {
            // Picks 0 up to the last in order, so the photo at index i must arrive as field i + 1
            // with a width of 20 + i.
            std::vector<size_t> all;
            for (size_t i = 0; i < c.photos; ++i)
                all.push_back(i);
            chooseFromLibrary(photos(c.photos), all);
        }
        ASSERT_TRUE(kit::ViewQuery::tap(fabu()));
        if (c.refused) {
            EXPECT_EQ(hudText(), kit::localizedString("submit_news_no_content"));
            // Lets outstanding work finish first, so that a post sent in spite of the message
            // would be counted.
            settle();
            EXPECT_EQ(callsTo("dongtai/post"), 0u);
        } else {
            auto fields = submitted();
            EXPECT_EQ(fields["text"], c.text);
            // count() is asked first because fields["title"] would add an empty entry. That would
            // hide the difference between a title left out and one sent empty.
            EXPECT_EQ(fields.count("title") ? std::optional(fields["title"]) : std::nullopt, c.sentTitle);
            EXPECT_EQ(fields["photo_cnt"], std::to_string(c.photos));
            // The form numbers its photos from 1 and the list counts from 0. With three photos the
            // fields photo_1 to photo_3 are 20x10, 21x10 and 22x10, and there must be no photo_4.
            for (size_t i = 0; i < c.photos; ++i)
                EXPECT_EQ(photoSize(fields["photo_" + std::to_string(i + 1)]), std::to_string(20 + i) + "x10");
            EXPECT_EQ(fields.count("photo_" + std::to_string(c.photos + 1)), 0u);
        }
        // The next case needs an empty strip and no recorded calls: a refused case expects zero
        // posts, which one left from the case before would spoil.
        TearDown();
        SetUp();
    }
}

TEST_F(PostNewsTest, SixPhotosAreEncodedOffTheMainThreadThenSentInOrder)
{
    // The library picker takes them in the order the user picks them.
    chooseFromLibrary(photos(6), { 5, 4, 3, 2, 1, 0 });
    ASSERT_EQ(strip().imageViews().size(), 6u);
    EXPECT_TRUE(strip().addImageButton()->isHidden());

    // Every encoding thread busy: the tap returns at once with the spinner up and nothing sent.
    // The semaphore is shared: a released worker may still be leaving wait() when the test ends.
    auto release = std::make_shared<kit::Semaphore>();
    // One waiting job for each thread fills the queue, so the photos of the post have to wait
    // behind them. Each job holds its own share of the semaphore, which therefore outlives this
    // function if need be.
    for (unsigned i = 0; i < ReqSubmitNews::PhotoEncodingThreads; ++i)
        ReqSubmitNews::photoQueue().async([release] { release->wait(); });
    page().detailTextView()->setText("Six from the stands");
    ASSERT_TRUE(kit::ViewQuery::tap(fabu()));
    // Gives a post that went out too early the chance to show up before the count is checked.
    settle();
    advance(1);
    EXPECT_EQ(callsTo("dongtai/post"), 0u);
    ASSERT_TRUE(editor->hud());
    EXPECT_FALSE(editor->hud()->isHidden());
    // Either the button or the whole view must refuse touches while the photos are encoded, so a
    // second tap cannot send the post again. The test leaves open which of them does it.
    EXPECT_FALSE(fabu().isUserInteractionEnabled() && editor->view()->isUserInteractionEnabled());
    // One signal for each waiting job. With fewer, a thread would stay blocked and hold up the
    // shared queue.
    for (unsigned i = 0; i < ReqSubmitNews::PhotoEncodingThreads; ++i)
        release->signal();

    auto fields = submitted();
    EXPECT_EQ(fields["photo_cnt"], "6");
    std::vector<std::string> sizes;
    for (int i = 1; i <= 6; ++i)
        sizes.push_back(photoSize(fields["photo_" + std::to_string(i)]));
    // The photos were picked from the last to the first, so the widest, 20 + 5 = 25, leads.
    // Workers may finish in another order, but the fields must keep the order of the strip.
    EXPECT_EQ(sizes, (std::vector<std::string> { "25x10", "24x10", "23x10", "22x10", "21x10", "20x10" }));
}

TEST_F(PostNewsTest, ThePickersAddUpToSixPhotosAndABadgeDeletesOne)
{
    // No camera here: its button is off.
    ASSERT_TRUE(kit::ViewQuery::tap(*strip().addImageButton()));
    auto sheets = kit::ActionSheet::visibleActionSheets();
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0]->buttonTitleAtIndex(0), kit::localizedString("Take_a_photo"));
    EXPECT_EQ(sheets[0]->buttonTitleAtIndex(1), kit::localizedString("Choose_From_Library"));
    // The buttons themselves are reached through the app's own sheet class, hence the cast; the
    // general sheet is used here for titles and taps.
    auto* sheet = dynamic_cast<CustomActionSheet*>(sheets[0].get());
    ASSERT_TRUE(sheet && sheet->buttonAtIndex(0));
    EXPECT_FALSE(sheet->buttonAtIndex(0)->isEnabled());
    sheets[0]->tapButtonAtIndex(sheets[0]->cancelButtonIndex());
    // The camera's picker is made without the crop editor.
    editor->pickPhotoFromSource(kit::ImagePickerSourceType::Camera);
    advance(0.35);
    auto* camera = dynamic_cast<TLImagePickerController*>(root->navigationController()->presentedViewController());
    ASSERT_TRUE(camera) << "the camera's picker, which says there is no camera";
    EXPECT_FALSE(camera->allowsEditing());
    // Cancels through the picker that the controller wraps. The check after it shows that a
    // cancelled camera adds no photo.
    camera->picker()->cancel();
    advance(0.35);
    EXPECT_TRUE(editor->images().empty());

    // Five from the library; the picker then allows one more.
    auto library = photos(7);
    chooseFromLibrary(library, { 0, 1, 2, 3, 4 });
    ASSERT_EQ(strip().imageViews().size(), 5u);
    EXPECT_FALSE(strip().addImageButton()->isHidden());
    ASSERT_TRUE(kit::ViewQuery::tap(*strip().addImageButton()));
    kit::ActionSheet::visibleActionSheets()[0]->tapButtonAtIndex(1);
    advance(0.35);
    auto* picker = dynamic_cast<kit::MultiPhotoPickerController*>(root->navigationController()->presentedViewController());
    ASSERT_TRUE(picker);
    // The limit handed to the picker is what is left of six: 6 - 5 = 1. So the first toggle below
    // is accepted and the second is refused.
    EXPECT_EQ(picker->maximumNumberOfSelection(), 1);
    EXPECT_TRUE(picker->togglePhotoAtIndex(6));
    EXPECT_FALSE(picker->togglePhotoAtIndex(5));
    picker->finish();
    advance(0.35);
    window->layoutIfNeeded();
    EXPECT_EQ(editor->images().size(), 6u);
    EXPECT_TRUE(strip().addImageButton()->isHidden());

    // The second photo's badge: the rest keep their order, renumbered from 0.
    ASSERT_TRUE(kit::ViewQuery::tap(*strip().imageViews()[1]->deleteButton()));
    window->layoutIfNeeded();
    // These are pointers, so the check is that the very same images remain. The strip held library
    // photos 0, 1, 2, 3, 4 and 6; deleting the second one takes out library[1].
    EXPECT_EQ(editor->images(), (std::vector<std::shared_ptr<const kit::Image>> { library[0], library[2], library[3], library[4], library[6] }));
    ASSERT_EQ(strip().imageViews().size(), 5u);
    // A badge finds its photo by its tag. If the tags kept their old values after a deletion, the
    // next tap would remove the wrong photo.
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(strip().imageViews()[i]->deleteButton()->tag(), static_cast<long>(i));
        EXPECT_EQ(strip().imageViews()[i]->imageView()->image(), editor->images()[i]);
    }
    EXPECT_FALSE(strip().addImageButton()->isHidden());
    // With five photos the last is in the second column of the second row, so the button comes
    // back beside it in the third column.
    EXPECT_EQ(strip().addImageButton()->frame().minY(), strip().imageViews()[4]->frame().minY());

    // A cancelled library picker adds nothing.
    ASSERT_TRUE(kit::ViewQuery::tap(*strip().addImageButton()));
    kit::ActionSheet::visibleActionSheets()[0]->tapButtonAtIndex(1);
    advance(0.35);
    // Looked up again, because the pointer from the earlier picker refers to one that has been
    // dismissed.
    picker = dynamic_cast<kit::MultiPhotoPickerController*>(root->navigationController()->presentedViewController());
    ASSERT_TRUE(picker);
    picker->cancel();
    advance(0.35);
    EXPECT_EQ(root->navigationController()->presentedViewController(), nullptr);
    EXPECT_EQ(editor->images().size(), 5u);
}

// Chosen photos of the library are kept as the strip shows them, decoded small, and where they
// come from; the post then decodes each at the size it is sent, and sends what the whole photo
// would have given: the same size and quality, the same pictures (the same bytes for a photo
// within the size sent), turned by its orientation tag.
TEST_F(PostNewsTest, ChosenPhotosAreKeptSmallAndSentAsTheWholePhotosWouldBe)
{
    struct Case {
        const char* name;
        const char* file;
        kit::Bytes bytes;
        bool sameBytes;
    };
    // Only the 800 × 600 photo needs no scaling, so its bytes must match exactly. The others are
    // reduced on a shorter way than decoding the whole photo first, which may round pixels
    // differently, so they are compared by size, mean difference and quantization tables. The
    // colours from detailedJpeg make a wrong turn or shift show up in that mean.
    const Case cases[] = {
        { "a photo drawn from a reduced decoding", "a.jpg", detailedJpeg(2400, 1800), false },
        { "a photo decoded at the size sent", "b.jpg", detailedJpeg(2048, 1536), false },
        { "a photo turned by its orientation tag", "c.jpg", detailedJpeg(2400, 1800, 6), false },
        { "a PNG reduced row by row", "d.png", testsupport::pngOfColor(1600, 1200, 90), false },
        { "a panorama", "e.jpg", detailedJpeg(4000, 500), false },
        { "a photo within the size sent", "f.jpg", detailedJpeg(800, 600), true },
    };
    const auto folder = tempRoot / "Pictures";
    std::filesystem::create_directories(folder);
    // Read once, so the files' times are exactly one second apart and their order does not depend
    // on how long the writing takes.
    const auto now = std::filesystem::file_time_type::clock::now();
    for (size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_TRUE(kit::writeFileAtomically(folder / cases[i].file, cases[i].bytes));
        // Newest first, as the library lists them: in the order of the table.
        std::filesystem::last_write_time(folder / cases[i].file, now - std::chrono::seconds(i));
    }
    auto files = chooseFolder(folder, std::size(cases));
    // These stop the test before the loops below index either list with the table's count.
    ASSERT_EQ(files.size(), std::size(cases));
    ASSERT_EQ(editor->images().size(), std::size(cases));
    const auto& screen = kit::Screen::mainScreen();
    // The cell's side in pixels rather than points: on a screen 375 wide at a scale of 2 it would
    // be 105 × 2 = 210.
    const double cellPixels = NewsChooseImageView::cellSide(screen.bounds().width()) * screen.scale();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(files[i].filename(), cases[i].file);
        const auto photo = *kit::ImageDecoder::decodeFile(files[i]);
        const auto& shown = editor->images()[i];
        ASSERT_TRUE(shown && shown->bitmap());
        const auto& pixels = *shown->bitmap();
        // The cell is filled and the overflow cut off, so it is the shorter side that has to reach
        // the cell's size. The panorama tests this most, its height being an eighth of its width.
        EXPECT_GE(std::min(pixels.width, pixels.height), cellPixels) << "covers its cell";
        // At most a quarter of the photo's pixels: for 800 × 600, which has 480,000, no more than
        // 120,000, as 400 × 300 would be. The products are taken in 64 bits to keep clear of int's
        // limit.
        EXPECT_LE(int64_t(pixels.width) * pixels.height * 4, int64_t(photo->bitmap()->width) * photo->bitmap()->height) << "a thumbnail, not the photo";
        // The small copy keeps its pixels as stored and carries the same orientation, so the strip
        // and the post turn the photo in the same way.
        EXPECT_EQ(shown->imageOrientation(), photo->imageOrientation());
        EXPECT_EQ(strip().imageViews()[i]->imageView()->image(), shown);
    }

    page().detailTextView()->setText("From the stands");
    ASSERT_TRUE(kit::ViewQuery::tap(fabu()));
    auto fields = submitted();
    ASSERT_EQ(fields["photo_cnt"], std::to_string(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        auto sent = kit::base64Decode(fields["photo_" + std::to_string(i + 1)]);
        ASSERT_TRUE(sent);
        // The yardstick: the file decoded in full and put through the same encoder that makes a
        // photo field.
        auto whole = PhotoField::encoded(*kit::ImageDecoder::decodeFile(files[i]));
        ASSERT_TRUE(whole);
        if (cases[i].sameBytes) {
            EXPECT_EQ(*sent, *whole);
            continue;
        }
        auto sentPicture = kit::ImageDecoder::decode(*sent);
        auto wholePicture = kit::ImageDecoder::decode(*whole);
        ASSERT_TRUE(sentPicture && wholePicture);
        const auto& a = *(*sentPicture)->bitmap();
        const auto& b = *(*wholePicture)->bitmap();
        // The sizes are compared before the pixels because meanDifference pairs them by position,
        // and its result says nothing for different widths.
        EXPECT_EQ(std::to_string(a.width) + "x" + std::to_string(a.height), std::to_string(b.width) + "x" + std::to_string(b.height));
        EXPECT_LT(meanDifference(a, b), 2.0) << "the same picture";
        // Without this check two JPEGs in which no tables were found would pass as having the same
        // quality.
        EXPECT_FALSE(quantizationTables(*sent).empty());
        EXPECT_EQ(quantizationTables(*sent), quantizationTables(*whole)) << "the same quality";
    }
}

// A camera photo is kept at the size it is sent at, which sends the same bytes as the whole photo.
TEST_F(PostNewsTest, ACameraPhotoIsKeptAtTheSizeSent)
{
    // Reduced to a width of 1024, the height is 2000 × 1024 / 3000 = 682.67, which rounds to the
    // 683 expected below.
    auto camera = *kit::ImageDecoder::decode(detailedJpeg(3000, 2000));
    auto picker = TLImagePickerController::initWithSourceType(kit::ImagePickerSourceType::Camera);
    picker->setAllowsEditing(false);
    kit::ImagePickerInfo info;
    info.originalImage = camera;
    // The picker is never shown. Its answer is handed straight to the editor, as there is no
    // camera to take a picture with.
    editor->didFinishPickingImageWithInfo(*picker, info);
    ASSERT_EQ(editor->images().size(), 1u);
    EXPECT_EQ(editor->images()[0]->size(), (kit::Size { 1024, 683 }));
    page().detailTextView()->setText("Kick-off");
    ASSERT_TRUE(kit::ViewQuery::tap(fabu()));
    auto fields = submitted();
    // An undecodable field gives an empty optional, which differs from the expected bytes, so it
    // fails here too.
    EXPECT_EQ(kit::base64Decode(fields["photo_1"]), PhotoField::encoded(camera).value());
}

// Posting decodes the photos two at a time at most, so six large photos never are in memory at once.
TEST_F(PostNewsTest, PostingDecodesAtMostTwoPhotosAtOnce)
{
    const auto folder = tempRoot / "Pictures";
    std::filesystem::create_directories(folder);
    // One such photo takes 2400 × 1800 × 4 bytes when decoded, about 17 MB. All six together would
    // need about 104 MB, two at a time about 35 MB. They are all the same size, so the order in
    // which the library lists them does not matter.
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(kit::writeFileAtomically(folder / ("photo" + std::to_string(i) + ".jpg"), detailedJpeg(2400, 1800)));
    chooseFolder(folder, 6);
    page().detailTextView()->setText("Six from the stands");
    ASSERT_TRUE(kit::ViewQuery::tap(fabu()));
    auto fields = submitted();
    EXPECT_EQ(fields["photo_cnt"], "6");
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(photoSize(fields["photo_" + std::to_string(i)]), "1024x768");
    // Read once all six photos have been sent, so the highest number of jobs running at one time
    // covers the whole post.
    EXPECT_LE(ReqSubmitNews::photoQueue().mostRunning(), 2u);
}

// Each end is told by three signs: the number of reload notices, the message on the editor and the
// controller on top. The answer is scripted before the tap, since the post may go out as soon as
// pending work runs.
TEST_F(PostNewsTest, SuccessToldTheFeedsAndGoesBackAFailureKeepsThePost)
{
    enum class End {
        Success,
        Failure,
        LeftWhileSending,
    };
    for (End end : { End::Success, End::Failure, End::LeftWhileSending }) {
        SCOPED_TRACE(static_cast<int>(end));
        if (end == End::Failure)
            transport->on("dongtai/post", Answer::json(R"({"result":"failure","status":500,"error":"服务器忙"})"));
        // Holds the answer back for three seconds, which leaves time to go back while the call is
        // still under way.
        if (end == End::LeftWhileSending)
            transport->on("dongtai/post", Answer::file("dongtai/post").after(3));
        page().titleTextField()->setText("Derby");
        page().detailTextView()->setText("Full house");
        ASSERT_TRUE(kit::ViewQuery::tap(fabu()));
        if (end == End::LeftWhileSending) {
            // The call must have gone out before the editor is left; otherwise this would test
            // leaving during the encoding.
            EXPECT_TRUE(runUntil([&] {
                runPending();
                return callsTo("dongtai/post") > 0;
            }));
            editor->navigationBackAction(nullptr);
            advance(0.35);
            // Gives up the test's own hold on the editor, already popped from the stack, before
            // the answer arrives. The notice to the feeds must therefore not depend on the editor
            // being on screen.
            editor.reset();
            advance(3);
            settle();
            EXPECT_EQ(posted, 1) << "the feeds still reload";
            EXPECT_FALSE(shows(kit::localizedString("submit_success1")));
            EXPECT_EQ(root->navigationController()->topViewController(), root.get());
            // Skips the fresh start at the end of the loop. This is the last case, so nothing
            // after it needs an editor, and the fixture's usual TearDown still follows.
            continue;
        }
        // Called only for its wait until the post is sent; the fields are not looked at here.
        submitted();
        settle();
        if (end == End::Success) {
            EXPECT_EQ(posted, 1);
            EXPECT_EQ(hudText(), kit::localizedString("submit_success1"));
            // Going back is delayed so that the message can be read: after 0.4 seconds the editor
            // is still on top, and one second later the root is.
            advance(0.4);
            EXPECT_EQ(root->navigationController()->topViewController(), editor.get());
            advance(1);
            EXPECT_EQ(root->navigationController()->topViewController(), root.get());
        } else {
            EXPECT_EQ(posted, 0);
            EXPECT_EQ(hudText(), "服务器忙");
            // The error message goes away by itself, and the editor stays with its title and text
            // as they were.
            advance(2);
            advance(0.5);
            EXPECT_EQ(hudText(), "");
            EXPECT_EQ(root->navigationController()->topViewController(), editor.get());
            EXPECT_EQ(page().titleTextField()->text(), "Derby");
            EXPECT_EQ(page().detailTextView()->text(), "Full house");
            // The same post can be sent again.
            transport->on("dongtai/post", Answer::file("dongtai/post"));
            ASSERT_TRUE(kit::ViewQuery::tap(fabu()));
            // Waits for a second call, as the failed one is still in the record. The single notice
            // counted below then comes from the successful attempt alone.
            EXPECT_TRUE(runUntil([&] {
                runPending();
                return callsTo("dongtai/post") > 1;
            }));
            settle();
            EXPECT_EQ(posted, 1);
        }
        // Brings back an empty editor, a zero count and the standard answers, so the failure
        // scripted for one case does not reach the next.
        TearDown();
        SetUp();
    }
}

}
