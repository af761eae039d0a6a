/*
 * Loads pictures into views from two loopback servers or a scripted transport, and tries the
 * memory and disk caches by themselves. A request puts the placeholder on its view, then takes the
 * picture from memory, from the disk folder or from a download, and its completion runs while the
 * test turns the run loop. The servers' handlers count each request by path, which is how the
 * tests tell a cached picture from one fetched again. Those counts and the flag that holds back
 * one answer are shared between the server threads and the test, under one mutex.
 */
#include "kit/images/ImageLoader.h"
#include "kit/base/Crypto.h"
#include "kit/base/DispatchQueue.h"
#include "kit/images/ImageCache.h"
#include "kit/images/ImageCacheDisk.h"
#include "kit/net/HttpClient.h"
#include "kit/store/Files.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/ScriptedTransport.h"
#include "tests/support/SparseFiles.h"
#include "tests/support/TestPictures.h"

#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>

using namespace kit;

namespace {

// The red value serves as the picture's identity: a test asks for a number in the address and
// finds the same number in the first pixel of what the view shows.
std::string pngOfColor(int width, int height, uint8_t red)
{
    return kit::toString(testsupport::pngOfColor(width, height, red));
}

// The red channel of a loaded picture's first pixel, -1 for none.
int redOf(const std::shared_ptr<const Image>& image)
{
    // Covers a missing picture, one without a bitmap and one without pixels. No red value from 0
    // to 255 equals the -1 returned, so a wait for a certain red goes on until a real picture is
    // there.
    if (!image || !image->bitmap() || image->bitmap()->rgba.empty())
        return -1;
    return image->bitmap()->rgba[0];
}

class ImageLoaderTest : public testsupport::PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        placeholder = Image::imageNamed("avatar_default");
        // The tests compare the placeholder by pointer, so its look does not matter, but it must
        // not be null. Where the named picture is not found, a single pixel takes its place.
        if (!placeholder)
            placeholder = Image::imageWithBitmap(Image::Bitmap { 1, 1, { 1, 2, 3, 255 } });
        auto& s = server.server();
        // The number in the address becomes one byte of colour, so addresses have to stay within 0
        // to 255; 256 would wrap round to 0.
        s.Get(R"(/red/(\d+)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
            count(req.path);
            res.set_content(pngOfColor(8, 8, static_cast<uint8_t>(std::stoi(req.matches[1]))), "image/png");
        });
        s.Get("/held.png", [this](const httplib::Request& req, httplib::Response& res) {
            // Counted before the lock below is taken, because count() locks the same mutex, which
            // a thread cannot take twice.
            count(req.path);
            std::unique_lock lock(mutex);
            // The wait gives the mutex up, so other handlers can go on counting meanwhile. Once
            // `release` is true later requests pass straight through, and the limit of ten seconds
            // keeps a failed test from holding the server's thread for good.
            released.wait_for(lock, std::chrono::seconds(10), [this] { return release; });
            res.set_content(pngOfColor(8, 8, 7), "image/png");
        });
        s.Get("/missing.png", [this](const httplib::Request& req, httplib::Response& res) {
            count(req.path);
            res.status = 404;
        });
        s.Get("/damaged.png", [this](const httplib::Request& req, httplib::Response& res) {
            count(req.path);
            auto bytes = pngOfColor(8, 8, 9);
            // Half of the file is cut away and what is left past byte 40 is overwritten. A PNG's
            // signature and IHDR chunk end at byte 33, so the overwriting leaves the dimensions
            // alone, and it is the picture data that cannot be read.
            bytes.resize(bytes.size() / 2);
            for (size_t i = 40; i < bytes.size(); ++i)
                bytes[i] = static_cast<char>(i * 7);
            res.set_content(bytes, "image/png");
        });
        s.Get("/text.png", [this](const httplib::Request& req, httplib::Response& res) {
            count(req.path);
            // The content type claims a picture while the bytes are text, so the refusal has to
            // come from looking at the bytes.
            res.set_content("<html>not a picture</html>", "image/png");
        });
        s.Get("/huge-dimensions.png", [this](const httplib::Request& req, httplib::Response& res) {
            count(req.path);
            auto bytes = pngOfColor(8, 8, 9);
            // IHDR width and height: 60000 x 60000, a bomb of 14 GB of pixels.
            const unsigned char side[4] = { 0x00, 0x00, 0xEA, 0x60 };
            bytes.replace(16, 4, reinterpret_cast<const char*>(side), 4);
            bytes.replace(20, 4, reinterpret_cast<const char*>(side), 4);
            res.set_content(bytes, "image/png");
        });
        s.Get("/many-scans.jpg", [this](const httplib::Request& req, httplib::Response& res) {
            count(req.path);
            // Each scan of a progressive JPEG can go over the whole picture again, so the work of
            // decoding grows with the number of scans while the file stays small.
            res.set_content(kit::toString(testsupport::progressiveJpegWithScans(600)), "image/jpeg");
        });
        s.Get("/huge-bytes.png", [this](const httplib::Request& req, httplib::Response& res) {
            count(req.path);
            // A whole, readable picture comes first and 200 KiB of filling after it, so the
            // length, past the 100 KiB that makeLoader allows, is the reason to refuse it.
            res.set_content(pngOfColor(8, 8, 9) + std::string(200 * 1024, 'x'), "image/png");
        });
        // Pictures served through another host: "/moved/N.png" sends its caller to the other
        // server's "/red/N.png".
        s.Get(R"(/moved/(\d+)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
            count(req.path);
            // The other server's address is built when a request comes, not when the route is
            // registered, since that server is started further down.
            res.set_redirect(pictureHost.url("/red/" + std::string(req.matches[1]) + ".png"), 302);
        });
        pictureHost.server().Get(R"(/red/(\d+)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
            // The prefix keeps these counts apart from those of the first server, which has the
            // same "/red/" paths.
            count("pictureHost" + req.path);
            res.set_content(pngOfColor(8, 8, static_cast<uint8_t>(std::stoi(req.matches[1]))), "image/png");
        });
        // All routes are registered by now, so no server thread looks through them while they are
        // still being added.
        server.start();
        pictureHost.start();
        loader = makeLoader();
    }

    // A held answer is let go first, so no handler sits out its ten seconds while the test ends.
    // The loader then goes before the base class takes down what it set up.
    void TearDown() override
    {
        {
            std::lock_guard lock(mutex);
            release = true;
        }
        released.notify_all();
        loader.reset();
        PlatformTest::TearDown();
    }

    std::shared_ptr<ImageLoader> makeLoader(ImageLoader::Configuration configuration = {})
    {
        // Loaders made in one test share this folder unless told otherwise, which is what lets a
        // second loader act as a restarted app and find the files of the first.
        if (configuration.diskFolder.empty())
            configuration.diskFolder = tempRoot / "image-cache";
        // Set after the caller's configuration, so it holds for each loader made here, whatever
        // limit was passed in.
        configuration.maximumDownloadLength = 100 * 1024;
        return ImageLoader::create(configuration);
    }

    void count(const std::string& path)
    {
        std::lock_guard lock(mutex);
        ++hits[path];
    }
    int hitsOf(const std::string& path)
    {
        std::lock_guard lock(mutex);
        // An address that was not asked for yet gets an entry of zero here, so the tests can
        // compare with 0 or wait for 1 without a check of their own.
        return hits[path];
    }
    void releaseHeld()
    {
        {
            std::lock_guard lock(mutex);
            release = true;
        }
        released.notify_all();
    }

    // What a load ended with. If `done` is still false the wait ran out, and an empty error then
    // does not mean success, so a test should look at `done` or at the picture too.
    struct Outcome {
        bool done = false;
        std::shared_ptr<const Image> image;
        std::optional<Error> error;
    };
    // Loads into a view and waits (real time, bounded) for the completion.
    Outcome load(ImageLoader& on, const std::shared_ptr<ImageView>& view, const std::string& url, ImageLoaderOptions options = ImageLoaderOptions::None)
    {
        // Held by the completion as well as by this function: if the wait runs out and the
        // completion comes later, it writes into memory that is still there.
        auto outcome = std::make_shared<Outcome>();
        on.setImageWithURL(view, url, placeholder, options, [outcome](const auto& image, const auto& error, const std::string&) {
            outcome->done = true;
            outcome->image = image;
            outcome->error = error;
        });
        runUntil([&] { return outcome->done; });
        return *outcome;
    }

    testsupport::LoopbackServer server;
    testsupport::LoopbackServer pictureHost;
    std::shared_ptr<ImageLoader> loader;
    std::shared_ptr<const Image> placeholder;
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    std::map<std::string, int> hits;
};

