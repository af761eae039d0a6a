/*
 * Puts a layer between SQLite and its default VFS that holds back writes to a write-ahead log and
 * passes them on joined together. SQLite calls the functions in g_methods and g_layer; open sets
 * up a File in memory that SQLite provides, write gathers into it, and handOn is the one place
 * where gathered bytes go to the real file. Calls that depend on the file's contents or length run
 * handOn first, so SQLite sees its own writes. For a log, what is handed on is also reported to
 * LogSyncAhead, which sync consults. WalBuffer::vfsName must have registered the layer before a
 * connection can be opened through it.
 */
#include "standin/storage/WalBuffer.h"

#include "standin/storage/LogSyncAhead.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>

namespace standin {

namespace {

// What is gathered is written at once before it passes this size: the system's layer writes at
// most 128 KiB a call (it masks larger counts).
constexpr std::size_t MaximumGathered = 64 * 1024;

sqlite3_vfs* g_system = nullptr; // the default layer below
// SQLite keeps the address of this after registration, so it has to live as long as the process.
sqlite3_vfs g_layer;

// One open file: ours first, the default layer's file after it.
struct File {
    // Must stay the first member: SQLite only knows the address of this part, and fileOf casts it
    // back to the whole File.
    sqlite3_file base;
    // Points into the same block of memory, just behind this File, so it is never freed on its
    // own.
    sqlite3_file* real;
    bool log; // a write-ahead log: its writes are gathered
    std::string* gathered; // the writes not yet handed on, from `gatheredAt`
    sqlite3_int64 gatheredAt;
    LogSyncAhead* syncAhead; // a log's, when it could be opened a second time
    bool syncedOnce; // SQLite's first sync of a new log also syncs its folder: never skipped
};

// Rounds up to a multiple of 8 so that the default layer's file behind ours is aligned: a size of
// 52 would give 59 / 8 * 8 = 56, while 56 stays 56.
constexpr int fileBytes()
{
    return static_cast<int>((sizeof(File) + 7) / 8 * 8);
}

File* fileOf(sqlite3_file* file)
{
    return reinterpret_cast<File*>(file);
}

const sqlite3_io_methods* below(sqlite3_file* file)
{
    return fileOf(file)->real->pMethods;
}

// Writes the gathered bytes in one call at gatheredAt. Files that are not logs have no buffer and
// get SQLITE_OK here, so callers need not ask which kind they hold.
int handOn(File* file)
{
    if (!file->gathered || file->gathered->empty())
        return SQLITE_OK;
    int rc = file->real->pMethods->xWrite(file->real, file->gathered->data(), static_cast<int>(file->gathered->size()), file->gatheredAt);
    if (rc == SQLITE_OK && file->syncAhead)
        file->syncAhead->written(file->gathered->size());
    // Emptied after a failed write too: the bytes are not offered a second time, and rc is the
    // only sign of the failure, so a caller must not drop it.
    file->gathered->clear();
    return rc;
}

// The real file is closed and the buffer freed even when the last write failed. That write's error
// wins over the result of closing, because it means log content was lost.
int close(sqlite3_file* file)
{
    File* f = fileOf(file);
    int written = handOn(f);
    delete f->syncAhead;
    f->syncAhead = nullptr;
    int rc = f->real->pMethods->xClose(f->real);
    delete f->gathered;
    f->gathered = nullptr;
    return written != SQLITE_OK ? written : rc;
}

int read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
{
    if (int rc = handOn(fileOf(file)); rc != SQLITE_OK)
        return rc;
    return below(file)->xRead(fileOf(file)->real, buffer, amount, offset);
}

// For a log, SQLITE_OK can mean no more than that the bytes were gathered; a refusal by the system
// then shows up in a later call that runs handOn.
int write(sqlite3_file* file, const void* bytes, int amount, sqlite3_int64 offset)
{
    File* f = fileOf(file);
    if (!f->log)
        return below(file)->xWrite(f->real, bytes, amount, offset);
    // Only a write that starts where the gathered bytes end can join them. With 24 bytes gathered
    // at 32, a write of 4096 at 56 follows (32 + 24); one at any other offset starts a new run.
    bool follows = !f->gathered->empty() && offset == f->gatheredAt + static_cast<sqlite3_int64>(f->gathered->size());
    // With frames of 24 + 4096 bytes, 15 frames make 61800. The next 24 still fit, but the 4096
    // after them would make 65920, over 65536, so 61824 bytes are handed on first and the page
    // starts a new run.
    if (!follows || f->gathered->size() + static_cast<std::size_t>(amount) > MaximumGathered) {
        if (int rc = handOn(f); rc != SQLITE_OK)
            return rc;
        f->gatheredAt = offset;
    }
    f->gathered->append(static_cast<const char*>(bytes), static_cast<std::size_t>(amount));
    return SQLITE_OK;
}

int truncate(sqlite3_file* file, sqlite3_int64 size)
{
    File* f = fileOf(file);
    // Gathered bytes go out before the cut; written afterwards, they could make the file longer
    // again.
    if (int rc = handOn(f); rc != SQLITE_OK)
        return rc;
    if (f->syncAhead)
        f->syncAhead->cut();
    return below(file)->xTruncate(f->real, size);
}

int sync(sqlite3_file* file, int flags)
{
    File* f = fileOf(file);
    if (int rc = handOn(f); rc != SQLITE_OK)
        return rc;
    // handOn has just run, so caughtUp is asked with the gathered bytes already counted. Without a
    // LogSyncAhead, each sync goes to the system.
    if (f->syncAhead && f->syncedOnce && f->syncAhead->caughtUp())
        return SQLITE_OK;
    // Read before the sync starts, so that only bytes handed on by then are reported as synced.
    std::uint64_t handedOn = f->syncAhead ? f->syncAhead->handedOn() : 0;
    int rc = below(file)->xSync(f->real, flags);
    if (rc == SQLITE_OK && f->syncAhead) {
        f->syncedOnce = true;
        f->syncAhead->syncedUpTo(handedOn);
    }
    return rc;
}

int fileSize(sqlite3_file* file, sqlite3_int64* size)
{
    if (int rc = handOn(fileOf(file)); rc != SQLITE_OK)
        return rc;
    return below(file)->xFileSize(fileOf(file)->real, size);
}

// This and the plain forwarding calls below pass the real file, not ours: the default layer
// expects its own structure at that address.
int lock(sqlite3_file* file, int level)
{
    return below(file)->xLock(fileOf(file)->real, level);
}

int unlock(sqlite3_file* file, int level)
{
    return below(file)->xUnlock(fileOf(file)->real, level);
}

int checkReservedLock(sqlite3_file* file, int* result)
{
    return below(file)->xCheckReservedLock(fileOf(file)->real, result);
}

int fileControl(sqlite3_file* file, int op, void* argument)
{
    return below(file)->xFileControl(fileOf(file)->real, op, argument);
}

int sectorSize(sqlite3_file* file)
{
    return below(file)->xSectorSize(fileOf(file)->real);
}

int deviceCharacteristics(sqlite3_file* file)
{
    return below(file)->xDeviceCharacteristics(fileOf(file)->real);
}

int shmMap(sqlite3_file* file, int page, int pageSize, int extend, void volatile** memory)
{
    return below(file)->xShmMap(fileOf(file)->real, page, pageSize, extend, memory);
}

int shmLock(sqlite3_file* file, int offset, int n, int flags)
{
    return below(file)->xShmLock(fileOf(file)->real, offset, n, flags);
}

void shmBarrier(sqlite3_file* file)
{
    below(file)->xShmBarrier(fileOf(file)->real);
}

int shmUnmap(sqlite3_file* file, int deleteFlag)
{
    return below(file)->xShmUnmap(fileOf(file)->real, deleteFlag);
}

// Mapped memory shows what the real file holds, so gathered bytes have to be in it before a
// pointer is given out.
int fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** pointer)
{
    if (int rc = handOn(fileOf(file)); rc != SQLITE_OK)
        return rc;
    return below(file)->xFetch(fileOf(file)->real, offset, amount, pointer);
}

int unfetch(sqlite3_file* file, sqlite3_int64 offset, void* pointer)
{
    return below(file)->xUnfetch(fileOf(file)->real, offset, pointer);
}

// The methods of a file, as many as the file below has (its version).
const sqlite3_io_methods g_methods[3] = {
    { 1, close, read, write, truncate, sync, fileSize, lock, unlock, checkReservedLock, fileControl, sectorSize, deviceCharacteristics, nullptr, nullptr,
        nullptr, nullptr, nullptr, nullptr },
    { 2, close, read, write, truncate, sync, fileSize, lock, unlock, checkReservedLock, fileControl, sectorSize, deviceCharacteristics, shmMap, shmLock,
        shmBarrier, shmUnmap, nullptr, nullptr },
    { 3, close, read, write, truncate, sync, fileSize, lock, unlock, checkReservedLock, fileControl, sectorSize, deviceCharacteristics, shmMap, shmLock,
        shmBarrier, shmUnmap, fetch, unfetch },
};

// SQLite hands over raw memory in which no constructor has run, so each field is set by hand
// before it is used.
int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    File* f = fileOf(file);
    // SQLite closes a file whose methods are set, even if opening failed; null tells it that there
    // is nothing to close.
    f->base.pMethods = nullptr;
    f->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + fileBytes());
    f->log = (flags & SQLITE_OPEN_WAL) != 0;
    f->gathered = nullptr;
    f->gatheredAt = 0;
    f->syncAhead = nullptr;
    f->syncedOnce = false;
    int rc = g_system->xOpen(g_system, name, f->real, flags, outFlags);
    if (rc != SQLITE_OK || !f->real->pMethods)
        return rc;
    int version = f->real->pMethods->iVersion;
    // Claims no higher version than the file below, or SQLite would call methods that file lacks.
    // Version 3 and above take the last table, 2 the middle one, anything else the first.
    f->base.pMethods = &g_methods[version >= 3 ? 2 : version == 2 ? 1
                                                                  : 0];
    if (f->log) {
        f->gathered = new std::string();
        // May be null, and the log then works without it. The File owns the object from here, and
        // close deletes it.
        f->syncAhead = LogSyncAhead::open(name).release();
    }
    return SQLITE_OK;
}

