// The colour of shaded cells in the HTML output file: the checks of what the user types in the HTML
// options window (a grayness from 1 to 100, or a six-character colour code), the grey for a grayness,
// and the window's save step, all without widgets.
#pragma once

#include <string>

#include "settings/ShadingColorCode.h"

namespace kestov {

struct CurrentFile;
struct KestovState;
class UserInterface;

// The grayness box's text when the window opens.
inline constexpr const char* InitialGrayness = "50";

// True, after its own message (exclamation icon, no title), when `MyText` is not a whole number
// from 1 to 100; an empty or all-blank text counts as 0 and is refused as out of range.
bool BadPercentage(UserInterface& ui, const std::string& MyText);

// The grey colour code (red, green and blue equal, two capital hex digits each) for a grayness from
// 1 (white, FFFFFF) to 100 (nearly black, 020202).
std::string ColorCodeForGrayness(const std::string& MyGrayness);

// The window's caption: "Kestov 2.5 - " and the current file's full path.
std::string HTMLOptionsCaption(const CurrentFile& file);

// Save and exit: takes the colour from the box that counts (the grayness box when its background is
// white, else the colour-code box), refusing bad input with a message; on success stores it in
// HTMLShadingColor, confirms, and returns true (the window then unloads). False keeps the window open
// and HTMLShadingColor unchanged.
bool SaveHTMLShadingChoice(KestovState& state, bool graynessBoxCounts, const std::string& grayness,
                           const std::string& colorCode);

}  // namespace kestov
