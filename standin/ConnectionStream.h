#pragma once

#include "standin/HttpConnections.h"

#include <httplib.h>

#include <string>

namespace standin {

// One request's reading and writing on a connection, for cpp-httplib's request processing in
// HttpFront (in the library, only HttpFront.cpp includes this header, which includes cpp-httplib's):
// what the waiting room read first (the request), then the socket, each wait bounded by its
// time-out. A write never waits: what the socket does not take at once is kept in the connection's
// `unsent`, which the waiting room writes. It notes the final answer's status (an interim "100 Continue" written
// before it is passed over) and whether the answer closes the connection, so the connection is kept
// only when it may be.
class ConnectionStream final : public httplib::Stream {
public:
    ConnectionStream(HttpConnections::Connection& connection, double readTimeout);
    ~ConnectionStream() override;
    ConnectionStream(const ConnectionStream&) = delete;
    ConnectionStream& operator=(const ConnectionStream&) = delete;

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return m_connection.fd; }

    // Whether the connection must close after the final answer written (or when none was): the
    // answer says "Connection: close", or refuses a request whose rest may still be unread
    // (closesAfter).
    bool answerClosesConnection() const;
    // Whether an answer of this status ends its connection whatever its head says: a refusal of a
    // request whose body or rest of head may still be unread (400, 408, 413, 414, 431, 501).
    static bool closesAfter(int status);

private:
    bool waitFor(short events, double timeout) const;
    void noteAnswerHead(const char* ptr, size_t size);

    HttpConnections::Connection& m_connection;
    double m_readTimeout;
    bool m_headRequest;
    size_t m_taken = 0; // bytes of the connection's `received` read so far
    std::string m_answerHead; // the start of what was written, until the end of the head
    bool m_answerHeadDone = false;
    int m_status = 0;
    bool m_closes = false;
    bool m_bodyFollows = false; // the head declares a length other than 0
    bool m_headEndsWrite = false; // the head ended with the write that held its end
};

} // namespace standin
