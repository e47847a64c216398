#pragma once
// The preference store: the player's saved progress. Integer and text values
// under exact, case-sensitive keys, kept in one SQLite file.
//
// Reads and writes go to memory, so a write is seen by the next read at once.
// Writes wait as "pending" until a commit (save(), or PrefsSystem at the end of
// a frame that wrote, at a scene switch, on pause and on quit) puts all of them
// on disk in one transaction: a purchase's coins and its item land together or
// not at all. A commit that fails (disk full, I/O error, the file held by
// another program) is reported on the error channel and the writes stay
// pending for the next one.
//
// Other processes may use the same file at the same time (a second copy of the
// game, the game's own save tool): SQLite's locks keep their commits apart, each
// waiting up to a second for the other's. Each commit writes only the keys its
// store changed, so the last commit of a key wins.
//
// Main thread only.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/service.h"

namespace eng {

namespace save_file {
class ExclusiveLock;
}

using PrefsValue = std::variant<int, std::string>;

// $XDG_DATA_HOME/<data_folder>/prefs.db, else
// ~/.local/share/<data_folder>/prefs.db (else, with no home at all, prefs.db in
// the working directory). The folder is the game's, from its identity; a name
// that is empty or not one plain folder throws std::invalid_argument.
std::filesystem::path default_prefs_path(std::string_view data_folder);

class PrefsStore {
public:
    // A store that is not open keeps its values in memory only (what game tests
    // use when they do not care about the file).
    PrefsStore();
    ~PrefsStore();  // commits what is pending, then closes
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Opens (creating it and its folders if needed) the file at path and loads
    // it, replacing what the store held. A file SQLite finds damaged is moved
    // aside (see damaged_copy()), reported on the error channel, and the store
    // starts empty. A journal beside it from an unfinished save is rolled back
    // (reported as a warning); one that was not written for this file is
    // moved aside instead and reported. Returns false when no usable file
    // could be had (file_busy() says whether another program held it locked);
    // the store then keeps the writes pending and tries to open the file again
    // at each commit, loading what it holds under this session's changes.
    bool open(const std::filesystem::path& path);
    // Commits what is pending and closes the file; the values stay in memory.
    void close();
    bool is_open() const;
    const std::filesystem::path& path() const { return path_; }
    // Where open() last put a damaged file; empty if it found none.
    const std::filesystem::path& damaged_copy() const { return damaged_copy_; }
    // The last attempt to open the file found it locked by another program.
    bool file_busy() const { return busy_; }

    // A key holds an integer or a text. Reading it as the other kind gives the
    // default, as a missing key does (has_key still says it is there): a key
    // has one meaning, and a mix-up must not turn text into a number.
    int get_int(std::string_view key, int default_value = 0) const;
    std::string get_string(std::string_view key, std::string_view default_value = "") const;
    std::optional<PrefsValue> get(std::string_view key) const;
    bool has_key(std::string_view key) const;
    // Every key, in byte order.
    std::vector<std::string> keys() const;

    // A key and its value together hold at most max_entry_bytes; a larger one is
    // refused at once (reported, false, the store unchanged), so it can never
    // stop a commit.
    static constexpr std::size_t max_entry_bytes = 1 << 20;
    bool set_int(std::string_view key, int value);
    bool set_string(std::string_view key, std::string_view value);
    void delete_key(std::string_view key);
    void delete_all();

    // Commits the pending writes now, in one transaction. True when nothing is
    // left pending (a store that is not open has nothing to write to and
    // always succeeds). If the open file is no longer the one at the path
    // (moved or replaced by hand), the commit goes to the file now there, over
    // its values, with a warning.
    bool save();
    bool has_pending() const { return clear_pending_ || !pending_.empty(); }

    // SQLite's integrity check of the open file: "ok", or the problems found.
    std::string check_integrity();

    // Called after each commit that reached the file. Where the file system
    // keeps files in memory first (the browser's), this writes them through.
    void on_written(std::function<void()> hook) { on_written_ = std::move(hook); }

    // For tests: stop the file from growing (true), as a full disk would, or
    // lift the limit again (false).
    void block_growth_for_tests(bool blocked);
    // For tests: called while opening, once SQLite has opened the file and
    // before it reads a byte of it (where another copy of the game may act).
    void before_reading_for_tests(std::function<void()> hook) { before_reading_ = std::move(hook); }

private:
    // The file's life (prefs_file.cpp): the SQLite connection and the steps
    // of opening, vetting, setting aside and writing the file.
    struct Db;
    // How a step of opening ended; Again: the path changed under it, start over.
    enum class Step { Done, Again, Busy, Damaged, Failed };
    bool attempt_open(int busy_ms, std::string& failure);
    bool create_file(std::string& failure);
    Step vet_journal(int busy_ms, bool& recovering, std::string& failure);
    Step connect(int busy_ms, std::string& damage, std::string& failure);
    Step hold_in_place(save_file::ExclusiveLock& file, int busy_ms, std::string& failure);
    bool reconnect(std::string& failure);
    static int read_values(Db& db, std::map<std::string, PrefsValue, std::less<>>& loaded, std::string& bad);
    Step set_aside(save_file::ExclusiveLock& file, const std::string& why, int busy_ms, std::string& failure);
    bool write_pending(std::string& error, bool& busy, bool& moved);
    // The store (prefs.cpp): what an entry may hold, and merging the session's
    // writes into a file first opened late.
    bool reopen();
    bool fits(std::string_view key, std::size_t value_bytes) const;

    // The open file, held in place while db_ reads or writes it (see
    // save_file::ExclusiveLock); declared first, so destroyed after db_.
    std::unique_ptr<save_file::ExclusiveLock> place_;
    std::unique_ptr<Db> db_;
    std::function<void()> before_reading_;
    std::function<void()> on_written_;
    std::filesystem::path path_;
    std::filesystem::path damaged_copy_;
    std::map<std::string, PrefsValue, std::less<>> values_;
    // Key → new value, or nullopt for a deletion.
    std::map<std::string, std::optional<PrefsValue>, std::less<>> pending_;
    bool clear_pending_ = false;   // delete_all() since the last commit
    bool open_failed_ = false;     // open() found no usable file
    bool busy_ = false;            // ... because another program held it
    int open_attempts_ = 0;
    bool reported_failure_ = false;  // one error line per run of failed commits
    int failed_commits_ = 0;
};

// The store game code reads and writes: the one installed (Installed<PrefsStore>)
// by whoever owns it: the game's assembly, a test fixture. With none installed
// it throws std::logic_error; there is no stand-in that would drop the saves.
template <>
struct ServiceName<PrefsStore> {
    static constexpr std::string_view what = "preference store", accessor = "eng::prefs()",
                                      install = "open an eng::PrefsStore (or keep one in memory) and install it with "
                                                "eng::Installed<eng::PrefsStore>";
};
PrefsStore& prefs();

}  // namespace eng
