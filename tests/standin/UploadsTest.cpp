// Pictures users upload: files of the data folder named by their content's SHA-256, once each,
// referred to from their rows; a post takes at most six of at most 4 MB each, and a user's
// pictures, profile photos included, stay under a cap. Each refusal says why and keeps nothing.
#include "standin/Server.h"
#include "standin/community/Base64Text.h"
#include "standin/community/CommunityModule.h"
#include "standin/community/CommunityPictures.h"
#include "standin/storage/PictureFiles.h"
#include "standin/storage/SqlConnection.h"
#include "tests/standin/DataFolderFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <utility>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using nlohmann::json;

class UploadsTest : public standintest::DataFolderFixture {
protected:
    static constexpr double Start = 1797040800;
    static constexpr std::int64_t Cap = 300 * 1024;

    void SetUp() override
    {
        DataFolderFixture::SetUp();
        standin::ServerOptions options;
        options.userCount = 10;
        options.uploadBytesPerUser = Cap;
        m_server = makeServer(std::move(options), Start);
        m_author = m_server->withWorld([&] {
            for (const auto* user : m_server->users().all()) {
                if (!user->mobile.empty())
                    return user->id;
            }
            return std::int64_t(0);
        });
        m_token = m_server->withWorld([&] { return m_server->sessions().issue(m_author, Start).token; });
    }
    standin::Answer postAnswer(const std::vector<std::string>& pictures, std::string count = {})
    {
        standin::Call call;
        call.version = "v1";
        call.path = "dongtai/post";
        call.httpMethod = "POST";
        call.params = { { "token", m_token }, { "text", "看台上" }, { "photo_cnt", count.empty() ? std::to_string(pictures.size()) : count } };
        for (std::size_t k = 0; k < pictures.size(); ++k)
            call.params["photo_" + std::to_string(k + 1)] = standin::Base64Text::encode(pictures[k]);
        return m_server->dispatch(std::move(call));
    }
    json post(const std::vector<std::string>& pictures, std::string count = {})
    {
        return json::parse(postAnswer(pictures, std::move(count)).serialise());
    }
    standin::Answer profilePhotoAnswer(const std::string& bytes)
    {
        standin::Call call;
        call.version = "v1";
        call.path = "user/profile_photo";
        call.httpMethod = "POST";
        call.params = { { "token", m_token } };
        call.files.push_back({ "profile_photo", "me.png", "image/png", bytes });
        return m_server->dispatch(std::move(call));
    }
    json profilePhoto(const std::string& bytes)
    {
        return json::parse(profilePhotoAnswer(bytes).serialise());
    }
    // What the stand-in serves at `path` (below its root): the bytes, or the HTTP status of a
    // refusal ("404").
    std::string served(const std::string& path)
    {
        standin::Call call;
        call.httpMethod = "GET";
        call.path = path.starts_with(m_server->root()) ? path.substr(m_server->root().size()) : path;
        auto answer = m_server->dispatch(std::move(call));
        return answer.kind == standin::Answer::Kind::Raw ? answer.serialise() : std::to_string(answer.httpStatus);
    }
    std::string photoPath()
    {
        return m_server->withWorld([&] { return m_server->users().find(m_author)->photoPath; });
    }
    std::size_t files() const
    {
        auto folder = m_dataDir / "pictures";
        if (!std::filesystem::exists(folder))
            return 0;
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));
    }
    std::size_t posts()
    {
        return m_server->withWorld([&] { return static_cast<standin::CommunityModule&>(*m_server->module("community")).store().news.size(); });
    }
    // A PNG of about `bytes` bytes (the kind is told by the first bytes).
    static std::string picture(std::size_t bytes, char fill)
    {
        std::string png("\x89PNG\r\n\x1a\n", 8);
        png.resize(bytes, fill);
        return png;
    }
    static std::string failure(const json& answer)
    {
        return answer.value("result", "") == "failure" ? std::to_string(answer.value("status", 0)) + " " + answer.value("error", "") : "success";
    }

    std::int64_t m_author = 0;
    std::string m_token;
};

