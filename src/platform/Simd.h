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

// A function built for the default processor and again for one with AVX2, the program choosing
// the one the processor runs when it starts (where GCC builds for x86-64). For kernels whose
// result does not depend on the width of the vectors.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(KESTOV_NO_SIMD)
#define KESTOV_WIDEST_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define KESTOV_WIDEST_VECTORS
#endif

// A kernel's AVX2 form, compiled for that processor alone and called only where the program finds
// one when it runs (GCC and clang on x86-64).
#if KESTOV_SSE2 && defined(__x86_64__) && defined(__GNUC__)
#define KESTOV_AVX2 1
#define KESTOV_FOR_AVX2 __attribute__((target("avx2")))
#include <immintrin.h>
#else
#define KESTOV_AVX2 0
#endif
