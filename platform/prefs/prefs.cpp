#include "platform/prefs/prefs.h"

#include <sqlite3.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <stdexcept>

#include "platform/core/log.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// Rollback journal with synchronous FULL rather than WAL: the save is a few
// kilobytes committed at most once a frame, so WAL's speed buys nothing, while
// a rollback journal leaves one self-contained file at rest (easy to copy, move
// aside or send in a bug report) and FULL makes a commit that returned survive
// a crash or a power cut, which the player's coins rely on.
constexpr const char* setup_sql = "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;";
constexpr const char* table_sql =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

// The first bytes of every rollback journal SQLite finishes writing the header
// of. A journal that starts with anything else but zeros (which SQLite writes
// while the header is not yet valid, and ignores) was not written by SQLite.
constexpr std::array<unsigned char, 8> journal_magic = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};

// Failures that say the file itself is bad, as opposed to a full disk, a
// missing permission or another process holding it.
bool is_damage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

fs::path with_suffix(const fs::path& p, const char* suffix) { return fs::path(p.string() + suffix); }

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
    reported_failure_ = false;
    failed_commits_ = 0;
    damaged_copy_.clear();
    path_ = path;

    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    if (ec) {
        log().error("prefs: cannot create the folder " + path.parent_path().string() + " (" + ec.message() +
                    "); progress will not be saved. Pick a writable place with --prefs.");
        open_failed_ = true;
        return false;
    }

    std::string damage, failure;
    if (try_open(damage, failure)) return true;
    if (!damage.empty()) {
        if (!set_aside(damage)) {
            open_failed_ = true;
            return false;
        }
        damage.clear();
        if (try_open(damage, failure)) return true;
    }
    log().error("prefs: cannot open " + path.string() + " (" + (failure.empty() ? damage : failure) +
                "); progress will not be saved. Check the folder's permissions and free space, or pick "
                "another file with --prefs.");
    open_failed_ = true;
    return false;
}

bool PrefsStore::try_open(std::string& damage, std::string& failure) {
    std::error_code ec;
    if (fs::exists(path_, ec) && fs::file_size(path_, ec) == 0 && !ec) {
        // We create the table in the same open that creates the file, so an
        // existing empty file was cut short by something else.
        damage = "the file is empty";
        return false;
    }
    {
        std::ifstream journal(with_suffix(path_, "-journal"), std::ios::binary);
        std::array<unsigned char, 8> head{};
        if (journal.read(reinterpret_cast<char*>(head.data()), head.size()) && head[0] != 0 && head != journal_magic) {
            // SQLite would skip such a journal and keep whatever half-written
            // pages the file holds; without the journal there is no telling
            // whether a save was cut in the middle.
            damage = "its journal is not one SQLite wrote, so an unfinished save cannot be undone";
            return false;
        }
    }

    auto db = std::make_unique<Db>();
    int rc = sqlite3_open_v2(path_.c_str(), &db->handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        failure = db->error();
        return false;
    }
    sqlite3_extended_result_codes(db->handle, 1);
    sqlite3_busy_timeout(db->handle, 1000);

    auto fail = [&](int code, const std::string& what) {
        (is_damage(code) ? damage : failure) = what + ": " + db->error();
        return false;
    };

    // The first statement reads the header; this is where a file that is not a
    // database, or has a hot journal that no longer fits it, shows up.
    if ((rc = db->exec(setup_sql)) != SQLITE_OK) return fail(rc, "reading the file");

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
        damage = "integrity check: " + problems.substr(0, 200);
        return false;
    }

    if ((rc = db->exec(table_sql)) != SQLITE_OK) return fail(rc, "creating the table");

    // Read every row: the integrity check looks at the structure, this at what
    // the game will get back.
    std::map<std::string, PrefsValue, std::less<>> loaded;
    {
        Statement read;
        if ((rc = db->prepare("SELECT key, value FROM prefs", read)) != SQLITE_OK) {
            // A prefs table of some other shape: this is not our file.
            damage = std::string("it holds no preference table of ours: ") + db->error();
            return false;
        }
        while ((rc = sqlite3_step(read.s)) == SQLITE_ROW) {
            if (sqlite3_column_type(read.s, 0) != SQLITE_TEXT) {
                damage = "a key that is not text";
                return false;
            }
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(read.s, 0)),
                            std::size_t(sqlite3_column_bytes(read.s, 0)));
            switch (sqlite3_column_type(read.s, 1)) {
                case SQLITE_INTEGER: {
                    const sqlite3_int64 v = sqlite3_column_int64(read.s, 1);
                    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                        damage = "the value of \"" + key + "\" is not a 32-bit integer";
                        return false;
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
                default: damage = "the value of \"" + key + "\" is neither an integer nor text"; return false;
            }
        }
        if (rc != SQLITE_DONE) return fail(rc, "reading the values");
    }

    if ((rc = db->prepare("INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", db->upsert)) != SQLITE_OK ||
        (rc = db->prepare("DELETE FROM prefs WHERE key = ?1", db->remove)) != SQLITE_OK ||
        (rc = db->prepare("DELETE FROM prefs", db->clear)) != SQLITE_OK)
        return fail(rc, "preparing the statements");

    values_ = std::move(loaded);
    db_ = std::move(db);
    return true;
}

