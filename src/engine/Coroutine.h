// Picks the coroutine header of the standard library at hand: the browser
// toolchain's libc++ has only the experimental one.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace tf::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace tf::co
#else
#include <experimental/coroutine>
namespace tf::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace tf::co
#endif
