#pragma once

#include "standin/Clock.h"
#include "standin/Uploads.h"
#include "standin/Users.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace standin {

class Module;
class Storage;

// What every module is made with: the shared clock and users, the seed of the sample data, the
// stand-in's own public address (known once the server listens), the storage its changes are
// written to and the pictures users uploaded. Lives as long as the server.
class Context {
public:
    // Without `storage`, nothing is written (a module tested on its own); without `uploads`, the
    // context keeps its own in memory.
    Context(Clock& clock, Users& users, std::uint64_t seed, Storage* storage = nullptr, Uploads* uploads = nullptr)
        : m_clock(clock)
        , m_users(users)
        , m_seed(seed)
        , m_storage(storage)
        , m_uploads(uploads ? uploads : &m_ownUploads)
    {
    }

    Clock& clock() const { return m_clock; }
    Users& users() const { return m_users; }
    std::uint64_t seed() const { return m_seed; }
    Storage* storage() const { return m_storage; }
    Uploads& uploads() const { return *m_uploads; }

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
    Storage* m_storage = nullptr;
    Uploads m_ownUploads;
    Uploads* m_uploads;
    mutable std::mutex m_rootMutex;
    std::string m_root = "http://127.0.0.1";
    std::map<std::string, Module*, std::less<>> m_modules;
};

} // namespace standin
