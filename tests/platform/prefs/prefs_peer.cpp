// Another process on a save file, for the tests that need one.
//
//   prefs_peer write FILE ID   waits until its stdin closes, so that many start
//                              at the same moment; then opens FILE, writes "p<ID>"
//                              and "name<ID>", saves, reopens and checks them.
//                              Prints "ok" after the save returned; exits 0 only
//                              if nothing was set aside and nothing reported.
//   prefs_peer hold FILE       holds an exclusive SQLite lock on FILE (as a
//                              database tool in a long transaction would),
//                              prints "locked", and lets go when stdin closes.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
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

int write_mode(const char* file, const std::string& id) {
    wait_for_stdin_to_close();
    {
        eng::PrefsStore store;
        if (!store.open(file)) return fail(3, "could not open");
        if (!store.damaged_copy().empty()) return fail(4, "set the file aside as damaged");
        store.set_int("p" + id, std::stoi(id));
        store.set_string("name" + id, "peer " + id);
        if (!store.save()) return fail(5, "could not save");
        std::puts("ok");
        std::fflush(stdout);
    }
    eng::PrefsStore again;
    if (!again.open(file)) return fail(6, "could not open again");
    if (again.get_int("p" + id) != std::stoi(id) || again.get_string("name" + id) != "peer " + id)
        return fail(7, "its own save is not in the file");
    if (!eng::log().texts(eng::LogChannel::Error).empty() || !eng::log().texts(eng::LogChannel::Warning).empty())
        return fail(8, "the store reported a problem");
    return 0;
}

int hold_mode(const char* file) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file, &db) != SQLITE_OK) return fail(3, "could not open");
    sqlite3_busy_timeout(db, 5000);
    if (sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(4, sqlite3_errmsg(db));
    std::puts("locked");
    std::fflush(stdout);
    wait_for_stdin_to_close();
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "write" && argc == 4) return write_mode(argv[2], argv[3]);
    if (mode == "hold" && argc == 3) return hold_mode(argv[2]);
    std::fprintf(stderr, "usage: prefs_peer write FILE ID | prefs_peer hold FILE\n");
    return 2;
}
