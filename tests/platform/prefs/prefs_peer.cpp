// Another process on a save file, for the tests that need one.
//
//   prefs_peer write FILE ID   waits until its stdin closes, so that many start
//                              at the same moment; then opens FILE, writes "p<ID>"
//                              and "name<ID>", saves, reopens and checks them.
//                              Prints "aside" if it moved FILE aside as damaged,
//                              then "ok" once a save returned (a busy file is
//                              tried again every 20 ms, as frames would); exits
//                              0 only if the store reported nothing else.
//   prefs_peer hold FILE       holds an exclusive SQLite lock on FILE (as a
//                              database tool in a long transaction would),
//                              prints "locked", and lets go when stdin closes.
//   prefs_peer writing FILE    starts a write on FILE and leaves it open (a
//                              tool in the middle of a change: its journal
//                              beside the file), prints "writing", and rolls
//                              it back when stdin closes.
//   prefs_peer spilling FILE   starts a change on FILE too large for SQLite's
//                              cache, so part of it is written into FILE before
//                              the commit (its journal finished beside it, FILE
//                              locked for writing), prints "spilling", and
//                              commits when stdin closes: exits 0 only if that
//                              commit succeeded.
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

namespace {

void wait_for_stdin_to_close() {
    char c;
    while (read(0, &c, 1) > 0) {
    }
}

int fail(int code, const std::string& why) {
    std::fprintf(stderr, "prefs_peer: %s\n", why.c_str());
    for (auto& line : eng::log().texts(eng::LogChannel::Error)) std::fprintf(stderr, "  %s\n", line.c_str());
    return code;
}

// Whether a reported line is only about another process holding the file
// longer than the busy timeout: on a loaded machine eight processes committing
// with a sync each may take that long, and the store keeps the changes and
// tries again at the next commit, as the game's frame loop does.
bool only_busy(const std::string& line) {
    for (const char* part : {"locked for over a second", "database is locked", "still in use"})
        if (line.find(part) != std::string::npos) return true;
    return false;
}

int write_mode(const char* file, const std::string& id) {
    wait_for_stdin_to_close();
    constexpr int frames = 300;  // commit points, 20 ms apart
    {
        eng::PrefsStore store;
        store.open(file);  // a busy file is opened again at the next commit
        if (!store.damaged_copy().empty()) std::puts("aside");
        store.set_int("p" + id, std::stoi(id));
        store.set_string("name" + id, "peer " + id);
        int frame = 0;
        while (!store.save() && ++frame < frames) usleep(20000);
        if (frame == frames) return fail(5, "could not save");
        std::puts("ok");
        std::fflush(stdout);
    }
    eng::PrefsStore again;
    for (int frame = 0; !again.open(file); ++frame) {
        if (frame == frames || !again.file_busy()) return fail(6, "could not open again");
        usleep(20000);
    }
    if (again.get_int("p" + id) != std::stoi(id) || again.get_string("name" + id) != "peer " + id)
        return fail(7, "its own save is not in the file");
    int set_aside = 0;
    for (auto& line : eng::log().texts(eng::LogChannel::Error)) {
        if (line.find(" was damaged ") != std::string::npos && ++set_aside == 1) continue;
        if (!only_busy(line)) return fail(8, "the store reported a problem");
    }
    if (!eng::log().texts(eng::LogChannel::Warning).empty()) return fail(8, "the store reported a problem");
    return 0;
}

int hold_mode(const char* file, bool exclusive) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file, &db) != SQLITE_OK) return fail(3, "could not open");
    sqlite3_busy_timeout(db, 5000);
    const char* sql = exclusive ? "BEGIN EXCLUSIVE"
                                : "BEGIN IMMEDIATE; INSERT OR REPLACE INTO prefs(key, value) VALUES('Coins', 999999)";
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return fail(4, sqlite3_errmsg(db));
    std::puts(exclusive ? "locked" : "writing");
    std::fflush(stdout);
    wait_for_stdin_to_close();
    sqlite3_exec(db, exclusive ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}

int spill_mode(const char* file) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file, &db) != SQLITE_OK) return fail(3, "could not open");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 5000);
    // 400 keys of a kilobyte each, through a cache of ten pages.
    const char* sql =
        "PRAGMA cache_size = 10; BEGIN IMMEDIATE; "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
        "INSERT OR REPLACE INTO prefs(key, value) SELECT 'spill' || i, substr(hex(zeroblob(500)), 1, 1000) FROM n";
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return fail(4, sqlite3_errmsg(db));
    std::puts("spilling");
    std::fflush(stdout);
    wait_for_stdin_to_close();
    const int rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const std::string why = "its commit failed with " + std::to_string(rc) + " (" + sqlite3_errmsg(db) + ")";
    sqlite3_close(db);
    return rc == SQLITE_OK ? 0 : fail(9, why);
}

// PREFS_PEER_TRACE=FILE: SQLite's own notes (a hot journal rolled back, an
// I/O error and the call that failed) are added to FILE, one line each with
// this process's id, so a test that fails can say what happened in which peer.
int trace_fd = -1;

void trace_sqlite(void*, int code, const char* message) {
    const std::string line = "peer " + std::to_string(getpid()) + ": (" + std::to_string(code) + ") " + message + "\n";
    if (write(trace_fd, line.data(), line.size()) < 0) {
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* trace = std::getenv("PREFS_PEER_TRACE")) {
        trace_fd = open(trace, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (trace_fd >= 0) sqlite3_config(SQLITE_CONFIG_LOG, trace_sqlite, nullptr);
    }
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "write" && argc == 4) return write_mode(argv[2], argv[3]);
    if (mode == "hold" && argc == 3) return hold_mode(argv[2], true);
    if (mode == "writing" && argc == 3) return hold_mode(argv[2], false);
    if (mode == "spilling" && argc == 3) return spill_mode(argv[2]);
    std::fprintf(stderr,
                 "usage: prefs_peer write FILE ID | prefs_peer hold FILE | prefs_peer writing FILE | "
                 "prefs_peer spilling FILE\n");
    return 2;
}
