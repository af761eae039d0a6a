/*
 * Checks the path of a picture from file to delegate: the decoder, the library that lists a
 * folder, the grid that shows thumbnails, and the single and several-photo pickers. Pictures come
 * from a folder, where listing and decoding happen off the main thread and tests must wait with
 * runUntil, or from images given directly, which are offered and handed over at once. Files that
 * cannot be decoded are still listed; they are found out when a thumbnail or a pick needs their
 * pixels. The library is a shared instance, so a test sets its folder or images before creating a
 * picker.
 */
#include "kit/base/Localization.h"
#include "kit/services/ImageDecoder.h"
#include "kit/services/ImagePickerController.h"
#include "kit/services/MultiPhotoPickerController.h"
#include "kit/services/PhotoAsset.h"
#include "kit/services/PhotoGridViewController.h"
#include "kit/services/PhotoLibrary.h"
#include "kit/services/PhotoThumbnails.h"
#include "kit/store/Files.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "tests/support/TestPictures.h"
#include "tests/support/UITest.h"
#include "tests/support/ViewQuery.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A JPEG, optionally with an orientation tag in an Exif segment right after its start.
kit::Bytes jpegOf(int width, int height, std::optional<uint8_t> orientation = std::nullopt)
{
    // Four bytes a pixel, all of the same value, so the picture is one flat colour and its size is
    // what matters.
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4), 0x80);
    tjhandle handle = tjInitCompress();
    // A null pointer with size 0 makes TurboJPEG allocate the output itself, so the bytes are
    // copied out and the buffer is then released with tjFree.
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    tjCompress2(handle, pixels.data(), width, 0, height, TJPF_RGBA, &jpeg, &size, TJSAMP_444, 90, 0);
    kit::Bytes out(jpeg, jpeg + size);
    tjFree(jpeg);
    tjDestroy(handle);
    if (orientation) {
        kit::Bytes exif = { 0xFF, 0xE1, 0x00, 0x22, 'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 0x2A, 0, 0, 0, 8,
            0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, *orientation, 0, 0, 0, 0, 0, 0 };
        // Inserted after the two bytes of the JPEG start marker, so the segment comes before
        // everything else the compressor wrote.
        out.insert(out.begin() + 2, exif.begin(), exif.end());
    }
    return out;
}

class PhotoPickerTest : public testsupport::UITest {
protected:
    // A folder of `photos` JPEGs of 640 x 480 (newest first by name, "p00" the newest) followed by
    // the hostile entries, oldest: a PNG of 70 bytes declaring 30000 x 30000, a JPEG declaring
    // 65000 x 65000, a sparse file of 2 GB named like a photo and a text named like one.
    std::filesystem::path folderWithHostileEntries(int photos)
    {
        auto folder = tempRoot / "Pictures";
        std::filesystem::create_directories(folder);
        // Taken once, so that the ages of the files are exact distances from the same moment.
        const auto now = std::filesystem::file_time_type::clock::now();
        const auto photo = testsupport::jpegOfColor(640, 480, 90);
        for (int i = 0; i < photos; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "p%02d.jpg", i);
            EXPECT_TRUE(kit::writeFileAtomically(folder / name, photo));
            // Sets photo i to i minutes old: writing the files in quick succession would not give
            // a dependable order, least of all newest first.
            std::filesystem::last_write_time(folder / name, now - std::chrono::minutes(i));
        }
        EXPECT_TRUE(kit::writeFileAtomically(folder / "x1-declares.png", testsupport::pngDeclaring(30000, 30000)));
        EXPECT_TRUE(kit::writeFileAtomically(folder / "x2-declares.jpg", testsupport::jpegDeclaring(65000, 65000)));
        int fd = ::open((folder / "x3-sparse.jpg").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The shift is done on an off_t because 2 << 30 is 2147483648, one more than a 32-bit int
        // holds. Growing the empty file this way writes no picture data.
        EXPECT_EQ(::ftruncate(fd, off_t(2) << 30), 0);
        ::close(fd);
        EXPECT_TRUE(kit::writeFileAtomically(folder / "x4-text.png", kit::toBytes("not a picture")));
        // Ten hours back puts these four after the photos: with 60 photos the oldest is 59 minutes
        // old. They share one time, so their order among themselves does not come from it.
        for (const char* name : { "x1-declares.png", "x2-declares.jpg", "x3-sparse.jpg", "x4-text.png" })
            std::filesystem::last_write_time(folder / name, now - std::chrono::hours(10));
        return folder;
    }
    // Lets the grid's thumbnails come in.
    void settleThumbnails(kit::PhotoGridViewController& page)
    {
        // Layout runs first in each round so that cells are in place before pending requests are
        // counted; a count of zero before that could mean that nothing had been asked for yet. A
        // failing ASSERT here leaves just this helper, and the calling test carries on.
        ASSERT_TRUE(runUntil([&] {
            window->layoutIfNeeded();
            kit::PhotoThumbnails::waitUntilIdle();
            return page.thumbnails().pendingRequests() == 0;
        }));
    }
    static bool showsUnavailable(kit::View& cell)
    {
        // Searches for the localized text, so the check holds in whichever language the tests run.
        return kit::ViewQuery::findViewWithText(cell, kit::localizedString("photo_library_unavailable")) != nullptr;
    }
    static std::shared_ptr<const kit::Image> shownPicture(kit::View& cell)
    {
        // Null means either that the cell has no image view or that its first one shows no
        // picture.
        auto images = kit::ViewQuery::findViewsOfClass<kit::ImageView>(cell);
        return images.empty() ? nullptr : images.front()->image();
    }
};