// The functions of the layer itself pass g_system as the VFS, since the default layer may look up
// its own data through that pointer.
int remove(sqlite3_vfs*, const char* name, int syncDirectory)
{
    return g_system->xDelete(g_system, name, syncDirectory);
}

int access(sqlite3_vfs*, const char* name, int flags, int* result)
{
    return g_system->xAccess(g_system, name, flags, result);
}

int fullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return g_system->xFullPathname(g_system, name, size, out);
}

void* dlOpen(sqlite3_vfs*, const char* name)
{
    return g_system->xDlOpen(g_system, name);
}

void dlError(sqlite3_vfs*, int size, char* message)
{
    g_system->xDlError(g_system, size, message);
}

void (*dlSym(sqlite3_vfs*, void* library, const char* symbol))(void)
{
    return g_system->xDlSym(g_system, library, symbol);
}

void dlClose(sqlite3_vfs*, void* library)
{
    g_system->xDlClose(g_system, library);
}

int randomness(sqlite3_vfs*, int size, char* out)
{
    return g_system->xRandomness(g_system, size, out);
}

int sleep(sqlite3_vfs*, int microseconds)
{
    return g_system->xSleep(g_system, microseconds);
}

int currentTime(sqlite3_vfs*, double* now)
{
    return g_system->xCurrentTime(g_system, now);
}

