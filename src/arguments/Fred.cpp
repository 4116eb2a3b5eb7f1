// The ranking arguments driver, the initial ERC set and the section header.
#include "arguments/Fred.h"

#include <algorithm>

#include "arguments/FinalRankingArguments.h"
#include "arguments/FusionalReduction.h"
#include "arguments/HasseSourceFile.h"
#include "data/CurrentFile.h"
#include "data/KestovState.h"
#include "platform/RunTimeError.h"
#include "results/HTMLEscape.h"
#include "results/PrintTable.h"
#include "results/ResultFiles.h"

namespace kestov {

namespace {

// Throws the Hasse source file away when FindRankingArguments ends without completing it (no ERC
// set, or a run-time error), so that it is not left open on its channel (the next run would then
// find it "already open" forever) and the earlier source file is left whole.
class HasseFileGuard {
  public:
    // The guard keeps references, so the state and the unit must outlive it. FindRankingArguments
    // makes it a local object, and both come from its caller.
    HasseFileGuard(KestovState& state, FredUnit& unit) : state_(state), unit_(unit) {}
    // Runs on every way out of FindRankingArguments, the early return, the normal end and a thrown
    // error alike, so no exit needs a discard of its own.
    ~HasseFileGuard() { DiscardHasseSourceFile(state_, unit_); }
    // A copy would run the discard a second time, at the end of its own life.
    HasseFileGuard(const HasseFileGuard&) = delete;
    HasseFileGuard& operator=(const HasseFileGuard&) = delete;