// Serves as delegate for both kinds of picker, so cancels counts either one. Picks accumulate in
// picked, which lets a test tell one hand-over from two.
class PickerLog : public kit::ImagePickerControllerDelegate, public kit::MultiPhotoPickerControllerDelegate {
public:
    std::vector<std::shared_ptr<const kit::Image>> picked;
    std::vector<kit::PickedAsset> assets;
    int cancels = 0;
    void didFinishPickingMediaWithInfo(kit::ImagePickerController&, const kit::ImagePickerInfo& info) override { picked.push_back(info.originalImage); }
    void imagePickerControllerDidCancel(kit::ImagePickerController&) override { ++cancels; }
    // Replaces the previous result instead of adding to it, so after several finish() calls the
    // indexes refer to the latest one.
    void didFinishPickingAssets(kit::MultiPhotoPickerController&, const std::vector<kit::PickedAsset>& a) override { assets = a; }
    void multiPhotoPickerControllerDidCancel(kit::MultiPhotoPickerController&) override { ++cancels; }
};

TEST_F(PhotoPickerTest, PicturesDecodeWithTheirSizeAndOrientation)
{
    auto png = kit::ImageDecoder::decode(testsupport::pngOfColor(3, 2, 0x20));
    ASSERT_TRUE(png);
    EXPECT_EQ((*png)->size(), (kit::Size { 3, 2 }));
    EXPECT_EQ((*png)->bitmap()->rgba[0], 0x20);

    auto upright = kit::ImageDecoder::decode(jpegOf(8, 4));
    ASSERT_TRUE(upright);
    EXPECT_EQ((*upright)->size(), (kit::Size { 8, 4 }));
    EXPECT_EQ((*upright)->imageOrientation(), kit::Image::Orientation::Up);
    // The pixels are stored as 8 x 4. Orientation 6 is a quarter turn, so the size reported is
    // that of the picture as seen, 4 x 8.
    auto turned = kit::ImageDecoder::decode(jpegOf(8, 4, 6));
    ASSERT_TRUE(turned);
    EXPECT_EQ((*turned)->imageOrientation(), kit::Image::Orientation::Right);
    EXPECT_EQ((*turned)->size(), (kit::Size { 4, 8 }));

    // A progressive picture decodes, unless it has more scans than any camera writes: each scan is a
    // pass over every pixel, so a small file of thousands of scans would hold the decoder for long.
    auto fewScans = kit::ImageDecoder::decode(testsupport::progressiveJpegWithScans(400));
    ASSERT_TRUE(fewScans);
    EXPECT_EQ((*fewScans)->size(), (kit::Size { 8, 8 }));
    auto manyScans = kit::ImageDecoder::decode(testsupport::progressiveJpegWithScans(600));
    ASSERT_FALSE(manyScans);
    EXPECT_EQ(manyScans.error().domain, kit::ImageDecoderErrorDomain);
    // A warning (here: data that ends early) stops the decoding too.
    auto endsEarly = testsupport::progressiveJpegWithScans(3);
    // Three scans are far below the 400 accepted above, so the refusal here comes from the missing
    // end and not from the number of scans.
    endsEarly.resize(endsEarly.size() - 13);
    EXPECT_FALSE(kit::ImageDecoder::decode(endsEarly));

    auto cutPng = testsupport::pngOfColor(2, 2, 0);
    // A PNG starts with 8 bytes of signature, then 8 of chunk length and type, then the width in
    // 4. Cutting at 20 leaves the header without its height.
    cutPng.resize(20);
    // An empty buffer, the signature of another format, a JPEG that stops right after it starts
    // and the cut PNG must all come back as the decoder's own error.
    for (const auto& bad : std::vector<kit::Bytes> { {}, kit::toBytes("GIF89a"), { 0xFF, 0xD8, 0xFF, 0xE0, 0, 2 }, cutPng }) {
        auto result = kit::ImageDecoder::decode(bad);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().domain, kit::ImageDecoderErrorDomain);
    }
}