TEST_F(ImageLoaderTest, ShowsThePlaceholderAtOnceThenThePictureThenHitsTheMemoryCache)
{
    auto view = std::make_shared<ImageView>();
    bool done = false;
    loader->setImageWithURL(view, server.url("/red/10.png"), placeholder, ImageLoaderOptions::None,
        [&](const auto& image, const auto& error, const std::string& url) {
            done = true;
            EXPECT_EQ(10, redOf(image));
            EXPECT_FALSE(error);
            EXPECT_EQ(server.url("/red/10.png"), url);
        });
    // Checked before the run loop turns, so the placeholder has to be on the view by the time the
    // call returns.
    EXPECT_EQ(placeholder, view->image());
    ASSERT_TRUE(runUntil([&] { return done; }));
    EXPECT_EQ(10, redOf(view->image()));
    EXPECT_EQ((Size { 8, 8 }), view->image()->size());

    // A second view gets the same picture before the call returns, without a download.
    auto other = std::make_shared<ImageView>();
    bool hit = false;
    loader->setImageWithURL(other, server.url("/red/10.png"), placeholder, ImageLoaderOptions::None,
        [&](const auto&, const auto&, const std::string&) { hit = true; });
    // Nothing was waited for since the request, so the completion of a memory hit has to run
    // inside the call itself.
    EXPECT_TRUE(hit);
    EXPECT_EQ(view->image(), other->image());
    EXPECT_EQ(1, hitsOf("/red/10.png"));
}

