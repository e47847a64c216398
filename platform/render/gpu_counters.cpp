/*
 * Counts fragments per slot with one GL query object each: begin() opens a slot's query, end()
 * closes it and marks the slot used, and read() collects the marked ones. `active_` holds the open
 * slot or -1, so end() does nothing when none is open.
 */
#include "platform/render/gpu_counters.h"

#include <cstring>

#include "platform/render/gl.h"

namespace eng::gl {

namespace {
unsigned target(FragmentCount kind) {
    return kind == FragmentCount::Shaded ? GL_FRAGMENT_SHADER_INVOCATIONS_ARB : GL_SAMPLES_PASSED;
}
}  // namespace

FragmentCount fragment_count_available(bool gles) {
    if (gles) return FragmentCount::None;
    int n = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &n);
    for (int i = 0; i < n; ++i) {
        const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<unsigned>(i)));
        if (name && std::strcmp(name, "GL_ARB_pipeline_statistics_query") == 0) return FragmentCount::Shaded;
    }
    return FragmentCount::SamplesPassed;
}

GpuCounters::GpuCounters(FragmentCount kind) : kind_(kind) {
    if (kind_ != FragmentCount::None) glGenQueries(kSlots, queries_.data());
}

GpuCounters::~GpuCounters() {
    if (kind_ != FragmentCount::None) glDeleteQueries(kSlots, queries_.data());
}

void GpuCounters::begin(int slot) {
    if (kind_ == FragmentCount::None || slot < 0 || slot >= kSlots) return;
    // GL allows one active query per target, so an open slot is closed before the next one starts.
    end();
    const auto s = static_cast<std::size_t>(slot);
    glBeginQuery(target(kind_), queries_[s]);
    active_ = slot;
}

void GpuCounters::end() {
    if (active_ < 0) return;
    glEndQuery(target(kind_));
    used_[static_cast<std::size_t>(active_)] = true;
    active_ = -1;
}

std::array<std::uint64_t, GpuCounters::kSlots> GpuCounters::read() {
    end();
    std::array<std::uint64_t, kSlots> out{};
    for (std::size_t i = 0; i < out.size(); ++i) {
        // A query never begun has no result to ask for; its slot stays zero.
        if (!used_[i]) continue;
        GLuint64 v = 0;
        glGetQueryObjectui64v(queries_[i], GL_QUERY_RESULT, &v);
        out[i] = v;
        // Unmarked, so the next read does not return this count again.
        used_[i] = false;
    }
    return out;
}

}  // namespace eng::gl
