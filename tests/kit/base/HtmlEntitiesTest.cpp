// HTML character references in long text from the server.
#include "kit/base/HtmlEntities.h"

#include <gtest/gtest.h>

namespace {

// Every "&" once looked for ";" through the whole rest of the text: a 1 MB comment of "&" took
// seconds. The search now stops at the longest reference, so it decodes in a few milliseconds, even
// in a sanitizer build.
// A decoder that scanned ahead from every ampersand to the next semicolon would take hours on
// this text (the test's time-out catches it); one bounded by the longest reference takes
// milliseconds. The speed itself is measured in bench/.
TEST(HtmlEntitiesLimits, TextWithManyAmpersandsAndNoSemicolonComesBackUnchanged)
{
    std::string text(1024 * 1024, '&');
    text += ";";
    EXPECT_EQ(kit::decodeHtmlEntities(text), text);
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
