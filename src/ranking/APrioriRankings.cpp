// A priori rankings: file template and editing, the file from strata, the checked read into the
// shared table, the loop search with its report, and the printed table.
#include "ranking/APrioriRankings.h"

#include <functional>
#include <vector>

#include "data/CurrentFile.h"
#include "data/ReadInputFile.h"
#include "data/TextHelpers.h"
#include "data/UseWindowsPrograms.h"
#include "platform/FileChannels.h"
#include "platform/Launcher.h"
#include "platform/NumberFormat.h"
#include "platform/Paths.h"
#include "platform/RunTimeError.h"
#include "results/PrintTable.h"
#include "results/ResultFiles.h"

namespace kestov {

namespace {

const std::string LF2 = "\n\n";

std::string NoFileMessage() {
    return "Error:  you're trying to do ranking or factorial typology without having first created a file of "
           "a "
           "priori rankings." +
           LF2 +
           "To create such a file, select from the A Priori Rankings menu the item Make a New File Formatted "
           "for "
           "Entering A Priori Rankings"
           "and edit this file with a spreadsheet.  For now, I will proceed without a priori rankings.";
}

// Used when the file passed the existence check in ReadAPrioriRankings but could not be found when
// it was opened, as when it is removed between the two steps. NoFileMessage covers the ordinary
// case.
std::string FileNotFoundMessage(const std::string& fileName) {
    return "Error:  I conjecture that you're trying to do ranking or factorial typology without having first "
           "created a file of a priori rankings." +
           LF2 + "The file that you need is called " + fileName + "APriori.txt." + LF2 +
           "If the file does not exist, and you want to create it, select from the A Priori Rankings menu "
           "the item "
           "Make a New File Formatted for Entering A Priori Rankings"
           "and edit this file with a spreadsheet.";
}

// `number` is the column or row of the file, one more than the constraint's own number, because
// the first column and the first line hold labels: constraint 1 is reported as column 2 or row 2.
// The text stops right after the bare file name, so a caller must go on with "APriori.txt", as
// ColumnMessage and RowMessage do.
std::string LabelMessageStart(const CurrentFile& file, bool column, long number, const std::string& found,
                              const std::string& expected) {
    return "Sorry, I can't do a priori rankings.  In your a priori rankings file, " + file.FileName +
           (column ? "APriori.txt, column " : "APriori.txt, row ") + Str(number) +
           ", you have the constraint name " + found + ", but in the input file " + file.FileName +
           file.FileSuffix + ", the constraint that appears in this order is " + expected +
           ". Please fix the file " + file.FileName;
}

std::string ColumnMessage(const CurrentFile& file, long number, const std::string& found,
                          const std::string& expected) {
    return LabelMessageStart(file, true, number, found, expected) + "APriori.txt before " +
           "proceeding further.  [Additional note 1/25/13:  trying running your file from a tabbed text "
           "format input "
           "file; this seems to be a hard (to me) problem caused by changes in Windows.]";
}

std::string RowMessage(const CurrentFile& file, long number, const std::string& found,
                       const std::string& expected) {
    return LabelMessageStart(file, false, number, found, expected) + "APriori.txt if you want " +
           "a priori rankings; for now, I will proceed without it.";
}

// A file with fewer lines than the header and one row per constraint.
std::string TooShortMessage(const CurrentFile& file, long linesFound, long numberOfConstraints) {
    // The count of lines asked for is one more than the number of constraints, for the line of
    // labels: with 5 constraints the message asks for 6 lines.
    return "Sorry, I can't do a priori rankings.  Your a priori rankings file, " + file.FileName +
           "APriori.txt, has only" + Str(linesFound) + (linesFound == 1 ? " line" : " lines") +
           ", but the input file " + file.FileName + file.FileSuffix + " has" + Str(numberOfConstraints) +
           (numberOfConstraints == 1 ? " constraint" : " constraints") +
           ", so the file needs a line of column labels and a row for every constraint, " +
           NumberText(static_cast<double>(numberOfConstraints + 1)) + " lines in all. Please fix the file " +
           file.FileName + "APriori.txt if you want a priori rankings; for now, I will proceed without it.";
}

std::string NoInputFileMessage(const std::string& fullPath) {
    return "I can't make an a priori rankings file, because I can't find the input file.  It is supposed to "
           "be "
           "located at:" +
           LF2 + fullPath + LF2 + "Try using the Work With Different File button to locate your input file.";
}

std::string TemplateReadyMessage(const CurrentFile& file) {
    return "Template for a priori rankings prepared. " + LF2 + "You can find it at " + file.OutputFolder +
           file.FileName + "APriori.txt." + LF2 +
           "Click Yes to edit this file with your spreadsheet, no to return to Kestov.";
}

std::string EditTroubleMessage(const std::string& path) {
    return "I'm having trouble editing the file for a priori rankings.  You may wish to try to open it "
           "outside "
           "Kestov.  It can be found at:" +
           LF2 + path + LF2 + "Click OK to return to the main Kestov screen.";
}

std::string SelfDominationMessage(const std::string& fileName, const std::string& abbrev) {
    return "Error:  your a priori rankings table, " + fileName + "APriori.txt, posits a constraint, " +
           abbrev + ", that a priori dominates itself. " +
           "Please fix this problem if you want a priori rankings; for now, I will proceed without them.";
}

std::string MutualDominationMessage(const std::string& fileName, const std::string& a, const std::string& b) {
    return "Error:  in your a priori rankings table, " + fileName + "APriori.txt, the constraint " + a +
           " is posited to dominate the constraint " + b + " and vice versa, which is impossible. " +
           "Please fix this problem if you want a priori rankings; for now, I will proceed without them.";
}

// The folder and file name spelled out here must stay the same as what APrioriLoopReportPath
// builds, since that is where the report is written. A change to one without the other sends the
// user to a file that is not there.
std::string LoopMessage(const CurrentFile& file) {
    return "Error:  in your a priori rankings table, " + file.FileName +
           "APriori.txt, there is a contradiction, i.e. a chain of " +
           "domination relations that forms a loop.  To help find this loop, " + "go to the directory " +
           file.OutputFolder + ", and open the file called " + "BadLoopIn" + file.FileName + "APriori.txt" +
           ".  Fix the loop, and restart Kestov.";
}

// The cells of one line of the file, split at every TAB; a missing cell reads as empty.
std::vector<std::string> CellsOf(const std::string& line) {
    // There is one cell more than there are TABs, so the result is never empty: an empty line
    // gives one empty cell, "A", TAB, TAB, "1" gives three cells with the middle one empty, and a
    // TAB at the end gives a last empty cell.
    std::vector<std::string> cells;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        if (tab == std::string::npos) {
            cells.push_back(line.substr(start));
            return cells;
        }
        cells.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

// Counts from 0, so index 0 is the label and index j is the cell of constraint j. Only the upper
// end is checked, so a caller must not pass a negative index. A row that stops early reads as if
// its remaining cells were left empty.
std::string CellAt(const std::vector<std::string>& cells, long index) {
    return index < static_cast<long>(cells.size()) ? cells[static_cast<size_t>(index)] : std::string();
}

// True when the first line names the constraints in order, one a column after the first; else
// the first column that does not is named in a message.
bool HeaderNamesTheConstraints(UserInterface& ui, const CurrentFile& file, const std::string& firstLine,
                               long numberOfConstraints, const Array1<std::string>& abbrev) {
    // The first cell of the header is not compared with anything, and columns after the last
    // constraint are ignored.
    const std::vector<std::string> header = CellsOf(firstLine);
    for (long i = 1; i <= numberOfConstraints; ++i) {
        // The comparison is exact, so a difference in case or a stray blank counts as a wrong
        // label. A missing column gives an empty name and fails here too, unless the abbreviation
        // is itself empty.
        if (CellAt(header, i) != abbrev(i)) {
            ui.MsgBox(ColumnMessage(file, i + 1, CellAt(header, i), abbrev(i)), MsgBoxButtons::OK,
                      MsgBoxIcon::Exclamation);
            return false;
        }
    }
    return true;
}

// True when row `i` (file line i + 1) begins with constraint i's abbreviation; else says so.
bool RowNamesItsConstraint(UserInterface& ui, const CurrentFile& file, const std::vector<std::string>& cells,
                           long i, const Array1<std::string>& abbrev) {
    if (CellAt(cells, 0) == abbrev(i)) return true;
    ui.MsgBox(RowMessage(file, i + 1, CellAt(cells, 0), abbrev(i)), MsgBoxButtons::OK,
              MsgBoxIcon::Exclamation);
    return false;
}

// The table holding only the rankings of the legacy input file's "a priori ranking:" pairs.
Array2<bool> LegacyAPrioriTable(const KestovState& state, long numberOfConstraints) {
    // The size is the larger of the present table's bound and the number of constraints, so every
    // cell from 1 to numberOfConstraints can be used, but the table may be larger than that. Code
    // that reads it must not take its bound for the number of constraints.
    const DataSet& data = state.Data;
    long upper = std::max(data.APrioriRankingsTable.UBound(1), numberOfConstraints);
    Array2<bool> table(upper, upper);
    for (long k = 1; k <= data.NumberOfAPrioriRankingPairs; ++k) {
        long dominating = data.APrioriRankingPair(k, 0), dominated = data.APrioriRankingPair(k, 1);
        // A pair that names a constraint outside the table is passed over rather than written out
        // of range: with an upper bound of 4, the pair (2, 5) leaves no mark.
        if (dominating >= 1 && dominating <= upper && dominated >= 1 && dominated <= upper)
            table(dominating, dominated) = true;
    }
    return table;
}

// Writes the lines of a side file on a free channel; the channel is closed on every way out.
void WriteSideFile(KestovState& state, const std::string& path, const std::vector<std::string>& lines) {
    FileChannels& files = state.Files();
    int number = files.FreeFile();
    // The file is opened before the try block, so if opening it fails there is no open channel to
    // close. From here on, a failure while writing closes the channel before the error goes on to
    // the caller.
    files.OpenForOutput(number, path);
    try {
        for (const auto& line : lines) files.PrintLine(number, line);
    } catch (...) {
        files.Close(number);
        throw;
    }
    files.Close(number);
}

// The lines of the a priori rankings file: "1" in cell (i, j) where `dominates`(i, j), else empty.
std::vector<std::string> APrioriFileLines(long numberOfConstraints, const Array1<std::string>& abbrev,
                                          const std::function<bool(long, long)>& dominates) {
    // Gives one header line and then one row for each constraint, the layout ReadAPrioriRankings
    // checks for. For constraints A and B with A over B the lines are: TAB A TAB B; then A TAB TAB
    // 1; then B TAB TAB. The header's leading TAB leaves an empty corner cell, which keeps each
    // name above its own column.
    std::vector<std::string> lines;
    std::string header;
    for (long j = 1; j <= numberOfConstraints; ++j) header += "\t" + abbrev(j);
    lines.push_back(header);
    for (long i = 1; i <= numberOfConstraints; ++i) {
        std::string row = abbrev(i);
        for (long j = 1; j <= numberOfConstraints; ++j) {
            row += "\t";
            // An empty function is allowed and leaves every cell blank, which is how
            // MakeAPrioriRankingsFile gets its template. Calling it without this test would throw.
            if (dominates && dominates(i, j)) row += "1";
        }
        lines.push_back(row);
    }
    return lines;
}

}  // namespace

std::string APrioriRankingsFilePath(const KestovState& state) {
    return state.File.OutputFolder + state.File.FileName + "APriori.txt";
}

std::string APrioriLoopReportPath(const KestovState& state) {
    return state.File.OutputFolder + "BadLoopIn" + state.File.FileName + "APriori.txt";
}

void SaveStrataAsAPrioriRankings(KestovState& state, long /*NumberOfStrata*/, const Array1<long>& Stratum,
                                 long NumberOfConstraints, const Array1<std::string>& Abbrev) {
    // A lower number is a higher stratum, and the comparison is strict, so constraints that share
    // a stratum are left unranked towards each other. With strata 1, 1 and 2, the first two rows
    // each get a "1" in the third column and nothing else is marked. A relation made this way
    // cannot contain a loop.
    WriteSideFile(state, APrioriRankingsFilePath(state),
                  APrioriFileLines(NumberOfConstraints, Abbrev,
                                   [&](long i, long j) { return Stratum(i) < Stratum(j); }));
}

bool SaveLegacyPairsAsAPrioriRankingsFile(KestovState& state) {
    const DataSet& data = state.Data;
    const std::string path = APrioriRankingsFilePath(state);
    // Both tests come before the folder is made, so when there are no pairs or the user already
    // has a file, nothing on disk is touched.
    if (data.NumberOfAPrioriRankingPairs == 0 || FileExists(path)) return false;
    // The pairs go through a table so that the writer can ask about one cell at a time. The table
    // is at least NumberOfConstraints wide, which keeps every lookup below in range.
    const Array2<bool> table = LegacyAPrioriTable(state, data.NumberOfConstraints);
    CreateAFolderForOutputFiles(state.File, state.UI(), state.SupportContact);
    WriteSideFile(state, path, APrioriFileLines(data.NumberOfConstraints, data.Abbrev, [&](long i, long j) {
                      return table(i, j);
                  }));
    return true;
}

bool ReadAPrioriRankings(KestovState& state, long NumberOfConstraints, const Array1<std::string>& Abbrev) {
    UserInterface& ui = state.UI();
    const CurrentFile& file = state.File;
    const std::string path = APrioriRankingsFilePath(state);

    // Whatever happens below, rankings of an earlier read of the file are no longer in force.
    Array2<bool> table = LegacyAPrioriTable(state, NumberOfConstraints);
    // The state gets the table with the legacy pairs alone, while the local copy goes on to
    // collect the marks from the file. Each early return below therefore leaves the state without
    // any half-read rankings.
    state.Data.APrioriRankingsTable = table;

    if (!FileExists(path)) {
        ui.MsgBox(NoFileMessage(), MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
        return false;
    }
    std::vector<std::string> lines;
    try {
        lines = ReadTextFileLines(path);
    } catch (const RunTimeError& error) {
        // Only a missing file is explained to the user. Any other RunTimeError also ends the read
        // with false but shows no message, and exceptions of other types pass through to the
        // caller.
        if (error.Number() == ErrorNumber::FileNotFound)
            ui.MsgBox(FileNotFoundMessage(file.FileName), MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
        return false;
    }

    const long lineCount = static_cast<long>(lines.size());
    // One line of labels and one row for each constraint are the least that will do. The main loop
    // below indexes lines up to NumberOfConstraints and depends on this test; lines beyond those
    // are never looked at.
    if (lineCount < NumberOfConstraints + 1) {
        // Checked before the labels, so that a short file is named as such and not as a wrong label.
        // The labels that are there still come first: a file with the columns out of order says so.
        if (lineCount >= 1) {
            if (!HeaderNamesTheConstraints(ui, file, lines[0], NumberOfConstraints, Abbrev)) return false;
            // lineCount is at most NumberOfConstraints here, so `i` stays within both the lines
            // and the abbreviations. With 3 constraints and 3 lines, rows 1 and 2 are checked and
            // then the missing row is reported. A wrong label returns first, so the user sees one
            // message and not two.
            for (long i = 1; i < lineCount; ++i)
                if (!RowNamesItsConstraint(ui, file, CellsOf(lines[static_cast<size_t>(i)]), i, Abbrev))
                    return false;
        }
        ui.MsgBox(TooShortMessage(file, lineCount, NumberOfConstraints), MsgBoxButtons::OK,
                  MsgBoxIcon::Exclamation);
        return false;
    }

    if (!HeaderNamesTheConstraints(ui, file, lines[0], NumberOfConstraints, Abbrev)) return false;
    for (long i = 1; i <= NumberOfConstraints; ++i) {
        const std::vector<std::string> cells = CellsOf(lines[static_cast<size_t>(i)]);
        if (!RowNamesItsConstraint(ui, file, cells, i, Abbrev)) return false;
        // Whatever stands in a cell counts as a mark, even "0" or a blank; only an empty cell
        // means no ranking. Marks are added to the legacy pairs already in the table, so an empty
        // cell does not cancel a pair.
        for (long j = 1; j <= NumberOfConstraints; ++j)
            if (!CellAt(cells, j).empty()) table(i, j) = true;
    }

    // The checks run from the narrowest to the widest. A constraint over itself and two
    // constraints over each other are also loops, but caught here they name the culprits and let
    // the program go on without the rankings, whereas the loop search below ends it. Since the
    // table began with the legacy pairs, those are checked along with the file's marks.
    for (long i = 1; i <= NumberOfConstraints; ++i) {
        if (table(i, i)) {
            ui.MsgBox(SelfDominationMessage(file.FileName, Abbrev(i)), MsgBoxButtons::OK,
                      MsgBoxIcon::Exclamation);
            return false;
        }
    }
    // The diagonal is known to be empty by now, so a hit is always two different constraints. The
    // search stops at the first such pair in row order; the user learns of a second one only at
    // the next read.
    for (long i = 1; i <= NumberOfConstraints; ++i) {
        for (long j = 1; j <= NumberOfConstraints; ++j) {
            if (table(i, j) && table(j, i)) {
                ui.MsgBox(MutualDominationMessage(file.FileName, Abbrev(i), Abbrev(j)), MsgBoxButtons::OK,
                          MsgBoxIcon::Exclamation);
                return false;
            }
        }
    }
    // What is left to find are chains of three or more, such as A over B, B over C and C over A.
    // The report is already written when this returns true, so the message can point to it.
    if (FindAPrioriRankingLoop(state, table, NumberOfConstraints, Abbrev)) {
        ui.MsgBox(LoopMessage(state.File), MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
        ui.EndProgram();
    }
    // The marks from the file come into force only here, after every check has passed.
    state.Data.APrioriRankingsTable = table;
    return true;
}

bool FindAPrioriRankingLoop(KestovState& state, const Array2<bool>& APriori, long NumberOfConstraints,
                            const Array1<std::string>& Abbrev) {
    // Stratum 0 means not yet placed, and the search relies on every entry starting at that value.
    Array1<long> APrioriStratum(NumberOfConstraints);
    Array1<bool> DominatedNow(NumberOfConstraints);
    long s = 0;
    // Each round places the constraints that no unplaced constraint dominates. With 1 over 2 and 2
    // over 3, the rounds place 1, then 2, then 3, and the answer is no loop. With 1 over 2 and 2
    // and 3 over each other, round 1 places 1, round 2 places nothing, and the loop is among 2 and
    // 3. Every round that goes on places at least one constraint, so the search ends.
    for (;;) {
        ++s;
        for (long k = 1; k <= NumberOfConstraints; ++k) DominatedNow(k) = false;
        for (long j = 1; j <= NumberOfConstraints; ++j) {
            // A constraint placed in an earlier round no longer holds others down, which is what
            // lets the next layer be placed.
            if (APrioriStratum(j) != 0) continue;
            for (long k = 1; k <= NumberOfConstraints; ++k)
                if (APrioriStratum(k) == 0 && APriori(j, k)) DominatedNow(k) = true;
        }
        bool someDominated = false, somePlaced = false;
        for (long k = 1; k <= NumberOfConstraints; ++k) {
            if (APrioriStratum(k) != 0) continue;
            if (DominatedNow(k)) {
                someDominated = true;
            } else {
                APrioriStratum(k) = s;
                somePlaced = true;
            }
        }
        // If nothing was dominated, this round placed all that was left, so there is no loop. This
        // also ends the search at once when there are no constraints at all.
        if (!someDominated) return false;
        // When every remaining constraint is dominated by another remaining one, following the
        // dominators upwards among finitely many must come back to an earlier one, so there is a
        // loop.
        if (!somePlaced) break;
    }

    CreateAFolderForOutputFiles(state.File, state.UI(), state.SupportContact);
    std::vector<std::string> lines;
    lines.push_back("Error:  in your a priori rankings table, " + state.File.OutputFolder +
                    state.File.FileName + "APriori.txt, there is a contradiction, specifically a chain of " +
                    "domination relations that forms a loop.  To help find this loop, " +
                    "I have carried out Constraint Demotion, relying solely on the " +
                    "a priori rankings provided in your file.  The contradiction is located " +
                    "somewhere in the bottom stratum below.");
    lines.push_back("");
    // The last round placed nothing, so strata 1 to s - 1 are the filled ones, and the constraints
    // still at 0 are shown as stratum s.
    for (long t = 1; t <= s - 1; ++t) {
        lines.push_back("Stratum #" + std::to_string(t) + ":");
        for (long k = 1; k <= NumberOfConstraints; ++k)
            if (APrioriStratum(k) == t) lines.push_back("   " + Abbrev(k));
        lines.push_back("");
    }
    lines.push_back("Stratum #" + std::to_string(s) + " (contains contradiction):");
    for (long k = 1; k <= NumberOfConstraints; ++k)
        if (APrioriStratum(k) == 0) lines.push_back("   " + Abbrev(k));
    lines.push_back("");
    lines.push_back("");
    lines.push_back(
        "The following list of a priori rankings from your file can be inspected to locate the "
        "contradiction:");
    lines.push_back("");
    // Lists only rankings between two unplaced constraints, since no others can be part of the
    // loop. It may also show some that merely hang below it: with A and B over each other and B
    // over C, the line for B over C appears too.
    for (long j = 1; j <= NumberOfConstraints; ++j) {
        if (APrioriStratum(j) != 0) continue;
        for (long k = 1; k <= NumberOfConstraints; ++k)
            if (APrioriStratum(k) == 0 && APriori(j, k))
                lines.push_back("   " + Abbrev(j) + " >> " + Abbrev(k));
    }
    WriteSideFile(state, APrioriLoopReportPath(state), lines);
    return true;
}

// The count and the abbreviations are taken by reference because DigestTheInputFile may change
// them between the call and the writing of the template. A count copied at the call could give a
// template that does not match the constraints just read.
void MakeAPrioriRankingsFile(KestovState& state, const long& NumberOfConstraints,
                             const Array1<std::string>& Abbrev) {
    UserInterface& ui = state.UI();
    const std::string path = APrioriRankingsFilePath(state);
    // An existing file is opened as it is and never replaced by an empty template, so the user's
    // marks are kept.
    if (FileExists(path)) {
        EditAPrioriRankingsFile(state, path);
    } else {
        if (!FileExists(state.File.FullPath())) {
            ui.MsgBox(NoInputFileMessage(state.File.FullPath()), MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
            return;
        }
        ui.ShowProgress("Working...");
        // An input file already read is not read again. If the read fails, the function returns
        // before writing a template or setting the check mark.
        if (!state.File.InputFileDigested) {
            if (!DigestTheInputFile(state)) return;
        }
        state.File.InputFileDigested = true;
        // The read has refilled the data set that the arguments refer to.
        WriteSideFile(state, path, APrioriFileLines(NumberOfConstraints, Abbrev, nullptr));
        ui.ShowProgress("");
        if (ui.MsgBox(TemplateReadyMessage(state.File), MsgBoxButtons::YesNo, MsgBoxIcon::Information) ==
            MsgBoxResult::Yes)
            EditAPrioriRankingsFile(state, path);
    }
    // Reached whether the file was there before or has just been made, and also when the user
    // chose not to edit it now. The option and the menu's check mark are set together so that they
    // agree.
    state.Options.mnuConstrainAlgorithmsByAPrioriRankings = true;
    ui.SetMenuChecked("mnuConstrainAlgorithmsByAPrioriRankings", true);
}

void EditAPrioriRankingsFile(KestovState& state, const std::string& Path) {
    try {
        if (FileExists(state.SpreadsheetProgramLocation)) {
            // The path is handed over as one argument, whatever blanks or quotes it holds.
            StartResult started =
                ProgramLauncher().Start(state.SpreadsheetProgramLocation, {AbsolutePathForProgram(Path)});
            // A failed start is turned into the same error type the handler below catches, so both
            // ways of opening the file end in one message.
            if (!started.Started())
                throw RunTimeError(ErrorNumber::FileNotFound, DescriptionOfError(ErrorNumber::FileNotFound));
            // The handle is given back at once, as nothing here waits for the spreadsheet program
            // to close.
            ProgramLauncher().Release(started.Handle);
        } else {
            OpenWithWindowsProgram(state, Path);
        }
    } catch (const RunTimeError&) {
        state.UI().MsgBox(EditTroubleMessage(Path), MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
    }
}

void PrintOutTheAprioriRankings(KestovState& state, long TmpFile, long DocFile, long HTMFile) {
    const DataSet& data = state.Data;
    const long N = data.NumberOfConstraints;
    PrintLevel1Header(state, DocFile, TmpFile, HTMFile, "A Priori Rankings");
    PrintParagraph(
        state, DocFile, TmpFile, HTMFile,
        "In the following table, \"yes\" means that the constraint of the indicated row PARAwas marked a "
        "priori to dominate the constraint in the given column.");
    // Row 1 and column 1 hold the abbreviations, so constraint i is at index i + 1 and both tables
    // are one larger than N. `quality` has the same content as `plain`, except that its labels
    // carry the small capitals tags for the word processor table.
    Array2<std::string> plain(N + 1, N + 1), quality(N + 1, N + 1);
    const Array2<bool>& table = data.APrioriRankingsTable;
    // The rankings table may be smaller or larger than the present number of constraints. Cells
    // beyond its bound print as empty instead of being read: with N = 5 and a bound of 3, rows and
    // columns 4 and 5 stay blank.
    const long bound = std::min(table.UBound(1), table.UBound(2));
    for (long i = 1; i <= N; ++i) {
        plain(1, i + 1) = plain(i + 1, 1) = data.Abbrev(i);
        quality(1, i + 1) = quality(i + 1, 1) = state.SmallCapsTag1 + data.Abbrev(i) + state.SmallCapsTag2;
        for (long j = 1; j <= N; ++j) {
            const bool dominates = i <= bound && j <= bound && table(i, j);
            plain(j + 1, i + 1) = quality(j + 1, i + 1) = dominates ? "yes" : "";
        }
    }
    if (DocFile > 0) PrintWordProcessorTable(state, quality, DocFile, false, false);
    PrintTable(state, -1, TmpFile, HTMFile, plain, false, false, true);
    if (state.AlgorithmName == "GLA") {
        if (TmpFile > 0) state.Files().PrintLine(static_cast<int>(TmpFile));
        PrintParagraph(
            state, DocFile, TmpFile, HTMFile,
            "  An a priori ranking was implemented as a minimal difference PARA  in ranking values of " +
                TrimBlanks(state.txtValueThatImplementsAPrioriRankings) + ".");
    }
}

// AlgorithmName is compared as exact text, so it must already hold the name of the current run
// when this is called, and a changed spelling of that name must be changed here too.
bool StrictRankingUsesAPrioriRankings(const KestovState& state) {
    return state.Options.mnuConstrainAlgorithmsByAPrioriRankings &&
           state.AlgorithmName != "Biased Constraint Demotion";
}

void mnuSaveAPrioriRankings_Click(KestovState& state) {
    // The flag changes first and the menu is then set from it, so the two cannot drift apart.
    state.UseStrataForAPrioriRankingFile = !state.UseStrataForAPrioriRankingFile;
    state.UI().SetMenuChecked("mnuSaveAPrioriRankings", state.UseStrataForAPrioriRankingFile);
}

// Sets the flag off rather than turning it over, so calling it again when it is already off
// changes nothing.
void ForgetStrataForAPrioriRankingFile(KestovState& state) {
    state.UseStrataForAPrioriRankingFile = false;
    state.UI().SetMenuChecked("mnuSaveAPrioriRankings", false);
}

}  // namespace kestov