TEST_F(ImageLoaderTest, TwoViewsAskingOneAddressShareOneDownload)
{
    auto a = std::make_shared<ImageView>();
    auto b = std::make_shared<ImageView>();
    loader->setImageWithURL(a, server.url("/red/20.png"), placeholder);
    // Asked before the run loop has turned, so the first picture cannot be in the cache yet and
    // the second view has to join the download.
    loader->setImageWithURL(b, server.url("/red/20.png"), placeholder);
    ASSERT_TRUE(runUntil([&] { return redOf(a->image()) == 20 && redOf(b->image()) == 20; }));
    EXPECT_EQ(1, hitsOf("/red/20.png"));
}

TEST_F(ImageLoaderTest, TheDiskCacheSurvivesARestartAndADamagedFileIsAMiss)
{
    auto url = server.url("/red/30.png");
    // The view is a temporary that lives until the whole expression ends, and so through the wait
    // inside load(). That matters because a request ends along with its view.
    EXPECT_EQ(30, redOf(load(*loader, std::make_shared<ImageView>(), url).image));
    auto file = tempRoot / "image-cache" / ImageCacheDisk::fileNameForKey(url);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(40u, file.filename().string().size());

    // A new loader (a restarted app) reads the file instead of the server.
    loader = makeLoader();
    EXPECT_EQ(30, redOf(load(*loader, std::make_shared<ImageView>(), url).image));
    EXPECT_EQ(1, hitsOf("/red/30.png"));

    // Damaged files: cut short, or bytes changed inside the picture. Each is a miss, fetched again.
    for (int round = 0; round < 2; ++round) {
        // Read anew in each round, because the fetch of the round before has put a sound file back
        // in place of the damaged one.
        auto bytes = readFile(file);
        ASSERT_TRUE(bytes);
        if (round == 0)
            bytes->resize(bytes->size() - 10);
        else
            for (size_t i = bytes->size() - 30; i < bytes->size(); ++i)
                (*bytes)[i] ^= 0x5A;
        ASSERT_TRUE(writeFileAtomically(file, *bytes));
        loader = makeLoader();
        EXPECT_EQ(30, redOf(load(*loader, std::make_shared<ImageView>(), url).image)) << round;
        // One download came before the loop and one comes with each round: 2 after the cut file, 3
        // after the changed one.
        EXPECT_EQ(2 + round, hitsOf("/red/30.png")) << round;
    }
}

TEST_F(ImageLoaderTest, AReusedViewNeverShowsTheEarlierAddressPicture)
{
    auto cell = std::make_shared<ImageView>();
    bool heldCompleted = false;
    loader->setImageWithURL(cell, server.url("/held.png"), placeholder, ImageLoaderOptions::None,
        [&](const auto&, const auto&, const std::string&) { heldCompleted = true; });
    // Waits until the request has reached the server, so that the view is reused with a download
    // really under way and not merely queued.
    ASSERT_TRUE(runUntil([&] { return hitsOf("/held.png") == 1; }));
    // The row is reused for another address before the first picture came.
    auto outcome = load(*loader, cell, server.url("/red/40.png"));
    EXPECT_EQ(40, redOf(cell->image()));
    // The first download had nobody waiting and was cancelled: it never reaches the row.
    releaseHeld();
    auto second = std::make_shared<ImageView>();
    // A whole further load after the release turns the run loop for a while, which gives a late
    // held picture the chance to land on the row if it were going to.
    load(*loader, second, server.url("/red/41.png"));
    EXPECT_EQ(40, redOf(cell->image()));
    EXPECT_FALSE(heldCompleted);
    EXPECT_EQ(0u, loader->runningDownloads());
}

