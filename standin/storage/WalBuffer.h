#pragma once

struct sqlite3;

namespace standin {

// A file layer (an SQLite VFS over the system's default one) that gathers what a commit writes to a
// database's write-ahead log and hands it to the system in one write, when the committing code
// calls flush(): SQLite writes each frame of a commit as two writes of its own, and on a loaded
// machine each write costs more than the bytes it moves. Everything else goes through unchanged;
// what is gathered is written before the log is read, synced, measured or cut, and when the file
// closes. A log is handed to the disk as it grows (LogSyncAhead), and SQLite's sync of it is not
// made again when everything handed on is synced already (its first sync of a new log, which
// syncs the log's folder too, always is).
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
