// Replaces the global operator new of the test program to see how much a call asks for.
#include "MarReaderAllocationProbe.h"

#include <cstdlib>
#include <new>

namespace {

thread_local bool t_probing = false;
thread_local std::size_t t_largest = 0;

} // namespace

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

namespace KestTest {

bool AllocationProbeWorks()
{
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return true;
#endif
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
