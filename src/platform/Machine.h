// What the program asks of the machine it runs on: how much memory it has.
#pragma once

namespace kestov {

// The machine's physical memory in bytes; 0 when the system does not say.
double PhysicalMemoryBytes();

}  // namespace kestov
