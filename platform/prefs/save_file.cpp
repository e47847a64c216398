#include "platform/prefs/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <system_error>
#include <thread>

namespace eng::save_file {

namespace fs = std::filesystem;

namespace {
int system_fcntl_lock(int fd, int command, struct ::flock* lock) { return ::fcntl(fd, command, lock); }
int system_link(const char* from, const char* to) { return ::link(from, to); }
}  // namespace

FileCalls& file_calls() {
    static FileCalls calls{system_link, system_fcntl_lock};
    return calls;
}

int lock_range(int fd, bool probe, struct ::flock& lock) {
    const int r = file_calls().fcntl_lock(fd, probe ? F_OFD_GETLK : F_OFD_SETLK, &lock);
    if (r == 0 || errno != EINVAL) return r;
    return file_calls().fcntl_lock(fd, probe ? F_GETLK : F_SETLK, &lock);
}

namespace {

// Where SQLite's unix file system puts its locks: one pending byte, one
// reserved byte, then the shared range, 512 bytes in all (a region no page
// ever uses, past the first gigabyte).
constexpr off_t lock_start = 0x40000000;
constexpr off_t lock_length = 512;
// The file's place (see ExclusiveLock): the byte right after SQLite's range.
constexpr off_t place_byte = lock_start + lock_length;

// Tries an open-file-description lock until it is had or timeout_ms passes;
// stop() (checked while it is refused) may end the wait early.
template <class Stop>
ExclusiveLock::Outcome take(int fd, short type, off_t start, off_t length, int timeout_ms, std::string& error,
                            Stop stop) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if (lock_range(fd, false, lock) == 0) return ExclusiveLock::Outcome::Locked;
        if (errno != EAGAIN && errno != EACCES && errno != EINTR) {
            error = std::generic_category().message(errno);
            return ExclusiveLock::Outcome::Failed;
        }
        if (stop()) return ExclusiveLock::Outcome::Writing;
        if (std::chrono::steady_clock::now() >= deadline) return ExclusiveLock::Outcome::Busy;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The first bytes of every journal whose header SQLite finished writing; before
// that they are zeros, and SQLite takes such a journal for an empty one.
constexpr std::array<unsigned char, 8> journal_magic = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
constexpr std::size_t journal_header_bytes = 28;
constexpr std::size_t db_header_bytes = 100;
constexpr std::size_t change_counter_at = 24;
constexpr std::size_t identity_at = 60;  // the user version

std::uint32_t be32(const std::string& bytes, std::size_t at) {
    auto b = [&](std::size_t i) { return std::uint32_t(static_cast<unsigned char>(bytes[at + i])); };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

bool power_of_two_in(std::uint32_t v, std::uint32_t lo, std::uint32_t hi) {
    return v >= lo && v <= hi && (v & (v - 1)) == 0;
}

bool read_file(const fs::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), {});
    return true;
}

}  // namespace

fs::path with_suffix(const fs::path& p, const std::string& suffix) { return fs::path(p.string() + suffix); }

fs::path journal_of(const fs::path& db) { return with_suffix(db, "-journal"); }

std::int32_t new_identity() {
    std::random_device source;
    std::uniform_int_distribution<std::int32_t> pick(1, std::numeric_limits<std::int32_t>::max());
    return pick(source);
}

ExclusiveLock::~ExclusiveLock() {
    if (fd_ >= 0) ::close(fd_);
}

ExclusiveLock::Outcome ExclusiveLock::open(const fs::path& path, std::string& error) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ >= 0) return Outcome::Locked;
    if (errno == ENOENT) return Outcome::Missing;
    error = std::generic_category().message(errno);
    return Outcome::Failed;
}

ExclusiveLock::Outcome ExclusiveLock::lock(int timeout_ms, std::string& error) {
    // Open-file-description locks: they conflict with SQLite's record locks in
    // every process, this one included. (Closing this descriptor drops this
    // process's record locks on the file too, which is why no connection of
    // this process may be inside a transaction when it is closed.) The range
    // takes in the place byte, so no copy is reading through the path.
    return take(fd_, F_WRLCK, lock_start, lock_length + 1, timeout_ms, error, [&] { return writer_active(); });
}

ExclusiveLock::Outcome ExclusiveLock::hold_place(int timeout_ms, std::string& error) {
    return take(fd_, F_RDLCK, place_byte, 1, timeout_ms, error, [] { return false; });
}