TEST_F(ImageLoaderTest, AViewAskedAgainForItsAddressKeepsTheDownloadUnderWay)
{
    // A head redrawn while its photo is on the wire asks its view for the same address again: the
    // download goes on, and both requests complete once.
    auto view = std::make_shared<ImageView>();
    int firstCompleted = 0;
    int secondCompleted = 0;
    loader->setImageWithURL(view, server.url("/held.png"), placeholder, ImageLoaderOptions::RetryFailed,
        [&](const auto&, const auto&, const std::string&) { ++firstCompleted; });
    // The second request has to come while the first is on the wire; asked sooner, it would not
    // show that a running download is kept.
    ASSERT_TRUE(runUntil([&] { return hitsOf("/held.png") == 1; }));
    loader->setImageWithURL(view, server.url("/held.png"), placeholder, ImageLoaderOptions::RetryFailed,
        [&](const auto& image, const auto& error, const std::string&) {
            ++secondCompleted;
            EXPECT_EQ(7, redOf(image));
            EXPECT_FALSE(error);
        });
    EXPECT_EQ(placeholder, view->image());
    EXPECT_EQ(1u, loader->runningDownloads());
    releaseHeld();
    ASSERT_TRUE(runUntil([&] { return secondCompleted == 1; }));
    EXPECT_EQ(7, redOf(view->image()));
    // Looked at after the second completion, so a first completion that was dropped, or run twice
    // by then, would show as 0 or 2.
    EXPECT_EQ(1, firstCompleted);
    EXPECT_EQ(1, hitsOf("/held.png"));
    EXPECT_EQ(0u, loader->runningDownloads());
}

TEST_F(ImageLoaderTest, AnEarlierRequestOfASharedDownloadDoesNotLandOnAReusedView)
{
    // Two rows wait for the held picture; one row is reused for another address. The download runs
    // on for the other row, and only that row gets it.
    auto reused = std::make_shared<ImageView>();
    auto waiting = std::make_shared<ImageView>();
    loader->setImageWithURL(reused, server.url("/held.png"), placeholder);
    loader->setImageWithURL(waiting, server.url("/held.png"), placeholder);
    ASSERT_TRUE(runUntil([&] { return hitsOf("/held.png") == 1; }));
    auto replacement = placeholder;
    // This address is refused without a download, so the row keeps its placeholder. Any other
    // picture on it afterwards could only have come from its earlier request.
    loader->setImageWithURL(reused, "ftp://127.0.0.1/x.png", replacement);
    releaseHeld();
    ASSERT_TRUE(runUntil([&] { return redOf(waiting->image()) == 7; }));
    EXPECT_EQ(replacement, reused->image());
}

TEST_F(ImageLoaderTest, PicturesAreNotDecodedOnTheQueueOfTheApiAnswers)
{
    // Every thread of the answers' decoding queue is taken and held.
    std::mutex hold;
    std::condition_variable freed;
    bool free = false;
    auto answers = HttpClient::processingQueue();
    for (int i = 0; i < 256; ++i) {
        // The jobs refer to the mutex, the condition and the flag on this test's stack, so they
        // must all have ended before the function returns.
        answers->async([&] {
            std::unique_lock lock(hold);
            freed.wait_for(lock, std::chrono::seconds(20), [&] { return free; });
        });
    }
    auto view = std::make_shared<ImageView>();
    auto outcome = load(*loader, view, server.url("/red/30.png"));
    {
        std::lock_guard lock(hold);
        free = true;
    }
    freed.notify_all();
    // Comes before the first ASSERT, which returns from the test when it fails and would leave
    // jobs waiting on variables that are gone.
    answers->waitUntilIdle();
    ASSERT_TRUE(outcome.done);
    EXPECT_FALSE(outcome.error);
    EXPECT_EQ(30, redOf(outcome.image));
}

