// Writing, reading and restoring the user choices file: pairs of a key line and a value line.
#include "settings/UserChoices.h"

#include <cmath>
#include <exception>
#include <functional>
#include <optional>

#include "data/KestovState.h"
#include "data/TextHelpers.h"
#include "platform/FileChannels.h"
#include "platform/NumberFormat.h"
#include "platform/Paths.h"
#include "platform/RunTimeError.h"
#include "platform/TextEncoding.h"
#include "settings/ShadingColorCode.h"
#include "settings/VersionAndFileNames.h"

namespace kestov {

namespace {

// The user choices file's name in the working folder and, as seed copy, in the program folder.
constexpr const char* RecentFilesListName = "KestovRecentlyOpenedFiles.txt";

// The key lines, in the order the writer writes them.
enum Row {
    // Doubles as the answer of RowOfKey for a line that is no key and as the index of the empty
    // first entry of KeyLine.
    NoRow = 0,
    LastFileName,
    LastFileSuffix,
    LastFilePath,
    RankingAlgorithm,
    DiagnosticTableaux,
    ArguerOn,
    MostInformativeBasis,
    DetailedArguments,
    MiniTableaux,
    IncludeRankingInFTResults,
    IncludeTableaux,
    SwitchAxes,
    SortCandidatesByHarmony,
    Viewer,
    CandidateFont,
    DeleteTmpFiles,
    FTSumFile,
    CompactFTFile,
    SmallCaps,
    NumberOfCycles,
    InitialPlasticity,
    FinalPlasticity,
    CyclesToTest,
    IncludeTableauxInGLAOutput,
    ExactProportions,
    UseMagriUpdateRule,
    LateNoise,
    NegativeWeightsOK,
    NoiseAppliesToTableauCells,
    NoiseForZeroCells,
    NoiseIsAddedAfterMultiplication,
    ReportingFrequency,
    HTMLShadingColor,
    SupportContact,
    // Must stay last: it sizes KeyLine and ends the search in RowOfKey. A new row goes before it,
    // with its text at the same place in KeyLine.
    RowCount
};

// Indexed by Row, so both lists must keep the same order. The writer prints these texts as they
// stand, and the reader compares them in lower case. Changing more than the letter case of a text
// makes the reader pass over that row in files already saved, and the setting then stays as it
// was. With fewer texts than rows, the last entries would be null pointers.
const char* const KeyLine[RowCount] = {
    "",
    "Last file read:  Name  (e.g. French)",
    "Last file read:  suffix (.txt/.in)",
    "Last file read:  path (e.g. c:\\program files\\kestov\\)",
    "last ranking algorithm used (constraint demotion/low faith/gla):",
    "Diagnostics if ranking fails (yes/no):",
    "Ranking argumentation(yes/no):",
    "Use Most Informative Basis (yes/no):",
    "Show details of argumentation (yes/no):",
    "Include illustrative minitableaux (yes/no):",
    "Include rankings in factorial typology printout (yes/no):",
    "Include tableaux in factorial typology printout (yes/no):",
    "Switch axes for all crowded tableaux (all/where needed/never):",
    "sort candidates in tableaux by harmony",
    "Word processor for examining results (pcwrite/internal/custom):",
    "Font for printing candidates (normal/IPA):",
    "Delete .tmp files on exit (yes/no):",
    "Include summary file for factorial typology (yes/no):",
    "Compact file for factorial typology, collapsing neutralized outputs (yes/no):",
    "Constraint names in small caps (yes/no):",
    "Times to go through forms",
    "Initial plasticity",
    "Final plasticity",
    "Number of times to test grammar",
    "Include Tableaux in GLA Output (yes/no)",
    "Input forms to GLA in exact proportion to their frequency (yes/no)",
    "Use the Magri update rule",
    "For NHG, add noise to candidates",
    "For NHG, negative weights ok",
    "For NHG, apply noise to cells, not constraints",
    "For NHG, apply noise to cells without violations",
    "For NHG, apply noise after multiplication by violations",
    "Frequency at which learning state should be reported",
    "shading color for html output (use normal html color codes, i.e. six-digit hexadecimal)",
    "Support contact for program errors (name and e-mail address):",
};

// A control of the main window with its live value in the options.
struct Control {
    // The name under which the window knows the control, handed to SetOption.
    const char* Name;
    // A pointer to member, so that one table serves any options object: the field is reached as
    // state.Options.*Value.
    bool MainWindowOptions::*Value;
};

// One group of buttons that exclude each other. SelectOption clears every entry except the chosen
// one, so a button left out of this table would keep its old value beside the new choice.
const Control AlgorithmButtons[] = {
    {"optConstraintDemotion", &MainWindowOptions::optConstraintDemotion},
    {"optFaithfulnessLow", &MainWindowOptions::optFaithfulnessLow},
    {"optCDZentorOlbrin", &MainWindowOptions::optCDZentorOlbrin},
    {"optGLA", &MainWindowOptions::optGLA},
    {"optMaximumEntropy", &MainWindowOptions::optMaximumEntropy},
    {"optNoisyHarmonicGrammar", &MainWindowOptions::optNoisyHarmonicGrammar},
};

// The second exclusive group, for the axes of crowded tableaux, used in the same way as
// AlgorithmButtons.
const Control CrowdedTableauxButtons[] = {
    {"optSwitchAll", &MainWindowOptions::optSwitchAll},
    {"optSwitchSomeAxes", &MainWindowOptions::optSwitchSomeAxes},
    {"optNeverSwitchAxes", &MainWindowOptions::optNeverSwitchAxes},
};

// The form in which keys and most word values are compared, so "  Yes " in a hand-edited file
// counts as "yes". Text compared with the result must itself be in small letters.
std::string Normalized(const std::string& line) { return LowerCaseAscii(TrimBlanks(line)); }

// Finds the row by a plain search over the key texts. The order of the pairs in the file therefore
// matters only where one row uses the result of another, as LastFilePath does.
Row RowOfKey(const std::string& line) {
    const std::string key = Normalized(line);
    // Starts at 1 to pass over the empty entry of NoRow, so a blank line is never taken for a key.
    for (int row = 1; row < RowCount; ++row)
        if (key == LowerCaseAscii(KeyLine[row])) return static_cast<Row>(row);
    return NoRow;
}

// Adds the separator itself, which is why SafePlace is kept without one at its end.
std::string WorkingFolderFile(const KestovState& state, const std::string& name) {
    return state.SafePlace + "/" + name;
}

// Gives the folder in the form WorkingFolderFile expects and in which SaveUserChoices compares it
// with SafePlace. "/home/u/kestov//" becomes "/home/u/kestov". A lone "/" is kept, because
// stripping it would leave an empty text, which UserChoicesFilePath takes to mean that no folder
// is chosen.
std::string PerUserFolderWithoutSeparator() {
    std::string folder = PerUserWorkingFolder();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// Selects one option button of a group: the live values first, then the window's click handler.
template <size_t N>
void SelectOption(KestovState& state, const Control (&group)[N], const char* name) {
    // Compares the text of the names, not their addresses. The matching control becomes true and
    // the others false, so exactly one of the group is set when SetOption runs the click handler.
    for (const Control& control : group) state.Options.*control.Value = std::string(control.Name) == name;
    state.UI().SetOption(name, true);
}

// The live value is stored before the window is told, so a click handler started by SetOption
// already finds the new value in the options.
void SetCheckBox(KestovState& state, const char* name, bool MainWindowOptions::*value, bool on) {
    state.Options.*value = on;
    state.UI().SetOption(name, on);
}

// The counterpart of SetCheckBox for menu items. SetMenuChecked runs no handler, so whatever else
// depends on the mark must be set by the caller, as ApplySideFileRow and the SmallCaps row do.
void SetMenuMark(KestovState& state, const char* name, bool MainWindowOptions::*value, bool on) {
    state.Options.*value = on;
    state.UI().SetMenuChecked(name, on);
}

// A yes/no value line: true for "yes", false for "no", nothing for any other text.
std::optional<bool> YesNoValue(const std::string& line) {
    // Three results are needed, so that a misspelt word can leave a setting alone instead of
    // turning it off. "YES" gives true, "no " gives false and "y" gives nothing.
    const std::string value = Normalized(line);
    if (value == "yes") return true;
    if (value == "no") return false;
    return std::nullopt;
}

// A number item as the reader takes it; text that is no number is a type mismatch.
double NumberItem(const std::string& item) {
    // An empty item counts as 0, so a blank value sets its number to zero and does not keep the
    // old one. Text such as "fast" throws instead. The error leaves ApplyRow and ends the whole
    // reading in ReadingStep, unlike an unknown word in a yes/no row.
    const std::string trimmed = TrimBlanks(item);
    if (trimmed.empty()) return 0;
    if (!IsNumericText(trimmed)) throw RunTimeError(ErrorNumber::TypeMismatch, "Type mismatch");
    return Val(trimmed);
}

// A number beyond what a Long holds is a bad value for its row, like a word the row does not know:
// the row keeps the value in force, and the rows after it are still read.
std::optional<long> LongItem(const std::string& item) {
    // With the usual rounding mode, 2.5 becomes 2 and 3.5 becomes 4.
    double value = std::nearbyint(NumberItem(item));  // round half to even, as a Long takes a number
    // The range is tested after rounding and before the cast, since casting a double that does not
    // fit is undefined. 2147483647.4 rounds down and is accepted; 2147483647.5 rounds to
    // 2147483648 and is refused. The bounds are those of 32 bits even where a long is wider.
    if (value > 2147483647.0 || value < -2147483648.0) return std::nullopt;
    return static_cast<long>(value);
}

// Only a number out of range keeps the old setting. An empty item stores 0, and text that is no
// number throws past this method.
void ApplyLongRow(const std::string& item, long& setting) {
    if (std::optional<long> value = LongItem(item)) setting = *value;
}

// The caller has already read the value line, so an unknown word still uses up its line and the
// next read starts at the next key.
void ApplyCheckBoxRow(KestovState& state, const std::string& line, const char* name,
                      bool MainWindowOptions::*value) {
    if (std::optional<bool> on = YesNoValue(line)) SetCheckBox(state, name, value, *on);
}

// Works as ApplyCheckBoxRow does, but for menu marks, which are set without a click handler.
void ApplyMenuMarkRow(KestovState& state, const std::string& line, const char* name,
                      bool MainWindowOptions::*value) {
    if (std::optional<bool> on = YesNoValue(line)) SetMenuMark(state, name, value, *on);
}

// The factorial typology side-file marks also show or hide their view item and the separator.
void ApplySideFileRow(KestovState& state, const std::string& line, const char* name,
                      bool MainWindowOptions::*value, const char* viewItem) {
    std::optional<bool> on = YesNoValue(line);
    // An unknown word leaves the mark, the view item and the separator all untouched, so they
    // cannot get out of step.
    if (!on) return;
    SetMenuMark(state, name, value, *on);
    state.UI().SetMenuVisible(viewItem, *on);
    state.UI().SetMenuVisible("mnuSepFacType", *on);
}

// The learner switches have no control to update here: only the value in the settings changes, and
// an unknown word keeps it.
void ApplyLearnerSwitch(const std::string& item, bool& value) {
    if (std::optional<bool> on = YesNoValue(item)) value = *on;
}

// Reads the value of `row` from file `f` and applies it.
void ApplyRow(KestovState& state, FileChannels& files, int f, Row row) {
    // Each case reads exactly one value, even when it then ignores it. A case that read none would
    // leave its value line to be tested as a key, and one that read two would swallow the next
    // key. Word rows use LineInput and the learner rows use InputItem.
    UserSettings& s = state.Settings;
    switch (row) {
        case LastFileName:
            // The name, suffix and path are taken as they stand, without trimming or change of
            // case, because they are parts of a file path.
            state.File.FileName = files.LineInput(f);
            // The file named here has not been read in yet, so the flag is cleared by each of the
            // three rows that can change which file is meant.
            state.File.InputFileDigested = false;
            return;
        case LastFileSuffix:
            state.File.FileSuffix = files.LineInput(f);
            state.File.InputFileDigested = false;
            return;
        case LastFilePath:
            state.File.InputFilePath = files.LineInput(f);
            // Uses the file name in force at this moment, so the name row must come before the
            // path row, as the writer puts it. No separator is added after the path, which must
            // bring its own: "/data/" with the name "French" gives "/data/FilesForFrench/".
            state.File.OutputFolder = state.File.InputFilePath + "FilesFor" + state.File.FileName + "/";
            state.File.InputFileDigested = false;
            return;
        case RankingAlgorithm: {
            // The writer's words have capitals, such as "Low faith" and "GLA", and match here only
            // because they are lowered first. A word that is not listed leaves the selected
            // algorithm as it is.
            const std::string value = Normalized(files.LineInput(f));
            if (value == "constraint demotion") {
                SelectOption(state, AlgorithmButtons, "optConstraintDemotion");
            } else if (value == "low faith") {
                SelectOption(state, AlgorithmButtons, "optFaithfulnessLow");
            } else if (value == "gla") {
                SelectOption(state, AlgorithmButtons, "optGLA");
            } else if (value == "maximum entropy") {
                SelectOption(state, AlgorithmButtons, "optMaximumEntropy");
            } else if (value == "noisy harmonic grammar") {
                SelectOption(state, AlgorithmButtons, "optNoisyHarmonicGrammar");
            } else if (value == "bcd") {
                SelectOption(state, AlgorithmButtons, "optCDZentorOlbrin");
                // Choosing this algorithm also brings its menu item into view. The other branches
                // leave the visibility of that item alone.
                state.UI().SetMenuVisible("mnuSpecificBCD", true);
            }
            return;
        }
        case DiagnosticTableaux:
            ApplyCheckBoxRow(state, files.LineInput(f), "chkDiagnosticTableaux",
                             &MainWindowOptions::chkDiagnosticTableaux);
            return;
        case ArguerOn:
            ApplyCheckBoxRow(state, files.LineInput(f), "chkArguerOn", &MainWindowOptions::chkArguerOn);
            return;
        case MostInformativeBasis:
            ApplyCheckBoxRow(state, files.LineInput(f), "chkMostInformativeBasis",
                             &MainWindowOptions::chkMostInformativeBasis);
            return;
        case DetailedArguments:
            ApplyCheckBoxRow(state, files.LineInput(f), "chkDetailedArguments",
                             &MainWindowOptions::chkDetailedArguments);
            return;
        case MiniTableaux:
            ApplyCheckBoxRow(state, files.LineInput(f), "chkMiniTableaux",
                             &MainWindowOptions::chkMiniTableaux);
            return;
        case IncludeRankingInFTResults:
            ApplyMenuMarkRow(state, files.LineInput(f), "mnuIncludeRankingInFTResults",
                             &MainWindowOptions::mnuIncludeRankingInFTResults);
            return;
        case IncludeTableaux:
            ApplyMenuMarkRow(state, files.LineInput(f), "mnuIncludeTableaux",
                             &MainWindowOptions::mnuIncludeTableaux);
            return;
        case SwitchAxes: {
            // These three words are the ones the writer puts out for the same buttons. Any other
            // word keeps the present choice.
            const std::string value = Normalized(files.LineInput(f));
            if (value == "all") {
                SelectOption(state, CrowdedTableauxButtons, "optSwitchAll");
            } else if (value == "where needed") {
                SelectOption(state, CrowdedTableauxButtons, "optSwitchSomeAxes");
            } else if (value == "never") {
                SelectOption(state, CrowdedTableauxButtons, "optNeverSwitchAxes");
            }
            return;
        }
        case SortCandidatesByHarmony:
            // Only "no" clears the mark; every other value sets it.
            SetMenuMark(state, "mnuSortCandidatesByHarmony", &MainWindowOptions::mnuSortCandidatesByHarmony,
                        Normalized(files.LineInput(f)) != "no");
            return;
        case Viewer: {
            // The file's words differ from the values held in ViewerChoice: "custom" stands for
            // "User specified" and "internal" for "InternalViewer". WriteUserChoicesFile holds the
            // reverse mapping, so a new viewer has to be added in both places.
            const std::string value = Normalized(files.LineInput(f));
            if (value == "pcwrite") {
                state.ViewerChoice = "PCWrite";
            } else if (value == "internal") {
                state.ViewerChoice = "InternalViewer";
            } else if (value == "custom") {
                state.ViewerChoice = "User specified";
            } else if (value == "webpage") {
                state.ViewerChoice = "WebPage";
            }
            return;
        }
        case CandidateFont: {
            // Taken exactly as it stands: neither trimmed nor lower-cased.
            const std::string value = files.LineInput(f);
            // Both tags change together, since the writer looks only at SymbolTag1 to decide
            // between the two words. "ipa" in small letters matches neither word and keeps the
            // tags in force.
            if (value == "normal") {
                state.SymbolTag1.clear();
                state.SymbolTag2.clear();
            } else if (value == "IPA") {
                state.SymbolTag1 = "\\ss";
                state.SymbolTag2 = "\\se";
            }
            return;
        }
        case DeleteTmpFiles:
            ApplyMenuMarkRow(state, files.LineInput(f), "mnuDeleteTmpFiles",
                             &MainWindowOptions::mnuDeleteTmpFiles);
            return;
        case FTSumFile:
            ApplySideFileRow(state, files.LineInput(f), "mnuFTSumFile", &MainWindowOptions::mnuFTSumFile,
                             "mnuViewCompactFactorialTypologySummaryFile");
            return;
        case CompactFTFile:
            ApplySideFileRow(state, files.LineInput(f), "mnuCompactFTFile",
                             &MainWindowOptions::mnuCompactFTFile,
                             "mnuViewCompactFileCollapsingNeutralizedOutputs");
            return;
        case SmallCaps: {
            std::optional<bool> on = YesNoValue(files.LineInput(f));
            // The tags below must agree with the menu mark, so an unknown word leaves all three as
            // they were.
            if (!on) return;
            SetMenuMark(state, "mnuSmallCaps", &MainWindowOptions::mnuSmallCaps, *on);
            // The opening and closing tags are set as a pair, or emptied as a pair when small caps
            // are off.
            state.SmallCapsTag1 = *on ? "\\cs" : "";
            state.SmallCapsTag2 = *on ? "\\ce" : "";
            return;
        }
        case NumberOfCycles:
            // Whole-number rows go through ApplyLongRow, which can refuse a value. The two
            // plasticities are stored directly, as any number fits them.
            ApplyLongRow(files.InputItem(f), s.NumberOfCycles);
            return;
        case InitialPlasticity:
            s.InitialPlasticity = NumberItem(files.InputItem(f));
            return;
        case FinalPlasticity:
            s.FinalPlasticity = NumberItem(files.InputItem(f));
            return;
        case CyclesToTest:
            ApplyLongRow(files.InputItem(f), s.CyclesToTest);
            return;
        case IncludeTableauxInGLAOutput:
            ApplyLearnerSwitch(files.InputItem(f), s.IncludeTableauxInGLAOutput);
            return;
        case ExactProportions:
            ApplyLearnerSwitch(files.InputItem(f), s.ExactProportions);
            return;
        case UseMagriUpdateRule:
            ApplyLearnerSwitch(files.InputItem(f), s.UseMagriUpdateRule);
            return;
        case LateNoise:
            ApplyLearnerSwitch(files.InputItem(f), s.LateNoise);
            return;
        case NegativeWeightsOK:
            ApplyLearnerSwitch(files.InputItem(f), s.NegativeWeightsOK);
            return;
        case NoiseAppliesToTableauCells:
            ApplyLearnerSwitch(files.InputItem(f), s.NoiseAppliesToTableauCells);
            return;
        case NoiseForZeroCells:
            ApplyLearnerSwitch(files.InputItem(f), s.NoiseForZeroCells);
            return;
        case NoiseIsAddedAfterMultiplication:
            ApplyLearnerSwitch(files.InputItem(f), s.NoiseIsAddedAfterMultiplication);
            return;
        case ReportingFrequency:
            ApplyLongRow(files.InputItem(f), s.ReportingFrequency);
            return;
        case HTMLShadingColor: {
            // The code goes into the HTML style sheet as it stands: a hand-edited file with anything
            // but six hexadecimal digits keeps the colour in force.
            std::string code = TrimBlanks(files.LineInput(f));
            // The code is trimmed first, so blanks before it do no harm here, although
            // BadColorCode alone would refuse them. Small letters are refused: "CCFFCC" is taken,
            // while "ccffcc" keeps the colour in force.
            if (!BadColorCode(code)) state.HTMLShadingColor = code;
            return;
        }
        case SupportContact: {
            // An empty line keeps the contact in force, so the error messages always name one.
            // The placeholder address of earlier files leads nowhere: it is read as the default.
            std::string contact = TrimBlanks(files.LineInput(f));
            if (contact == PlaceholderSupportContact) contact = DefaultSupportContact;
            if (!contact.empty()) state.SupportContact = contact;
            return;
        }
        // ReadKestovIni does not call with NoRow, and RowOfKey never returns RowCount. Both are
        // listed so that the switch covers every enumerator.
        case NoRow:
        case RowCount:
            return;
    }
}

// Shown when neither the working folder nor the program folder has the file. The reading then
// stops and the settings keep their present values.
std::string R1Text() {
    return std::string("Caution:  a file, KestovRememberUserChoices.txt, that normally comes with Kestov ") +
           "is missing from your Kestov installation.  Kestov will attempt to proceed without this file." +
           "\n\n" + "If you have trouble, it may be necessary to reinstall the program." +
           "When you click OK, Kestov will continue on this provisional basis.  Try selecting File, Open, in "
           "order "
           "to proceed.";
}

// Shown by ReadingStep with OK and Cancel. OK repeats the step, so the user can put the file back
// while the message is open.
const char* const R2Text =
    "I can't find the file KestovRememberUserChoices.txt.  Make sure your installation of Kestov has this "
    "file, "
    "then click OK to continue.";

// Built at each use, not held as a constant, because SupportContact can change during the reading
// itself: an error after that row names the contact just read.
std::string R3Text(const KestovState& state) {
    return "Program error.  Please notify me at " + state.SupportContact +
           ", enclosing a copy of your input file.  Specify location 49820.";
}

// Names the full path, since the working folder may have been chosen by the program and not by the
// user.
std::string S1Text(const KestovState& state) {
    return "Error.  I conjecture that the file " + WorkingFolderFile(state, UserChoicesFileName) +
           " is already open (i.e. with some othe program).  Please close KestovRememberUserChoices.txt, "
           "then run "
           "Kestov again.";
}

// Used for each failure to save that does not end the program.
std::string S2Text(const KestovState& state) {
    return "Sorry, I can't save your previous settings.  Please contact " + state.SupportContact +
           ", including a copy of your input file and specifying error #40822.  Kestov will resume without "
           "saving "
           "your settings.";
}

const char* const D1Text = "Are you sure you want to restore default settings?";

// Tells the user how to do by hand what the failed copy was meant to do.
const char* const D2Text =
    "I was unable to restore the default settings.  Try going into the Kestov folder and copying the "
    "contents of "
    "DefaultSettings.ini into KestovRememberUserChoices.txt.  Sorry for the inconvenience.";

// Runs one step of the reading. A missing file asks the user to put it back and tries the step
// again; the user may instead cancel the reading. Any other failure shows the program-error message.
// Returns false when the reading must stop.
bool ReadingStep(KestovState& state, const std::function<void()>& step) {
    // Left by a return only. The step runs again from its beginning after OK, so it must be one
    // that can be repeated, such as a copy or an opening.
    for (;;) {
        try {
            step();
            return true;
        } catch (const RunTimeError& error) {
            // Only a missing file offers another try. A missing folder or a value of the wrong
            // type would meet the same error again, so these show the program-error message and
            // stop.
            if (error.Number() == ErrorNumber::FileNotFound) {
                if (state.UI().MsgBox(R2Text, MsgBoxButtons::OKCancel, MsgBoxIcon::Exclamation) ==
                    MsgBoxResult::OK)
                    continue;
                return false;
            }
            state.UI().MsgBox(R3Text(state), MsgBoxButtons::OK, MsgBoxIcon::Critical);
            return false;
        } catch (const std::exception&) {
            // Errors that are not RunTimeError end the same way, so no standard exception from a
            // step reaches the start-up code.
            state.UI().MsgBox(R3Text(state), MsgBoxButtons::OK, MsgBoxIcon::Critical);
            return false;
        }
    }
}

// For clean-up after the outcome is already decided: an error in closing must not replace the
// first error or undo a finished reading. It also does nothing for a number that is not open.
void CloseQuietly(FileChannels& files, int f) {
    try {
        if (files.IsOpen(f)) files.Close(f);
    } catch (const std::exception&) {
    }
}

// Writes every pair to the user choices file in the working folder; errors pass to the caller.
void WriteUserChoicesFile(KestovState& state) {
    FileChannels& files = state.Files();
    const MainWindowOptions& o = state.Options;
    const UserSettings& s = state.Settings;
    const int f = files.FreeFile();
    // Stands outside the try block because a failed opening leaves nothing to close. Its error
    // number is what SaveUserChoices uses to choose between ending the program, changing folder
    // and giving up.
    files.OpenForOutput(f, WorkingFolderFile(state, UserChoicesFileName));
    try {
        // Key and value take one line each, which is the form ReadKestovIni depends on. Taking the
        // key from KeyLine keeps writer and reader on the same text.
        auto pair = [&](Row row, const std::string& value) {
            files.PrintLine(f, KeyLine[row]);
            files.PrintLine(f, value);
        };
        // The name goes before the path, because the reader builds the output folder from both
        // when it meets the path.
        pair(LastFileName, state.File.FileName);
        pair(LastFileSuffix, state.File.FileSuffix);
        pair(LastFilePath, state.File.InputFilePath);

        // The starting word stands when none of the five buttons tested below is on, which
        // includes the case where optCDZentorOlbrin is selected. The reader turns "BCD" back into
        // that button.
        std::string algorithm = "BCD";
        if (o.optConstraintDemotion) {
            algorithm = "Constraint demotion";
        } else if (o.optFaithfulnessLow) {
            algorithm = "Low faith";
        } else if (o.optGLA) {
            algorithm = "GLA";
        } else if (o.optMaximumEntropy) {
            algorithm = "Maximum entropy";
        } else if (o.optNoisyHarmonicGrammar) {
            algorithm = "noisy harmonic grammar";
        }
        pair(RankingAlgorithm, algorithm);

        pair(DiagnosticTableaux, YesOrNo(o.chkDiagnosticTableaux));
        pair(ArguerOn, YesOrNo(o.chkArguerOn));
        pair(MostInformativeBasis, YesOrNo(o.chkMostInformativeBasis));
        pair(DetailedArguments, YesOrNo(o.chkDetailedArguments));
        pair(MiniTableaux, YesOrNo(o.chkMiniTableaux));
        pair(IncludeRankingInFTResults, YesOrNo(o.mnuIncludeRankingInFTResults));
        pair(IncludeTableaux, YesOrNo(o.mnuIncludeTableaux));
        // "never" is also written when none of the three buttons is on.
        pair(SwitchAxes, o.optSwitchAll ? "all" : o.optSwitchSomeAxes ? "where needed" : "never");
        pair(SortCandidatesByHarmony, YesOrNo(o.mnuSortCandidatesByHarmony));

        // Anything but the three values tested below is saved as "internal", which comes back as
        // "InternalViewer".
        std::string viewer = "internal";
        if (state.ViewerChoice == "PCWrite") {
            viewer = "pcwrite";
        } else if (state.ViewerChoice == "User specified") {
            viewer = "custom";
        } else if (state.ViewerChoice == "WebPage") {
            viewer = "WebPage";
        }
        pair(Viewer, viewer);

        // The tags themselves are not saved. The word is enough, as the reader sets both tags from
        // it, and it must be written in exactly this letter case.
        pair(CandidateFont, state.SymbolTag1.empty() ? "normal" : "IPA");
        pair(DeleteTmpFiles, YesOrNo(o.mnuDeleteTmpFiles));
        pair(FTSumFile, YesOrNo(o.mnuFTSumFile));
        pair(CompactFTFile, YesOrNo(o.mnuCompactFTFile));
        pair(SmallCaps, YesOrNo(o.mnuSmallCaps));
        // The long is widened to double because PrintForm is also used for the fractional
        // plasticities. Any value the reader accepts fits in 32 bits and is held exactly.
        pair(NumberOfCycles, PrintForm(static_cast<double>(s.NumberOfCycles)));
        pair(InitialPlasticity, PrintForm(s.InitialPlasticity));
        pair(FinalPlasticity, PrintForm(s.FinalPlasticity));
        pair(CyclesToTest, PrintForm(static_cast<double>(s.CyclesToTest)));
        // The learner switches use the public helper, which writes the same two lines as pair
        // does.
        PrintAUserChoiceFileEntry(files, f, KeyLine[IncludeTableauxInGLAOutput],
                                  s.IncludeTableauxInGLAOutput);
        PrintAUserChoiceFileEntry(files, f, KeyLine[ExactProportions], s.ExactProportions);
        PrintAUserChoiceFileEntry(files, f, KeyLine[UseMagriUpdateRule], s.UseMagriUpdateRule);
        PrintAUserChoiceFileEntry(files, f, KeyLine[LateNoise], s.LateNoise);
        PrintAUserChoiceFileEntry(files, f, KeyLine[NegativeWeightsOK], s.NegativeWeightsOK);
        PrintAUserChoiceFileEntry(files, f, KeyLine[NoiseAppliesToTableauCells],
                                  s.NoiseAppliesToTableauCells);
        PrintAUserChoiceFileEntry(files, f, KeyLine[NoiseForZeroCells], s.NoiseForZeroCells);
        PrintAUserChoiceFileEntry(files, f, KeyLine[NoiseIsAddedAfterMultiplication],
                                  s.NoiseIsAddedAfterMultiplication);
        pair(ReportingFrequency, PrintForm(static_cast<double>(s.ReportingFrequency)));
        pair(HTMLShadingColor, state.HTMLShadingColor);
        pair(SupportContact, state.SupportContact);
    } catch (...) {
        // The channel must be freed before the error goes on, because SaveUserChoices may call
        // this method again for another folder. CloseQuietly cannot throw a standard exception in
        // place of the one being passed on.
        CloseQuietly(files, f);
        throw;
    }
    // Outside the try block, so an error in closing reaches the caller as a failed save and is not
    // followed by a second attempt to close.
    files.Close(f);
}

}  // namespace

std::string UserChoicesFilePath(KestovState& state) {
    // The choice is made once and kept in the state, so later calls return the same path until
    // SaveUserChoices moves the folder.
    if (state.SafePlace.empty()) state.SafePlace = PerUserFolderWithoutSeparator();
    return WorkingFolderFile(state, UserChoicesFileName);
}

void PrintAUserChoiceFileEntry(FileChannels& files, int fileNumber, const std::string& myLabel,
                               bool myValue) {
    // The label must match an entry of KeyLine apart from letter case, or RowOfKey will not find
    // the pair again.
    files.PrintLine(fileNumber, myLabel);
    files.PrintLine(fileNumber, YesOrNo(myValue));
}

void ReadKestovIni(KestovState& state) {
    FileChannels& files = state.Files();
    const std::string path = UserChoicesFilePath(state);

    // The program folder's copy is used only to start the working folder's own file. Once that
    // exists, the seed is not consulted again and the user's choices are not overwritten by it.
    if (!FileExists(path)) {
        const std::string seed = ProgramFolder() + UserChoicesFileName;
        if (!FileExists(seed)) {
            state.UI().MsgBox(R1Text(), MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
            return;
        }
        // A copy that fails for good ends the reading here, with its message already shown and the
        // settings unchanged.
        if (!ReadingStep(state, [&] { CopyFileReplacing(seed, path); })) return;
    }

    // Declared outside the step because the number is needed by the reading and the closing below.
    // The step asks for a free number each time, so a second try does not depend on the first.
    int f = 0;
    if (!ReadingStep(state, [&] {
            f = files.FreeFile();
            files.OpenForInput(f, path);
        }))
        return;

    // The result is not used, since the file has to be closed whether the reading finished or
    // stopped. Rows applied before an error stay in force.
    ReadingStep(state, [&] {
        while (!files.Eof(f)) {
            Row row = RowOfKey(files.LineInput(f));
            // An unknown line is passed over alone, and its value line is then tested as a key in
            // turn. A value such as "yes" matches no key, so the reading finds its place again at
            // the next known key.
            if (row != NoRow) ApplyRow(state, files, f, row);
        }
    });
    CloseQuietly(files, f);
}

void SaveUserChoices(KestovState& state) {
    UserChoicesFilePath(state);  // chooses the working folder when none is chosen yet
    try {
        WriteUserChoicesFile(state);
        return;
    } catch (const RunTimeError& error) {
        // This error is taken to mean that another program holds the file, so no other folder is
        // tried.
        if (error.Number() == ErrorNumber::PermissionDenied) {
            state.UI().MsgBox(S1Text(state), MsgBoxButtons::OK, MsgBoxIcon::Critical);
            state.UI().EndProgram();
        }
        // Only a path or file access error goes on to the second attempt below. All others end
        // with the message.
        if (error.Number() != ErrorNumber::PathFileAccessError) {
            state.UI().MsgBox(S2Text(state), MsgBoxButtons::OK, MsgBoxIcon::Critical);
            return;
        }
    } catch (const std::exception&) {
        state.UI().MsgBox(S2Text(state), MsgBoxButtons::OK, MsgBoxIcon::Critical);
        return;
    }

    // The working folder cannot be written: move to the per-user folder, when that is another one.
    const std::string replacement = PerUserFolderWithoutSeparator();
    // Writing to the same folder again would fail in the same way. The comparison is of plain
    // text, and works because the folder comes from the same helper that supplied SafePlace.
    if (replacement == state.SafePlace) {
        state.UI().MsgBox(S2Text(state), MsgBoxButtons::OK, MsgBoxIcon::Critical);
        return;
    }
    // Changed before the second attempt, because the paths and messages below are built from
    // SafePlace. It stays changed afterwards, so later readings and savings in this run use the
    // new folder.
    state.SafePlace = replacement;
    try {
        // The recent files list comes along, unless the new folder has one of its own already.
        const std::string shippedList = ProgramFolder() + RecentFilesListName;
        const std::string list = WorkingFolderFile(state, RecentFilesListName);
        // The test for an existing list is needed because the copy replaces its target: a list
        // already in the new folder would be lost.
        if (FileExists(shippedList) && !FileExists(list)) CopyFileReplacing(shippedList, list);
        WriteUserChoicesFile(state);
    } catch (const std::exception&) {
        state.UI().MsgBox(S2Text(state), MsgBoxButtons::OK, MsgBoxIcon::Critical);
    }
}

bool RestoreDefaultSettings(KestovState& state) {
    // Anything but Yes leaves the files and the settings alone.
    if (state.UI().MsgBox(D1Text, MsgBoxButtons::YesNo, MsgBoxIcon::Exclamation) != MsgBoxResult::Yes)
        return false;
    try {
        // Replaces the whole user choices file, so the choices saved there are gone once this
        // succeeds. The call for the path also chooses the working folder if none is set yet.
        CopyFileReplacing(ProgramFolder() + DefaultSettingsFileName, UserChoicesFilePath(state));
    } catch (const std::exception&) {
        state.UI().MsgBox(D2Text, MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
        return false;
    }
    // The copied file is applied through the normal reading, so a setting that the defaults file
    // does not mention keeps its present value. The reading shows its own messages and gives no
    // result, so the answer below rests on the copy.
    ReadKestovIni(state);
    return true;
}

}  // namespace kestov
