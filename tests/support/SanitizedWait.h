#pragma once

namespace KestTest {

// How long a test waits for work that the sanitized build runs several times slower, beside
// other runs on the machine: `ms` in a release build, `factor` times as long under
// AddressSanitizer.
constexpr int SanitizedWait(int ms, [[maybe_unused]] int factor)
{
#if defined(__SANITIZE_ADDRESS__)
    return ms * factor;
#else
    return ms;
#endif
}

} // namespace KestTest
