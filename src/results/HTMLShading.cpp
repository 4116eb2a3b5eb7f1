// The shading colour of the HTML output file: checks of the user's entries and the grey for a grayness.
#include "results/HTMLShading.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/KestovState.h"
#include "data/TextHelpers.h"
#include "platform/NumberFormat.h"
#include "platform/TextEncoding.h"
#include "settings/VersionAndFileNames.h"

namespace kestov {

namespace {

// Turns what the user enters for shaded cells into a six-digit colour code and stores it in the
// state. SaveHTMLShadingChoice checks the one entry that counts, converts a grayness through
// ColorCodeForGrayness or takes the code as typed without outer blanks, and then confirms. A
// refused entry returns before the store, so the earlier colour survives.
const std::string NotAWholeNumber = "Please enter a whole number.";
const std::string OutOfRange = "Please enter a whole number from the range 1-100.";
const std::string BadCode =
    "Please enter a valid HTML color code.  These generally are six characters long, and include any digit "
    "plus "
    "letters from A-F.";
const std::string Saved =
    "Ok.  This change will take effect the next time you run a learning simulation.  (It will not change an "
    "output "
    "file already created.)";

}  // namespace

bool BadPercentage(UserInterface& ui, const std::string& MyText) {
    if (!IsWholeNumber(MyText)) {
        ui.MsgBox(NotAWholeNumber, MsgBoxButtons::OK, MsgBoxIcon::Exclamation, "");
        return true;
    }
    const double value = Val(MyText);
    // Both ends are accepted; 0 and 101 are refused.
    if (value >= 1 && value <= 100) return false;
    ui.MsgBox(OutOfRange, MsgBoxButtons::OK, MsgBoxIcon::Exclamation, "");
    return true;
}

std::string ColorCodeForGrayness(const std::string& MyGrayness) {
    const double g = std::trunc(Val(MyGrayness));
    // A higher grayness gives a darker grey. For 50, 0.51 * 256 - 1 = 129.56 rounds to 130, hex
    // 82, giving 828282; 1 gives 255 and 100 gives 2.
    long c = std::lround((101.0 - g) / 100.0 * 256.0 - 1.0);
    // Only a grayness from 1 to 100 reaches here; keeping c in one byte guarantees six digits anyway.
    c = std::clamp(c, 0L, 255L);
    // Room for two digits and the terminating null, which the clamp above makes sufficient.
    char h[3];
    std::snprintf(h, sizeof h, "%02lX", c);
    return std::string(h) + h + h;
}

std::string HTMLOptionsCaption(const CurrentFile& file) {
    return std::string("Kestov ") + KestovVersion + " - " + file.InputFilePath + file.FileName +
           file.FileSuffix;
}

bool SaveHTMLShadingChoice(KestovState& state, bool graynessBoxCounts, const std::string& grayness,
                           const std::string& colorCode) {
    UserInterface& ui = state.UI();
    if (graynessBoxCounts) {
        // BadPercentage has already shown its message, whereas BadColorCode leaves that to this
        // function.
        if (BadPercentage(ui, grayness)) return false;
        state.HTMLShadingColor = ColorCodeForGrayness(grayness);
    } else {
        if (BadColorCode(colorCode)) {
            ui.MsgBox(BadCode, MsgBoxButtons::OK, MsgBoxIcon::Exclamation, "");
            return false;
        }
        state.HTMLShadingColor = TrimBlanks(colorCode);
    }
    ui.MsgBox(Saved, MsgBoxButtons::OK, MsgBoxIcon::Information, "");
    return true;
}

}  // namespace kestov
