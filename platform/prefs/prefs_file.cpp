// The save file's life under the store: finding or making it, judging the
// journal beside it, connecting SQLite and reading it in, setting a damaged
// file aside, holding the file in place, and writing a commit's rows. What the
// store holds and when it commits is prefs.cpp's.
#include "platform/prefs/prefs.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/prefs/save_file.h"

namespace eng {

namespace fs = std::filesystem;
using save_file::journal_of;
using save_file::with_suffix;

namespace {

// Rollback journal with synchronous FULL rather than WAL: the save is a few
// kilobytes committed at most once a frame, so WAL's speed buys nothing, while
// a rollback journal leaves one self-contained file at rest (easy to copy, move
// aside or send in a bug report) and FULL makes a commit that returned survive
// a crash or a power cut, which the player's coins rely on.
constexpr const char* setup_sql = "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;";
constexpr const char* table_sql =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

// How long a commit, and the open at start, wait for another process's lock.
constexpr int busy_timeout_ms = 1000;
// SQLite's longest string or row on our connections: above any entry the
// store accepts, so an accepted entry always binds and fits in a row.
constexpr int sqlite_length_limit = 4 << 20;

// Failures that say the file itself is bad, as opposed to a full disk, a
// missing permission or another process holding it.
bool is_damage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

bool is_busy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::string busy_text(const fs::path& p) {
    return "the save file " + p.string() + " is in use: another program has held it locked for over a second";
}

// Lets go of the file's place when a transaction ends (see save_file::ExclusiveLock).
struct LetGoOfPlace {
    save_file::ExclusiveLock& file;
    ~LetGoOfPlace() { file.release_place(); }
};

struct Statement {
    sqlite3_stmt* s = nullptr;
    ~Statement() { sqlite3_finalize(s); }
};

}  // namespace

struct PrefsStore::Db {
    sqlite3* handle = nullptr;
    Statement upsert, remove, clear;

    ~Db() {
        sqlite3_finalize(upsert.s);
        sqlite3_finalize(remove.s);
        sqlite3_finalize(clear.s);
        upsert.s = remove.s = clear.s = nullptr;
        sqlite3_close(handle);
    }
    std::string error() const { return handle ? sqlite3_errmsg(handle) : "out of memory"; }
    int exec(const char* sql) { return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr); }
    int prepare(const char* sql, Statement& st) { return sqlite3_prepare_v2(handle, sql, -1, &st.s, nullptr); }
    void end_transaction() {
        if (handle && !sqlite3_get_autocommit(handle)) exec("ROLLBACK");
    }
};

fs::path default_prefs_path(std::string_view data_folder) {
    if (data_folder.empty() || fs::path(data_folder).is_absolute() || data_folder.find('/') != std::string_view::npos ||
        data_folder == "." || data_folder == "..")
        throw std::invalid_argument("default_prefs_path: the game's data folder must be one plain folder name, got \"" +
                                    std::string(data_folder) + "\"; the game's identity names it");
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The base-directory rules say a relative XDG_DATA_HOME is to be ignored.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / data_folder / "prefs.db";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / data_folder / "prefs.db";
    return "prefs.db";
}

PrefsStore::PrefsStore() = default;

PrefsStore::~PrefsStore() { close(); }

bool PrefsStore::is_open() const { return db_ != nullptr; }

bool PrefsStore::open(const fs::path& path) {
    close();
    values_.clear();
    pending_.clear();
    clear_pending_ = false;
    open_failed_ = false;
    busy_ = false;
    reported_failure_ = false;
    failed_commits_ = 0;
    open_attempts_ = 1;
    damaged_copy_.clear();
    path_ = path;

    std::string failure;
    if (attempt_open(busy_timeout_ms, failure)) return true;
    open_failed_ = true;
    if (busy_)
        log().error("prefs: " + busy_text(path_) +
                    ". The changes are kept and opening it is tried again at every commit; quit the other "
                    "program (another copy of the game, a database tool) to let the save through.");
    else
        log().error("prefs: cannot open " + path_.string() + " (" + failure +
                    "). The changes are kept and opening it is tried again at every commit; check the folder's "
                    "permissions and free space, or pick another file with --prefs.");
    return false;
}