  private:
    KestovState& state_;
    FredUnit& unit_;
};

// Only the names go through here. The wording around them is fixed text and is put together
// unescaped for all three files.
std::string CandidateText(bool html, const std::string& text) { return html ? HTMLEscape(text) : text; }

// The warnings that end the building of the ERC set; `html` escapes the names for the HTML file.
std::string BoundingWarning(const std::string& input, const std::string& winner, const std::string& rival,
                            bool html) {
    return "Warning:  the constraints cannot be ranked because for input PARA/" + CandidateText(html, input) +
           "/, " + "the rival candidate [" + CandidateText(html, rival) +
           "] harmonically bounds the winning candidate PARA[" + CandidateText(html, winner) + "].";
}

std::string SameViolationsWarning(const std::string& input, const std::string& winner,
                                  const std::string& rival, bool html) {
    return "Warning:  the constraint cannot be ranked because for input PARA/" + CandidateText(html, input) +
           "/" + ", the rival candidate [" + CandidateText(html, rival) +
           "] has the exact same violations as the winning PARAcandidate " + CandidateText(html, winner) +
           ".";
}

}  // namespace

FredUnit& ProgramFredUnit() {
    // Built at the first call and kept until the program ends. Since every run through the shorter
    // FindRankingArguments uses this one object, a run started inside another would overwrite the
    // first one's state.
    static FredUnit unit;
    return unit;
}

std::string HasseSourcePath(const KestovState& state) {
    // No separator is put in, so OutputFolder must end with its own: "out/" and "demo" give
    // "out/demoHasse.txt".
    return state.File.OutputFolder + state.File.FileName + "Hasse.txt";
}

namespace fred {

// The bits of `files` choose the result files: TH is 1 + 4 = 5, so the draft and HTML files get
// the text and the quality file does not. A file not chosen is passed on as -1, just like one that
// is not in use.
void Paragraph(KestovState& state, FredUnit& unit, int files, const std::string& text,
               const std::optional<std::string>& htmlText) {
    const long tmp = (files & T) ? unit.TmpFile : -1;
    const long doc = (files & Q) ? unit.DocFile : -1;
    const long htm = (files & H) ? unit.HTMFile : -1;
    // Each comparison counts as 0 or 1, so this is the number of files really written. A text of
    // 40 characters sent to three open files adds 3 * (40 + 2) = 126, the 2 standing for the line
    // end. The HTML copy is counted by the length of the plain text, even when `htmlText` replaces
    // it.
    const long long copies = (tmp > 0) + (doc > 0) + (htm > 0);
    unit.DetailCharacters += copies * static_cast<long long>(text.size() + 2);
    if (!htmlText) {
        PrintParagraph(state, doc, tmp, htm, text);
        return;
    }
    // The plain text goes to the quality and draft files with HTML switched off, then the escaped
    // text to HTML alone, so that no file gets the paragraph twice.
    PrintParagraph(state, doc, tmp, -1, text);
    PrintParagraph(state, -1, -1, htm, *htmlText);
}

void DraftLine(KestovState& state, FredUnit& unit, const std::string& text) {
    // Only text that is really written counts toward DetailLimit; with no draft file the count
    // stays as it is.
    if (unit.TmpFile > 0) unit.DetailCharacters += static_cast<long long>(text.size() + 2);
    if (unit.TmpFile > 0) state.Files().PrintLine(static_cast<int>(unit.TmpFile), text);
}

void QualityLine(KestovState& state, FredUnit& unit, const std::string& text) {
    if (unit.DocFile > 0) unit.DetailCharacters += static_cast<long long>(text.size() + 2);
    if (unit.DocFile > 0) state.Files().PrintLine(static_cast<int>(unit.DocFile), text);
}

void HTMLErcColumn(KestovState& state, FredUnit& unit, const std::vector<Erc>& ercs) {
    if (unit.HTMFile <= 0) return;
    // A row's markup takes some 30 characters beside the ERC.
    for (const Erc& erc : ercs) unit.DetailCharacters += static_cast<long long>(erc.size() + 30);
    // One column and one row per ERC. The array counts from 1 and the vector from 0, hence the + 1
    // when the cells are filled.
    Array2<std::string> table(1, static_cast<long>(ercs.size()));
    for (size_t i = 0; i < ercs.size(); ++i) table(1, static_cast<long>(i) + 1) = ercs[i];
    PrintHTMLTable(state, table, unit.HTMFile, false, false, false);
}

}  // namespace fred

// "LWe" gives 3, "eWe" 1, "LeL" 2 and "eee" 4. Letters other than "W" and "L" are passed over, so
// the form made by ConvertErcForDocFile gets the same class.
long ClassifyErc(const Erc& erc) {
    long ws = 0, ls = 0;
    for (char letter : erc) {
        if (letter == 'W')
            ++ws;
        else if (letter == 'L')
            ++ls;
    }
    if (ws > 0) return ls > 0 ? 3 : 1;
    return ls > 0 ? 2 : 4;
}

// "WeL" becomes "WEL". The result is for printing only: the search looks for a small "e", so a
// converted ERC must not go back into ErcSet or Basis.
std::string ConvertErcForDocFile(const Erc& erc) {
    std::string converted = erc;
    for (char& letter : converted)
        if (letter == 'e') letter = 'E';
    return converted;
}

void FindRankingArguments(KestovState& state, const DataSet& data, const Array1<long>& Stratum,
                          bool RunningFactorialTypology, long PatternNumber, long TmpFile, long DocFile,
                          long HTMFile) {
    FindRankingArguments(state, ProgramFredUnit(), data, Stratum, RunningFactorialTypology, PatternNumber,
                         TmpFile, DocFile, HTMFile);
}

void FindRankingArguments(KestovState& state, FredUnit& unit, const DataSet& data,
                          const Array1<long>& Stratum, bool RunningFactorialTypology, long PatternNumber,
                          long TmpFile, long DocFile, long HTMFile) {
    // Every run starts afresh: an earlier run, file or pattern leaves nothing behind.
    unit.ErcSet.clear();
    unit.ErcReason.clear();
    unit.ErcReasonHTML.clear();
    unit.Basis.clear();
    unit.RankingFailed = false;
    // Keys left from an earlier run would make ErcSetIsNovel turn down child sets this run has not
    // searched, and the basis could lack ERCs.
    unit.ExploredErcSets.clear();
    unit.DetailCharacters = 0;
    unit.DetailsCut = false;
    unit.NodesAllowed = -1;
    unit.NodesRanOut = false;
    unit.HasseFileOpen = false;

    // The options and file numbers are copied before the header is printed, because the header
    // already reads SkeletalBasis and the file numbers. SearchForBasis may turn ShowDetails off
    // for a second search, but it sets it back before returning.
    unit.ShowDetails = state.Options.chkDetailedArguments;
    unit.SkeletalBasis = !state.Options.chkMostInformativeBasis;

    state.UI().ShowProgress("Applying the FRed algorithm for ranking arguments...", LabelAlignment::Left, 8);
    state.UI().DoEvents();

    unit.NumberOfConstraints = data.NumberOfConstraints;
    unit.Abbrev.ReDim(data.NumberOfConstraints);
    for (long k = 1; k <= data.NumberOfConstraints; ++k) unit.Abbrev(k) = data.Abbrev(k);
    unit.TmpFile = TmpFile;
    unit.DocFile = DocFile;
    unit.HTMFile = HTMFile;

    // Must stand before the header, which opens the Hasse source file: an error thrown by any
    // later step then still passes through the guard.
    HasseFileGuard guard(state, unit);
    PrintFRedHeader(state, unit);

    // Without a buildable ERC set there is no graph: the Hasse source file keeps only its first
    // line, and nothing is drawn.
    if (!BuildOriginalErcSet(state, unit, data)) {
        CloseHasseSourceFile(state, unit);
        return;
    }

    if (unit.ShowDetails) fred::Paragraph(state, unit, fred::TQH, "Recursive ranking search");
    // Fills unit.Basis, from which the final rankings are written, so it has to come before the
    // printing. The initial set is only read.
    SearchForBasis(state, unit, unit.ErcSet);
    PrintFinalRankingArguments(state, unit);
    if (state.Options.chkMiniTableaux)
        PrintIllustrativeMiniTableaux(state, unit, data, Stratum, RunningFactorialTypology, PatternNumber);
    MakeHasseDiagramFromErcs(state, unit);

    state.UI().ShowProgress("Done.", LabelAlignment::Center, 10);
    state.UI().DoEvents();
}

void PrintFRedHeader(KestovState& state, FredUnit& unit) {
    // A Hasse source file held open elsewhere is reported, and the step tried again after OK.
    auto step = [&](auto&& action) {
        for (;;) {
            try {
                action();
                return;
            } catch (const RunTimeError& error) {
                if (error.Number() != ErrorNumber::PermissionDenied) throw;
                state.UI().MsgBox(
                    "Error.  Probably what is happening is this:  I'm trying to open the file " +
                        HasseSourcePath(state) +
                        " for purposes making a Hasse diagram, but a file of this name is already "
                        "open.  I suggest you try to find this file, close it, then click OK.",
                    MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
            }
        }
    };
    try {
        step([&] { fred::QualityLine(state, unit, "\\ks"); });
        step([&] {
            PrintLevel1Header(state, unit.DocFile, unit.TmpFile, unit.HTMFile,
                              "Ranking Arguments, based on the Fusional Reduction Algorithm");
        });
        step([&] {
            const std::string purpose =
                unit.SkeletalBasis ? ", intended to keep each final ranking argument as pithy as possible."
                                   : ", intended to minimize the set of final ranking arguments.";
            fred::Paragraph(state, unit, fred::TQH,
                            "This run sought to obtain the " + NameOfBasis(unit) + purpose);
        });
        step([&] { fred::QualityLine(state, unit, "\\ke"); });
        // The folder has to exist before the next step, since the Hasse source file is written
        // inside OutputFolder.
        step([&] { CreateAFolderForOutputFiles(state.File, state.UI(), state.SupportContact); });
        // This reads the flag in the state, not the parameter of FindRankingArguments, which goes
        // only to the mini-tableaux. The two must agree for a typology run to leave the Hasse
        // source file unopened.
        if (state.RunningFactorialTypology) return;
        step([&] { OpenHasseSourceFile(state, unit); });
    } catch (const RunTimeError&) {
        // Any other failure ends the header step; the run goes on (without a Hasse diagram when
        // the source file could not be opened).
    }
}

bool BuildOriginalErcSet(KestovState& state, FredUnit& unit, const DataSet& data) {
    const long n = data.NumberOfConstraints;
    // ErcSet, ErcReason and ErcReasonHTML run in parallel: the same index means the same ERC, so
    // whatever adds to one must add to all three.
    unit.ErcSet.clear();
    unit.ErcReason.clear();
    unit.ErcReasonHTML.clear();

    // A priori rankings, one ERC each, in the order of the table.
    if (state.Options.mnuConstrainAlgorithmsByAPrioriRankings) {
        const Array2<bool>& table = state.Data.APrioriRankingsTable;
        // The table may be smaller than the number of constraints; the least of the three bounds
        // keeps the loops inside it.
        const long upper = std::min({n, table.UBound(1), table.UBound(2)});
        for (long i = 1; i <= upper; ++i) {
            for (long j = 1; j <= upper; ++j) {
                if (!table(i, j)) continue;
                // A true cell (i, j) says that constraint i ranks above constraint j. With four
                // constraints, i = 1 and j = 3 give "WeLe".
                Erc erc(static_cast<size_t>(n), 'e');
                erc[static_cast<size_t>(j - 1)] = 'L';
                erc[static_cast<size_t>(i - 1)] = 'W';
                unit.ErcSet.push_back(erc);
                unit.ErcReason.push_back("(a priori ranking)");
                unit.ErcReasonHTML.push_back("(a priori ranking)");
            }
        }
    }

    // Winner-rival pairs.
    for (long f = 1; f <= data.NumberOfForms; ++f) {
        for (long r = 1; r <= data.NumberOfRivals(f); ++r) {
            Erc erc(static_cast<size_t>(n), 'e');
            for (long k = 1; k <= n; ++k) {
                // A positive difference means that the winner violates the constraint more often,
                // which favours the rival. Winner violations 2, 0, 1 against rival violations 0,
                // 1, 1 give the differences 2, -1, 0 and so the ERC "LWe".
                const long d = data.WinnerViolations(f, k) - data.RivalViolations(f, r, k);
                erc[static_cast<size_t>(k - 1)] = d > 0 ? 'L' : d == 0 ? 'e' : 'W';
            }
            const std::string& input = data.InputForm(f);
            const std::string& winner = data.Winner(f);
            const std::string& rival = data.Rival(f, r);
            switch (ClassifyErc(erc)) {
                // The rival does better on no constraint, so any ranking satisfies this ERC and it
                // would add no ranking argument.
                case 1:
                    break;
                // With an "L" and no "W", no ranking lets the winner beat this rival. The first
                // such pair ends the building and leaves the set partly filled, so the caller must
                // not search it after False.
                case 2:
                    fred::Paragraph(state, unit, fred::TQH, BoundingWarning(input, winner, rival, false),
                                    BoundingWarning(input, winner, rival, true));
                    return false;
                case 4:
                    fred::Paragraph(state, unit, fred::TQH,
                                    SameViolationsWarning(input, winner, rival, false),
                                    SameViolationsWarning(input, winner, rival, true));
                    return false;
                default: {
                    // An ERC already in the set is not added again; the pair only lengthens its
                    // reason. The a priori ERCs are compared too, so a pair can end up in a reason
                    // such as "(a priori ranking), ba >> pa".
                    size_t found = 0;
                    while (found < unit.ErcSet.size() && unit.ErcSet[found] != erc) ++found;
                    if (found < unit.ErcSet.size()) {
                        unit.ErcReason[found] += ", " + winner + " >> " + rival;
                        unit.ErcReasonHTML[found] += ", " + HTMLEscape(winner) + " >> " + HTMLEscape(rival);
                    } else {
                        unit.ErcSet.push_back(erc);
                        unit.ErcReason.push_back("for /" + input + "/, " + winner + " >> " + rival);
                        unit.ErcReasonHTML.push_back("for /" + HTMLEscape(input) + "/, " +
                                                     HTMLEscape(winner) + " >> " + HTMLEscape(rival));
                    }
                    break;
                }
            }
        }
    }

    // Reached when there is no a priori ERC and every pair fell under case 1, or when there are no
    // rivals at all.
    if (unit.ErcSet.empty()) {
        fred::Paragraph(state, unit, fred::TQH,
                        "None of the constraints prefers a loser, so no ranking is possible or necessary.");
        return false;
    }

    if (unit.ShowDetails) {
        fred::Paragraph(state, unit, fred::TQH, "Original set of ERCs");
        const long rows = static_cast<long>(unit.ErcSet.size()) + 1;
        Array2<std::string> table(3, rows), htmlTable(3, rows);
        table(1, 1) = htmlTable(1, 1) = "Index";
        table(2, 1) = htmlTable(2, 1) = "ERC";
        table(3, 1) = htmlTable(3, 1) = "Reason";
        for (size_t i = 0; i < unit.ErcSet.size(); ++i) {
            // Row 1 holds the headings, so the ERC at position 0 goes to row 2 with index 1. Five
            // ERCs make six rows.
            const long row = static_cast<long>(i) + 2;
            table(1, row) = htmlTable(1, row) = std::to_string(i + 1);
            table(2, row) = htmlTable(2, row) = unit.ErcSet[i];
            table(3, row) = unit.ErcReason[i];
            htmlTable(3, row) = unit.ErcReasonHTML[i];
        }
        // The same table in each file, the HTML one with the names escaped.
        if (unit.DocFile > 0) PrintWordProcessorTable(state, table, unit.DocFile, true, false);
        if (unit.HTMFile > 0) PrintHTMLTable(state, htmlTable, unit.HTMFile, true, false, false);
        if (unit.TmpFile > 0) PrintPlainTextTable(state, table, unit.TmpFile, false);
    }
    return true;
}

}  // namespace kestov
