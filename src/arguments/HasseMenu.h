// The Hasse menu's commands and the viewer window's commands, without the windows: viewing the
// last diagram (and the warnings before it), editing the Hasse source file, replotting it, what
// the viewer shows at load and the geometry it takes, handing the picture to the graphics
// program, and leaving Kestov from the viewer.
#pragma once

#include <string>

#include "settings/VersionAndFileNames.h"

namespace kestov {

struct KestovState;

// The caption of the viewer window.
inline std::string HasseWindowCaption() {
    return std::string("Kestov ") + KestovVersion + " - Hasse Diagram";
}

// "View Hasse diagram": gives the compute buttons back, then warns or explains as needed. True
// when the viewer window is to be shown.
bool ViewHasseDiagram(KestovState& state);

// "Edit the source file underlying Hasse diagram" (the caller closes the viewer first): opens the
// Hasse source file in the word processor, else with its associated program, and then marks it as
// edited; explains when the file or every program to edit it is missing.
void EditHasseTextFile(KestovState& state);

// "Replot Hasse diagram from altered source file": has dot draw the source file again, giving a dot
// still drawing at the drawing's limit 30 seconds more; explains when dot or the source file is
// missing (the old picture is then no longer the current one).
void ReplotHasse(KestovState& state);

// What the viewer shows at load: the picture's path when dot is found and the picture exists;
// otherwise the empty string after the message that explains why there is none.
std::string HassePictureToShow(KestovState& state);

// The viewer's message when the picture could not be shown: it names the two files to examine.
void ReportHassePictureError(KestovState& state);

// "View image with MSPaint": the picture in the graphics program, else (after asking) in the
// program associated with it.
void ViewHasseWithPaint(KestovState& state);

// "Exit Kestov" in the viewer: saves the settings, deletes the temporary files when asked to, and
// ends the program at once (the recently opened files are not updated).
[[noreturn]] void ExitFromHasseViewer(KestovState& state);

// Window and image placement of the viewer, in twips.
struct HasseViewerGeometry {
    double WindowLeft = 0, WindowTop = 0, WindowWidth = 0, WindowHeight = 0;
    double ImageLeft = 200, ImageTop = 0, ImageWidth = 0, ImageHeight = 0;
};

// The picture at its own size: the window 500 wider and 800 taller than it, at the top of the
// screen with its right edge on the screen's right edge (the left edge off the screen when the
// picture is wider than the screen).
HasseViewerGeometry OriginalSizeGeometry(double imageWidth, double imageHeight, double screenWidth);

// "Fit image to screen": the window cut to the screen's height less 200 and to its width, against
// the top right corner; the picture stretched to the window less 500 across and 600 down.
HasseViewerGeometry FitToScreenGeometry(double windowWidth, double windowHeight, double screenWidth,
                                        double screenHeight);

}  // namespace kestov