TEST_F(UploadsTest, PicturesAreFilesNamedByTheirContent)
{
    const std::string scene = standin::CommunityPictures::drawScene(4, 320, 240);
    auto posted = post({ scene, scene });
    ASSERT_EQ(failure(posted), "success");
    EXPECT_EQ(files(), 1u) << "the same picture twice is one file";
    const auto name = standin::PictureFiles::nameOf(scene, "png");
    EXPECT_EQ(contentsOf(m_dataDir / "pictures" / name), scene);
    const auto& photos = posted["dongtai"]["photos"];
    ASSERT_EQ(photos.size(), 2u);
    EXPECT_NE(photos[0]["f"].get<std::string>().find(name), std::string::npos);
    EXPECT_EQ(served(photos[1]["f"]), scene);
    EXPECT_EQ(served(photos[1]["t"]), scene);
    // The rows name the file; no picture's bytes are in the database.
    m_server->storage().read([&](standin::SqlConnection& connection) {
        auto rows = connection.prepare("SELECT name FROM post_pictures WHERE post_id = ?");
        rows.bind(1, std::stoll(posted["dongtai_id"].get<std::string>()));
        ASSERT_TRUE(rows.step());
        EXPECT_EQ(rows.text(0), "u/" + name);
        auto uploads = connection.prepare("SELECT user_id, bytes FROM uploads WHERE name = ?");
        uploads.bind(1, name);
        ASSERT_TRUE(uploads.step());
        EXPECT_EQ(uploads.integer(0), m_author);
        EXPECT_EQ(uploads.integer(1), static_cast<std::int64_t>(scene.size()));
    });
    EXPECT_LT(std::filesystem::file_size(m_dataDir / "standin.db"), 2u * 1024 * 1024);

    auto photo = profilePhoto(picture(1000, 'p'));
    ASSERT_EQ(failure(photo), "success");
    EXPECT_EQ(served(photo["photo"]), picture(1000, 'p'));
    EXPECT_EQ(files(), 2u);
}

TEST_F(UploadsTest, ThePerPostAndPerUserCapsAreClearAndKeepNothing)
{
    const auto postsBefore = posts();
    struct Case {
        const char* name;
        std::function<json()> upload;
        std::string answer;
    };
    const Case cases[] = {
        { "seven pictures in a post", [&] { return post(std::vector<std::string>(7, picture(100, 'a'))); }, "400 photo_cnt须为0到6之间的数" },
        { "a picture over 4 MB", [&] { return post({ picture(4 * 1024 * 1024 + 1000, 'b') }); }, "400 photo_1大于4 MB" },
        { "more than the user may upload", [&] { return post({ picture(200 * 1024, 'c'), picture(150 * 1024, 'd') }); }, "400 图片已达上限：每位用户最多上传300 KB图片" },
        { "a profile photo past the cap", [&] { return profilePhoto(picture(Cap + 1, 'e')); }, "400 图片已达上限：每位用户最多上传300 KB图片" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failure(c.upload()), c.answer);
        EXPECT_EQ(files(), 0u);
        EXPECT_EQ(posts(), postsBefore);
    }
    // Up to the cap is taken; past it, as far as it goes.
    ASSERT_EQ(failure(post({ picture(200 * 1024, 'f') })), "success");
    ASSERT_EQ(failure(post({ picture(100 * 1024, 'g') })), "success");
    EXPECT_EQ(failure(profilePhoto(picture(10, 'h'))), "400 图片已达上限：每位用户最多上传300 KB图片");
    EXPECT_EQ(files(), 2u);
    // A post without pictures is no upload.
    EXPECT_EQ(failure(post({})), "success");
}

TEST_F(UploadsTest, UploadsAreKeptWhileOtherCallsGoOn)
{
    // The post's picture is decoded and written before its change: a read and another change are
    // answered while the file is being written.
    std::future<std::pair<std::string, std::string>> others;
    bool answeredMeanwhile = false;
    m_server->uploads().setBeforeWrite([&] {
        if (others.valid())
            return;
        others = std::async(std::launch::async, [&] {
            auto read = m_server->dispatch(request("v1", "dongtai/hot", { { "token", m_token } }));
            auto change = m_server->dispatch(request("v1", "user/qiandao", { { "token", m_token } }, "POST"));
            return std::make_pair(failure(json::parse(read.serialise())), failure(json::parse(change.serialise())));
        });
        // Bounded, so that a post holding the world lock fails the test instead of hanging it.
        answeredMeanwhile = others.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    });
    const auto postsBefore = posts();
    EXPECT_EQ(failure(post({ picture(250 * 1024, 'k') })), "success");
    ASSERT_TRUE(others.valid());
    EXPECT_TRUE(answeredMeanwhile) << "a call waited for the upload's file to be written";
    EXPECT_EQ(others.get(), std::make_pair(std::string("success"), std::string("success")));
    EXPECT_EQ(posts(), postsBefore + 1);
    EXPECT_EQ(files(), 1u);
}

