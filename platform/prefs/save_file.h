#pragma once
// The save file as files on disk, below SQLite: making a new one whole, holding
// it against every other process, and judging a journal left beside it.
//
// Several processes may use one save at once (two copies of the game, the
// prefs tool beside a running game); SQLite's own locks keep their commits
// apart. What SQLite does not guard is the path: a new file being made, a
// damaged one moved aside, a journal that belongs to some other file. These
// helpers do that part, under the same locks SQLite uses and one beside them
// (the file's place, below).
#include <cstdint>
#include <filesystem>
#include <string>

struct flock;

namespace eng::save_file {

// The system calls whose answers differ between file systems, in one place
// so tests can put in the answers of another. The browser's file system has
// no hard links (link() answers EMLINK) and knows no open-file-description
// locks (F_OFD_* answers EINVAL; plain F_SETLK is only pretended, which is
// all one page needs: it is one process).
struct FileCalls {
    int (*link)(const char* from, const char* to);
    int (*fcntl_lock)(int fd, int command, struct ::flock* lock);
};
FileCalls& file_calls();  // the ones in use; the system's unless a test swapped them
// Takes, drops or probes (F_GETLK) a lock: an open-file-description lock
// where the file system has them, else the plain process one, which keeps
// the same promise between processes (within one process, SQLite's own locks
// no longer meet ours; the store is one per process).
int lock_range(int fd, bool probe, struct ::flock& lock);

std::filesystem::path with_suffix(const std::filesystem::path& p, const std::string& suffix);
std::filesystem::path journal_of(const std::filesystem::path& db);

// A random identity for a new save, never 0: kept in the file's header (the
// SQLite user version), so the copy of the header in every journal carries it.
std::int32_t new_identity();

// Holds, on one file, the locks SQLite's unix file system takes to write
// (pending, reserved and the whole shared range): while it is held no other
// process reads or writes the file through SQLite. Closing its descriptor drops
// this process's SQLite locks on the file as well, so SQLite connections of
// this process must hold no transaction when one is closed (the store is
// main-thread only, and holds none between calls). Released when destroyed.
//
// It also holds the file's place, one byte past SQLite's range that SQLite
// never locks: the store holds it shared for as long as SQLite reads or writes
// the file through its path, and moving the file away takes it exclusively.
// SQLite finds a file's journal by its path alone: a connection to a file
// that was moved aside would take the live journal of the new save at the
// path for a hot one of its own, roll it into the old file and delete it
// under that save's commit. Holding the place keeps path and file together.
class ExclusiveLock {
public:
    // Writing: another process holds SQLite's reserved lock, so it is in the
    // middle of a write of its own (the journal beside the file is its one).
    enum class Outcome { Locked, Missing, Writing, Busy, Failed };
    ExclusiveLock() = default;
    ~ExclusiveLock();
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;

    // Opens the file at path (it must exist): from here on the lock is about
    // that file, whatever the path names later. Locked means opened.
    Outcome open(const std::filesystem::path& path, std::string& error);
    // Waits up to timeout_ms for the locks on the opened file, unless a writer
    // holds them. On Failed, error says why.
    Outcome lock(int timeout_ms, std::string& error);
    Outcome acquire(const std::filesystem::path& path, int timeout_ms, std::string& error) {
        const Outcome o = open(path, error);
        return o == Outcome::Locked ? lock(timeout_ms, error) : o;
    }
    // Holds the opened file's place shared, waiting up to timeout_ms for a
    // copy moving it aside (Locked, Busy or Failed). While it is held no copy
    // of the store moves the file: check holds_path() after taking it.
    Outcome hold_place(int timeout_ms, std::string& error);
    void release_place();
    // The path still names the opened file: nobody moved it away or put
    // another in its place since open(). (A file moved aside never comes back
    // under the path, so a file the path named at two moments it named all
    // along.)
    bool holds_path(const std::filesystem::path& path) const;

private:
    bool writer_active() const;
    int fd_ = -1;
};

// What a journal beside the save says, judged before SQLite may roll it in.
struct JournalVerdict {
    enum class Kind {
        None,     // no journal
        Nothing,  // a journal whose header was never finished: the file was not touched yet
        Belongs,  // an unfinished save of this very file: rolling it back is right
        Foreign,  // not this file's (another file's journal, or not a journal)
    };
    Kind kind = Kind::None;
    std::string why;  // for Foreign: what gave it away
};

// Reads the journal of db and the header of db. A journal belongs to db when
// its copy of db's first page (SQLite puts the first page in every journal,
// since every commit bumps the change counter on it) has db's identity and a
// change counter that is db's or one less (the interrupted commit may or may
// not have written the first page yet). A restored backup next to the journal
// fails the counter, another save fails the identity.
JournalVerdict judge_journal(const std::filesystem::path& db);

// A path beside p that no file (nor its journal) takes yet: p + stem + "-N".
// Which file a path names now (device and inode; 0, 0 when it names none):
// a save set aside and made anew by another copy names another file.
struct FileId {
    std::uint64_t dev = 0, ino = 0;
    bool operator==(const FileId&) const = default;
};
FileId file_id(const std::filesystem::path& path);

std::filesystem::path free_name(const std::filesystem::path& p, const std::string& stem);

// Flushes the folder's entry list, so a rename or link in it survives a power cut.
void sync_folder(const std::filesystem::path& file);

}  // namespace eng::save_file
