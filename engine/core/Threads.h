#pragma once
// Whether this build may start threads. A browser page without cross-origin isolation has
// none, so each place that hands work to a thread has a thread-less path chosen by this.
namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif

}  // namespace engine
