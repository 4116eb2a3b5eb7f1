// Pictures of Kestov's windows for the documentation: when the environment names a folder in
// KESTOV_SCREENSHOTS, the program takes its pictures there and ends (scripts/screenshots uses it).
#pragma once

#include <QString>

namespace kestov {

class Form1;

// The folder KESTOV_SCREENSHOTS names, or an empty text.
QString ScreenshotFolder();

// With the main window shown on its file: saves main-window.png, then opens the GLA, Noisy Harmonic
// Grammar and maximum entropy windows by "Compute ranking" as the user does and saves each
// (gla-window.png, noisy-hg-window.png, maxent-window.png); then ranks the file by Constraint
// Demotion, which leaves its result files and Hasse diagram in the output folder. Message boxes are
// answered with their first button and told on the standard error. Ends the program without saving its
// settings where the user keeps them: the script gives it a working folder of its own.
[[noreturn]] void TakeScreenshots(Form1& window, const QString& folder);

}  // namespace kestov
