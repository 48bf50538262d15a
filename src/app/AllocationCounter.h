#pragma once

#include <cstdint>

namespace bf::app {

/// Heap allocations made by the process so far (every `operator new`), or -1 in builds that
/// leave the global allocator alone (the sanitizer builds replace it themselves).
int64_t AllocationCount();

} // namespace bf::app
