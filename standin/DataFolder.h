#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace standin {

class Module;
class Server;
class Sessions;
class Storage;
class Uploads;
class Users;
class WorldLock;
struct ServerOptions;

// The data folder of a server (ServerOptions::dataDir): its database "standin.db", made with the
// sample world (or with what a state file of an earlier stand-in held, "standin-state.json", then
// kept beside it as "standin-state.json.imported") when there is none, else read back, and its
// folder of uploaded pictures. Without a folder the database is in memory.
//
// Threads: open() and load() run with nothing else touching the world (at the start, or with the
// world lock held alone).
class DataFolder {
public:
    // The parts of `server` the folder fills and reads back; the server (of which the folder is a
    // member) outlives it, as do its `modules` and its `world` lock.
    DataFolder(Server& server, const std::vector<std::unique_ptr<Module>>& modules, WorldLock& world);
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    // Where the uploaded pictures of the data folder `folder` are kept; empty without a folder.
    static std::filesystem::path pictureFolder(const std::filesystem::path& folder);

    // Opens the data folder's database, made (with the sample world, or with what a state file of
    // an earlier stand-in held) when there is none, else read; the problem when it, or the state
    // file to import, cannot be used.
    std::optional<std::string> open();
    // Reads the whole world back from the database (with the world lock held alone, nothing of it
    // waiting to be committed); the problem, also said on the console, when it cannot.
    std::optional<std::string> load();

private:
    // Reads a state file of an earlier stand-in into the world; the problem when it is there but
    // cannot be used (not a regular file, unreadable, not JSON, a value not of its type). `found`
    // tells whether there was one.
    std::optional<std::string> importStateFile(const std::filesystem::path& file, bool& found);

    Server& m_server;
    const ServerOptions& m_options;
    Storage& m_storage;
    Users& m_users;
    Sessions& m_sessions;
    Uploads& m_uploads;
    const std::vector<std::unique_ptr<Module>>& m_modules;
    WorldLock& m_world;
};

} // namespace standin