TEST_F(PhotoPickerTest, TheLibraryListsTheFoldersPicturesNewestFirstAndReadsNone)
{
    auto folder = tempRoot / "Pictures";
    std::filesystem::create_directories(folder);
    // The capitals in the extension check that matching ignores case.
    ASSERT_TRUE(kit::writeFileAtomically(folder / "b.JPG", jpegOf(4, 4)));
    ASSERT_TRUE(kit::writeFileAtomically(folder / "a.png", testsupport::pngOfColor(2, 1, 0)));
    ASSERT_TRUE(kit::writeFileAtomically(folder / "c.png", kit::toBytes("not a picture")));
    // Neither this file nor the directory named "album.jpg" may be listed: one has the wrong
    // extension, the other is not a regular file.
    ASSERT_TRUE(kit::writeFileAtomically(folder / "notes.txt", kit::toBytes("hello")));
    std::filesystem::create_directories(folder / "album.jpg");
    // "b.JPG" was taken after "a.png", so it comes first whatever its name.
    auto now = std::filesystem::file_time_type::clock::now();
    std::filesystem::last_write_time(folder / "a.png", now - std::chrono::hours(2));
    std::filesystem::last_write_time(folder / "b.JPG", now - std::chrono::hours(1));
    std::filesystem::last_write_time(folder / "c.png", now - std::chrono::hours(3));
    kit::PhotoLibrary::shared().setFolder(folder);
    auto assets = kit::PhotoLibrary::shared().assets();
    std::vector<std::string> names;
    for (const auto& asset : assets) {
        ASSERT_TRUE(asset->file());
        EXPECT_FALSE(asset->image()) << "nothing is read while listing";
        names.push_back(asset->file()->filename().string());
    }
    EXPECT_EQ(names, (std::vector<std::string> { "b.JPG", "a.png", "c.png" }));
    auto first = assets[0]->fullImage();
    ASSERT_TRUE(first);
    EXPECT_EQ((*first)->size(), (kit::Size { 4, 4 }));
    // "c.png" holds text. It was listed by its name, and the failure appears when its pixels are
    // asked for.
    EXPECT_FALSE(assets[2]->fullImage());

    // Both pickers list the folder off the main thread and fill their page when it comes.
    auto picker = std::make_shared<kit::ImagePickerController>();
    window->setRootViewController(picker);
    // Nothing is offered until the main loop has run and taken in the listing, so this has to be
    // checked before runUntil.
    EXPECT_TRUE(picker->offeredAssets().empty());
    ASSERT_TRUE(runUntil([&] { return picker->offeredAssets().size() == 3; }));
    auto multi = std::make_shared<kit::MultiPhotoPickerController>();
    window->setRootViewController(multi);
    EXPECT_TRUE(multi->offeredAssets().empty());
    // With the list still empty there is no photo 0 to select; once it has arrived, toggling
    // works.
    EXPECT_FALSE(multi->togglePhotoAtIndex(0));
    ASSERT_TRUE(runUntil([&] { return multi->offeredAssets().size() == 3; }));
    EXPECT_TRUE(multi->togglePhotoAtIndex(1));
}