void ExclusiveLock::release_place() {
    struct flock lock {};
    lock.l_type = F_UNLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = place_byte;
    lock.l_len = 1;
    if (fd_ >= 0) lock_range(fd_, false, lock);
}

bool ExclusiveLock::writer_active() const {
    struct flock probe {};
    probe.l_type = F_RDLCK;  // meets only a write lock: the reserved byte's
    probe.l_whence = SEEK_SET;
    probe.l_start = lock_start + 1;
    probe.l_len = 1;
    return fd_ >= 0 && lock_range(fd_, true, probe) == 0 && probe.l_type != F_UNLCK;
}

bool ExclusiveLock::holds_path(const fs::path& path) const {
    struct stat held {}, named {};
    if (fd_ < 0 || fstat(fd_, &held) != 0 || ::stat(path.c_str(), &named) != 0) return false;
    return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

FileId file_id(const fs::path& path) {
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0) return {};
    return {std::uint64_t(named.st_dev), std::uint64_t(named.st_ino)};
}

JournalVerdict judge_journal(const fs::path& db) {
    using Kind = JournalVerdict::Kind;
    std::string j;
    if (!read_file(journal_of(db), j)) return {Kind::None, {}};
    const bool magic = j.size() >= journal_magic.size() && std::memcmp(j.data(), journal_magic.data(), 8) == 0;
    const bool zeros = j.find_first_not_of('\0') >= journal_magic.size();
    if (!magic) {
        if (zeros) return {Kind::Nothing, {}};
        return {Kind::Foreign, "it does not start like a journal"};
    }
    if (j.size() < journal_header_bytes) return {Kind::Nothing, {}};
    const std::uint32_t pages_before = be32(j, 16), sector = be32(j, 20), page = be32(j, 24);
    if (!power_of_two_in(sector, 32, 65536) || !power_of_two_in(page, 512, 65536))
        return {Kind::Foreign, "its header is not one SQLite writes"};

    // Walk the journal's segments (a header, then page records: number, image,
    // checksum) to the saved image of page 1.
    std::string first_page;
    for (std::size_t at = 0; first_page.empty() && at + journal_header_bytes <= j.size();) {
        if (at > 0 && std::memcmp(j.data() + at, journal_magic.data(), 8) != 0) break;
        std::uint64_t records = be32(j, at + 8);
        std::size_t rec = at + sector;
        if (records == 0xffffffffu) records = rec < j.size() ? (j.size() - rec) / (page + 8) : 0;
        for (std::uint64_t n = 0; n < records && rec + page + 8 <= j.size(); ++n, rec += page + 8)
            if (be32(j, rec) == 1) {
                first_page = j.substr(rec + 4, page);
                break;
            }
        at = (rec + sector - 1) / sector * sector;
    }
    if (first_page.empty())
        return {Kind::Foreign, pages_before == 0 ? "it was written while a new file was being made, and would empty this one"
                                                 : "it holds no copy of the file's first page"};
    if (first_page.compare(0, 16, std::string("SQLite format 3\0", 16)) != 0)
        return {Kind::Foreign, "its copy of the first page is not a database header"};

    std::string head;
    {
        std::ifstream in(db, std::ios::binary);
        head.resize(db_header_bytes);
        if (!in.read(head.data(), std::streamsize(head.size())))
            return {Kind::Foreign, "the file is too short to be the one it was written for"};
    }
    const std::uint32_t journal_id = be32(first_page, identity_at), file_id = be32(head, identity_at);
    const std::uint32_t journal_count = be32(first_page, change_counter_at), file_count = be32(head, change_counter_at);
    // A journal written before the file had an identity (0) is judged by its counter alone.
    if (journal_id != 0 && journal_id != file_id)
        return {Kind::Foreign, "it was written for another save (identity " + std::to_string(journal_id) +
                                   ", this file's is " + std::to_string(file_id) + ")"};
    if (file_count != journal_count && file_count != journal_count + 1)
        return {Kind::Foreign, "it was written for another copy of this save (change " +
                                   std::to_string(journal_count) + ", this file is at change " +
                                   std::to_string(file_count) + "), such as a backup put back in its place"};
    return {Kind::Belongs, {}};
}

fs::path free_name(const fs::path& p, const std::string& stem) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        const fs::path target = with_suffix(p, stem + "-" + std::to_string(n));
        bool taken = false;
        for (const char* part : {"", "-journal", "-wal", "-shm"}) taken = taken || fs::exists(with_suffix(target, part), ec);
        if (!taken) return target;
    }
}

void sync_folder(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    ::close(fd);
}

}  // namespace eng::save_file
