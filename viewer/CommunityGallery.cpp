/*
 * Builds the community screens for the screen viewer from sample answers and drawn pictures. A
 * registered lambda usually chooses the answer for its request first, then calls a builder that
 * sets the session, fills the image cache where pictures are needed, and returns the controller
 * inside a navigation controller. Session, answers and cache are shared by the whole process, so
 * they are set before the controller that reads them is made. Touches and tab changes are
 * scheduled on the main run loop, either for a later turn or after FingerDelay when loaded rows
 * are needed. These tasks hold their screens weakly and do nothing if the screen has gone.
 */
#include "viewer/CommunityGallery.h"

#include "app/MasterView.h"
#include "app/MasterViewController.h"
#include "community/DiscoveryViewController.h"
#include "community/HotNewsViewController.h"
#include "community/NewsBaseView.h"
#include "community/NewsCell.h"
#include "community/NewsCellView.h"
#include "community/NewsCommentsViewController.h"
#include "community/NewsContentView.h"
#include "community/NewsContentViewController.h"
#include "community/NewsDetailViewController.h"
#include "community/NewsImageView.h"
#include "community/PostNewsView.h"
#include "community/PostNewsViewController.h"
#include "community/UserCircleViewController.h"
#include "community/UserNewsContentViewController.h"
#include "community/UserProfileViewController.h"
#include "kit/base/Json.h"
#include "kit/base/Localization.h"
#include "kit/base/RunLoop.h"
#include "kit/images/ImageCache.h"
#include "kit/images/ImageLoader.h"
#include "kit/render/ScreenViewer.h"
#include "kit/services/MultiPhotoPickerController.h"
#include "kit/services/PhotoAsset.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Window.h"
#include "service/NetworkManager.h"
#include "service/models/ResNews.h"
#include "service/models/ResUserSession.h"
#include "ui/BaseHudViewController.h"
#include "ui/BaseNavigationController.h"
#include "ui/CustomTextField.h"
#include "ui/IndicatorToolbar.h"
#include "ui/LargeClickZoneButton.h"
#include "ui/RefreshTableView.h"
#include "ui/SelectToolBar.h"
#include "ui/UIPlaceHolderTextView.h"
#include "ui/VerticalButton.h"
#include "viewer/SampleService.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