bool PrefsStore::attempt_open(int busy_ms, std::string& failure) {
    busy_ = false;
    std::error_code ec;
    if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
    if (ec) {
        failure = "cannot create the folder " + path_.parent_path().string() + ": " + ec.message();
        return false;
    }
    // Each step that finds the path changed under it (another process made the
    // file, or moved a damaged one aside) starts over; a few rounds settle it.
    for (int round = 0; round < 8; ++round) {
        if (!fs::exists(path_, ec) && !create_file(failure)) return false;
        bool recovering = false;
        Step step = vet_journal(busy_ms, recovering, failure);
        if (step == Step::Again) continue;
        if (step != Step::Done) return false;

        // Pinned before SQLite opens the path, and held in place while SQLite
        // reads it: no copy moves the file away meanwhile, so the journal
        // SQLite finds beside the path is this file's, and so is any damage.
        auto pinned = std::make_unique<save_file::ExclusiveLock>();
        const auto pin = pinned->open(path_, failure);
        if (pin == save_file::ExclusiveLock::Outcome::Missing) continue;
        if (pin != save_file::ExclusiveLock::Outcome::Locked) return false;
        step = hold_in_place(*pinned, busy_ms, failure);
        if (step == Step::Again) continue;
        if (step == Step::Busy) busy_ = true;
        if (step != Step::Done) return false;
        std::string damage;
        step = connect(busy_ms, damage, failure);
        pinned->release_place();
        if (step == Step::Done) {
            place_ = std::move(pinned);
            if (recovering)
                log().warning("prefs: recovered from an interrupted save in " + path_.string() +
                              ": the game stopped in the middle of writing it, so that save was undone and the "
                              "file holds the last complete one.");
            return true;
        }
        if (step == Step::Again) continue;
        if (step != Step::Damaged) return false;
        step = set_aside(*pinned, damage, busy_ms, failure);
        if (step != Step::Done && step != Step::Again) return false;
    }
    failure = "the file kept changing while it was being opened";
    return false;
}

