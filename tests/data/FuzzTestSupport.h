// How many files the fuzz tests of the readers draw.
#pragma once

#include <cstdlib>

namespace kestov::testing {

// `usual`, unless the environment variable KESTOV_FUZZ_FILES gives another count: the sanitizer run
// of scripts/test asks for thousands of files, the ordinary run keeps the usual count.
inline int FuzzFileCount(int usual) {
    const char* text = std::getenv("KESTOV_FUZZ_FILES");
    const int count = text ? std::atoi(text) : 0;
    return count > 0 ? count : usual;
}

}  // namespace kestov::testing