// The grid decodes only the pictures of the page shown, at the size its cells show, keeps a few
// pages of them, and shows what the decoder refuses as unavailable.
TEST_F(PhotoPickerTest, TheGridDecodesOnlyThePageShownAtTheSizeShown)
{
    kit::PhotoLibrary::shared().setFolder(folderWithHostileEntries(60));
    auto picker = std::make_shared<kit::ImagePickerController>();
    window->setRootViewController(picker);
    // 60 photos and the four hostile entries.
    ASSERT_TRUE(runUntil([&] { return picker->offeredAssets().size() == 64; }));
    auto* page = dynamic_cast<kit::PhotoGridViewController*>(picker->topViewController());
    ASSERT_TRUE(page);
    settleThumbnails(*page);
    auto& grid = *page->collectionView();
    const auto visible = grid.visibleCells();
    // The bounds give the next check its meaning: several cells are visible, but fewer than the 60
    // photos, so decoding the whole folder would be noticed.
    ASSERT_GT(visible.size(), 4u);
    ASSERT_LT(visible.size(), 60u);
    EXPECT_EQ(page->thumbnails().keptCount(), visible.size()) << "only the page shown is decoded";
    // A cell of 78 points at 2 pixels a point: the 640 x 480 photo decoded at 3/8, 240 x 180.
    auto first = grid.cellForItemAtIndexPath({ 0, 0 });
    ASSERT_TRUE(first);
    ASSERT_TRUE(shownPicture(*first));
    // The short side decides: 480 x 3/8 = 180 covers the cell's 78 x 2 = 156 pixels, while 2/8
    // would leave 120.
    EXPECT_EQ(shownPicture(*first)->size(), (kit::Size { 240, 180 }));
    EXPECT_FALSE(showsUnavailable(*first));

    // Browsed to the end: the hostile entries show as unavailable and cannot be picked.
    grid.setContentOffset({ 0, grid.maximumContentOffset().y });
    // Scrolling brings in cells whose pictures have not been decoded yet, so the grid has to
    // settle again before they are examined.
    settleThumbnails(*page);
    for (long index = 60; index < 64; ++index) {
        SCOPED_TRACE(index);
        auto cell = grid.cellForItemAtIndexPath({ 0, index });
        ASSERT_TRUE(cell);
        EXPECT_TRUE(showsUnavailable(*cell));
        EXPECT_FALSE(shownPicture(*cell));
        EXPECT_TRUE(page->isUnavailable(static_cast<size_t>(index)));
        // The grid has already marked the entry as unavailable, so the pick is refused at once,
        // without another attempt to decode it.
        EXPECT_FALSE(picker->choosePhotoAtIndex(static_cast<size_t>(index)));
    }
    // Checked after scrolling, when pictures of more than one position have been through the
    // cache.
    EXPECT_LE(page->thumbnails().keptBytes(), kit::PhotoThumbnails::DefaultByteLimit);
}

