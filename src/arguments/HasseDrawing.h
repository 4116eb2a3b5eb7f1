// Drawing the Hasse source file with GraphViz dot (a PostScript and a GIF picture in the output
// folder) and the short "Hasse Diagram" section that shows the picture in the quality and HTML
// output files where the Hasse insertion marker file exists.
#pragma once

#include <string>

namespace kestov {

struct KestovState;

// The program dot: DotLocation when it names an existing file, that folder's "dot" when it names
// a folder holding one; the empty string when dot is not found.
std::string DotProgram(const KestovState& state);

// The pictures dot writes: OutputFolder & FileName & "Hasse.ps" / "Hasse.gif".
std::string HassePostScriptPath(const KestovState& state);
std::string HassePicturePath(const KestovState& state);

// The Hasse insertion marker in the per-user working folder; its existence alone switches on the
// Hasse section of the result files. Empty when there is no working folder.
std::string HasseInsertionMarkerPath(const KestovState& state);

// Seconds from `start` to `now` on a clock that counts seconds since midnight; a wait that runs
// across midnight keeps counting.
double ElapsedSeconds(double start, double now);

// Waits, yielding, until `picture` is a non-empty file (then HassePictureAvailable is set and
// HasseInputFileEdited cleared) or more than `seconds` have passed since the whole second the wait
// began (then the user is told "Sorry, I can't plot a Hasse diagram." and there is no picture).
void AwaitHassePicture(KestovState& state, const std::string& picture, double seconds);

// Has dot draw the Hasse source file. Does nothing when dot or the source file is missing.
// Otherwise removes the old GIF picture (waiting up to 30 seconds for it to go), starts dot twice
// with argument lists (PostScript, then GIF) without waiting for it, and waits up to 10 seconds,
// yielding, for a non-empty GIF picture: HassePictureAvailable tells whether one came (and then
// HasseInputFileEdited is cleared); otherwise the user is told "Sorry, I can't plot a Hasse diagram.".
// Shows "Creating Hasse diagram..." unless AlgorithmName is "GLA".
void RunATTDot(KestovState& state);

// When the Hasse insertion marker exists: the "Hasse Diagram" heading and paragraph, and the
// picture's place, in the quality output file (one keep-together block) and the HTML output file.
// The draft output file gets nothing, but the heading still takes its section number.
void InsertHasseDiagramIntoOutputFile(KestovState& state, long DocFile, long HTMFile);

}  // namespace kestov
