/*
 * Writes mono float samples to disk as a 16-bit PCM WAV file, header first and then the samples,
 * with the numbers put out byte by byte, lowest first, whatever the machine's own byte order.
 */
#include "platform/audio/wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace eng {

namespace {
void put16(std::ofstream& f, std::uint16_t v) {
    char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    f.write(b, 2);
}
void put32(std::ofstream& f, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}
}  // namespace

bool write_wav(const std::filesystem::path& path, const std::vector<float>& samples, int sample_rate) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    const auto data = static_cast<std::uint32_t>(samples.size() * 2);
    f.write("RIFF", 4);
    // Counts what follows this field: 4 bytes of "WAVE", 24 of format chunk and 8 of data header,
    // then the samples.
    put32(f, 36 + data);
    f.write("WAVEfmt ", 8);
    put32(f, 16);
    put16(f, 1);  // PCM
    put16(f, 1);  // mono
    put32(f, static_cast<std::uint32_t>(sample_rate));
    put32(f, static_cast<std::uint32_t>(sample_rate * 2));
    put16(f, 2);
    put16(f, 16);
    f.write("data", 4);
    put32(f, data);
    for (float s : samples) {
        // Scaling by 32767 keeps +1 within 16 bits.
        auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        put16(f, static_cast<std::uint16_t>(v));
    }
    return static_cast<bool>(f);
}

}  // namespace eng
