// Base64 text that is not well formed.
#include "kit/base/Base64.h"

#include <gtest/gtest.h>

namespace {

TEST(Base64Strict, PaddingOnlyClosesTheText)
{
    // These cover padding alone, in excess, or followed by more data, then a character of the URL
    // alphabet and a byte outside ASCII.
    for (const char* bad : { "====", "A===", "AB=C", "Zm9v=Zm8", "Zm8=Zm9v", "=Zm9", "Zm=v", "Zm9v====", "Zm9-", "Zm9\xff" })
        EXPECT_FALSE(kit::base64Decode(bad).has_value()) << bad;
    // White space is skipped: the last text reduces to Zm9vYg==, whose groups give "foo" and "b".
    const std::pair<const char*, const char*> good[] = {
        { "Zm8=", "fo" },
        { "Zg==", "f" },
        { "Zm9v", "foo" },
        { " Zm 9v\r\nYg== ", "foob" },
    };
    for (auto& [text, plain] : good) {
        auto decoded = kit::base64Decode(text);
        ASSERT_TRUE(decoded.has_value()) << text;
        EXPECT_EQ(kit::toString(*decoded), plain);
    }
}

}