int lastError(sqlite3_vfs*, int size, char* message)
{
    return g_system->xGetLastError(g_system, size, message);
}

int currentTimeInt64(sqlite3_vfs*, sqlite3_int64* now)
{
    return g_system->xCurrentTimeInt64(g_system, now);
}

void registerLayer()
{
    g_system = sqlite3_vfs_find(nullptr);
    std::memset(&g_layer, 0, sizeof g_layer);
    g_layer.iVersion = 2;
    // SQLite allocates this many bytes for each open file: room for our File and, behind it, the
    // default layer's.
    g_layer.szOsFile = fileBytes() + g_system->szOsFile;
    g_layer.mxPathname = g_system->mxPathname;
    g_layer.zName = "kaxolin-wal-buffer";
    g_layer.xOpen = open;
    g_layer.xDelete = remove;
    g_layer.xAccess = access;
    g_layer.xFullPathname = fullPathname;
    g_layer.xDlOpen = dlOpen;
    g_layer.xDlError = dlError;
    g_layer.xDlSym = dlSym;
    g_layer.xDlClose = dlClose;
    g_layer.xRandomness = randomness;
    g_layer.xSleep = sleep;
    g_layer.xCurrentTime = currentTime;
    g_layer.xGetLastError = lastError;
    // Left null when the default layer has no such function; SQLite then falls back on
    // xCurrentTime.
    g_layer.xCurrentTimeInt64 = g_system->iVersion >= 2 && g_system->xCurrentTimeInt64 ? currentTimeInt64 : nullptr;
    // The 0 keeps the system's layer as the default, so only connections that ask for this one by
    // name use it.
    sqlite3_vfs_register(&g_layer, 0);
}

} // namespace

// call_once lets several threads ask at the same time: the layer is registered once, and the
// others wait until its name is set.
const char* WalBuffer::vfsName()
{
    static std::once_flag registered;
    std::call_once(registered, registerLayer);
    return g_layer.zName;
}

bool WalBuffer::flush(sqlite3* connection)
{
    sqlite3_file* log = nullptr;
    // SQLite answers with the log's file in WAL mode and with the rollback journal otherwise.
    // Without an open file there is nothing held back, which counts as success.
    if (sqlite3_file_control(connection, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK || !log || !log->pMethods)
        return true;
    // The method table shows whether the file was opened through this layer. Another layer's file
    // has a different structure, and casting it to File would read foreign memory.
    if (log->pMethods != &g_methods[0] && log->pMethods != &g_methods[1] && log->pMethods != &g_methods[2])
        return true;
    return handOn(fileOf(log)) == SQLITE_OK;
}

} // namespace standin
