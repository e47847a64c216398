#pragma once
// Every operator new of a benchmark binary, counted: a binary that links
// bench_alloc_count replaces the global allocation functions with ones that
// count each call (then allocate as usual), so a benchmark can say how many
// heap allocations a frame makes. Counting is a relaxed atomic add: cheap
// beside the allocation itself.
#include <cstdint>

namespace rumble::bench {

// operator new calls (any form) since the process started.
std::uint64_t allocations();

}  // namespace rumble::bench
