/*
 * Checks the text side of the HTTP code without any network: escaping and joining parameters,
 * resolving URLs, reading response headers and writing the default request headers. Most tests
 * compare a result with its exact expected text, so a change in order, letter case or number
 * format shows up at once.
 */
#include "kit/net/FormEncoding.h"
#include "kit/net/DefaultHeaders.h"
#include "kit/net/HttpResponse.h"
#include "kit/net/URL.h"

#include <gtest/gtest.h>

using namespace kit;

TEST(FormEncoding, EscapesEverythingButUnreservedCharacters)
{
    struct Case {
        std::string text;
        EscapeRole role;
        std::string expected;
    };
    // Text is escaped byte by byte in UTF-8 with upper-case hex digits, so each of the two Chinese
    // characters gives three escapes. The role matters for brackets: a key keeps list[0] as it is,
    // while a value turns it into list%5B0%5D.
    const Case cases[] = {
        { "abcXYZ019-._~", EscapeRole::Value, "abcXYZ019-._~" },
        { ":/?&=;+!@#$()',*", EscapeRole::Value, "%3A%2F%3F%26%3D%3B%2B%21%40%23%24%28%29%27%2C%2A" },
        { "a b%c", EscapeRole::Value, "a%20b%25c" },
        { "list[0].name", EscapeRole::Key, "list[0].name" },
        { "list[0].name", EscapeRole::Value, "list%5B0%5D.name" },
        { "进球", EscapeRole::Value, "%E8%BF%9B%E7%90%83" },
        { "\"<>\\^`{|}\n", EscapeRole::Value, "%22%3C%3E%5C%5E%60%7B%7C%7D%0A" },
    };
    for (auto& c : cases)
        EXPECT_EQ(percentEscape(c.text, c.role), c.expected) << c.text;
}

TEST(FormEncoding, WritesPairsInAscendingOrderOfKeyWhateverTheyWereBuiltIn)
{
    HttpParameters pairs = { { "token", "t&1" }, { "page", "2" }, { "request_time", "1700000000.25" }, { "per_page", "30" }, { "Zed", "z" } };
    // Keys compare by character code, so the capital in Zed puts it before page, and page comes
    // before per_page because a precedes e.
    EXPECT_EQ(queryString(pairs), "Zed=z&page=2&per_page=30&request_time=1700000000.25&token=t%261");
    EXPECT_EQ(queryString({}), "");
}

TEST(FormEncoding, JoinsTheQueryWithQuestionMarkOrAmpersand)
{
    EXPECT_EQ(urlWithQuery("https://a.test/v1/score", "a=1"), "https://a.test/v1/score?a=1");
    EXPECT_EQ(urlWithQuery("https://a.test/v1/score?x=0", "a=1"), "https://a.test/v1/score?x=0&a=1");
    // An empty query must not leave a bare question mark behind.
    EXPECT_EQ(urlWithQuery("https://a.test/v1/score", ""), "https://a.test/v1/score");
}

TEST(URL, ResolvesPathsAfterTheVersionAndKnowsLoopbackHosts)
{
    auto root = URL::parse("https://api.kaxolin.test/");
    ASSERT_TRUE(root);
    // The trailing slash matters: resolving a relative path replaces whatever follows the last
    // slash, so without it user/login would take the place of v1.
    auto versioned = root->appendingPathComponent("v1/");
    EXPECT_EQ(versioned.absoluteString(), "https://api.kaxolin.test/v1/");
    auto call = URL::resolve("user/login", versioned);
    ASSERT_TRUE(call);
    EXPECT_EQ(call->absoluteString(), "https://api.kaxolin.test/v1/user/login");

    EXPECT_FALSE(URL::parse("not a url"));
    // The whole 127.x.x.x range counts as loopback, not just 127.0.0.1. The hosts in the next list
    // show that a name merely beginning with localhost does not.
    for (auto text : { "http://127.0.0.1:8080/", "http://localhost/", "http://[::1]:9/", "http://127.3.4.5/" })
        EXPECT_TRUE(URL::parse(text)->isLoopback()) << text;
    for (auto text : { "http://128.0.0.1/", "http://localhost.evil.test/", "http://api.kaxolin.test/" })
        EXPECT_FALSE(URL::parse(text)->isLoopback()) << text;
}

TEST(HttpResponse, ReadsMediaTypeCharsetAndLength)
{
    HttpResponse r;
    // Spaces, letter case and quotes are all normalised away, and the header is found although its
    // name was added in lower case.
    r.headers.add("content-type", " Application/JSON ; Charset=\"UTF-8\"");
    r.headers.add("Content-Length", "42");
    EXPECT_EQ(r.mimeType(), "application/json");
    EXPECT_EQ(r.textEncodingName(), "utf-8");
    EXPECT_EQ(r.expectedContentLength(), 42);
    r.headers.set("Content-Length", std::string("x"));
    // A length that is not a number counts as unknown, the same as -1 elsewhere, not as zero.
    EXPECT_EQ(r.expectedContentLength(), -1);
}

TEST(DefaultHeaders, UserAgentAndAcceptLanguageHaveTheirShapes)
{
    EXPECT_EQ(userAgent({ "kaxolin", "1.0.0", "x86_64", "6.1.0", 2.0 }), "kaxolin/1.0.0 (x86_64; iOS 6.1.0; Scale/2.00)");
    EXPECT_EQ(acceptLanguage({ "zh-Hans", "en" }), "zh-Hans;q=1, en;q=0.9");
    // Weights fall by 0.1 from 1 and the list ends once 0.5 is used, so the seventh language is
    // left out.
    EXPECT_EQ(acceptLanguage({ "a", "b", "c", "d", "e", "f", "g" }), "a;q=1, b;q=0.9, c;q=0.8, d;q=0.7, e;q=0.6, f;q=0.5");
    auto current = UserAgentParts::current();
    EXPECT_FALSE(current.executableName.empty());
    EXPECT_EQ(current.version, KAXOLIN_VERSION);
}
