#pragma once

struct sqlite3;

namespace standin {

// A file layer (an SQLite VFS over the system's default one) that gathers what a commit writes to a
// database's write-ahead log and hands it to the system in one write, when the committing code
// calls flush(): SQLite writes each frame of a commit as two writes of its own, and on a loaded
// machine each write costs more than the bytes it moves. Everything else goes through unchanged;
// what is gathered is written before the log is read, synced, measured or cut, and when the file
// closes. Every quarter megabyte or so of log handed on, the system is asked to start writing it
// to the disk without waiting for it, and every 4 MB a thread of the log's own syncs it while the
// commits go on: the sync SQLite makes before the log is copied into the database (which holds up
// the next commit) then finds little left to write, and is not made again when everything handed
// on is synced already (SQLite's first sync of a new log, which syncs its folder too, always is).
// A commit is durable once flush() has returned true (the log then holds it whole; a log cut
// short by a crash ends at the last whole commit, as SQLite's recovery reads it).
class WalBuffer {
public:
    // The name of the layer, registered once for the process, for sqlite3_open_v2.
    static const char* vfsName();
    // Writes what the connection's log holds back; false when the system refused the write (the
    // commit is then not durable, and the connection must be opened again to read the log as it
    // is on disk).
    static bool flush(sqlite3* connection);
};

} // namespace standin
