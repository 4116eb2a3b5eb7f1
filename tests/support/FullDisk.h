// A full disk for a test: while an object lives, every write through the file channels fails with
// ENOSPC once `bytes` more bytes have been written.
#pragma once

#include <cerrno>

#include "platform/FileChannels.h"

namespace kestov::testing {

class FullDisk {
  public:
    explicit FullDisk(long long bytes = 0) { FailWritesAfter(bytes, ENOSPC); }
    ~FullDisk() { StopFailingWrites(); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
};

}  // namespace kestov::testing
