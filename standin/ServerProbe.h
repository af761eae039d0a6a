#pragma once

namespace standin {

class Server;

// What the tests look at inside a serving server to time what they do against it: nothing the
// server offers its callers depends on it.
class ServerProbe {
public:
    explicit ServerProbe(const Server& server)
        : m_server(server)
    {
    }

    // The calls the HTTP front has begun to make from whole requests and not yet answered; 0
    // before it serves.
    int callsBeingMade() const;
    // Whether a stop has made the server refuse every change not yet made.
    bool refusesChanges() const;

private:
    const Server& m_server;
};

} // namespace standin
