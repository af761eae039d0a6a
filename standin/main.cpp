// kaxolin-standin: the local stand-in of the service, for development runs and end-to-end tests.
#include "standin/HeapPolicy.h"
#include "standin/Server.h"
#include "standin/Services.h"
#include "standin/StandinOptions.h"

#include <csignal>
#include <iostream>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace {

// Whether the server still serves, for the thread that waits for a signal: a signal after the
// server has ended does nothing.
std::mutex g_servingMutex;
bool g_serving = true;

} // namespace

int main(int argc, char** argv)
{
    auto parsed = standin::StandinOptions::parse(argc, argv);
    if (!parsed.error.empty()) {
        std::cerr << "kaxolin-standin: " << parsed.error << "\n\n"
                  << standin::StandinOptions::usage();
        return 2;
    }
    if (parsed.help) {
        std::cout << standin::StandinOptions::usage();
        return 0;
    }
    // Before any thread is made: the heap's settings are every thread's (see HeapPolicy).
    standin::HeapPolicy::apply();
    // SIGINT and SIGTERM stop the server cleanly: it takes no more calls, answers those it has
    // (their changes committed), copies the database's log into the file and ends with 0. They are
    // blocked on every thread (the server's threads are made after this and inherit the mask) and
    // taken by one thread of their own.
    sigset_t stopping;
    sigemptyset(&stopping);
    sigaddset(&stopping, SIGINT);
    sigaddset(&stopping, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopping, nullptr);

    standin::Server server(parsed.server, parsed.clock);
    for (const auto& rule : parsed.faults)
        server.faults().parseRule(rule);
    standin::Services::addAll(server);
    std::thread([&server, stopping] {
        int signal = 0;
        sigwait(&stopping, &signal);
        std::lock_guard lock(g_servingMutex);
        if (g_serving)
            server.stop();
    }).detach();
    bool served = server.run();
    {
        std::lock_guard lock(g_servingMutex);
        g_serving = false;
    }
    if (!served) {
        std::cerr << "kaxolin-standin: " << server.failure() << "\n";
        return 1;
    }
    return 0;
}