bool PrefsStore::set_aside(const std::string& why) {
    const char* parts[] = {"", "-journal", "-wal", "-shm"};
    std::error_code ec;
    fs::path target;
    for (int n = 1;; ++n) {
        target = with_suffix(path_, (".damaged-" + std::to_string(n)).c_str());
        bool taken = false;
        for (const char* part : parts) taken = taken || fs::exists(with_suffix(target, part), ec);
        if (!taken) break;
    }
    for (const char* part : parts) {
        const fs::path from = with_suffix(path_, part);
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, with_suffix(target, part), ec);
        if (ec) {
            log().error("prefs: the save file " + path_.string() + " is damaged (" + why + ") and " + from.string() +
                        " could not be moved aside (" + ec.message() + "); move or delete it by hand.");
            return false;
        }
    }
    damaged_copy_ = target;
    log().error("prefs: the save file " + path_.string() + " was damaged (" + why + "); moved it to " +
                target.string() + " and started with empty preferences.");
    return true;
}

void PrefsStore::close() {
    if (!db_) return;
    save();
    db_.reset();
}

int PrefsStore::get_int(std::string_view key, int default_value) const {
    auto it = values_.find(key);
    if (it == values_.end()) return default_value;
    auto v = std::get_if<int>(&it->second);
    return v ? *v : default_value;
}

std::string PrefsStore::get_string(std::string_view key, std::string_view default_value) const {
    auto it = values_.find(key);
    if (it != values_.end())
        if (auto v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(default_value);
}

std::optional<PrefsValue> PrefsStore::get(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool PrefsStore::has_key(std::string_view key) const { return values_.find(key) != values_.end(); }

std::vector<std::string> PrefsStore::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (auto& [k, v] : values_) out.push_back(k);
    return out;
}

void PrefsStore::set_int(std::string_view key, int value) {
    values_.insert_or_assign(std::string(key), PrefsValue(value));
    pending_.insert_or_assign(std::string(key), PrefsValue(value));
}

void PrefsStore::set_string(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), PrefsValue(std::string(value)));
    pending_.insert_or_assign(std::string(key), PrefsValue(std::string(value)));
}

void PrefsStore::delete_key(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    pending_.insert_or_assign(std::string(key), std::nullopt);
}

void PrefsStore::delete_all() {
    values_.clear();
    pending_.clear();
    clear_pending_ = true;
}

bool PrefsStore::save() {
    if (!has_pending()) return true;
    std::string error;
    if (db_) {
        if (write_pending(error)) {
            if (failed_commits_ > 0)
                log().info("prefs: saved to " + path_.string() + " again after " + std::to_string(failed_commits_) +
                           " failed attempts");
            pending_.clear();
            clear_pending_ = false;
            failed_commits_ = 0;
            reported_failure_ = false;
            return true;
        }
    } else if (!open_failed_) {
        // In memory only: the values already are where they live.
        pending_.clear();
        clear_pending_ = false;
        return true;
    } else {
        error = "the file could not be opened";
    }
    ++failed_commits_;
    // One line per run of failures: the frame loop retries every frame.
    if (!reported_failure_) {
        log().error("prefs: could not save to " + path_.string() + " (" + error +
                    "); the changes are kept and will be saved at the next commit. Free some disk space or check "
                    "the file's permissions.");
        reported_failure_ = true;
    }
    return false;
}

bool PrefsStore::write_pending(std::string& error) {
    Db& db = *db_;
    auto step = [&](sqlite3_stmt* s) {
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rc == SQLITE_DONE;
    };
    auto give_up = [&] {
        error = db.error();
        if (!sqlite3_get_autocommit(db.handle)) db.exec("ROLLBACK");
        return false;
    };

    if (db.exec("BEGIN IMMEDIATE") != SQLITE_OK) return give_up();
    if (clear_pending_ && !step(db.clear.s)) return give_up();
    for (auto& [key, value] : pending_) {
        sqlite3_stmt* s = value ? db.upsert.s : db.remove.s;
        // Keys and values are bound as data; the strings outlive the step.
        sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_STATIC);
        if (value) {
            if (auto i = std::get_if<int>(&*value))
                sqlite3_bind_int(s, 2, *i);
            else {
                auto& text = std::get<std::string>(*value);
                sqlite3_bind_text(s, 2, text.data(), int(text.size()), SQLITE_STATIC);
            }
        }
        if (!step(s)) return give_up();
    }
    if (db.exec("COMMIT") != SQLITE_OK) return give_up();
    return true;
}

std::string PrefsStore::check_integrity() {
    if (!db_) return "the store is not open";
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

PrefsStore& prefs() { return Installed<PrefsStore>::current(); }

}  // namespace eng