// A new save is made whole under a name of its own, then linked into place:
// the path never shows a half-made file to another process, and when several
// start at once, the first link wins and the others open that file.
bool PrefsStore::create_file(std::string& failure) {
    const fs::path temp = with_suffix(path_, ".new-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove(temp, ec);
    fs::remove(journal_of(temp), ec);
    {
        Db db;
        int rc = sqlite3_open_v2(temp.c_str(), &db.handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        const std::string sql = std::string(setup_sql) + "BEGIN; " + table_sql + "; PRAGMA user_version = " +
                                std::to_string(save_file::new_identity()) + "; COMMIT;";
        if (rc == SQLITE_OK) rc = db.exec(sql.c_str());
        if (rc != SQLITE_OK) {
            failure = "cannot create " + temp.string() + ": " + db.error();
            fs::remove(temp, ec);
            return false;
        }
    }
    bool made = save_file::file_calls().link(temp.c_str(), path_.c_str()) == 0 || errno == EEXIST;
    int error = made ? 0 : errno;
    if (!made && (error == EPERM || error == EOPNOTSUPP || error == EMLINK)) {
        // A file system without hard links (the browser's answers EMLINK).
        // A file already at the path is another copy's new save, which wins
        // as a link would let it. Else rename: it cannot refuse an existing
        // file, so a racing start may still replace a save this new; both are
        // empty.
        if (fs::exists(path_, ec)) {
            made = true;
        } else {
            fs::rename(temp, path_, ec);
            made = !ec;
            error = ec.value();
        }
    }
    if (!made) failure = "cannot create " + path_.string() + ": " + std::generic_category().message(error);
    fs::remove(temp, ec);
    if (made) save_file::sync_folder(path_);
    return made;
}

PrefsStore::Step PrefsStore::vet_journal(int busy_ms, bool& recovering, std::string& failure) {
    std::error_code ec;
    if (!fs::exists(journal_of(path_), ec)) return Step::Done;
    // Hold the file so that no writer is in the middle of a commit: the journal
    // is then a hot one, left by a process that stopped during its save.
    save_file::ExclusiveLock lock;
    switch (lock.acquire(path_, busy_ms, failure)) {
        case save_file::ExclusiveLock::Outcome::Locked: break;
        case save_file::ExclusiveLock::Outcome::Missing: return Step::Again;
        // A live writer (another copy's commit, a database tool with a change
        // open): the journal is its own, and SQLite reads the last commit
        // beside it.
        case save_file::ExclusiveLock::Outcome::Writing: return Step::Done;
        case save_file::ExclusiveLock::Outcome::Busy: busy_ = true; return Step::Busy;
        case save_file::ExclusiveLock::Outcome::Failed: return Step::Failed;
    }
    if (!lock.holds_path(path_)) return Step::Again;
    const save_file::JournalVerdict verdict = save_file::judge_journal(path_);
    using Kind = save_file::JournalVerdict::Kind;
    if (verdict.kind == Kind::Belongs) recovering = true;
    if (verdict.kind == Kind::Nothing) {
        // The save stopped before its journal was whole, so before it wrote to
        // the file. SQLite would skip this journal and leave it lying there.
        fs::remove(journal_of(path_), ec);
        return Step::Done;
    }
    if (verdict.kind != Kind::Foreign) return Step::Done;

    const fs::path target = save_file::free_name(path_, ".foreign-journal");
    fs::rename(journal_of(path_), target, ec);
    if (ec) {
        failure = "a journal beside it belongs to another file (" + verdict.why + ") and could not be moved aside (" +
                  ec.message() + "); move or delete " + journal_of(path_).string() + " by hand";
        return Step::Failed;
    }
    save_file::sync_folder(path_);
    log().error("prefs: the journal beside " + path_.string() + " was not written for it (" + verdict.why +
                "); rolling it in would mix another save into this one, so it was moved to " + target.string() +
                " and the file was kept as it is.");
    return Step::Done;
}

PrefsStore::Step PrefsStore::hold_in_place(save_file::ExclusiveLock& file, int busy_ms, std::string& failure) {
    switch (file.hold_place(busy_ms, failure)) {
        case save_file::ExclusiveLock::Outcome::Locked: break;
        case save_file::ExclusiveLock::Outcome::Busy:
            failure = "another copy of the game is moving it aside";
            return Step::Busy;
        default: return Step::Failed;
    }
    if (file.holds_path(path_)) return Step::Done;
    file.release_place();
    return Step::Again;
}

PrefsStore::Step PrefsStore::connect(int busy_ms, std::string& damage, std::string& failure) {
    auto db = std::make_unique<Db>();
    // The caller holds the file in place, so the path names it throughout.
    // Should the path name another file all the same (a program that moves
    // files without asking for the place), whatever goes wrong then is a
    // reason to look again, not a failure.
    const save_file::FileId opened = save_file::file_id(path_);
    int rc = sqlite3_open_v2(path_.c_str(), &db->handle, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        if (save_file::file_id(path_) != opened) return Step::Again;  // moved aside (and made anew) meanwhile
        failure = db->error();
        return Step::Failed;
    }
    if (opened == save_file::FileId{} || save_file::file_id(path_) != opened) return Step::Again;
    if (before_reading_) before_reading_();
    sqlite3_extended_result_codes(db->handle, 1);
    sqlite3_busy_timeout(db->handle, busy_ms);
    sqlite3_limit(db->handle, SQLITE_LIMIT_LENGTH, sqlite_length_limit);

    auto fail = [&](int code, const std::string& what) {
        const std::string text = what + ": " + db->error();
        db->end_transaction();
        if (save_file::file_id(path_) != opened) return Step::Again;
        if (is_busy(code)) {
            busy_ = true;
            return Step::Busy;
        }
        (is_damage(code) ? damage : failure) = text;
        return is_damage(code) ? Step::Damaged : Step::Failed;
    };

    if ((rc = db->exec(setup_sql)) != SQLITE_OK) return fail(rc, "reading the file");

    // Everything is read in one transaction, under SQLite's lock: what it says
    // about the file then is about the file, not about a commit in flight in
    // another process. Its first read is also where SQLite rolls back a hot
    // journal.
    std::map<std::string, PrefsValue, std::less<>> loaded;
    for (int pass = 0;; ++pass) {
        bool has_table = false;
        sqlite3_int64 identity = 0;
        if ((rc = db->exec("BEGIN")) != SQLITE_OK) return fail(rc, "reading the file");
        std::string problems;
        {
            Statement check;
            if ((rc = db->prepare("PRAGMA integrity_check", check)) != SQLITE_OK) return fail(rc, "checking the file");
            while ((rc = sqlite3_step(check.s)) == SQLITE_ROW) {
                auto text = reinterpret_cast<const char*>(sqlite3_column_text(check.s, 0));
                if (!problems.empty()) problems += "; ";
                problems += text ? text : "";
            }
            if (rc != SQLITE_DONE) return fail(rc, "checking the file");
        }
        if (problems != "ok") {
            db->end_transaction();
            damage = "integrity check: " + problems.substr(0, 200);
            return Step::Damaged;
        }
        {
            Statement find, version;
            if ((rc = db->prepare("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", find)) !=
                    SQLITE_OK ||
                ((rc = sqlite3_step(find.s)) != SQLITE_ROW && rc != SQLITE_DONE))
                return fail(rc, "reading the file");
            has_table = rc == SQLITE_ROW;
            if ((rc = db->prepare("PRAGMA user_version", version)) != SQLITE_OK ||
                (rc = sqlite3_step(version.s)) != SQLITE_ROW)
                return fail(rc, "reading the file");
            identity = sqlite3_column_int64(version.s, 0);
        }
        if (has_table) {
            std::string bad;
            if ((rc = read_values(*db, loaded, bad)) != SQLITE_OK) return fail(rc, "reading the values");
            if (!bad.empty()) {
                db->end_transaction();
                damage = bad;
                return Step::Damaged;
            }
        }
        if ((rc = db->exec("COMMIT")) != SQLITE_OK) return fail(rc, "reading the file");
        if ((has_table && identity != 0) || pass > 0) break;

        // An empty file (another tool made it, or an older game) or one from
        // before saves had an identity: give it the table and one.
        const std::string sql = std::string("BEGIN IMMEDIATE; ") + table_sql +
                                "; PRAGMA user_version = " + std::to_string(save_file::new_identity()) + "; COMMIT;";
        rc = db->exec(identity == 0 ? sql.c_str() : table_sql);
        // Without an identity (a read-only save) its journals are judged by
        // the change counter alone; without the table there is no store.
        if (rc != SQLITE_OK && (!has_table || is_busy(rc))) return fail(rc, "setting up the file");
        db->end_transaction();
    }

    if ((rc = db->prepare("INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", db->upsert)) != SQLITE_OK ||
        (rc = db->prepare("DELETE FROM prefs WHERE key = ?1", db->remove)) != SQLITE_OK ||
        (rc = db->prepare("DELETE FROM prefs", db->clear)) != SQLITE_OK)
        return fail(rc, "preparing the statements");

    sqlite3_busy_timeout(db->handle, busy_timeout_ms);
    values_ = std::move(loaded);
    db_ = std::move(db);
    return Step::Done;
}

int PrefsStore::read_values(Db& db, std::map<std::string, PrefsValue, std::less<>>& loaded, std::string& bad) {
    loaded.clear();
    Statement read;
    int rc = db.prepare("SELECT key, value FROM prefs", read);
    if (rc != SQLITE_OK) {
        if (is_busy(rc) || is_damage(rc)) return rc;
        // A prefs table of some other shape: this is not our file.
        bad = std::string("it holds no preference table of ours: ") + db.error();
        return SQLITE_OK;
    }
    while ((rc = sqlite3_step(read.s)) == SQLITE_ROW) {
        if (sqlite3_column_type(read.s, 0) != SQLITE_TEXT) {
            bad = "a key that is not text";
            return SQLITE_OK;
        }
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(read.s, 0)),
                        std::size_t(sqlite3_column_bytes(read.s, 0)));
        switch (sqlite3_column_type(read.s, 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 v = sqlite3_column_int64(read.s, 1);
                if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                    bad = "the value of \"" + key + "\" is not a 32-bit integer";
                    return SQLITE_OK;
                }
                loaded.insert_or_assign(std::move(key), PrefsValue(int(v)));
                break;
            }
            case SQLITE_TEXT: {
                auto p = reinterpret_cast<const char*>(sqlite3_column_text(read.s, 1));
                loaded.insert_or_assign(std::move(key),
                                        PrefsValue(std::string(p, std::size_t(sqlite3_column_bytes(read.s, 1)))));
                break;
            }
            default: bad = "the value of \"" + key + "\" is neither an integer nor text"; return SQLITE_OK;
        }
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

PrefsStore::Step PrefsStore::set_aside(save_file::ExclusiveLock& lock, const std::string& why, int busy_ms,
                                       std::string& failure) {
    // Under the lock, and only if the path still names the file SQLite found
    // damaged: another process may have moved it already and made a new one.
    // The lock takes in the file's place: no copy reads it through the path
    // meanwhile (this one let go of it: two copies waiting for each other's
    // hold would wait out the timeout).
    lock.release_place();
    if (!lock.holds_path(path_)) return Step::Again;
    switch (lock.lock(busy_ms, failure)) {
        case save_file::ExclusiveLock::Outcome::Locked: break;
        case save_file::ExclusiveLock::Outcome::Missing: return Step::Again;
        // Someone writes to it: SQLite no longer finds it damaged, look again.
        case save_file::ExclusiveLock::Outcome::Writing: return Step::Again;
        case save_file::ExclusiveLock::Outcome::Busy: busy_ = true; return Step::Busy;
        case save_file::ExclusiveLock::Outcome::Failed: return Step::Failed;
    }
    if (!lock.holds_path(path_)) return Step::Again;
    const fs::path target = save_file::free_name(path_, ".damaged");
    std::error_code ec;
    // The companions first, the file itself last: once the file has moved,
    // another copy may make a new save at the path and start a commit, and a
    // journal found there then is that commit's own, not the damaged file's.
    for (const char* part : {"-journal", "-wal", "-shm", ""}) {
        const fs::path from = with_suffix(path_, part);
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, with_suffix(target, part), ec);
        if (ec) {
            failure = "it is damaged (" + why + ") and " + from.string() + " could not be moved aside (" +
                      ec.message() + "); move or delete it by hand";
            return Step::Failed;
        }
    }
    save_file::sync_folder(path_);
    damaged_copy_ = target;
    log().error("prefs: the save file " + path_.string() + " was damaged (" + why + "); moved it to " +
                target.string() + " and started with empty preferences.");
    return Step::Done;
}

