#pragma once

#include <cstddef>
#include <functional>

namespace KestTest {

// Whether operator new is observed in this build: sanitizers route the nothrow forms
// around a replaced operator new.
bool AllocationProbeWorks();

// The largest single operator-new allocation made on this thread while `run` runs.
std::size_t LargestAllocationDuring(const std::function<void()>& run);

} // namespace KestTest