TEST_F(UploadsTest, TheChangeChecksTheCapAgainAfterTheFilesAreWritten)
{
    // Another post of the user's takes the room while the first one's file is being written: the
    // first is then refused by its change, as the cap says.
    bool posting = false;
    std::string other;
    m_server->uploads().setBeforeWrite([&] {
        if (std::exchange(posting, true))
            return;
        other = failure(post({ picture(200 * 1024, 'q') }));
    });
    const auto postsBefore = posts();
    EXPECT_EQ(failure(post({ picture(200 * 1024, 'p') })), "400 图片已达上限：每位用户最多上传300 KB图片");
    EXPECT_EQ(other, "success");
    EXPECT_EQ(posts(), postsBefore + 1);
    EXPECT_EQ(m_server->withWorld([&] { return m_server->uploads().bytesOf(m_author); }), 200 * 1024);
}

TEST_F(UploadsTest, OnlyARegularFileServesAPicture)
{
    const auto secret = m_dataDir / "secret.txt";
    std::ofstream(secret) << "not for the web";
    struct Case {
        const char* name;
        std::string bytes; // the picture whose name is planted
        std::function<void(const std::filesystem::path&)> plant;
    };
    const Case cases[] = {
        { "a link to another file", picture(2000, 'a'), [&](const std::filesystem::path& at) { std::filesystem::create_symlink(secret, at); } },
        { "a folder", picture(2000, 'b'), [](const std::filesystem::path& at) { std::filesystem::create_directory(at); } },
        { "a FIFO", picture(2000, 'c'), [](const std::filesystem::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); } },
    };
    std::filesystem::create_directories(m_dataDir / "pictures");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto name = standin::PictureFiles::nameOf(c.bytes, "png");
        c.plant(m_dataDir / "pictures" / name);
        for (const char* prefix : { "/images/news/u/", "/images/news/t/u/", "/images/avatar/u/" })
            EXPECT_EQ(served(prefix + name), "404") << prefix;
    }
    // The picture itself, uploaded, takes the link's place; what the link led to is untouched.
    const auto& linked = cases[0].bytes;
    ASSERT_EQ(failure(post({ linked })), "success");
    const auto name = standin::PictureFiles::nameOf(linked, "png");
    EXPECT_EQ(served("/images/news/u/" + name), linked);
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(m_dataDir / "pictures" / name)));
    EXPECT_EQ(contentsOf(secret), "not for the web");
}

TEST_F(UploadsTest, AFullDiskRefusesTheUploadAsAChangeNotSaved)
{
    // A change first: the simulation's first step, made before it, is committed with it, before
    // files may not grow.
    ASSERT_EQ(failure(post({})), "success");
    const auto postsBefore = posts();
    const auto photoBefore = photoPath();
    struct Case {
        const char* name;
        std::function<standin::Answer()> upload;
    };
    const Case cases[] = {
        { "a post's picture", [&] { return postAnswer({ picture(100 * 1024, 'm') }); } },
        { "a profile photo", [&] { return profilePhotoAnswer(picture(100 * 1024, 'n')); } },
    };
    // Files may not grow past 64 KB (the write fails as on a full disk, with no signal).
    struct rlimit unlimited { };
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    auto* handler = std::signal(SIGXFSZ, SIG_IGN);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        struct rlimit small = unlimited;
        small.rlim_cur = 64 * 1024;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        auto answer = c.upload();
        ::setrlimit(RLIMIT_FSIZE, &unlimited);
        EXPECT_EQ(failure(json::parse(answer.serialise())), "500 未能保存，请重试");
        EXPECT_EQ(answer.httpStatus, 500);
        EXPECT_EQ(files(), 0u) << "no part of the picture is left";
        EXPECT_EQ(posts(), postsBefore);
        EXPECT_EQ(photoPath(), photoBefore);
    }
    std::signal(SIGXFSZ, handler);
    // With room again, the same uploads are taken.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failure(json::parse(c.upload().serialise())), "success");
    }
    EXPECT_EQ(files(), 2u);
}

}
