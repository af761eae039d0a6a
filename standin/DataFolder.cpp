/*
 * Brings the database in the data folder and the state in memory into agreement at a start. open()
 * checks the folder, then reads the JSON state file if there is no database yet or only an empty
 * one. It then either writes tables and the whole state as one change, or loads the state from the
 * tables there. The state file is renamed last, once the database holds its content, so a start
 * that ends in between is completed by the next. Problems come back as text; none means success.
 */
#include "standin/DataFolder.h"

#include "standin/Server.h"
#include "standin/StateReader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace standin {

namespace {

// The state file an earlier stand-in kept in the data folder, imported into a new database.
const char* kStateFile = "standin-state.json";
const char* kDatabaseFile = "standin.db";
const char* kPictureFolder = "pictures";

// Reads the whole state file into `text`. None when it was read; an empty problem when there is no
// file; else what is wrong (a folder or another kind of file, an error of the system).
std::optional<std::string> readStateFile(const std::filesystem::path& file, std::string& text)
{
    // Not blocking, so that a FIFO in its place is refused rather than waited on.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT ? std::string() : std::string(std::strerror(errno));
    // Closes the file on every return below. The returned text is built before this runs, so
    // close() cannot change the errno it describes.
    struct FileCloser {
        int fd;
        ~FileCloser() { ::close(fd); }
    } closer { fd };
    struct stat info { };
    if (::fstat(fd, &info) != 0)
        return std::string(std::strerror(errno));
    // Asked of the open descriptor, not the path, so the answer is about the very file read below.
    // A folder can be opened for reading without an error and is refused only here.
    if (!S_ISREG(info.st_mode))
        return std::string("it is not a regular file");
    char buffer[65536];
    // A read may give fewer bytes than asked for, so only a count of 0 is the end: 100000 bytes
    // take at least two reads with bytes, then one with none. A read interrupted by a signal is
    // repeated.
    for (;;) {
        ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return std::string(std::strerror(errno));
        if (count == 0)
            return std::nullopt;
        text.append(buffer, static_cast<std::size_t>(count));
    }
}

// Why the stand-in cannot write in `folder` (the database's log and the pictures are made there);
// none when it can.
std::optional<std::string> unwritable(const std::filesystem::path& folder)
{
    struct statvfs mount { };
    // Asked first so that a read-only mount gets its own message. A failing statvfs is not
    // reported: the access check below decides then.
    if (::statvfs(folder.c_str(), &mount) == 0 && (mount.f_flag & ST_RDONLY))
        return std::string("it is read-only (on a file system mounted read-only)");
    // Making a file in a folder needs both the right to write and the right to search it.
    // AT_EACCESS asks for the effective user, whose rights count when the files are really made.
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        if (errno == EACCES || errno == EPERM || errno == EROFS)
            return std::string("it is read-only (this user may not write in it)");
        return std::string(std::strerror(errno));
    }
    return std::nullopt;
}

} // namespace

// The modules' vector holds unique_ptrs and cannot be copied, so it is held by reference and must
// outlive this object.
DataFolder::DataFolder(Server& server, const std::vector<std::unique_ptr<Module>>& modules, WorldLock& world)
    : m_server(server)
    , m_options(server.options())
    , m_storage(server.storage())
    , m_users(server.users())
    , m_sessions(server.sessions())
    , m_uploads(server.uploads())
    , m_modules(modules)
    , m_world(world)
{
}

std::filesystem::path DataFolder::pictureFolder(const std::filesystem::path& folder)
{
    // Without this case an empty folder would give the relative path "pictures", in whatever
    // folder the process runs.
    return folder.empty() ? std::filesystem::path() : folder / kPictureFolder;
}

