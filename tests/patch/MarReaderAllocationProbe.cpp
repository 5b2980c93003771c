// Replaces the global operator new of the test program to see how much a call asks for.
// Sanitizers keep their own: they route the nothrow forms around a replacement, which
// would then free what it never allocated.
#include "MarReaderAllocationProbe.h"

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define KEST_PROBE_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KEST_PROBE_ALLOCATIONS 0
#endif
#endif
#ifndef KEST_PROBE_ALLOCATIONS
#define KEST_PROBE_ALLOCATIONS 1
#endif

namespace {

thread_local bool t_probing = false;
thread_local std::size_t t_largest = 0;

} // namespace

#if KEST_PROBE_ALLOCATIONS
void* operator new(std::size_t size)
{
    if (t_probing && size > t_largest)
        t_largest = size;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
#endif

namespace KestTest {

bool AllocationProbeWorks()
{
    return KEST_PROBE_ALLOCATIONS;
}

std::size_t LargestAllocationDuring(const std::function<void()>& run)
{
    t_largest = 0;
    t_probing = true;
    run();
    t_probing = false;
    return t_largest;
}

} // namespace KestTest
