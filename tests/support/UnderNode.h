// The unit and scene tests also run under node, built by the browser's
// toolchain; a test of what only a desktop process has (other processes, a
// file lock, FIFOs and devices) is skipped there, with its reason.
#pragma once

#include <gtest/gtest.h>

#ifdef __EMSCRIPTEN__
#define TF_SKIP_UNDER_NODE(why) GTEST_SKIP() << (why)
#else
#define TF_SKIP_UNDER_NODE(why) static_cast<void>(0)
#endif
