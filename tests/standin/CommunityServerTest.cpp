// The community over the stand-in's HTTP front end, as the app's client speaks to it: a post with six
// pictures in a form body, its pictures served back, and what users made kept across a restart of
// the server with a data folder.
#include "service/models/ResNewsList.h"
#include "standin/Server.h"
#include "standin/community/Base64Text.h"
#include "standin/community/CommunityModule.h"
#include "standin/community/CommunityPictures.h"
#include "standin/matches/MatchesModule.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>

namespace {

using nlohmann::json;

class CommunityServerTest : public ::testing::Test {
protected:
    static constexpr double start = 1.8e9;

    void SetUp() override
    {
        m_dataDir = std::filesystem::temp_directory_path() / ("kaxolin-community-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_dataDir);
    }
    void TearDown() override
    {
        if (m_server)
            m_server->stop();
        m_server.reset();
        std::filesystem::remove_all(m_dataDir);
    }

    int startServer()
    {
        standin::ServerOptions options;
        options.quiet = true;
        options.seed = 3;
        options.dataDir = m_dataDir;
        m_server = std::make_unique<standin::Server>(options, standin::Clock::stepped(start));
        auto& matches = m_server->addModule(std::make_unique<standin::MatchesModule>(m_server->context()));
        m_server->addModule(std::make_unique<standin::CommunityModule>(m_server->context(), matches));
        return m_server->start();
    }

    // A form body in the client's wire form: keys in ascending order, percent-encoded.
    static std::string form(const std::map<std::string, std::string>& params)
    {
        std::string body;
        for (const auto& [key, value] : params) {
            if (!body.empty())
                body += '&';
            body += httplib::detail::encode_query_param(key) + "=" + httplib::detail::encode_query_param(value);
        }
        return body;
    }

    std::filesystem::path m_dataDir;
    std::unique_ptr<standin::Server> m_server;
};

TEST_F(CommunityServerTest, APostWithPicturesOverHttpSurvivesARestart)
{
    int port = startServer();
    ASSERT_GT(port, 0);
    std::int64_t author = 0;
    for (const auto* user : m_server->users().all()) {
        if (!user->mobile.empty()) {
            author = user->id;
            break;
        }
    }
    std::string token = m_server->withWorld([&] { return m_server->sessions().issue(author, m_server->clock().now()).token; });
    // As many pictures as a post may carry, at the size of a photo.
    const int count = 6;
    std::map<std::string, std::string> params = { { "text", "From the stands" }, { "photo_cnt", std::to_string(count) }, { "token", token }, { "request_time", "1800000000.25" } };
    std::vector<std::string> pictures;
    for (int k = 1; k <= count; ++k) {
        pictures.push_back(standin::CommunityPictures::drawScene(static_cast<std::uint64_t>(k), 1024, 768));
        params["photo_" + std::to_string(k)] = standin::Base64Text::encode(pictures.back());
    }
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(10, 0);
    auto posted = client.Post("/v1/dongtai/post", form(params), "application/x-www-form-urlencoded");
    ASSERT_TRUE(posted);
    ASSERT_EQ(posted->status, 200) << posted->body;
    auto answer = json::parse(posted->body);
    ASSERT_EQ(answer["result"], "ok") << posted->body;
    std::string id = answer["dongtai_id"];

    // Restarted on the same data folder: the post and its pictures are back.
    m_server->stop();
    m_server.reset();
    port = startServer();
    ASSERT_GT(port, 0);
    httplib::Client again("127.0.0.1", port);
    auto page = again.Get("/v1/user/dongtai?request_time=1&user_id=" + std::to_string(author));
    ASSERT_TRUE(page);
    auto list = ResNewsList::initWithDictionary(json::parse(page->body));
    ASSERT_TRUE(list && list->news());
    const auto& newest = list->news()->front();
    EXPECT_EQ(newest->id(), id);
    ASSERT_TRUE(newest->pictures());
    ASSERT_EQ(newest->pictures()->size(), static_cast<std::size_t>(count));
    for (std::size_t k = 0; k < pictures.size(); ++k) {
        std::string address = *(*newest->pictures())[k]->original();
        ASSERT_EQ(address.rfind(m_server->root(), 0), 0u) << address;
        auto picture = again.Get(address.substr(m_server->root().size()));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->status, 200);
        EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");
        EXPECT_EQ(picture->body, pictures[k]) << k;
    }
}

}
