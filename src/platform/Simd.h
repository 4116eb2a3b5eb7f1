// Whether the learners' kernels take their SSE2 paths: where the processor has them and the build has
// not turned them off (the CMake option KESTOV_SIMD=OFF), which compiles the scalar twins instead.
// Both give the same bits: the vector paths do lane by lane the operations the scalar ones do.
#pragma once

#if defined(__SSE2__) && !defined(KESTOV_NO_SIMD)
#define KESTOV_SSE2 1
#include <emmintrin.h>
#else
#define KESTOV_SSE2 0
#endif
