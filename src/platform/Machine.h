// What the program asks of the machine it runs on: how much memory it has.
#pragma once

namespace kestov {

// The machine's physical memory in bytes; 0 when the system does not say.
double PhysicalMemoryBytes();

// The memory the program may still take, in bytes: the least of what the system has available
// and what the program's own limit (ulimit -v) leaves; infinity when neither is known.
double MemoryLeftForTheProgram();

}  // namespace kestov
