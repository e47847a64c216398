// Writes its arguments, each followed by a NUL byte, to the file named by
// $RUMBLE_ARGV_OUT (through a temporary file and a rename, so a reader never
// sees half of it).
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    const char* out = std::getenv("RUMBLE_ARGV_OUT");
    if (!out) return 2;
    const std::string tmp = std::string(out) + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return 3;
    for (int i = 1; i < argc; ++i) {
        std::fputs(argv[i], f);
        std::fputc('\0', f);
    }
    std::fclose(f);
    return std::rename(tmp.c_str(), out) == 0 ? 0 : 4;
}
