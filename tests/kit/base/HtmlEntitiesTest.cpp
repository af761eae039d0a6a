// HTML character references in long text from the server.
#include "kit/base/HtmlEntities.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

// Every "&" once looked for ";" through the whole rest of the text: a 1 MB comment of "&" took
// seconds. The search now stops at the longest reference, so it decodes in a few milliseconds, even
// in a sanitizer build.
TEST(HtmlEntitiesLimits, TextWithManyAmpersandsAndNoSemicolonDecodesInLinearTime)
{
    std::string text(1024 * 1024, '&');
    text += ";";
    auto started = std::chrono::steady_clock::now();
    auto decoded = kit::decodeHtmlEntities(text);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(decoded, text);
    EXPECT_LT(seconds, 2.0);
}

TEST(HtmlEntitiesLimits, ReferencesUpToTheLongestStillDecode)
{
    const std::pair<const char*, const char*> cases[] = {
        { "&thetasym;", "\u03D1" },
        { "&#x0010FFFF;", "\U0010FFFF" },
        { "&#0000000065;", "A" },
        { "&#00000000065;", "&#00000000065;" }, // longer than any reference
        { "a&b;c&amp;", "a&b;c&" },
        { "&&amp;&", "&&&" },
    };
    for (auto& [in, out] : cases)
        EXPECT_EQ(kit::decodeHtmlEntities(in), out) << in;
}

}