TEST_F(ImageLoaderTest, APictureServedThroughAnotherHostFollowsItsRedirect)
{
    auto view = std::make_shared<ImageView>();
    auto outcome = load(*loader, view, server.url("/moved/60.png"));
    ASSERT_TRUE(outcome.done);
    // The message reads the error without a check, which works because it is evaluated only when
    // the expectation fails, and then there is an error.
    EXPECT_FALSE(outcome.error) << toString(*outcome.error);
    EXPECT_EQ(60, redOf(view->image()));
    EXPECT_EQ(1, hitsOf("pictureHost/red/60.png"));
    // Kept under the address asked for.
    EXPECT_TRUE(std::filesystem::exists(tempRoot / "image-cache" / ImageCacheDisk::fileNameForKey(server.url("/moved/60.png"))));
}

TEST_F(ImageLoaderTest, AFailedAddressIsTriedAgainOnlyWithTheRetryOption)
{
    auto view = std::make_shared<ImageView>();
    auto first = load(*loader, view, server.url("/missing.png"));
    ASSERT_TRUE(first.error);
    EXPECT_EQ(-1011, first.error->code);
    EXPECT_EQ(placeholder, view->image());
    EXPECT_TRUE(loader->isFailedURL(server.url("/missing.png")));

    auto again = load(*loader, view, server.url("/missing.png"));
    ASSERT_TRUE(again.error);
    EXPECT_EQ(ImageLoaderErrorDomain, again.error->domain);
    // The second error is the loader's own and not the -1011 that the 404 gave, so a caller can
    // tell an address refused from memory from one that was asked again. The count of one request
    // confirms it.
    EXPECT_EQ(static_cast<long>(ImageLoaderError::FailedBefore), again.error->code);
    EXPECT_EQ(1, hitsOf("/missing.png"));

    auto retried = load(*loader, view, server.url("/missing.png"), ImageLoaderOptions::RetryFailed);
    ASSERT_TRUE(retried.error);
    EXPECT_EQ(-1011, retried.error->code);
    EXPECT_EQ(2, hitsOf("/missing.png"));
}

TEST_F(ImageLoaderTest, RefusesAddressesThatAreNotHttps)
{
    struct Case {
        std::string url;
        long code;
    };
    // One row for each way to be refused: plain http, schemes other than http and https, text that
    // is no address, and an https address whose only trouble is a length of over a megabyte. The
    // code tells these apart.
    const Case cases[] = {
        { "http://example.com/a.png", static_cast<long>(URLError::SecureConnectionRequired) },
        { "ftp://127.0.0.1/a.png", static_cast<long>(URLError::UnsupportedURL) },
        { "file:///etc/passwd", static_cast<long>(URLError::UnsupportedURL) },
        { "javascript:alert(1)", static_cast<long>(URLError::UnsupportedURL) },
        { "data:image/png;base64,iVBORw0KGgo=", static_cast<long>(URLError::UnsupportedURL) },
        { "", static_cast<long>(URLError::UnsupportedURL) },
        { "not a url", static_cast<long>(URLError::UnsupportedURL) },
        // Longer than any server takes: a logo address made of an identity of a megabyte.
        { "https://img.kaxolin.test/team/b/" + std::string(1 << 20, 'x') + ".png", static_cast<long>(URLError::BadURL) },
    };
    for (const auto& c : cases) {
        auto view = std::make_shared<ImageView>();
        std::optional<Error> error;
        bool done = false;
        loader->setImageWithURL(view, c.url, placeholder, ImageLoaderOptions::RetryFailed,
            [&](const auto& image, const auto& e, const std::string&) {
                done = true;
                error = e;
                EXPECT_FALSE(image);
            });
        // Cut to 60 characters, because the last address would put a megabyte into each failure
        // message.
        SCOPED_TRACE(c.url.substr(0, 60));
        // The run loop has not turned since the call, so a refusal has to be reported before the
        // call returns.
        EXPECT_TRUE(done);
        ASSERT_TRUE(error);
        EXPECT_EQ(c.code, error->code);
        EXPECT_EQ(placeholder, view->image());
    }
    EXPECT_EQ(0u, loader->runningDownloads());
}

