// A parameter that is not UTF-8 text is bad input like any other: every kind of parameter (ids,
// names, texts, keys of markets, dates, searches, tokens, a parameter's name, a multipart field),
// in a query or a form body, over the stand-in's HTTP front end, answers the failure envelope with
// status 400 naming it, and an address with such bytes is still answered in the envelope.
#include "standin/Server.h"
#include "standin/Services.h"
#include "standin/core/WireDecoding.h"

#include <gtest/gtest.h>
#include <httplib.h>

namespace {

using nlohmann::json;

class InvalidTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        standin::ServerOptions options;
        options.quiet = true;
        options.userCount = 10;
        options.keepAlive = false;
        m_server = std::make_unique<standin::Server>(options, standin::Clock::stepped(1797040800));
        standin::Services::addAll(*m_server);
        ASSERT_GT(m_server->start(), 0) << m_server->failure();
    }
    void TearDown() override
    {
        m_server->stop();
        m_server.reset();
    }

    std::unique_ptr<standin::Server> m_server;
};

TEST_F(InvalidTextTest, EveryKindOfParameterThatIsNotUtf8IsBadInput)
{
    // Bytes no UTF-8 text has: a lone continuation byte, an overlong form, a surrogate, a sequence
    // cut short, a byte never used.
    const std::string bad[] = { "\x80", "\xC0\xAF", "\xED\xA0\x80", "\xE7\x90", "\xFF" };
    struct Case {
        const char* method;
        const char* path;
        std::string name; // the parameter
        httplib::Params others;
    };
    const Case cases[] = {
        { "GET", "/v3/race/view", "race_id", {} },
        { "GET", "/v1/user/info", "user_id", {} },
        { "GET", "/v1/jingcai/buy", "jingcai_id", {} },
        { "POST", "/v1/race/comment", "comment", { { "race_id", "1" } } },
        { "POST", "/v1/dongtai/comment", "reply_to", { { "dongtai_id", "1001" }, { "comment", "好" } } },
        { "POST", "/v1/jingcai/post", "type", { { "race_id", "1" } } },
        { "POST", "/v1/jingcai/post", "yazhu", { { "type", "win_lose" } } },
        { "GET", "/v3/diary", "day", {} },
        { "GET", "/v1/league", "search", {} },
        { "GET", "/v1/team/search", "name", {} },
        { "GET", "/v1/race", "league_id", {} },
        { "POST", "/v1/app/exchange_product", "product_id", {} },
        { "POST", "/v2/user/signup", "mobile", {} },
        { "POST", "/v1/user/change_username", "username", {} },
        { "POST", "/v1/user/feedback", "content", {} },
        { "POST", "/v1/dongtai/post", "title", { { "text", "看台" } } },
        { "GET", "/v1/user", "token", {} },
        { "POST", "/v1/user/login_by_uuid", "uuid", {} },
        { "GET", "/v3/score", "mt", {} },
        { "GET", "/v1/dongtai/hot", "page", {} },
        { "GET", "/images/avatar/1.png", "size", {} },
    };
    httplib::Client client("127.0.0.1", m_server->port());
    client.set_read_timeout(10, 0);
    for (const auto& c : cases) {
        for (const auto& bytes : bad) {
            SCOPED_TRACE(std::string(c.method) + " " + c.path + " " + c.name + " " + json(std::string(bytes)).dump(-1, ' ', true, json::error_handler_t::replace));
            httplib::Params params = c.others;
            params.emplace(c.name, "ok" + bytes);
            params.emplace("request_time", "1797040800");
            auto reply = std::string(c.method) == "GET" ? client.Get(httplib::append_query_params(c.path, params)) : client.Post(c.path, params);
            ASSERT_TRUE(reply);
            EXPECT_EQ(reply->status, 200);
            auto answer = json::parse(reply->body, nullptr, false);
            ASSERT_TRUE(answer.is_object()) << reply->body;
            EXPECT_EQ(answer["result"], "failure");
            EXPECT_EQ(answer["status"], 400);
            EXPECT_EQ(answer["error"], "参数\"" + c.name + "\"须为UTF-8文本");
        }
    }

    // A parameter's name, and a field of a multipart form.
    auto named = client.Get("/v1/user/info?user_id=1&%FFx=1&request_time=1");
    ASSERT_TRUE(named);
    EXPECT_EQ(json::parse(named->body)["error"], "参数名须为UTF-8文本");
    httplib::MultipartFormDataItems form = { { "token", "\xFF", "", "" }, { "profile_photo", "\xFF\xD8\xFF", "me.jpg", "image/jpeg" } };
    auto multipart = client.Post("/v1/user/profile_photo", form);
    ASSERT_TRUE(multipart);
    EXPECT_EQ(multipart->status, 200);
    EXPECT_EQ(json::parse(multipart->body)["status"], 400);

    // An address with such bytes: not found, in the envelope (the bytes replaced).
    auto unknown = client.Get("/v1/no%FFsuch");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
    auto answer = json::parse(unknown->body, nullptr, false);
    ASSERT_TRUE(answer.is_object()) << unknown->body;
    EXPECT_EQ(answer["status"], 404);
    EXPECT_EQ(answer["error"], "未知操作：v1/no\xEF\xBF\xBDsuch");

    // Text that is UTF-8 goes on to the operation.
    auto good = client.Get("/v1/team/search?name=%E8%81%94&request_time=1");
    ASSERT_TRUE(good);
    EXPECT_EQ(json::parse(good->body)["result"], "ok");
}

TEST(WireText, Utf8IsCheckedByTheStandard)
{
    struct Case {
        std::string text;
        bool utf8;
    };
    const Case cases[] = {
        { "", true },
        { "plain", true },
        { "球迷\xF0\x9F\x98\x80", true }, // four bytes: U+1F600
        { "\xF4\x8F\xBF\xBF", true }, // the last code point
        { "\xF4\x90\x80\x80", false }, // past it
        { "\xE0\x80\xAF", false }, // overlong
        { "\xED\xBF\xBF", false }, // a surrogate
        { "\xC2", false }, // cut short
        { "\xC2\x41", false }, // not a continuation
        { "\xF8\x88\x80\x80\x80", false }, // five bytes
    };
    for (const auto& c : cases)
        EXPECT_EQ(standin::core::WireDecoding::isUtf8(c.text), c.utf8) << json(c.text).dump(-1, ' ', true, json::error_handler_t::replace);
}

}