void PrefsStore::close() {
    if (!db_) return;
    save();
    db_.reset();
    place_.reset();  // after the connection: see ExclusiveLock
}


// The file the store had open is no longer the one at the path: moved or
// replaced by hand (a backup put back) while the game ran. The session's
// changes go to the file at the path now, over its values, as another copy's
// commits would; if that file cannot be opened now, it is tried again at each
// commit, as a save that could not be opened at start is.
bool PrefsStore::reconnect(std::string& failure) {
    log().warning("prefs: the save file " + path_.string() +
                  " was moved or replaced while the game had it open; this session's changes go to the file now "
                  "at that path.");
    db_.reset();
    place_.reset();
    if (!attempt_open(0, failure)) {
        open_failed_ = true;
        return false;
    }
    if (clear_pending_) values_.clear();
    for (auto& [key, value] : pending_) {
        if (value)
            values_.insert_or_assign(key, *value);
        else if (auto v = values_.find(key); v != values_.end())
            values_.erase(v);
    }
    return true;
}

bool PrefsStore::write_pending(std::string& error, bool& busy, bool& moved) {
    Db& db = *db_;
    // In place for the whole transaction: its first read is where SQLite looks
    // for a hot journal beside the path, which must be this file's.
    std::string failure;
    const Step held = hold_in_place(*place_, busy_timeout_ms, failure);
    moved = held == Step::Again;
    if (held != Step::Done) {
        error = moved ? "the file was moved away" : failure;
        busy = held == Step::Busy;
        return false;
    }
    const LetGoOfPlace let_go{*place_};
    int rc = SQLITE_OK;
    auto step = [&](sqlite3_stmt* s) {
        rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rc == SQLITE_DONE;
    };
    auto give_up = [&] {
        error = db.error();
        busy = is_busy(rc);
        db.end_transaction();
        return false;
    };

    if ((rc = db.exec("BEGIN IMMEDIATE")) != SQLITE_OK) return give_up();
    if (clear_pending_ && !step(db.clear.s)) return give_up();
    for (auto& [key, value] : pending_) {
        sqlite3_stmt* s = value ? db.upsert.s : db.remove.s;
        // Keys and values are bound as data; the strings outlive the step.
        rc = sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_STATIC);
        if (rc == SQLITE_OK && value) {
            if (auto i = std::get_if<int>(&*value))
                rc = sqlite3_bind_int(s, 2, *i);
            else {
                auto& text = std::get<std::string>(*value);
                rc = sqlite3_bind_text(s, 2, text.data(), int(text.size()), SQLITE_STATIC);
            }
        }
        if (rc != SQLITE_OK) {
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
            return give_up();
        }
        if (!step(s)) return give_up();
    }
    if ((rc = db.exec("COMMIT")) != SQLITE_OK) return give_up();
    return true;
}

std::string PrefsStore::check_integrity() {
    if (!db_) return "the store is not open";
    std::string failure;
    if (hold_in_place(*place_, busy_timeout_ms, failure) != Step::Done)
        return failure.empty() ? "the file was moved away" : failure;
    const LetGoOfPlace let_go{*place_};
    Statement check;
    if (db_->prepare("PRAGMA integrity_check", check) != SQLITE_OK) return db_->error();
    std::string out;
    int rc;
    while ((rc = sqlite3_step(check.s)) == SQLITE_ROW) {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(check.s, 0));
        if (!out.empty()) out += "\n";
        out += text ? text : "";
    }
    if (rc != SQLITE_DONE) return db_->error();
    return out;
}

void PrefsStore::block_growth_for_tests(bool blocked) {
    if (!db_) return;
    if (!blocked) {
        db_->exec("PRAGMA max_page_count = 4294967294");
        return;
    }
    Statement count;
    if (db_->prepare("PRAGMA page_count", count) != SQLITE_OK || sqlite3_step(count.s) != SQLITE_ROW) return;
    const std::string sql = "PRAGMA max_page_count = " + std::to_string(sqlite3_column_int64(count.s, 0));
    db_->exec(sql.c_str());
}

}  // namespace eng