TEST_F(ImageLoaderTest, DamagedAndOversizedPicturesLeaveThePlaceholder)
{
    struct Case {
        std::string path;
        std::string domain;
        long code;
    };
    // The domain shows which stage refuses. The file with too many bytes fails in the download and
    // carries the URL domain, while the others arrive whole and are refused by the loader once it
    // looks at them.
    const Case cases[] = {
        { "/damaged.png", ImageLoaderErrorDomain, static_cast<long>(ImageLoaderError::Unreadable) },
        { "/text.png", ImageLoaderErrorDomain, static_cast<long>(ImageLoaderError::Unreadable) },
        { "/huge-dimensions.png", ImageLoaderErrorDomain, static_cast<long>(ImageLoaderError::TooLarge) },
        { "/huge-bytes.png", URLErrorDomain, static_cast<long>(URLError::DataLengthExceedsMaximum) },
        { "/many-scans.jpg", ImageLoaderErrorDomain, static_cast<long>(ImageLoaderError::Unreadable) },
    };
    for (const auto& c : cases) {
        auto view = std::make_shared<ImageView>();
        auto outcome = load(*loader, view, server.url(c.path));
        ASSERT_TRUE(outcome.done) << c.path;
        ASSERT_TRUE(outcome.error) << c.path;
        EXPECT_EQ(c.domain, outcome.error->domain) << c.path;
        EXPECT_EQ(c.code, outcome.error->code) << c.path;
        EXPECT_EQ(placeholder, view->image()) << c.path;
        // Refused bytes must not be written to disk, or a restarted app would find them there in
        // place of a picture.
        EXPECT_FALSE(std::filesystem::exists(tempRoot / "image-cache" / ImageCacheDisk::fileNameForKey(server.url(c.path)))) << c.path;

        // Refused bytes would be refused again: even a load that retries failed addresses fails at
        // once, with the same error, and nothing is downloaded.
        bool done = false;
        std::optional<Error> again;
        loader->setImageWithURL(view, server.url(c.path), placeholder, ImageLoaderOptions::RetryFailed,
            [&](const auto&, const auto& error, const std::string&) {
                done = true;
                again = error;
            });
        EXPECT_TRUE(done) << c.path;
        ASSERT_TRUE(again) << c.path;
        // The code is the one from the first load, not FailedBefore, and the request count stays
        // at one: the retry option does not reach past a refusal of the bytes themselves, as it
        // does for the 404 above.
        EXPECT_EQ(c.code, again->code) << c.path;
        EXPECT_EQ(1, hitsOf(c.path)) << c.path;
    }
}

TEST_F(ImageLoaderTest, KeepsToTheLimitOfDownloadsAtOnce)
{
    ImageLoader::Configuration configuration;
    configuration.maximumConcurrentDownloads = 3;
    loader = makeLoader(configuration);
    std::vector<std::shared_ptr<ImageView>> views;
    unsigned most = 0;
    for (int i = 0; i < 12; ++i) {
        views.push_back(std::make_shared<ImageView>());
        loader->setImageWithURL(views.back(), server.url("/red/" + std::to_string(100 + i) + ".png"), placeholder);
    }
    ASSERT_TRUE(runUntil([&] {
        // Sampled each time the wait checks its condition. The comparison with exactly 3 below
        // works both ways: more would break the limit, and fewer would mean the slots were not
        // filled.
        most = std::max(most, loader->runningDownloads());
        return std::all_of(views.begin(), views.end(), [](const auto& v) { return redOf(v->image()) >= 100; });
    }));
    EXPECT_EQ(3u, most);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(100 + i, redOf(views[static_cast<size_t>(i)]->image()));
}

