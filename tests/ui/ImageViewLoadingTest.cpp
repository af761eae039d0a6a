// The screens' door to the image loader: the avatar rule and the named placeholder.
#include "kit/images/ImageLoader.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "tests/support/PlatformTest.h"
#include "ui/ImageViewAdditional.h"

namespace {

// Gives each test its own shared image loader, with its disk folder below the test's temporary
// root. The base SetUp runs first because tempRoot is used here, and TearDown takes the loader
// away before the base cleans up.
class ImageViewLoadingTest : public testsupport::PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        kit::ImageLoader::Configuration configuration;
        configuration.diskFolder = tempRoot / "images";
        kit::ImageLoader::setShared(kit::ImageLoader::create(configuration));
    }
    void TearDown() override
    {
        kit::ImageLoader::setShared(nullptr);
        PlatformTest::TearDown();
    }
};

TEST_F(ImageViewLoadingTest, TheServiceDefaultPhotoOrNoneShowsTheBuiltInAvatarAndLoadsNothing)
{
    // The two addresses differ in folder and one carries a query, so the default photo is
    // recognised by its file name alone.
    const std::optional<std::string> cases[] = { std::nullopt, "", "https://img.example.com/u/default.jpg", "https://img.example.com/default.jpg?v=2" };
    for (const auto& url : cases) {
        auto view = std::make_shared<kit::ImageView>();
        bool called = false;
        ImageViewAdditional::setAvatarWithURL(view, url, [&](const auto&, const auto&, const std::string&) { called = true; });
        ASSERT_TRUE(view->image()) << url.value_or("(none)");
        EXPECT_EQ("avatar_default", view->image()->name());
        EXPECT_FALSE(called);
        EXPECT_EQ(0u, kit::ImageLoader::shared().runningDownloads());
    }
}

TEST_F(ImageViewLoadingTest, APhotoAddressShowsThePlaceholderWhileItLoadsAndKeepsItOnFailure)
{
    auto view = std::make_shared<kit::ImageView>();
    std::optional<kit::Error> error;
    ImageViewAdditional::setAvatarWithURL(view, "ftp://img.example.com/u/42.jpg",
        [&](const auto&, const auto& e, const std::string&) { error = e; });
    ASSERT_TRUE(view->image());
    EXPECT_EQ("avatar_default", view->image()->name());
    // Nothing is waited for between the call and this check, so an address with an unsupported
    // scheme has to report its error before setAvatarWithURL returns. The placeholder set for the
    // loading time stays in the view.
    ASSERT_TRUE(error);
    EXPECT_EQ(static_cast<long>(kit::URLError::UnsupportedURL), error->code);

    // The row is reused for a user without a photo: the built-in picture shows at once.
    ImageViewAdditional::setImageWithURL(view, "https://img.example.com/u/43.jpg", "avatar_default");
    // The view was just given another address; asking for no photo must put the built-in picture
    // there without waiting for that load.
    ImageViewAdditional::setAvatarWithURL(view, std::nullopt);
    EXPECT_EQ("avatar_default", view->image()->name());
}

}
