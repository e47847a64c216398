// A disk that starts failing writes (an I/O error, not a full disk): the commit
// is reported, nothing half-written reaches the file, the writes stay pending,
// and they land once the disk works again. The failing disk is a thin SQLite
// file system over the real one, installed as the default for this test.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "temp_dir.h"

namespace {

bool g_fail_writes = false;
sqlite3_vfs* g_real = nullptr;

struct FaultyFile {
    sqlite3_file base;   // must come first: SQLite sees this
    sqlite3_file* real;  // the real file, stored right after this struct
};

FaultyFile* as_faulty(sqlite3_file* f) { return reinterpret_cast<FaultyFile*>(f); }

int f_close(sqlite3_file* f) {
    int rc = as_faulty(f)->real->pMethods ? as_faulty(f)->real->pMethods->xClose(as_faulty(f)->real) : SQLITE_OK;
    return rc;
}
int f_read(sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return as_faulty(f)->real->pMethods->xRead(as_faulty(f)->real, p, n, o); }
int f_write(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
    if (g_fail_writes) return SQLITE_IOERR_WRITE;
    return as_faulty(f)->real->pMethods->xWrite(as_faulty(f)->real, p, n, o);
}
int f_truncate(sqlite3_file* f, sqlite3_int64 s) { return as_faulty(f)->real->pMethods->xTruncate(as_faulty(f)->real, s); }
int f_sync(sqlite3_file* f, int flags) {
    if (g_fail_writes) return SQLITE_IOERR_FSYNC;
    return as_faulty(f)->real->pMethods->xSync(as_faulty(f)->real, flags);
}
int f_size(sqlite3_file* f, sqlite3_int64* s) { return as_faulty(f)->real->pMethods->xFileSize(as_faulty(f)->real, s); }
int f_lock(sqlite3_file* f, int l) { return as_faulty(f)->real->pMethods->xLock(as_faulty(f)->real, l); }
int f_unlock(sqlite3_file* f, int l) { return as_faulty(f)->real->pMethods->xUnlock(as_faulty(f)->real, l); }
int f_check(sqlite3_file* f, int* r) { return as_faulty(f)->real->pMethods->xCheckReservedLock(as_faulty(f)->real, r); }
int f_control(sqlite3_file* f, int op, void* a) { return as_faulty(f)->real->pMethods->xFileControl(as_faulty(f)->real, op, a); }
int f_sector(sqlite3_file* f) { return as_faulty(f)->real->pMethods->xSectorSize(as_faulty(f)->real); }
int f_device(sqlite3_file* f) { return as_faulty(f)->real->pMethods->xDeviceCharacteristics(as_faulty(f)->real); }

const sqlite3_io_methods kFaultyMethods = {1,       f_close, f_read,  f_write,  f_truncate, f_sync,   f_size,
                                           f_lock,  f_unlock, f_check, f_control, f_sector,  f_device, nullptr,
                                           nullptr, nullptr,  nullptr, nullptr,   nullptr};

int v_open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* out_flags) {
    FaultyFile* ff = as_faulty(file);
    ff->real = reinterpret_cast<sqlite3_file*>(ff + 1);
    std::memset(ff->real, 0, static_cast<std::size_t>(g_real->szOsFile));
    int rc = g_real->xOpen(g_real, name, ff->real, flags, out_flags);
    ff->base.pMethods = rc == SQLITE_OK ? &kFaultyMethods : nullptr;
    return rc;
}

sqlite3_vfs make_faulty_vfs() {
    g_real = sqlite3_vfs_find(nullptr);
    sqlite3_vfs v = *g_real;
    v.zName = "rumble-faulty";
    v.szOsFile = static_cast<int>(sizeof(FaultyFile)) + g_real->szOsFile;
    v.xOpen = v_open;
    return v;
}

}  // namespace

TEST(PrefsIoError, AFailingDiskKeepsTheWritesPendingUntilItWorksAgain) {
    static sqlite3_vfs faulty = make_faulty_vfs();
    ASSERT_EQ(sqlite3_vfs_register(&faulty, 1), SQLITE_OK);  // the default from here on
    eng::log().clear();
    TempDir dir;
    auto file = dir / "prefs.db";
    {
        eng::PrefsStore s;
        ASSERT_TRUE(s.open(file));
        s.set_int("Coins", 10);
        ASSERT_TRUE(s.save());

        g_fail_writes = true;
        s.set_int("Coins", 250);
        s.set_string("Item3", "bought");  // one purchase: both or neither
        EXPECT_FALSE(s.save());
        EXPECT_TRUE(s.has_pending());
        EXPECT_EQ(s.get_int("Coins"), 250) << "the game still sees what it wrote";
        EXPECT_EQ(eng::log().texts(eng::LogChannel::Error).size(), 1u);
        g_fail_writes = false;

        {
            eng::PrefsStore other;  // what a crash now would leave
            ASSERT_TRUE(other.open(file));
            EXPECT_EQ(other.get_int("Coins"), 10);
            EXPECT_FALSE(other.has_key("Item3"));
            EXPECT_EQ(other.check_integrity(), "ok");
        }
        EXPECT_TRUE(s.save());
        EXPECT_FALSE(s.has_pending());
    }
    eng::PrefsStore after;
    ASSERT_TRUE(after.open(file));
    EXPECT_EQ(after.get_int("Coins"), 250);
    EXPECT_EQ(after.get_string("Item3"), "bought");
    sqlite3_vfs_unregister(&faulty);
}