// A picture of the folder is decoded when it is picked, off the main thread, and handed over once
// it is; one the decoder refuses (not yet seen in the grid) shows as unavailable and is not.
TEST_F(PhotoPickerTest, APickedPictureIsDecodedWholeAndARefusedOneIsNotHandedOver)
{
    // Two photos at indexes 0 and 1, then the hostile entries at 2 to 5, six in all.
    kit::PhotoLibrary::shared().setFolder(folderWithHostileEntries(2));
    struct Case {
        const char* name;
        size_t index;
        bool handed;
    };
    const Case cases[] = {
        { "a photo", 0, true },
        { "a PNG declaring 30000 x 30000", 2, false },
        { "a JPEG declaring 65000 x 65000", 3, false },
        { "a sparse file of 2 GB", 4, false },
        { "a text", 5, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto log = std::make_shared<PickerLog>();
        // A new picker for every row, so that neither a pending pick nor an entry marked
        // unavailable carries over to the next.
        auto picker = std::make_shared<kit::ImagePickerController>();
        picker->setDelegate(log);
        ASSERT_TRUE(runUntil([&] { return picker->offeredAssets().size() == 6; }));
        auto* page = dynamic_cast<kit::PhotoGridViewController*>(picker->topViewController());
        ASSERT_TRUE(page);
        // True means that the pick was accepted for decoding, not that the picture is good: the
        // refused files get true here as well.
        ASSERT_TRUE(picker->choosePhotoAtIndex(c.index));
        EXPECT_TRUE(log->picked.empty()) << "decoded off the main thread first";
        EXPECT_FALSE(picker->choosePhotoAtIndex(c.index)) << "one pick at a time";
        // Waits for either outcome, so a refused picture ends the wait as soon as it is marked
        // rather than running until the wait gives up.
        ASSERT_TRUE(runUntil([&] { return !log->picked.empty() || page->isUnavailable(c.index); }));
        if (c.handed) {
            ASSERT_EQ(log->picked.size(), 1u);
            EXPECT_EQ(log->picked[0]->size(), (kit::Size { 640, 480 }));
        } else {
            EXPECT_TRUE(log->picked.empty());
            // The refusal is remembered: the same index that was accepted above is now turned down
            // straight away.
            EXPECT_FALSE(picker->choosePhotoAtIndex(c.index));
        }
    }

    // The several-photo picker hands back the ones that decode and drops the others; it decodes
    // them only at the thumbnail's size, and hands back where each comes from.
    auto log = std::make_shared<PickerLog>();
    auto multi = std::make_shared<kit::MultiPhotoPickerController>();
    multi->setDelegate(log);
    multi->setReturnsFullImages(true);
    multi->setThumbnailSide(100);
    ASSERT_TRUE(runUntil([&] { return multi->offeredAssets().size() == 6; }));
    // Index 4 is a hostile entry and index 1 a photo. Both can be selected because nothing has
    // been decoded yet; finish() then has to drop the first.
    EXPECT_TRUE(multi->togglePhotoAtIndex(4));
    EXPECT_TRUE(multi->togglePhotoAtIndex(1));
    multi->finish();
    EXPECT_TRUE(log->assets.empty()) << "decoded off the main thread first";
    ASSERT_TRUE(runUntil([&] { return !log->assets.empty(); }));
    ASSERT_EQ(log->assets.size(), 1u);
    ASSERT_TRUE(log->assets[0].asset && log->assets[0].asset->file());
    // The asset reports the full size of the file even though only a smaller picture was decoded
    // for the thumbnail.
    EXPECT_EQ(*log->assets[0].asset->size(), (kit::Size { 640, 480 }));
    ASSERT_TRUE(log->assets[0].thumbnail);
    const auto thumbnail = log->assets[0].thumbnail->size();
    // Checks bounds instead of one exact size: 160 x 120 would pass, 80 x 60 would not fill the
    // side of 100, and a width of 640 would mean that the picture was decoded whole.
    EXPECT_TRUE(thumbnail.width < 640 && std::min(thumbnail.width, thumbnail.height) >= 100) << thumbnail.width << "x" << thumbnail.height;
    // The entry that failed to decode has also left the selection.
    EXPECT_EQ(multi->selectedIndexes(), (std::vector<size_t> { 1 }));
    EXPECT_FALSE(multi->togglePhotoAtIndex(4)) << "shown as unavailable";
}

TEST_F(PhotoPickerTest, TheUserPicturesFolderIsTheOneTheUserDirectoriesName)
{
    auto config = tempRoot / "config";
    std::filesystem::create_directories(config);
    // The variables go back as they were when the test ends.
    struct Variable {
        const char* name;
        std::optional<std::string> saved;
        Variable(const char* n, const std::string& value)
            : name(n)
        {
            // The old value is copied into a string before setenv runs, since the pointer from
            // getenv may no longer be valid afterwards.
            if (const char* old = std::getenv(n))
                saved = old;
            ::setenv(n, value.c_str(), 1);
        }
        ~Variable()
        {
            // An empty optional means that the variable was not set at all, which differs from
            // being set to an empty string, so it is removed again.
            if (saved)
                ::setenv(name, saved->c_str(), 1);
            else
                ::unsetenv(name);
        }
    };
    // These objects restore the environment from their destructors, so that happens even when a
    // failing ASSERT returns early.
    Variable configHome("XDG_CONFIG_HOME", config.string());
    Variable home("HOME", tempRoot.string());
    // No user-dirs.dirs exists yet, so the answer falls back to "Pictures" under HOME.
    EXPECT_EQ(kit::PhotoLibrary::userPicturesFolder(), tempRoot / "Pictures");
    // The comment and the desktop entry must be passed over, and $HOME replaced by its value. The
    // test creates neither folder, so the path is returned without the folder having to exist.
    ASSERT_TRUE(kit::writeFileAtomically(config / "user-dirs.dirs", kit::toBytes("# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n")));
    EXPECT_EQ(kit::PhotoLibrary::userPicturesFolder(), tempRoot / "Bilder");
}

// Squares of 1, 2 and 3 pixels. The tests compare the pointers, so a picker has to hand back the
// very objects it was given.
std::vector<std::shared_ptr<const kit::Image>> threeImages()
{
    std::vector<std::shared_ptr<const kit::Image>> out;
    for (int i = 1; i <= 3; ++i)
        out.push_back(*kit::ImageDecoder::decode(testsupport::pngOfColor(i, i, 0)));
    return out;
}

TEST_F(PhotoPickerTest, TheLibraryPickerHandsBackTheChosenPhotoAndTheCameraIsMissing)
{
    EXPECT_FALSE(kit::ImagePickerController::isSourceTypeAvailable(kit::ImagePickerSourceType::Camera));
    EXPECT_TRUE(kit::ImagePickerController::isSourceTypeAvailable(kit::ImagePickerSourceType::PhotoLibrary));
    auto images = threeImages();
    kit::PhotoLibrary::shared().setImages(images);
    auto log = std::make_shared<PickerLog>();
    auto picker = std::make_shared<kit::ImagePickerController>();
    picker->setDelegate(log);
    // Images given directly are offered at once, with no wait for a listing as with a folder.
    EXPECT_EQ(picker->offeredAssets().size(), 3u);
    EXPECT_TRUE(picker->choosePhotoAtIndex(1));
    // With three photos the last index is 2, so 3 is one past the end and must leave the log
    // untouched.
    EXPECT_FALSE(picker->choosePhotoAtIndex(3));
    EXPECT_EQ(log->picked, (std::vector<std::shared_ptr<const kit::Image>> { images[1] }));

    // A real tap on the grid picks too.
    window->addSubview(picker->view());
    // The grid needs a size and a turn of the main loop before it has a cell to tap.
    picker->view()->setFrame(window->bounds());
    runPending();
    auto* page = dynamic_cast<kit::PhotoGridViewController*>(picker->topViewController());
    ASSERT_NE(page, nullptr);
    auto cell = page->collectionView()->cellForItemAtIndexPath({ 0, 2 });
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(kit::ViewQuery::tap(*cell));
    EXPECT_EQ(log->picked.back(), images[2]);

    picker->cancel();
    EXPECT_EQ(log->cancels, 1);
    // Changing the source empties the offer, even though the library still has its three images.
    picker->setSourceType(kit::ImagePickerSourceType::Camera);
    EXPECT_TRUE(picker->offeredAssets().empty());
}

TEST_F(PhotoPickerTest, TheMultiPickerHandsBackUpToItsMaximumInTheOrderChosen)
{
    auto images = threeImages();
    kit::PhotoLibrary::shared().setImages(images);
    auto log = std::make_shared<PickerLog>();
    auto picker = std::make_shared<kit::MultiPhotoPickerController>();
    picker->setDelegate(log);
    picker->setMaximumNumberOfSelection(2);
    picker->setReturnsFullImages(true);
    // With a maximum of 2 the selection goes 2, then 2 and 0; 1 is refused because it is full.
    // Toggling 2 again removes it, which makes room for 1 and leaves 0, 1. Index 7 does not exist.
    EXPECT_TRUE(picker->togglePhotoAtIndex(2));
    EXPECT_TRUE(picker->togglePhotoAtIndex(0));
    EXPECT_FALSE(picker->togglePhotoAtIndex(1));
    EXPECT_TRUE(picker->togglePhotoAtIndex(2));
    EXPECT_TRUE(picker->togglePhotoAtIndex(1));
    EXPECT_FALSE(picker->togglePhotoAtIndex(7));
    EXPECT_EQ(picker->selectedIndexes(), (std::vector<size_t> { 0, 1 }));
    picker->finish();
    ASSERT_EQ(log->assets.size(), 2u);
    EXPECT_EQ(log->assets[0].asset->image(), images[0]);
    EXPECT_EQ(log->assets[1].asset->image(), images[1]);
    EXPECT_EQ(log->assets[1].mediaType, kit::PickedAsset::PhotoMediaType);
    EXPECT_EQ(log->assets[1].thumbnail, nullptr) << "no thumbnail side";
    // finish() keeps the selection, so the same picker can be finished again under other settings.
    picker->setThumbnailSide(50);
    picker->finish();
    EXPECT_EQ(log->assets[1].thumbnail, images[1]) << "a picture given is handed as it is";

    // Without full images an entry still comes back for the chosen photo, but its asset is null.
    picker->setReturnsFullImages(false);
    picker->finish();
    EXPECT_EQ(log->assets[0].asset, nullptr);
    picker->cancel();
    EXPECT_EQ(log->cancels, 1);
}

}
