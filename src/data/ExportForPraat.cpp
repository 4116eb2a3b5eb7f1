// The Praat export (an "OTGrammar 2" grammar and a "PairDistribution") and the exports' error handler.
#include "data/ExportForPraat.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "data/CurrentFile.h"
#include "data/FileReplacing.h"
#include "data/KestovState.h"
#include "data/ReadInputFile.h"
#include "platform/FileChannels.h"
#include "platform/NumberFormat.h"
#include "platform/RunTimeError.h"
#include "platform/TextEncoding.h"
#include "platform/UserInterface.h"

namespace kestov {

namespace {

const std::string Q = "\"";

// Keeps the trailing separator, so FolderOf and NameOf together give back the path: "out/a.txt"
// splits into "out/" and "a.txt". Without a separator the folder is empty and the whole text is
// the name.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Whole(long value) { return std::to_string(value); }

// Writes the constraints first and the tableaus after them. The violation counts in a candidate's
// line carry no constraint names, so they must stand in the same order as the constraint lines;
// both loops therefore run from 1 to NumberOfConstraints.
void WritePraatGrammar(FileChannels& files, int number, const DataSet& data) {
    files.PrintLine(number, "File type = " + Q + "ooTextFile" + Q);
    files.PrintLine(number, "Object class = " + Q + "OTGrammar 2" + Q);
    files.PrintLine(number);
    files.PrintLine(number, "<OptimalityTheory>");
    files.PrintLine(number, "0 ! leak");
    files.PrintLine(number, Whole(data.NumberOfConstraints) + " constraints");
    for (long i = 1; i <= data.NumberOfConstraints; ++i)
        files.PrintLine(number, "constraint [" + Whole(i) + "]: " + QuotedText(data.ConstraintName(i)) +
                                    " 0.0 0.0 1 ! " + data.ConstraintName(i));
    files.PrintLine(number);
    files.PrintLine(number, "0 fixed rankings");
    files.PrintLine(number);
    files.PrintLine(number, Whole(data.NumberOfForms) + " tableaus");
    for (long f = 1; f <= data.NumberOfForms; ++f) {
        // The winner is stored apart from the rivals, hence the 1 added to the count: a form with
        // two rivals announces 3 candidates.
        files.PrintLine(number, "input [" + Whole(f) + "]: " + QuotedText(data.InputForm(f)) + " " +
                                    Whole(data.NumberOfRivals(f) + 1));
        std::string line = "\tcandidate[1]: " + QuotedText(data.Winner(f));
        for (long k = 1; k <= data.NumberOfConstraints; ++k) line += " " + Whole(data.WinnerViolations(f, k));
        files.PrintLine(number, line);
        for (long r = 1; r <= data.NumberOfRivals(f); ++r) {
            // Rival r becomes candidate r + 1, because the winner already holds number 1.
            line = "\tcandidate[" + Whole(r + 1) + "]: " + QuotedText(data.Rival(f, r));
            for (long k = 1; k <= data.NumberOfConstraints; ++k)
                line += " " + Whole(data.RivalViolations(f, r, k));
            files.PrintLine(number, line);
        }
    }
}

// A weight below 1 gets its 0 before the decimal point back (0.25, not .25).
std::string Weight(double frequency) {
    const std::string text = NumberText(frequency);
    // Only values strictly between 0 and 1 are changed: ".25" becomes "0.25", while 0 and 1.5 keep
    // the text that NumberText gave.
    return frequency > 0 && frequency < 1 ? "0" + text : text;
}

void WritePair(FileChannels& files, int number, long k, const std::string& input,
               const std::string& candidate, double frequency) {
    files.PrintLine(number, "pairs [" + Whole(k) + "];");
    files.PrintLine(number, "    string1 = " + QuotedText(input));
    files.PrintLine(number, "    string2 = " + QuotedText(candidate));
    files.PrintLine(number, "    weight = " + Weight(frequency));
}

// The number of pairs stands in the header, ahead of the pairs, so a first pass adds it up: one
// winner per form plus its rivals. Two forms with 1 and 2 rivals give 2 + 1 + 2 = 5. Pairs with
// frequency 0 are written too; leaving them out would make the header's count wrong.
void WritePraatPairDistribution(FileChannels& files, int number, const DataSet& data) {
    long pairs = data.NumberOfForms;
    for (long f = 1; f <= data.NumberOfForms; ++f) pairs += data.NumberOfRivals(f);
    files.PrintLine(number, "File type = " + Q + "ooTextFile" + Q);
    files.PrintLine(number, "Object class = " + Q + "PairDistribution" + Q);
    files.PrintLine(number);
    files.PrintLine(number, "pairs: size = " + Whole(pairs));
    // Runs on across the forms and does not restart at each one, so the last pair's number equals
    // the size in the header.
    long k = 0;
    for (long f = 1; f <= data.NumberOfForms; ++f) {
        WritePair(files, number, ++k, data.InputForm(f), data.Winner(f), data.WinnerFrequency(f));
        for (long r = 1; r <= data.NumberOfRivals(f); ++r)
            WritePair(files, number, ++k, data.InputForm(f), data.Rival(f, r), data.RivalFrequency(f, r));
    }
}

}  // namespace

// Runs `step` until it succeeds, so a step may be run more than once and must be able to start
// again from its beginning. `path` serves only the messages; the step itself has to know which
// file it opens.
void RunExportStep(KestovState& state, const std::string& path, const std::function<void()>& step) {
    UserInterface& ui = state.UI();
    for (;;) {
        try {
            step();
            return;
        } catch (const RunTimeError& error) {
            // The one failure that is retried, since the user can cure it by closing the file.
            // There is no limit on the attempts: the message returns as long as the error does.
            if (error.Number() == ErrorNumber::PermissionDenied) {
                ui.MsgBox(
                    "Error.  Probably what is happening is this:  I'm trying to open the file " + path +
                        " for purposes of storing my results, but a file of this name is already open.  I "
                        "suggest you try to find this file, close it, then click OK.",
                    MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
                continue;
            }
            if (error.Number() == ErrorNumber::PathFileAccessError) {
                ui.MsgBox(
                    "Error.  I conjecture that " + NameOf(path) + " already exists in " + FolderOf(path) +
                        " as a Read-Only file.  Try deleting this file (or right click, Properties, decheck "
                        "Read-Only) and rerunning Kestov.",
                    MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
                ui.EndProgram();
            }
        } catch (const std::exception&) {
            // Any other failure is a program error, below.
        }
        // Reached by a RunTimeError with any other number, which falls through the first handler,
        // as well as by other standard exceptions.
        ui.MsgBox("Program error.  You can ask for help at " + state.SupportContact +
                      ".  Please send a copy of your input file with your message.",
                  MsgBoxButtons::OK, MsgBoxIcon::Critical);
        ui.EndProgram();
    }
}

// The order matters: making the folder sets OutputFolder, which both target paths are built from,
// and the read fills state.Data, which both writers use. The closing message comes only after both
// files are in place.
void SaveAsPraat(KestovState& state) {
    CurrentFile& file = state.File;
    CreateAFolderForOutputFiles(file, state.UI(), state.SupportContact);
    bool dataRead = false;
    // Here the step's path is the input file, so a message about an open or read-only file names
    // that one. `dataRead` stays False unless the reader reports success.
    RunExportStep(state, file.FullPath(), [&] { dataRead = DigestTheInputFile(state); });
    // The reader has said what went wrong; exporting what the arrays hold would write another
    // file's data, or none, under this file's name.
    if (!dataRead) return;

    // The test looks at the last six letters of the base name, in either case: "MyBackup" gives
    // "MyBackupForPraat.OTGrammar", without ".txt".
    const std::string ending = EndsInBackup(file.FileName) ? "" : ".txt";
    const std::string grammar = file.OutputFolder + file.FileName + "ForPraat.OTGrammar" + ending;
    const std::string distribution = file.OutputFolder + file.FileName + "ForPraat.PairDistribution" + ending;
    FileChannels& files = state.Files();
    // Each file has a step of its own, so a retry for one does not write the other again.
    // WriteFileReplacing discards its temporary file when the writing throws, and the next attempt
    // begins with a new one.
    RunExportStep(state, grammar, [&] {
        WriteFileReplacing(files, grammar, [&](int number) {
            WritePraatGrammar(files, number, state.Data);
            // The grammar writer has no reason of its own to refuse the data; failures arrive as
            // exceptions, which is why the result of WriteFileReplacing is not looked at.
            return true;
        });
    });
    RunExportStep(state, distribution, [&] {
        WriteFileReplacing(files, distribution, [&](int number) {
            WritePraatPairDistribution(files, number, state.Data);
            return true;
        });
    });
    // The message names the files as they were written, ".txt" and all.
    state.UI().MsgBox("Done!  I have created the two necessary Praat-format files, " + NameOf(grammar) +
                          " and " + NameOf(distribution) + ".  They are in the folder " + file.OutputFolder +
                          ".",
                      MsgBoxButtons::OK, MsgBoxIcon::None);
}

}  // namespace kestov