namespace {

// The answer files whose pictures and photos the viewer's feeds show.
constexpr const char* PictureAnswers[] = { "dongtai/hot", "dongtai/hot@page2", "dongtai/explore", "user/dongtai", "user/dongtai@his" };
// After the feeds' first load (0.5 s and the answer): when the viewer's finger acts.
constexpr double FingerDelay = 1.5;

// A made-up picture: a sky-to-grass gradient with a sun, its colours from the address.
std::shared_ptr<const kit::Image> samplePicture(const std::string& address, int width, int height)
{
    // The hash of the address is the only source of variation, so one address gives the same
    // picture throughout a run. The hue lies between 0 and 359.
    const auto seed = static_cast<unsigned>(std::hash<std::string> {}(address));
    const double hue = static_cast<double>(seed % 360);
    kit::Image::Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // The sun's centre lies between 25% and 74.5% of the width, since the remainder runs from 0 to
    // 99. For a picture 640 wide that is 160 to 476.8.
    const double sunX = width * (0.25 + 0.5 * ((seed >> 9) % 100) / 100.0);
    const double sunY = height * 0.3;
    // Taking the shorter side keeps the sun clear of the grass. Its centre is at 30% of the height
    // and its radius at most 12% of it, so it ends by 42%, while the grass starts past 62%.
    const double sunR = std::min(width, height) * 0.12;
    for (int y = 0; y < height; ++y) {
        // Runs from 0 at the top row to just under 1 at the bottom one; the cast keeps the
        // division from being done in integers.
        const double t = static_cast<double>(y) / height;
        for (int x = 0; x < width; ++x) {
            // Red can drop below zero: with hue 359 and t 0.6 the sine is about -0.97, which gives
            // roughly -7. The clamp further down turns that into 0.
            double r = 90 + 100 * std::sin((hue / 360 + t) * 3.1);
            double g = 140 + 80 * t;
            double b = 220 - 150 * t;
            // The lower part replaces the sky colour with grass. In a picture 360 high this starts
            // at row 224, as 0.62 * 360 is 223.2.
            if (t > 0.62) {
                r = 40 + 30 * std::sin(hue);
                g = 150 - 40 * (t - 0.62);
                b = 70;
            }
            if (std::hypot(x - sunX, y - sunY) < sunR) {
                r = 255;
                g = 214;
                b = 90;
            }
            // Rows are stored one after another, four bytes to a pixel: in a picture 640 wide, x 2
            // on row 1 starts at byte (640 + 2) * 4 = 2568. Widening to size_t before multiplying
            // keeps the offset out of int arithmetic.
            auto* pixel = &bitmap.rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            // The clamp must come before the cast, because converting a double outside the range
            // of uint8_t is undefined.
            pixel[0] = static_cast<uint8_t>(std::clamp(r, 0.0, 255.0));
            pixel[1] = static_cast<uint8_t>(std::clamp(g, 0.0, 255.0));
            pixel[2] = static_cast<uint8_t>(std::clamp(b, 0.0, 255.0));
            pixel[3] = 255;
        }
    }
    return kit::Image::imageWithBitmap(std::move(bitmap));
}

// The viewer's sample user, signed in, or nobody.
// The root screen on its discovery tab; `then` runs once the tab shows.
std::shared_ptr<kit::ViewController> discovery(bool signedIn, std::function<void(DiscoveryViewController&)> then = {})
{
    SampleService::setSampleSession(signedIn ? SampleService::Session::SignedIn : SampleService::Session::SignedOut);
    CommunityGallery::putSamplePictures();
    auto master = std::make_shared<MasterViewController>();
    auto navigation = std::make_shared<BaseNavigationController>(master);
    // Posted, so it runs after the navigation controller has been returned. If the screen has been
    // released or its view has not loaded by then, neither the tap nor `then` happens.
    kit::RunLoop::main().post([weak = std::weak_ptr(master), then = std::move(then)] {
        auto screen = weak.lock();
        if (!screen || !screen->isViewLoaded())
            return;
        // The viewer's finger on the discovery tab's button.
        screen->masterView().discovery().sendActionsForControlEvents(kit::ControlEventTouchUpInside);
        // The search follows the tap in the same turn, so it counts on the discovery tab being
        // among the children by then; if it is not, `then` is dropped silently. An empty `then`,
        // the default, has to be skipped, as calling an empty std::function throws.
        for (const auto& child : screen->childViewControllers()) {
            if (auto* tab = dynamic_cast<DiscoveryViewController*>(child.get()); tab && then)
                then(*tab);
        }
    });
    return navigation;
}

// The news tab's feed on the followed users.
void showFollowed(DiscoveryViewController& tab)
{
    // Index 1 is the followed users' feed. The hot feed stays in place if the news page does not
    // exist yet.
    if (auto news = tab.newsContentViewController())
        news->contentView().toolbar()->setSelectedIndex(1);
}

// Once the feed has loaded: the viewer's finger on the arrow, or on a picture, of the row.
void afterLoad(DiscoveryViewController& tab, std::function<void(NewsCell&)> finger)
{
    // Kept as a weak pointer to the base class and cast back when the timer fires; a released page
    // gives null there, and the null is passed on to the check of `feed`.
    std::weak_ptr<kit::ViewController> weak = tab.newsContentViewController();
    kit::RunLoop::main().afterDelay(FingerDelay, [weak, finger = std::move(finger)] {
        auto news = std::dynamic_pointer_cast<NewsContentViewController>(weak.lock());
        auto feed = news ? news->hotNewsViewController() : nullptr;
        if (!feed)
            return;
        // Looks through the rows on screen only, so post 5001 has to be near the top of the sample
        // feed. If the feed has not loaded when the delay ends, no row matches and the finger does
        // nothing.
        for (const auto& visible : feed->tableView().visibleCells()) {
            auto* cell = dynamic_cast<NewsCell*>(visible.get());
            // The row's post is tested for null before its id is read. The return after the first
            // match keeps the finger from acting twice.
            if (cell && cell->newsCellView()->news() && cell->newsCellView()->news()->id() == "5001") {
                finger(*cell);
                return;
            }
        }
    });
}

// The post of the sample hot feed with that id.
std::shared_ptr<ResNews> samplePost(const std::string& id)
{
    auto answer = SampleService::answer("dongtai/hot");
    if (!answer || !answer->contains("dongtai"))
        return nullptr;
    for (const auto& post : (*answer)["dongtai"]) {
        // The ids in the answer file must be strings: value() falls back to the empty string when
        // the key is missing, but throws when the stored value is a number.
        if (post.value("id", std::string()) == id)
            return ResNews::initWithDictionary(post);
    }
    return nullptr;
}

// A post's detail as a feed opens it, its comments from `comments` ("dongtai/comment" answers);
// `finger` acts on its list once the comments have loaded.
std::shared_ptr<kit::ViewController> newsDetail(const std::string& postId, const std::string& comments, std::function<void(NewsCommentsViewController&)> finger = {})
{
    SampleService::setSampleSession(SampleService::Session::SignedIn);
    CommunityGallery::putSamplePictures();
    // The comments are chosen before the controller exists, so its first request already finds
    // them.
    SampleService::answerInTurn("dongtai/comment", { comments });
    auto detail = std::make_shared<NewsDetailViewController>();
    // samplePost searches just the "dongtai/hot" answer, so a post from another answer file would
    // arrive here as null.
    detail->setNews(samplePost(postId));
    auto navigation = std::make_shared<BaseNavigationController>(detail);
    if (finger) {
        std::weak_ptr<NewsDetailViewController> weak = detail;
        // The delay gives the comments time to load. The comments controller is checked again when
        // the timer fires, since the detail may be there without it.
        kit::RunLoop::main().afterDelay(FingerDelay, [weak, finger = std::move(finger)] {
            auto shown = weak.lock();
            if (shown && shown->newsCommentsViewController())
                finger(*shown->newsCommentsViewController());
        });
    }
    return navigation;
}

// One user's posts page. The session is the same for one's own page and another's; the user id,
// the title key and the "user/dongtai" answer chosen by the caller make the difference.
std::shared_ptr<kit::ViewController> userNews(const std::string& userId, const char* titleKey)
{
    SampleService::setSampleSession(SampleService::Session::SignedIn);
    CommunityGallery::putSamplePictures();
    auto page = std::make_shared<UserNewsContentViewController>();
    page->setUserId(userId);
    page->setTitle(kit::localizedString(titleKey));
    return std::make_shared<BaseNavigationController>(page);
}

// Sample photos for the users of the profile's and the follow lists' answer files.
void putSampleAvatars()
{
    auto& cache = kit::ImageLoader::shared().memoryCache();
    // An answer file whose users have photo addresses of their own must be added to this list, or
    // those photos will not be in the cache.
    for (const char* name : { "user/info", "user/following", "user/followers" }) {
        auto answer = SampleService::answer(name);
        if (!answer)
            continue;
        // A profile answer is itself one user, so it starts as a list of one. An answer with a
        // "users" array replaces that entry with the array's members, and the loop below then
        // treats both shapes alike.
        std::vector<nlohmann::json> users { *answer };
        if (answer->contains("users"))
            users.assign((*answer)["users"].begin(), (*answer)["users"].end());
        for (const auto& user : users) {
            const auto photo = user.value("photo_url", std::string());
            // An address already in the cache is left alone, so a user who appears in several
            // answers is drawn once.
            if (!photo.empty() && !cache.imageForKey(photo))
                cache.setImage(photo, samplePicture(photo, 96, 96));
        }
    }
}

// Another user's profile page, as a tap on a user opens it.
std::shared_ptr<kit::ViewController> userProfile(const char* infoAnswer)
{
    SampleService::setSampleSession(SampleService::Session::SignedIn);
    putSampleAvatars();
    // The user id below is fixed, so the profile variants differ through this answer alone.
    SampleService::answerInTurn("user/info", { infoAnswer });
    auto page = std::make_shared<UserProfileViewController>();
    page->setUserId("2002");
    return std::make_shared<BaseNavigationController>(page);
}

// A user's circle; `followers` chooses the second list once it shows.
std::shared_ptr<kit::ViewController> userCircle(const std::string& userId, bool followers)
{
    SampleService::setSampleSession(SampleService::Session::SignedIn);
    putSampleAvatars();
    auto circle = std::make_shared<UserCircleViewController>();
    circle->setUserId(userId);
    if (followers) {
        // The second list is chosen on a later turn, and only if the view has loaded by then,
        // because the change goes through the screen's tool bar.
        kit::RunLoop::main().post([weak = std::weak_ptr(circle)] {
            if (auto screen = weak.lock(); screen && screen->isViewLoaded())
                screen->toolBar()->setSelectedIndex(1);
        });
    }
    return std::make_shared<BaseNavigationController>(circle);
}

// The post editor, signed in, with a title, a text and `photos` made-up photos as the library
// picker hands them over (none: as it opens).
std::shared_ptr<kit::ViewController> postNews(const std::string& title, const std::string& text, int photos)
{
    SampleService::setSampleSession(SampleService::Session::SignedIn);
    // Pushed over a plain page, as the feeds push it, so it has its way back.
    auto navigation = std::make_shared<BaseNavigationController>(std::make_shared<BaseHudViewController>());
    auto editor = std::make_shared<PostNewsViewController>();
    navigation->pushViewController(editor, false);
    auto& page = editor->postNewsView();
    page.titleTextField()->setText(title);
    page.detailTextView()->setText(text);
    if (photos > 0) {
        std::vector<kit::PickedAsset> assets;
        for (int i = 0; i < photos; ++i) {
            kit::PickedAsset asset;
            // The two remainders mix the shapes: photo 0 is 640 by 360, photo 1 is 480 by 640,
            // photo 2 is 640 by 640 and photo 3 is 480 by 360. The number in the name gives the
            // photos different colours.
            asset.thumbnail = samplePicture("post-photo-" + std::to_string(i), i % 2 ? 480 : 640, i % 3 ? 640 : 360);
            asset.asset = kit::PhotoAsset::withImage(asset.thumbnail);
            assets.push_back(std::move(asset));
        }
        // The picker is never shown; it exists because the editor's callback takes one. Calling
        // the callback directly sends the photos through the same entry point as a real choice.
        // With no photos it is not called at all.
        auto picker = std::make_shared<kit::MultiPhotoPickerController>();
        editor->didFinishPickingAssets(*picker, assets);
    }
    return navigation;
}

}

