// Queries and multipart parts built from values that try to break out of their place.
#include "kit/net/FormEncoding.h"
#include "kit/net/MultipartForm.h"

#include <gtest/gtest.h>

namespace {

TEST(RequestBuilding, AQueryGoesBeforeTheFragment)
{
    struct Case {
        const char* url;
        const char* query;
        const char* expected;
    };
    // The query belongs before the first #, so a ? inside the fragment does not count as an
    // existing query. A URL ending in a bare ? gets no extra &, and an empty query leaves the URL
    // as it was.
    const Case cases[] = {
        { "https://h/p#top", "a=1", "https://h/p?a=1#top" },
        { "https://h/p?x=2#top", "a=1", "https://h/p?x=2&a=1#top" },
        { "https://h/p#frag?with=query", "a=1", "https://h/p?a=1#frag?with=query" },
        { "https://h/p#", "a=1", "https://h/p?a=1#" },
        { "https://h/p", "a=1", "https://h/p?a=1" },
        { "https://h/p?", "a=1", "https://h/p?a=1" },
        { "https://h/p?x=2", "", "https://h/p?x=2" },
    };
    for (auto& c : cases)
        EXPECT_EQ(kit::urlWithQuery(c.url, c.query), c.expected) << c.url;
}

TEST(RequestBuilding, AMimeTypeCannotAddHeaderLines)
{
    kit::MultipartForm form("B");
    // Each CR becomes %0D and each LF %0A, so the would-be header and body stay on the
    // Content-Type line.
    form.addFile("photo", "p.jpg", "image/jpeg\r\nX-Injected: 1\r\n\r\nbody", kit::Bytes { 'x' });
    // The length 13 is 10 for text/plain plus newline, zero byte and x. Without it the string
    // would end at the zero byte, and the %00 could not be checked.
    form.addFile("doc", "d.txt", std::string("text/plain\n\0x", 13), kit::Bytes { 'y' });
    std::string body = kit::toString(form.body());
    EXPECT_EQ(body,
        "--B\r\n"
        "Content-Disposition: form-data; name=\"photo\"; filename=\"p.jpg\"\r\n"
        "Content-Type: image/jpeg%0D%0AX-Injected: 1%0D%0A%0D%0Abody\r\n"
        "\r\n"
        "x\r\n"
        "--B\r\n"
        "Content-Disposition: form-data; name=\"doc\"; filename=\"d.txt\"\r\n"
        "Content-Type: text/plain%0A%00x\r\n"
        "\r\n"
        "y\r\n"
        "--B--\r\n");
}

}
