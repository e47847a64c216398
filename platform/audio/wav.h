#pragma once
// Writes mono float samples as a 16-bit PCM WAV file, for a person to listen to
// a clip (the tests can dump every clip of the game this way).
#include <filesystem>
#include <vector>

namespace eng {

// False if the file cannot be written.
bool write_wav(const std::filesystem::path& path, const std::vector<float>& samples, int sample_rate);

}  // namespace eng
