// Whether the learners' kernels take their SSE2 paths: where the processor has them and the build has
// not turned them off (the CMake option KESTOV_SIMD=OFF), which compiles the scalar twins instead.
// Both give the same bits: the vector paths do lane by lane the operations the scalar ones do.
// Where the compiler builds for x86-64, a kernel may also have an AVX2 form, compiled for that
// processor alone and chosen when the program runs on one that has it (KESTOV_AVX2).
#pragma once

#if defined(__SSE2__) && !defined(KESTOV_NO_SIMD)
#define KESTOV_SSE2 1
#include <emmintrin.h>
#else
#define KESTOV_SSE2 0
#endif

#if KESTOV_SSE2 && defined(__x86_64__) && defined(__GNUC__)
#define KESTOV_AVX2 1
#define KESTOV_FOR_AVX2 __attribute__((target("avx2")))
#include <immintrin.h>
#else
#define KESTOV_AVX2 0
#endif