std::optional<std::string> DataFolder::open()
{
    std::filesystem::path file;
    std::filesystem::path stateFile;
    std::error_code error;
    if (!m_options.dataDir.empty()) {
        // Makes missing parents too; a folder already there is no error.
        std::filesystem::create_directories(m_options.dataDir, error);
        if (error)
            return "cannot use the data folder " + m_options.dataDir.string() + ": " + error.message();
        if (auto problem = unwritable(m_options.dataDir))
            return "cannot use the data folder " + m_options.dataDir.string() + ": " + *problem;
        file = m_options.dataDir / kDatabaseFile;
        stateFile = m_options.dataDir / kStateFile;
    }
    // A state file of an earlier stand-in is read before a database is made for it, so that one
    // that cannot be used leaves no database behind.
    bool imported = false;
    // symlink_status looks at the link itself, so a link named like the database counts as there
    // even when its target is missing, and the state file is not read ahead of it.
    bool databaseThere = !file.empty() && std::filesystem::exists(std::filesystem::symlink_status(file, error));
    if (!file.empty() && !databaseThere) {
        if (auto problem = importStateFile(stateFile, imported))
            return problem;
    }
    bool empty = false;
    try {
        // The result chooses the way on: true means there are no tables yet and all are made
        // below, false that the state is loaded from them.
        empty = m_storage.open(file);
    } catch (const Storage::InUse& failure) {
        // No advice to mend or move the file here, unlike below: a database in use need not be
        // damaged.
        return "cannot use the database " + file.string() + ": " + failure.what();
    } catch (const std::exception& failure) {
        return "cannot use the database " + file.string() + ": " + failure.what() + " (mend it, or move it away to start afresh)";
    }
    if (empty) {
        // An empty file (with no log beside it) left by a start that ended as it made it.
        if (databaseThere && !file.empty()) {
            if (auto problem = importStateFile(stateFile, imported))
                return problem;
        }
        std::uint64_t ticket = 0;
        {
            // Held while memory is read into the change, and released before the wait for the
            // ticket, so that nobody needing the lock waits for the disk. importStateFile() takes
            // this lock itself and is therefore called before it.
            std::unique_lock lock(m_world);
            Storage& storage = m_storage;
            storage.beginChange();
            storage.write("CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)");
            storage.write("PRAGMA application_id = 1264079694");
            storage.write("PRAGMA user_version = 1");
            m_users.createTable();
            m_sessions.createTable();
            m_uploads.createTable();
            for (const auto& module : m_modules)
                module->createTables();
            storage.write("INSERT INTO meta (key, value) VALUES ('seed', ?)", { std::to_string(m_options.seed) });
            // Tells a later start that this file's content is already in the database, should this
            // one end before the rename below.
            if (imported)
                storage.write("INSERT INTO meta (key, value) VALUES ('imported', ?)", { std::string(kStateFile) });
            m_users.writeAll();
            m_sessions.writeAll();
            m_uploads.writeAll();
            for (const auto& module : m_modules)
                module->writeAll();
            ticket = storage.endChange();
        }
        // A ticket of 0 leaves nothing to wait for. A failed write returns here, before the
        // rename, so the state file stays under its own name for another try.
        if (ticket && !m_storage.waitFor(ticket))
            return "cannot write the database " + (file.empty() ? std::string("in memory") : file.string()) + ": " + m_storage.lastError();
    } else {
        // load() does not take the lock, so it is held here around the whole filling of memory.
        std::unique_lock lock(m_world);
        std::string importedFrom;
        std::string seed;
        try {
            m_storage.read([&](SqlConnection& connection) {
                importedFrom = connection.text("SELECT value FROM meta WHERE key = 'imported'");
                seed = connection.text("SELECT value FROM meta WHERE key = 'seed'");
            });
        } catch (const std::exception& failure) {
            m_storage.close();
            return "cannot use the database " + file.string() + ": " + failure.what() + " (mend it, or move it away to start afresh)";
        }
        if (auto problem = load()) {
            m_storage.close();
            return problem;
        }
        // Only a note: with '7' stored and 8 asked for, the start goes on with the stored state.
        // The row is not changed, so the note returns at each such start.
        if (seed != std::to_string(m_options.seed))
            m_server.say("note: the database " + file.string() + " was made with the seed " + seed + ", not " + std::to_string(m_options.seed)
                + ": its posts and tips may name matches of another world");
        // The state file was imported by a start that ended before it could move it aside.
        imported = importedFrom == kStateFile && std::filesystem::exists(std::filesystem::symlink_status(stateFile, error));
        if (!imported && !stateFile.empty() && std::filesystem::exists(std::filesystem::symlink_status(stateFile, error)))
            m_server.say("note: " + stateFile.string() + " is not read: the database " + file.string() + " holds the state");
    }
    if (imported) {
        // Kept beside the database under another name: it is not read again, and not lost.
        auto kept = m_options.dataDir / (std::string(kStateFile) + ".imported");
        // A file already under the new name is replaced. A failure is only noted, as the database
        // has the content and its 'imported' row makes the next start try again.
        std::filesystem::rename(stateFile, kept, error);
        if (error)
            m_server.say("note: could not rename " + stateFile.string() + " to " + kept.string() + ": " + error.message());
        else
            m_server.say("imported " + stateFile.string() + " into " + file.string() + "; the file is kept as " + kept.string());
    }
    return std::nullopt;
}

// The caller holds m_world. An exception partway leaves the earlier parts loaded, so open() closes
// the storage and gives up.
std::optional<std::string> DataFolder::load()
{
    try {
        m_storage.read([&](SqlConnection& connection) {
            m_users.load(connection);
            m_sessions.load(connection);
            m_uploads.load(connection);
            for (auto& module : m_modules)
                module->load(connection);
        });
        return std::nullopt;
    } catch (const std::exception& failure) {
        std::string problem = "cannot read the database " + m_storage.file().string() + ": " + failure.what();
        m_server.say(problem);
        return problem;
    }
}

std::optional<std::string> DataFolder::importStateFile(const std::filesystem::path& file, bool& found)
{
    // Set to true only at the very end: none with `found` false means there was no file, none with
    // `found` true that all of it is in memory.
    found = false;
    auto problem = [&](const std::string& what) {
        return "cannot use the state file " + file.string() + ": " + what + " (mend it, or move it away to start afresh)";
    };
    std::string text;
    if (auto error = readStateFile(file, text)) {
        if (error->empty())
            return std::nullopt; // none
        return problem(*error);
    }
    nlohmann::json state;
    try {
        // Parsed before the lock is taken, which is then held only while memory is filled.
        state = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        return problem("it is not JSON (byte " + std::to_string(error.byte) + ")");
    }
    try {
        StateReader top(state);
        top.requireObject();
        std::unique_lock lock(m_world);
        // A missing section is no error: what memory already has stays, and open() writes that to
        // the database.
        if (auto users = top.find("users"))
            m_users.fromJson(*users);
        if (auto sessions = top.find("sessions"))
            m_sessions.fromJson(*sessions);
        if (auto modules = top.find("modules")) {
            // Goes through the modules, not the file's entries: a module the file lacks is
            // skipped, and an entry no module is named after is ignored.
            for (auto& module : m_modules) {
                auto part = modules->find(module->name());
                if (!part)
                    continue;
                try {
                    module->fromJson(part->json());
                } catch (const StateError& error) {
                    // The module was given only its own part, so the part's path is added for a
                    // message that tells the place in the whole file.
                    throw error.within(part->path());
                } catch (const std::exception& error) {
                    throw StateError(part->path(), std::string("cannot be read: ") + error.what());
                }
            }
        }
    } catch (const StateError& error) {
        return problem(error.what());
    }
    found = true;
    return std::nullopt;
}

} // namespace standin
