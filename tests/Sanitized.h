// Whether the tests run under a sanitizer. Those builds run several times
// slower and hold freed memory back, so heavy property loops run fewer of
// the same seeded cases there (the Release suite runs them all) and
// resident-memory bounds are checked in normal builds only.
#pragma once

namespace sanitized {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool BUILD = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool BUILD = true;
#else
inline constexpr bool BUILD = false;
#endif
#else
inline constexpr bool BUILD = false;
#endif

// How many seeded cases a loop runs: all of them normally, the first few
// under a sanitizer.
constexpr int Cases(int all, int underSanitizer) { return BUILD ? underSanitizer : all; }

}  // namespace sanitized
