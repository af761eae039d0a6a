// What the stand-in refuses of a request head before cpp-httplib reads it, and how it dates its
// answers.
#include "standin/RequestHead.h"
#include "standin/HttpDate.h"

#include <gtest/gtest.h>

TEST(RequestHead, RefusesWhatHttpAsksToRefuse)
{
    // `closes` is compared only for heads that are accepted, those with refusal 0.
    struct Case {
        std::string head;
        int refusal;
        bool closes;
    };
    // Most rows change one thing in a valid head. The first has a second request behind its blank
    // line and still passes, so only the first head is judged. HTTP/1.1 stays open unless told to
    // close, HTTP/1.0 the reverse, and the option's case does not matter. "gzip, chunked" is well
    // formed but not supported (501), while "chunked, gzip" does not end in chunked, which leaves
    // the body's end unknown (400). "Get" is a valid token but no known method, as methods are
    // case-sensitive (501); "G(T" is no token at all (400).
    const Case cases[] = {
        { "GET /v1/echo HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\nBREW / HTTP/1.1\r\n\r\n", 0, false },
        { "GET /v1/echo HTTP/1.1\nhost: localhost:8080\n\n", 0, false },
        { "GET /v1/echo HTTP/1.1\r\nHost: [::1]:80\r\nConnection: keep-alive, Close\r\n\r\n", 0, true },
        { "GET /v1/echo HTTP/1.1\r\nHost: xn--fsqu00a.example:\r\n\r\n", 0, false },
        { "GET /v1/echo HTTP/1.0\r\n\r\n", 0, true },
        { "GET /v1/echo HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n", 0, false },
        { "POST /v1/echo HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: Chunked\r\n\r\n", 0, false },
        { "POST /v1/echo HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: gzip, chunked\r\n\r\n", 501, false },
        { "POST /v1/echo HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n", 400, false },
        { "POST /v1/echo HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked, gzip\r\n\r\n", 400, false },
        { "POST /v1/echo HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: \"chunked\"\r\n\r\n", 400, false },
        { "POST /v1/echo HTTP/1.0\r\nTransfer-Encoding: chunked\r\n\r\n", 400, true },
        { "POST /v1/echo HTTP/1.1\r\nHost: a\r\ncontent-length: 3\r\ntransfer-encoding: chunked\r\n\r\n", 400, false },
        { "GET /v1/echo HTTP/1.1\r\nHost: a\r\nX-Folded: a\r\n b\r\n\r\n", 400, false },
        { "GET /v1/echo HTTP/1.1\r\nHost: a\r\nNo colon\r\n\r\n", 400, false },
        { "GET /v1/echo HTTP/1.1\r\nHost:\r\n\r\n", 400, false },
        { "GET /v1/echo HTTP/1.1\r\nHost: a b\r\n\r\n", 400, false },
        { "GET /v1/echo HTTP/1.1\r\nHost: a:8x\r\n\r\n", 400, false },
        { "GET /v1/echo HTTP/1.1\r\nHost: [::1\r\n\r\n", 400, false },
        { "GET /v1/echo HTTP/1.0\r\nHost: a\r\nHost: a\r\n\r\n", 400, true },
        { "GET  /v1/echo HTTP/1.1\r\nHost: a\r\n\r\n", 400, false },
        { "GET /v1/echo\r\nHost: a\r\n\r\n", 400, false },
        { "G(T /v1/echo HTTP/1.1\r\nHost: a\r\n\r\n", 400, false },
        { "CONNECT 127.0.0.1:443 HTTP/1.1\r\nHost: 127.0.0.1:443\r\n\r\n", 0, false },
        { "Get /v1/echo HTTP/1.1\r\nHost: a\r\n\r\n", 501, false },
    };
    for (const auto& c : cases) {
        standin::RequestHead head(c.head);
        EXPECT_EQ(head.refusal(), c.refusal) << c.head;
        // A problem text must be there exactly when the head is refused.
        EXPECT_EQ(head.refusal() == 0, head.problem().empty()) << c.head;
        if (!c.refusal)
            EXPECT_EQ(head.closesConnection(), c.closes) << c.head;
    }
}

TEST(HttpDate, IsWrittenInTheFixedForm)
{
    // The day keeps its leading zero. In the last case 1800000000 seconds are 20833 days and 28800
    // seconds: 08:00:00, and 20833 leaves 1 when divided by 7, one weekday after the epoch's
    // Thursday.
    EXPECT_EQ(standin::HttpDate::format(784111777), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(standin::HttpDate::format(0), "Thu, 01 Jan 1970 00:00:00 GMT");
    EXPECT_EQ(standin::HttpDate::format(1800000000), "Fri, 15 Jan 2027 08:00:00 GMT");
}
