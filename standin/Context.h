#pragma once

#include "standin/Clock.h"
#include "standin/Users.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace standin {

class Module;

// What every module is made with: the shared clock and users, the seed of the sample data, and the
// stand-in's own public address (known once the server listens). Lives as long as the server.
class Context {
public:
    Context(Clock& clock, Users& users, std::uint64_t seed)
        : m_clock(clock)
        , m_users(users)
        , m_seed(seed)
    {
    }

    Clock& clock() const { return m_clock; }
    Users& users() const { return m_users; }
    std::uint64_t seed() const { return m_seed; }

    // The stand-in's address followed by `path` ("/images/avatar/3.png" gives
    // "http://127.0.0.1:PORT/images/avatar/3.png"). Thread-safe.
    std::string url(std::string_view path) const;
    // The address without a trailing slash, such as "http://127.0.0.1:8040".
    std::string root() const;
    void setRoot(std::string root);

    // Another module by name ("matches", "community"), or null; modules are known once all are made.
    Module* module(std::string_view name) const;
    void addModule(Module& module);

private:
    Clock& m_clock;
    Users& m_users;
    std::uint64_t m_seed = 0;
    mutable std::mutex m_rootMutex;
    std::string m_root = "http://127.0.0.1";
    std::map<std::string, Module*, std::less<>> m_modules;
};

} // namespace standin