// Walks the posts of the listed answers and caches a picture for the addresses of their photos and
// authors. Builders call it again for each screen they make; keys still in the cache are skipped,
// so a repeat call draws little or nothing.
void CommunityGallery::putSamplePictures()
{
    auto& cache = kit::ImageLoader::shared().memoryCache();
    for (const char* name : PictureAnswers) {
        auto answer = SampleService::answer(name);
        // An answer that is missing or has no post list is passed over, and the others still fill
        // the cache.
        if (!answer || !answer->contains("dongtai"))
            continue;
        for (const auto& post : (*answer)["dongtai"]) {
            if (post.contains("photos")) {
                int index = 0;
                for (const auto& photo : post["photos"]) {
                    const auto address = photo.value("f", std::string());
                    if (!address.empty() && !cache.imageForKey(address))
                        cache.setImage(address, samplePicture(address, index % 2 ? 480 : 640, index % 3 ? 480 : 360));
                    // Counts skipped photos too, so a photo's size does not depend on what was
                    // cached before.
                    ++index;
                }
            }
            if (post.contains("user")) {
                const auto photo = post["user"].value("photo_url", std::string());
                if (!photo.empty() && !cache.imageForKey(photo))
                    cache.setImage(photo, samplePicture(photo, 96, 96));
            }
        }
    }
}

