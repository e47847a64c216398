#pragma once
// What the rasteriser did in stretches of a frame, for the benchmarks: the
// fragments it shaded (GL_ARB_pipeline_statistics_query), or where the driver
// lacks that, the samples that passed the depth test (an occlusion query; not
// on OpenGL ES 3.0, which has only any-samples-passed). Reading a result waits
// for the frame to finish, so nothing here runs unless asked for.
#include <array>
#include <cstdint>

namespace eng::gl {

enum class FragmentCount { None, Shaded, SamplesPassed };

// Which count this context offers (asks the driver once per call).
FragmentCount fragment_count_available(bool gles);

class GpuCounters {
public:
    static constexpr int kSlots = 3;
    explicit GpuCounters(FragmentCount kind);
    ~GpuCounters();
    GpuCounters(const GpuCounters&) = delete;
    GpuCounters& operator=(const GpuCounters&) = delete;

    FragmentCount kind() const { return kind_; }
    // One stretch per slot between reads; begin() of another slot ends the last.
    void begin(int slot);
    void end();
    // The counts since the last read (waits for them); zero where unused.
    std::array<std::uint64_t, kSlots> read();

private:
    FragmentCount kind_;
    std::array<unsigned, kSlots> queries_{};
    std::array<bool, kSlots> used_{};
    int active_ = -1;
};

}  // namespace eng::gl