// Views that go away while their pictures are on a slow network: their requests go with them, and
// a download nobody waits for any more is cancelled, so the next screen's pictures start at once.
TEST_F(ImageLoaderTest, ViewsThatGoAwayGiveUpTheirDownloadsToTheNextScreen)
{
    auto slow = ScriptedTransport::create(); // no answer: every call stays open
    ImageLoader::Configuration configuration;
    configuration.transport = slow;
    loader = makeLoader(configuration);
    // Read from the loader rather than written as a number, so the test follows the default if
    // that changes.
    const unsigned slots = loader->configuration().maximumConcurrentDownloads;
    auto address = [](int i) { return "https://img.kaxolin.test/news/" + std::to_string(i) + ".png"; };

    // A screen of more pictures than download slots, one of them shown twice; a view of another
    // screen shares one of its downloads.
    std::vector<std::shared_ptr<ImageView>> screen;
    int completions = 0;
    // Two pictures more than there are slots, so that two downloads stay queued behind the running
    // ones.
    for (unsigned i = 0; i < slots + 2; ++i) {
        screen.push_back(std::make_shared<ImageView>());
        loader->setImageWithURL(screen.back(), address(static_cast<int>(i)), placeholder, ImageLoaderOptions::None,
            [&](const auto&, const auto&, const std::string&) { ++completions; });
    }
    screen.push_back(std::make_shared<ImageView>());
    loader->setImageWithURL(screen.back(), address(0), placeholder);
    auto elsewhere = std::make_shared<ImageView>();
    loader->setImageWithURL(elsewhere, address(1), placeholder);
    // The two extra views ask for addresses 0 and 1, which are already on their way, so they add
    // nothing to either count.
    ASSERT_TRUE(runUntil([&] { return loader->runningDownloads() == slots && loader->queuedDownloads() == 2; }));
    advance(5);
    ASSERT_EQ(slow->callCount(), slots);

    // The user leaves the screen: its views go, one after the other. A picture that was waiting may
    // start as another's download ends, but goes with its own view in turn.
    screen.clear();
    EXPECT_EQ(loader->runningDownloads(), 1u) << "only the download another view waits for runs on";
    EXPECT_EQ(loader->queuedDownloads(), 0u);
    advance(0);
    // May be more than the number of slots: as the views go one by one, a queued download can be
    // sent in the place of a cancelled one before its own view goes too.
    const size_t sent = slow->callCount();
    for (size_t i = 0; i < sent; ++i)
        EXPECT_EQ(slow->call(i).cancelled, slow->call(i).url() != address(1)) << slow->call(i).url();

    // The next screen's pictures go on the wire at once.
    std::vector<std::shared_ptr<ImageView>> next;
    for (int i = 0; i < 3; ++i) {
        next.push_back(std::make_shared<ImageView>());
        loader->setImageWithURL(next.back(), address(100 + i), placeholder);
    }
    ASSERT_TRUE(runUntil([&] { return slow->callCount() == sent + 3; }));
    // The shared download from the screen before, and the three new ones.
    EXPECT_EQ(loader->runningDownloads(), 4u);
    EXPECT_EQ(loader->queuedDownloads(), 0u);

    // The shared download lands on the view still there; the requests of the views gone never run.
    auto index = [&](const std::string& url) {
        for (size_t i = 0; i < slow->callCount(); ++i)
            if (slow->call(i).url() == url)
                return i;
        return size_t(-1);
    };
    auto picture = ScriptedTransport::Answer::text(pngOfColor(8, 8, 51), "image/png");
    slow->respond(index(address(1)), picture);
    slow->respond(index(address(101)), picture);
    ASSERT_TRUE(runUntil([&] { return redOf(elsewhere->image()) == 51 && redOf(next[1]->image()) == 51; }));
    // The completions of the first screen were for views that are gone. One of them had asked for
    // the shared address, and even its completion must not run when that picture arrives.
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(loader->runningDownloads(), 2u);
    EXPECT_EQ(slow->callCount(), sent + 3);
    // Two of the four downloads have been answered. The other two would stay open, so they are
    // ended before the test's objects go.
    slow->cancelOpenCalls();
    advance(0);
}

TEST(ImageCacheTest, DropsTheLeastRecentlyUsedPicturesPastItsBound)
{
    auto picture = [](uint8_t tag) { return Image::imageWithBitmap(Image::Bitmap { 4, 4, std::vector<uint8_t>(64, tag) }); };
    // A picture costs its bytes of pixels: 4 x 4 pixels of 4 bytes make 64, so the bound of 128
    // holds exactly two.
    ImageCache cache(64 * 2); // two 4x4 pictures
    cache.setImage("a", picture(1));
    cache.setImage("b", picture(2));
    ASSERT_TRUE(cache.imageForKey("a")); // "a" is now the most recently used
    cache.setImage("c", picture(3));
    EXPECT_TRUE(cache.imageForKey("a"));
    EXPECT_FALSE(cache.imageForKey("b"));
    EXPECT_TRUE(cache.imageForKey("c"));
    EXPECT_EQ(128u, cache.totalCost());
    // A picture larger than the whole bound is not kept and evicts nothing.
    cache.setImage("big", Image::imageWithBitmap(Image::Bitmap { 8, 8, std::vector<uint8_t>(256, 9) }));
    EXPECT_FALSE(cache.imageForKey("big"));
    EXPECT_EQ(2u, cache.count());
    // Lowering the bound evicts at once, without waiting for the next picture. The lookups above
    // touched "a" and then "c", so "a" is the one to go.
    cache.setCostLimit(64);
    EXPECT_EQ(1u, cache.count());
    EXPECT_TRUE(cache.imageForKey("c"));
}

