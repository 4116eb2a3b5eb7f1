// Opening a file or a web address with the program the desktop associates with it (xdg-open),
// for side files, the manual, the Hasse picture and reference web pages.
#pragma once

#include <string>

namespace kestov {

struct KestovState;

// The results callers compare OpenWithWindowsProgram's result with.
namespace OpenResult {
constexpr long Opened = 55946;     // the associated program was started
constexpr long FileNotFound = 2;   // the file was not found
constexpr long AccessRefused = 5;  // no usable program; callers treat it like NoProgram
constexpr long NoProgram = 31;     // no program is associated with this kind of file
}  // namespace OpenResult

// Hands `path` (a full file path or a web address) to xdg-open as its one argument and waits up to
// 20 seconds for it, yielding to the event loop on every pass. Returns 55946 when it was started
// (also when it is still running after the wait), 2 when the file was not found, 31 when no program
// could open it (or xdg-open itself is missing), another code for another failure.
long OpenWithWindowsProgram(KestovState& state, const std::string& path);

// Opens `address` with OpenWithWindowsProgram and ignores the result; a run-time error on the way
// shows "Sorry, attempt to download from the Web failed." and returns.
void OpenWebPage(KestovState& state, const std::string& address);

}  // namespace kestov
