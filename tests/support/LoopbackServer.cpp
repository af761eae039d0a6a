#include "tests/support/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace testsupport {

namespace {

// cpp-httplib hands each connection it accepts to its task queue as one task: this queue counts
// them and runs them on a thread pool.
class CountingTaskQueue final : public httplib::TaskQueue {
public:
    explicit CountingTaskQueue(std::shared_ptr<std::atomic<int>> count)
        : m_count(std::move(count))
    {
    }
    void enqueue(std::function<void()> task) override
    {
        ++*m_count;
        m_pool.enqueue(std::move(task));
    }
    void shutdown() override { m_pool.shutdown(); }

private:
    std::shared_ptr<std::atomic<int>> m_count;
    // Enough threads that every keep-alive connection of a test gets its own.
    httplib::ThreadPool m_pool { 64 };
};

}

LoopbackServer::LoopbackServer()
{
    m_server.new_task_queue = [count = m_connections] { return new CountingTaskQueue(count); };
    m_server.set_keep_alive_timeout(1);
    m_port = m_server.bind_to_any_port("127.0.0.1");
}

LoopbackServer::~LoopbackServer()
{
    stop();
}

void LoopbackServer::start()
{
    // The socket listens from bind_to_any_port() on, so calls made before the accept loop runs wait
    // in the backlog.
    m_thread = std::thread([this] {
        m_server.listen_after_bind();
        m_listenEnded = true;
    });
    // The server's stop() only reaches an accept loop that has begun; one that begins after it
    // would never end. So start() returns once the loop runs (or has already ended).
    while (!m_server.is_running() && !m_listenEnded)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void LoopbackServer::stop()
{
    if (!m_thread.joinable())
        return;
    m_server.stop();
    m_thread.join();
}

std::string LoopbackServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

int unusedLoopbackPort()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

}