TEST(ImageCacheDiskTest, RemovesTheFilesUsedLeastRecentlyPastItsBound)
{
    auto folder = testsupport::makeTempFolder("image-disk");
    {
        Bytes kilobyte(1000, 7);
        // The bound is 2692 bytes. Two files of 1000 bytes fit with their heads, but three would
        // take over 3000, so the third store has to push one out.
        ImageCacheDisk disk(folder, 2500 + 3 * 64);
        disk.storeData("https://a/1", kilobyte);
        disk.storeData("https://a/2", kilobyte);
        ASSERT_TRUE(disk.dataForKey("https://a/1")); // read: now the most recent
        disk.storeData("https://a/3", kilobyte);
        EXPECT_TRUE(disk.dataForKey("https://a/1"));
        EXPECT_FALSE(disk.dataForKey("https://a/2"));
        EXPECT_EQ(kilobyte, disk.dataForKey("https://a/3"));
        EXPECT_LE(disk.totalSize(), 2500u + 3 * 64);
        // A file bigger than the bound is not kept.
        disk.storeData("https://a/4", Bytes(5000, 1));
        EXPECT_FALSE(disk.dataForKey("https://a/4"));
        // Other files in the folder are not the cache's.
        ASSERT_TRUE(writeFileAtomically(folder / "notes.txt", toBytes("keep")));
        disk.removeAll();
        EXPECT_TRUE(std::filesystem::exists(folder / "notes.txt"));
        // The notes file is still in the folder, so a total of zero also shows that files which
        // are not the cache's are not counted.
        EXPECT_EQ(0u, disk.totalSize());
    }
    std::filesystem::remove_all(folder);
}

// A file in an address's place that is longer than the bound is a miss and goes unread, even one
// whose head names the address and the length (a sparse file of 5 GB); a damaged one is a miss
// and goes too. The address is then kept anew.
TEST(ImageCacheDiskTest, AFileLongerThanTheBoundOrDamagedIsAMissAndGoes)
{
    const auto folder = testsupport::makeTempFolder("image-disk");
    constexpr uint64_t Bound = 64 * 1024;
    const std::string key = "https://a/picture.png";
    const Bytes data(100, 7);
    ImageCacheDisk disk(folder, Bound);
    const auto file = folder / ImageCacheDisk::fileNameForKey(key);
    disk.storeData(key, data);
    // Taken as a sample of what the cache writes: a head followed by the data. The planted files
    // below are built from it, so the test needs to know little of the head's layout.
    const auto stored = readFile(file);
    ASSERT_TRUE(stored);
    // The same data under another address, so that this file, put in the first one's place, is
    // whole in itself and differs by its head.
    disk.storeData("https://a/other.png", data);
    const auto otherFile = readFile(folder / ImageCacheDisk::fileNameForKey("https://a/other.png"));
    ASSERT_TRUE(otherFile);
    // The file's head (everything before the data) as it would be for `length` bytes of data: its
    // last 8 bytes are the length, least significant first.
    auto headFor = [&](uint64_t length) {
        Bytes head(stored->begin(), stored->end() - static_cast<long>(data.size()));
        for (size_t i = 0; i < 8; ++i)
            head[head.size() - 8 + i] = static_cast<uint8_t>(length >> (8 * i));
        return head;
    };
    const uint64_t headBytes = stored->size() - data.size();

    struct Case {
        const char* what;
        std::function<bool()> plant;
    };
    const Case cases[] = {
        { "a sparse file of 5 GB, its head whole", [&] { return testsupport::plantSparseFile(file, uint64_t(5) << 30, headFor((uint64_t(5) << 30) - headBytes)); } },
        { "one byte past the bound, its head whole", [&] { return testsupport::plantSparseFile(file, Bound + 1, headFor(Bound + 1 - headBytes)); } },
        { "cut short", [&] { return writeFileAtomically(file, Bytes(stored->begin(), stored->end() - 1)).ok(); } },
        { "another address's file", [&] { return writeFileAtomically(file, *otherFile).ok(); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.plant());
        const uint64_t before = testsupport::bytesReadSoFar();
        EXPECT_FALSE(disk.dataForKey(key));
        // A file of 64 KiB and one byte would go well past 4096 if it were read, so the size has
        // to be checked first. The small files in the other rows stay under the figure even when
        // read whole.
        EXPECT_LT(testsupport::bytesReadSoFar() - before, 4096u) << "read past what the cache writes";
        EXPECT_FALSE(std::filesystem::exists(file)) << "kept";
        disk.storeData(key, data);
        EXPECT_EQ(disk.dataForKey(key), data);
        // After the file of 5 GB this also shows that a planted file's size is not left in the
        // cache's sum.
        EXPECT_LE(disk.totalSize(), Bound);
    }
    std::filesystem::remove_all(folder);
}

}
