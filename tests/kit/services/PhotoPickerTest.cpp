#include "kit/services/ImageDecoder.h"
#include "kit/services/ImagePickerController.h"
#include "kit/services/MultiPhotoPickerController.h"
#include "kit/services/PhotoGridViewController.h"
#include "kit/services/PhotoLibrary.h"
#include "kit/store/Files.h"
#include "kit/ui/Image.h"
#include "tests/support/TestPictures.h"
#include "tests/support/UITest.h"
#include "tests/support/ViewQuery.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A JPEG, optionally with an orientation tag in an Exif segment right after its start.
kit::Bytes jpegOf(int width, int height, std::optional<uint8_t> orientation = std::nullopt)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4), 0x80);
    tjhandle handle = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    tjCompress2(handle, pixels.data(), width, 0, height, TJPF_RGBA, &jpeg, &size, TJSAMP_444, 90, 0);
    kit::Bytes out(jpeg, jpeg + size);
    tjFree(jpeg);
    tjDestroy(handle);
    if (orientation) {
        kit::Bytes exif = { 0xFF, 0xE1, 0x00, 0x22, 'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 0x2A, 0, 0, 0, 8,
            0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, *orientation, 0, 0, 0, 0, 0, 0 };
        out.insert(out.begin() + 2, exif.begin(), exif.end());
    }
    return out;
}

class PhotoPickerTest : public testsupport::UITest { };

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
    endsEarly.resize(endsEarly.size() - 13);
    EXPECT_FALSE(kit::ImageDecoder::decode(endsEarly));

    auto cutPng = testsupport::pngOfColor(2, 2, 0);
    cutPng.resize(20);
    for (const auto& bad : std::vector<kit::Bytes> { {}, kit::toBytes("GIF89a"), { 0xFF, 0xD8, 0xFF, 0xE0, 0, 2 }, cutPng }) {
        auto result = kit::ImageDecoder::decode(bad);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().domain, kit::ImageDecoderErrorDomain);
    }
}

TEST_F(PhotoPickerTest, TheLibraryReadsTheReadablePicturesOfAFolderInNameOrder)
{
    auto folder = tempRoot / "Pictures";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(kit::writeFileAtomically(folder / "b.JPG", jpegOf(4, 4)));
    ASSERT_TRUE(kit::writeFileAtomically(folder / "a.png", testsupport::pngOfColor(2, 1, 0)));
    ASSERT_TRUE(kit::writeFileAtomically(folder / "c.png", kit::toBytes("not a picture")));
    ASSERT_TRUE(kit::writeFileAtomically(folder / "notes.txt", kit::toBytes("hello")));
    kit::PhotoLibrary::shared().setFolder(folder);
    auto photos = kit::PhotoLibrary::shared().photos();
    ASSERT_EQ(photos.size(), 2u);
    EXPECT_EQ(photos[0]->size(), (kit::Size { 2, 1 }));
    EXPECT_EQ(photos[1]->size(), (kit::Size { 4, 4 }));
}

class PickerLog : public kit::ImagePickerControllerDelegate, public kit::MultiPhotoPickerControllerDelegate {
public:
    std::vector<std::shared_ptr<const kit::Image>> picked;
    std::vector<kit::PickedAsset> assets;
    int cancels = 0;
    void didFinishPickingMediaWithInfo(kit::ImagePickerController&, const kit::ImagePickerInfo& info) override { picked.push_back(info.originalImage); }
    void imagePickerControllerDidCancel(kit::ImagePickerController&) override { ++cancels; }
    void didFinishPickingAssets(kit::MultiPhotoPickerController&, const std::vector<kit::PickedAsset>& a) override { assets = a; }
    void multiPhotoPickerControllerDidCancel(kit::MultiPhotoPickerController&) override { ++cancels; }
};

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
    EXPECT_EQ(picker->offeredPhotos().size(), 3u);
    EXPECT_TRUE(picker->choosePhotoAtIndex(1));
    EXPECT_FALSE(picker->choosePhotoAtIndex(3));
    EXPECT_EQ(log->picked, (std::vector<std::shared_ptr<const kit::Image>> { images[1] }));

    // A real tap on the grid picks too.
    window->addSubview(picker->view());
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
    picker->setSourceType(kit::ImagePickerSourceType::Camera);
    EXPECT_TRUE(picker->offeredPhotos().empty());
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
    EXPECT_TRUE(picker->togglePhotoAtIndex(2));
    EXPECT_TRUE(picker->togglePhotoAtIndex(0));
    EXPECT_FALSE(picker->togglePhotoAtIndex(1));
    EXPECT_TRUE(picker->togglePhotoAtIndex(2));
    EXPECT_TRUE(picker->togglePhotoAtIndex(1));
    EXPECT_FALSE(picker->togglePhotoAtIndex(7));
    EXPECT_EQ(picker->selectedIndexes(), (std::vector<size_t> { 0, 1 }));
    picker->finish();
    ASSERT_EQ(log->assets.size(), 2u);
    EXPECT_EQ(log->assets[0].fullImage, images[0]);
    EXPECT_EQ(log->assets[1].fullImage, images[1]);
    EXPECT_EQ(log->assets[1].mediaType, kit::PickedAsset::PhotoMediaType);

    picker->setReturnsFullImages(false);
    picker->finish();
    EXPECT_EQ(log->assets[0].fullImage, nullptr);
    picker->cancel();
    EXPECT_EQ(log->cancels, 1);
}

}
