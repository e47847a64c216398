// Commits transactions of many keys in a loop, forever, until it is killed.
// Transaction n sets every key "k0".."k<N-1>" to a text starting "n:" and "seq"
// to n; after save() returns it writes "n\n" to stdout. Text lengths change
// with n so that the file grows and shrinks under the commits.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/prefs/prefs.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: prefs_crash_child FILE KEYS_PER_SAVE\n");
        return 2;
    }
    const int keys = std::atoi(argv[2]);
    eng::PrefsStore store;
    if (!store.open(argv[1])) return 3;
    int seq = store.get_int("seq");
    for (;;) {
        ++seq;
        const std::string value = std::to_string(seq) + ":" + std::string(std::size_t(10 + (seq % 3) * 150), 'x');
        for (int i = 0; i < keys; ++i) store.set_string("k" + std::to_string(i), value);
        store.set_int("seq", seq);
        if (!store.save()) return 4;
        const std::string line = std::to_string(seq) + "\n";
        // One write() of a short line is atomic on a pipe: the parent never
        // sees half a number.
        if (write(1, line.data(), line.size()) != ssize_t(line.size())) return 5;
    }
}