// Answers are chosen inside the lambdas, not during registration, because several screens want
// different answers to the same request and the last choice made here would otherwise win.
void CommunityGallery::addTo(kit::ScreenViewer& viewer)
{
    viewer.addScreen("community.discovery", [] {
        SampleService::answerInTurn("dongtai/hot", { "dongtai/hot" });
        return discovery(true);
    });
    viewer.addScreen("community.discovery.empty", [] {
        SampleService::answerInTurn("dongtai/hot", { "dongtai/hot@empty" });
        return discovery(true);
    });
    viewer.addScreen("community.discovery.actions", [] {
        SampleService::answerInTurn("dongtai/hot", { "dongtai/hot" });
        return discovery(true, [](DiscoveryViewController& tab) {
            // The button is triggered directly on the row, without a touch position, so the row's
            // layout does not matter here.
            afterLoad(tab, [](NewsCell& cell) { cell.newsCellView()->actionButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside); });
        });
    });
    viewer.addScreen("community.pictures", [] {
        SampleService::answerInTurn("dongtai/hot", { "dongtai/hot" });
        return discovery(true, [](DiscoveryViewController& tab) {
            afterLoad(tab, [](NewsCell& cell) {
                // The viewer's finger on the second picture.
                if (auto* picture = cell.newsCellView()->newsImageView()->viewWithTag(1))
                    kit::Window::tapCentreOf(*picture);
            });
        });
    });
    viewer.addScreen("community.followed", [] {
        SampleService::answerInTurn("dongtai/explore", { "dongtai/explore" });
        return discovery(true, showFollowed);
    });
    // Signed out, and no answer is chosen for "dongtai/explore", unlike the two other followed
    // screens.
    viewer.addScreen("community.followed.loggedout", [] { return discovery(false, showFollowed); });
    viewer.addScreen("community.followed.empty", [] {
        SampleService::answerInTurn("dongtai/explore", { "dongtai/explore@empty" });
        return discovery(true, showFollowed);
    });
    viewer.addScreen("community.user.mine", [] {
        SampleService::answerInTurn("user/dongtai", { "user/dongtai" });
        return userNews("1001", "my_news");
    });
    viewer.addScreen("community.user.his", [] {
        SampleService::answerInTurn("user/dongtai", { "user/dongtai@his" });
        return userNews("2002", "his_news");
    });
    viewer.addScreen("community.profile", [] { return userProfile("user/info"); });
    viewer.addScreen("community.profile.followed", [] { return userProfile("user/info@followed"); });
    viewer.addScreen("community.profile.official", [] { return userProfile("user/info@official"); });
    viewer.addScreen("community.profile.failed", [] { return userProfile("user/info@missing"); });
    viewer.addScreen("community.circle", [] {
        SampleService::answerInTurn("user/following", { "user/following" });
        return userCircle("2002", false);
    });
    viewer.addScreen("community.circle.followers", [] {
        SampleService::answerInTurn("user/followers", { "user/followers" });
        return userCircle("2002", true);
    });
    viewer.addScreen("community.circle.mine.empty", [] {
        SampleService::answerInTurn("user/following", { "user/following@empty" });
        return userCircle("1001", false);
    });
    viewer.addScreen("community.postnews", [] { return postNews("", "", 0); });
    viewer.addScreen("community.postnews.photos", [] {
        return postNews("北看台的周末", "主场气氛太好了，终场前的绝杀让全场沸腾！下周客场继续支持。", 4);
    });
    viewer.addScreen("community.postnews.full", [] { return postNews("", "六张现场照片", 6); });
    viewer.addScreen("community.newsdetail", [] { return newsDetail("5001", "dongtai/comment"); });
    viewer.addScreen("community.newsdetail.empty", [] { return newsDetail("5002", "dongtai/comment@empty"); });
    viewer.addScreen("community.newsdetail.actions", [] {
        return newsDetail("5001", "dongtai/comment", [](NewsCommentsViewController& list) {
            // The post sits in the header of the comments list, so its button is reached through
            // there; without a header nothing is tapped.
            if (const auto& post = list.tableHeaderView())
                post->actionButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
        });
    });
}
