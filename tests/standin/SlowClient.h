#pragma once

#include <string>
#include <string_view>

namespace standintest {

// A raw client connection to a stand-in on loopback, for what a well-behaved HTTP client would not
// send: a request a byte at a time, bytes HTTP refuses, or an answer never read. Every wait is
// bounded.
class SlowClient {
public:
    // Connects to 127.0.0.1:`port`; with `receiveBuffer` the connection's receive buffer is made
    // that small first, so that answers not read soon fill what the server may send.
    explicit SlowClient(int port, int receiveBuffer = 0);
    ~SlowClient();
    SlowClient(const SlowClient&) = delete;
    SlowClient& operator=(const SlowClient&) = delete;

    bool connected() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    // Sends all of `bytes` (waiting while the server takes them); false when the connection failed.
    bool send(std::string_view bytes);
    // Sends what the connection takes at once of `bytes`; how many bytes that was.
    std::size_t sendSome(std::string_view bytes);
    // Waits up to `seconds` for the server to write or close; true when it did either. What it
    // wrote is added to `received`; `closed` tells whether it closed.
    bool waitForServer(double seconds);
    // Sends `head`, then one byte of `filler` every `interval` seconds (waiting for the server in
    // between) until the server answers or closes, or `limit` seconds pass. True when the server
    // answered or closed.
    bool trickle(std::string_view head, char filler, double interval, double limit);
    // Ends this side's sending (the server reads the end of the stream).
    void endWriting();
    // Reads until the server closes the connection or `seconds` pass; all it wrote.
    std::string answer(double seconds);
    // Reads until `received` holds a whole answer (its head and the body its "Content-Length"
    // gives), the server closes, or `seconds` pass; that answer, taken off `received`, or empty.
    std::string nextAnswer(double seconds);

    std::string received;
    bool closed = false;

private:
    int m_fd = -1;
};

} // namespace standintest
