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

// Has dot draw the Hasse source file. Does nothing when dot or the source file is missing.
// Otherwise removes the old pictures (waiting up to 30 seconds for the GIF picture to go), starts
// dot twice with argument lists (PostScript, then GIF) and waits, yielding, up to 10 seconds for the
// GIF drawing to end. The picture counts only when that dot ends with status 0 and has written a
// non-empty GIF picture: then HassePictureAvailable is set and HasseInputFileEdited cleared.
// Otherwise the user is told "Sorry, I can't plot a Hasse diagram." (at once when dot fails) and
// HassePictureAvailable is cleared; a failing dot's part of a picture is removed. A dot still
// running at the limit is awaited `moreSeconds` longer after the message (a replot gives it more
// time), then ended, with the PostScript drawing, so that no late picture of these data can take
// the place of a later one. A drawing begins by ending any dot of an earlier drawing that still
// runs. Shows "Creating Hasse diagram..." unless AlgorithmName is "GLA".
void RunATTDot(KestovState& state, double moreSeconds = 0);

// Ends every dot process that a drawing started and that still runs; the program calls it as it
// ends, so that no dot outlives it.
void EndDotDrawings();

// Before a run that is to draw its own picture: clears HassePictureAvailable and removes the GIF
// and PostScript pictures that an earlier drawing left under the current file's name, so that an
// earlier picture cannot pass for this run's.
void RemoveOldHassePictures(KestovState& state);

// The current file changed, or its data were read again: a picture on disk was drawn from other
// data, and an edit of the source file was an edit of another file's. Clears HassePictureAvailable
// and HasseInputFileEdited ("View Hasse diagram" then says that a picture on disk is an old one).
void ForgetHassePicture(KestovState& state);

// When the Hasse insertion marker exists: the "Hasse Diagram" heading and paragraph, and the
// picture's place, in the quality output file (one keep-together block) and the HTML output file.
// The draft output file gets nothing, but the heading still takes its section number.
void InsertHasseDiagramIntoOutputFile(KestovState& state, long DocFile, long HTMFile);

}  // namespace kestov
