// Writing a news post against the whole stand-in over loopback, with the real libcurl transport:
// two photos from the user's pictures folder (found through the XDG user directories, decoded off
// the main thread) go out with a title and a text, and the hot feed, told to reload, shows the
// post with its pictures served back by the stand-in.
#include "community/HotNewsViewController.h"
#include "community/NewsCell.h"
#include "community/NewsCellView.h"
#include "community/NewsChooseImageView.h"
#include "community/NewsImageView.h"
#include "community/PostNewsView.h"
#include "community/PostNewsViewController.h"
#include "kit/render/JPEGRepresentation.h"
#include "kit/services/MultiPhotoPickerController.h"
#include "kit/services/PhotoLibrary.h"
#include "kit/store/Files.h"
#include "kit/ui/ActionSheet.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/NavigationItem.h"
#include "service/NetworkManager.h"
#include "service/models/ResNews.h"
#include "service/models/ResPicture.h"
#include "tests/standin/ScreenEndToEndTest.h"
#include "tests/support/TestPictures.h"
#include "tests/support/ViewQuery.h"
#include "ui/BaseNavigationController.h"
#include "ui/CustomTextField.h"
#include "ui/RefreshTableView.h"
#include "ui/UIPlaceHolderTextView.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// An environment variable set for the test's length, then put back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value)
        : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// A JPEG file's bytes: a photo of `width` × `height` in one colour.
kit::Bytes jpegPhoto(int width, int height)
{
    kit::Image::Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.rgba.resize(static_cast<size_t>(width * height * 4));
    for (size_t i = 0; i < bitmap.rgba.size(); i += 4) {
        bitmap.rgba[i] = 40;
        bitmap.rgba[i + 1] = 150;
        bitmap.rgba[i + 2] = 90;
        bitmap.rgba[i + 3] = 255;
    }
    return kit::JPEGRepresentation(*kit::Image::imageWithBitmap(std::move(bitmap)), 0.8).value_or(kit::Bytes {});
}

class PostNewsEndToEndTest : public standintest::ScreenEndToEndTest {
protected:
    // Waits while time moves on (the feed's first load, the notices).
    bool waitMoving(const std::function<bool()>& done)
    {
        return waitFor([&] {
            advance(0.1);
            return done();
        });
    }
    // The row of the hot feed showing the post titled `title`, paging on as needed; null when none.
    std::shared_ptr<NewsCell> rowOf(HotNewsViewController& feed, const std::string& title)
    {
        for (long looked = 0;;) {
            for (; looked < rows(feed.tableView()); ++looked) {
                kit::IndexPath path { 0, looked };
                feed.tableView().scrollToRowAtIndexPath(path, kit::TableViewScrollPosition::Top, false);
                feed.tableView().layoutIfNeeded();
                auto cell = std::dynamic_pointer_cast<NewsCell>(feed.tableView().cellForRowAtIndexPath(path));
                if (cell && cell->newsCellView()->news() && cell->newsCellView()->news()->title() == title)
                    return cell;
            }
            if (!feed.canLoading())
                return nullptr;
            feed.beginLoading();
            if (!waitMoving([&] { return rows(feed.tableView()) > looked; }))
                return nullptr;
        }
    }
};

TEST_F(PostNewsEndToEndTest, APostWithTwoPhotosFromThePicturesFolderShowsInTheHotFeed)
{
    // The user's pictures folder, named by the XDG user directories, as start-up finds it.
    auto config = tempRoot / "config";
    auto pictures = tempRoot / "Bilder";
    std::filesystem::create_directories(config);
    std::filesystem::create_directories(pictures);
    ASSERT_TRUE(kit::writeFileAtomically(config / "user-dirs.dirs", kit::toBytes("XDG_PICTURES_DIR=\"$HOME/Bilder\"\n")));
    ASSERT_TRUE(kit::writeFileAtomically(pictures / "terrace.png", testsupport::pngOfColor(320, 240, 0xD0)));
    ASSERT_TRUE(kit::writeFileAtomically(pictures / "pitch.jpg", jpegPhoto(200, 300)));
    ScopedVariable configHome("XDG_CONFIG_HOME", config.string());
    ScopedVariable home("HOME", tempRoot.string());
    kit::PhotoLibrary::shared().setFolder(kit::PhotoLibrary::userPicturesFolder());
    ASSERT_EQ(kit::PhotoLibrary::shared().folder(), pictures);
    const std::int64_t author = boundUser();
    ASSERT_NE(author, 0);
    signIn(author);

    // The hot feed, and the editor over it.
    auto feed = std::make_shared<HotNewsViewController>();
    auto navigation = std::make_shared<BaseNavigationController>(feed);
    window->setRootViewController(navigation);
    ASSERT_TRUE(waitMoving([&] { return rows(feed->tableView()) > 0; }));
    auto editor = std::make_shared<PostNewsViewController>();
    navigation->pushViewController(editor, false);
    runPending();
    window->layoutIfNeeded();
    auto& page = editor->postNewsView();
    page.titleTextField()->setText("Terrace view");
    page.detailTextView()->setText("Two from the north stand");

    // Both pictures from the library picker, once it has listed them.
    ASSERT_TRUE(kit::ViewQuery::tap(*page.chooseImageView()->addImageButton()));
    auto sheets = kit::ActionSheet::visibleActionSheets();
    ASSERT_EQ(sheets.size(), 1u);
    sheets[0]->tapButtonAtIndex(1);
    advance(0.35);
    auto* picker = dynamic_cast<kit::MultiPhotoPickerController*>(navigation->presentedViewController());
    ASSERT_TRUE(picker);
    ASSERT_TRUE(waitMoving([&] { return picker->offeredAssets().size() == 2; })) << "listed off the main thread";
    ASSERT_TRUE(picker->togglePhotoAtIndex(0));
    ASSERT_TRUE(picker->togglePhotoAtIndex(1));
    picker->finish();
    ASSERT_TRUE(waitMoving([&] { return editor->images().size() == 2; })) << "decoded off the main thread";
    advance(0.35);

    auto& fabu = static_cast<kit::Button&>(*editor->navigationItem().rightBarButtonItem()->customView());
    ASSERT_TRUE(kit::ViewQuery::tap(fabu));
    ASSERT_TRUE(waitMoving([&] { return navigation->topViewController() == feed.get(); })) << "back on the feed after the notice";
    editor.reset();

    // The feed reloaded; the post is there with both pictures, which load from the stand-in.
    ASSERT_TRUE(waitMoving([&] { return rows(feed->tableView()) > 0; }));
    auto row = rowOf(*feed, "Terrace view");
    ASSERT_TRUE(row) << "the new post is in the hot feed";
    auto news = row->newsCellView()->news();
    EXPECT_EQ(news->detail(), "Two from the north stand");
    ASSERT_TRUE(news->pictures());
    ASSERT_EQ(news->pictures()->size(), 2u);
    auto grid = row->newsCellView()->newsImageView();
    ASSERT_EQ(grid->imageViews().size(), 2u);
    for (const auto& shown : grid->imageViews()) {
        EXPECT_TRUE(waitMoving([&] { return shown->image() && shown->image() != kit::Image::imageNamed("news_image_placeholder"); }))
            << "a picture the stand-in serves";
    }
}

}
