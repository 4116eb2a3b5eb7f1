// The factorial typology report: header, summary of the output patterns, list of winners and the
// complete listing with a grammar for each pattern.
#include "typology/TypologyReport.h"

#include <algorithm>
#include <vector>

#include "arguments/Fred.h"
#include "data/DataSetSizing.h"
#include "data/KestovState.h"
#include "data/TextHelpers.h"
#include "platform/NumberFormat.h"
#include "platform/TextEncoding.h"
#include "ranking/APrioriRankings.h"
#include "results/HTMLEscape.h"
#include "results/IPAToPlainText.h"
#include "results/NormalTableau.h"
#include "results/PrintTable.h"
#include "results/PrintTableaux.h"
#include "results/ResultFiles.h"
#include "settings/VersionAndFileNames.h"
#include "typology/FactorialTypology.h"

namespace kestov {

namespace {

// Rows of three cells (the first the heading) as an HTML table with a bold first row; nothing
// when there is no HTML file.
void PrintThreeColumnHTMLTable(KestovState& state, long HTM,
                               const std::vector<std::vector<std::string>>& rows) {
    // Several callers pass the file number unconditionally, so a run without an HTML file is
    // handled here, before the array is built.
    if (HTM <= 0) return;
    // Array2 is indexed column first, then row, and both count from 1, while the vectors count
    // from 0: rows[0][2] goes to html(3, 1). Each row handed in must have at least three cells,
    // because the loop reads cells 0 to 2 without looking at the row's size.
    Array2<std::string> html(3, static_cast<long>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < 3; ++c) html(static_cast<long>(c + 1), static_cast<long>(r + 1)) = rows[r][c];
    PrintHTMLTable(state, html, HTM, true, false, false);
}

// Text written without a line end to a result file whose number is above 0.
void TypologyText(KestovState& state, long FileNumber, const std::string& text) {
    // Callers use this to start a line that a later TypologyLine on the same file finishes, so
    // nothing else may be written to that file in between.
    if (FileNumber > 0) state.Files().Print(static_cast<int>(FileNumber), text);
}

// The winner marks of the three files.
struct WinnerMarks {
    // Quality goes to the DocFile, Draft to the TmpFile and HTML to the HTMFile. The HTML mark is
    // joined to names that are already escaped and is not escaped itself, so it may hold markup.
    std::string Quality, Draft, HTML;
};

WinnerMarks MarksOf(KestovState& state) {
    // The values fill WinnerMarks by position. All three are strings, so reordering the members
    // without reordering these calls would still compile and would put the marks in the wrong
    // files.
    return {PointingFinger(state, "mdocfile"), PointingFinger(state, "mtmpfile"),
            PointingFinger(state, "mhtmfile")};
}

// The name of the candidate that pattern `pattern` chooses for `form`; empty for a pattern that
// does not exist.
std::string ChosenName(const Typology& typology, long form, long pattern) {
    // The width loop of the summary asks for four patterns even when the last block holds fewer.
    // Without this test, a number past the count would be used to look up a candidate that no
    // pattern chose.
    if (pattern < 1 || pattern > typology.Patterns.NumberOfOutputPatterns) return {};
    return typology.Data.Rival(form, typology.Patterns(form, pattern));
}

// One block of up to four patterns, b + 1 .. b + 4, of the summary.
void PrintBlockOfPatterns(KestovState& state, const Typology& typology, long b, const WinnerMarks& marks) {
    const DataSet& d = typology.Data;
    const long Tmp = typology.TmpFile, Doc = typology.DocFile, HTM = typology.HTMFile;
    const long count = typology.Patterns.NumberOfOutputPatterns;
    // The last block may be short: with 6 patterns and b = 4, last is 6 and inBlock is 2, so the
    // table has 3 columns, one for the inputs and two for the patterns.
    const long last = std::min(b + 4, count);
    const long inBlock = last - b;
    const std::string& S1 = state.SymbolTag1;
    const std::string& S2 = state.SymbolTag2;

    TypologyLine(state, Doc, "\\ts" + std::to_string(1 + inBlock));
    // Written without a line end so that the heading cells, collected in `quality` below, continue
    // this same line.
    TypologyText(state, Doc, "\\nt");

    // Column widths for the draft output file.
    long W[6] = {0, 0, 0, 0, 0, 0};
    // Widths are measured on the plain text form of the names, since that is what the draft file
    // receives and the conversion may change the length.
    for (long j = 1; j <= d.NumberOfForms; ++j) {
        const long inputLength = CharLength(IPAToPlainText(state, d.InputForm(j)));
        if (inputLength > W[1]) W[1] = inputLength + 4;
        for (long i = 2; i <= 5; ++i) {
            // Column i stands for pattern b + i - 1, column 1 being the inputs: with b = 4,
            // columns 2 to 5 are patterns 5 to 8. Columns past the last pattern get an empty name
            // here, and the printing loops stop before reaching them.
            const long e = b + i - 1;
            const long nameLength = CharLength(IPAToPlainText(state, ChosenName(typology, j, e)));
            if (nameLength > W[i]) W[i] = nameLength;
            // "Output #" has 8 characters, so this keeps the column at least as wide as its
            // heading: pattern 12 needs 2 + 8 = 10. The floor is applied from the second form on.
            if (j >= 2) W[i] = std::max(W[i], static_cast<long>(std::to_string(e).size()) + 8);
        }
    }

    // The heading line.
    Array2<std::string> html(1 + inBlock, 1 + d.NumberOfForms);
    std::string draft = Blanks(W[1]);
    std::string quality = "\t";
    for (long e = b + 1; e <= last; ++e) {
        const long i = e - b + 1;
        const std::string number = std::to_string(e);
        // True while another pattern follows in this block, so the last column gets neither
        // padding nor a tab after it. With 6 patterns and b = 4, it holds for 5 and not for 6.
        const bool more = e < b + 4 && e < count;
        draft += "  Output #" + number;
        quality += "Output #" + number;
        if (more) {
            // Heading and cells must advance by the same amount, W[i] + 3. With W[i] = 10, "
            // Output #12" takes 12 characters and gets 1 blank; below, a 4-letter name takes 6
            // with its surrounding blanks and gets 7. Both make 13, so changing one of the two
            // formulas means changing the other.
            draft += Blanks(W[i] - 7 - static_cast<long>(number.size()));
            quality += "\t";
        }
        // The first index is the column and the second the row. Cell (1, 1), above the inputs,
        // stays empty, and form j goes in row j + 1.
        html(i, 1) = "Output #" + number;
    }
    TypologyLine(state, Tmp, draft);
    TypologyLine(state, Doc, quality);

    // One line per form.
    for (long j = 1; j <= d.NumberOfForms; ++j) {
        // The draft takes the plain text form. The word processor file takes the name as stored,
        // between the two symbol tags, and the HTML file takes it escaped.
        const std::string plainInput = IPAToPlainText(state, d.InputForm(j));
        // The slashes and padding bring the row to W[1] + 1 characters. With the blank that opens
        // an unmarked cell, names start at the same column as the word "Output", which follows
        // W[1] blanks and two more.
        draft = "/" + plainInput + "/" + Blanks(W[1] - CharLength(plainInput) - 1);
        quality = "/" + S1 + d.InputForm(j) + S2 + "/:\t";
        html(1, j + 1) = HTMLEscape(d.InputForm(j));
        for (long h = b + 1; h <= last; ++h) {
            const long i = h - b + 1;
            const long c = typology.Patterns(j, h);
            const std::string& name = d.Rival(j, c);
            const std::string plainName = IPAToPlainText(state, name);
            // When the input has more than one winner, no candidate is marked in the summary, and
            // the sentence explaining the mark is left out as well. The two conditions have to
            // stay in step.
            if (!IsInputFileWinner(typology, j, c) || typology.MoreThanOneWinner) {
                draft += " " + plainName + " ";
                quality += "[" + S1 + name + S2 + "]";
                // The hard spaces stand where a winner has its mark, so that marked and unmarked
                // names line up roughly in the HTML column.
                html(i, j + 1) = "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;" + HTMLEscape(name);
            } else {
                draft += marks.Draft + plainName + " ";
                quality += marks.Quality + " [" + S1 + name + S2 + "]";
                html(i, j + 1) = marks.HTML + HTMLEscape(name);
            }
            // Same condition as `more` in the heading, so each row has as many separators as the
            // heading line.
            if (h < b + 4 && h < count) {
                draft += Blanks(W[i] - CharLength(plainName) + 1);
                quality += "\t";
            }
        }
        TypologyLine(state, Tmp, draft);
        TypologyLine(state, Doc, quality);
    }

    TypologyLine(state, Doc, "\\te");
    TypologyLine(state, Tmp);
    if (HTM > 0) PrintHTMLTable(state, html, HTM, true, false, false);
}

// The data set of one pattern: each form's chosen candidate as its winner and its other
// candidates, in list order, as rivals.
DataSet PatternDataSet(const Typology& typology, long pattern) {
    const DataSet& d = typology.Data;
    const long F = d.NumberOfForms, N = d.NumberOfConstraints;
    // The typology's lists include the inserted winner, so a form can have one candidate more than
    // the largest rival count of the original data.
    const long rivalAxis = typology.MaximumNumberOfRivals + 1;
    DataSet p;
    // This must come before the copies below: it gives the arrays their bounds, and the names and
    // inputs are then replaced whole.
    DimensionDataSet(p, F, rivalAxis, N);
    // The names and inputs are the typology's own, whatever their bounds.
    p.ConstraintName = d.ConstraintName;
    p.Abbrev = d.Abbrev;
    p.InputForm = d.InputForm;
    p.MoreThanOneWinner = d.MoreThanOneWinner;
    // Taken from the typology and not from its data set, so that tableaux and ranking arguments
    // see the a priori rankings that were fixed for the run and used by the search.
    p.APrioriRankingsTable = typology.APrioriRankingsTable;
    for (long f = 1; f <= F; ++f) {
        const long chosen = typology.Patterns(f, pattern);
        p.Winner(f) = d.Rival(f, chosen);
        p.WinnerFrequency(f) = d.RivalFrequency(f, chosen);
        for (long k = 1; k <= N; ++k) p.WinnerViolations(f, k) = d.RivalViolations(f, chosen, k);
        // `r` numbers the rivals without a gap where the chosen candidate was. If candidate 2 of 3
        // is chosen, candidates 1 and 3 become rivals 1 and 2 and the count is 2. A form with a
        // single candidate ends with no rivals.
        long r = 0;
        for (long c = 1; c <= d.NumberOfRivals(f); ++c) {
            if (c == chosen) continue;
            ++r;
            p.Rival(f, r) = d.Rival(f, c);
            p.RivalFrequency(f, r) = d.RivalFrequency(f, c);
            for (long k = 1; k <= N; ++k) p.RivalViolations(f, r, k) = d.RivalViolations(f, c, k);
        }
        p.NumberOfRivals(f) = r;
    }
    return p;
}

// The outputs of one pattern in the listing.
void PrintOutputsOfPattern(KestovState& state, const Typology& typology, long k, const WinnerMarks& marks) {
    const DataSet& d = typology.Data;
    const long Tmp = typology.TmpFile, Doc = typology.DocFile, HTM = typology.HTMFile;
    const std::string& S1 = state.SymbolTag1;
    const std::string& S2 = state.SymbolTag2;
    long longest = 0;
    for (long i = 1; i <= d.NumberOfForms; ++i)
        longest = std::max(longest, CharLength(IPAToPlainText(state, d.InputForm(i))));

    // Two tables with the same layout are needed because the cells differ: escaped names for HTML,
    // tagged names in slashes and brackets for the word processor file. Row 1 is the heading, so
    // form i is in row i + 1.
    Array2<std::string> html(2, 1 + d.NumberOfForms), quality(2, 1 + d.NumberOfForms);
    html(1, 1) = quality(1, 1) = "Input";
    html(2, 1) = quality(2, 1) = "Output";
    for (long i = 1; i <= d.NumberOfForms; ++i) {
        const long c = typology.Patterns(i, k);
        // The mark depends here on the candidate alone. MoreThanOneWinner, which silences the
        // marks in the summary, is not consulted.
        const bool winner = IsInputFileWinner(typology, i, c);
        const std::string& name = d.Rival(i, c);
        const std::string plainInput = IPAToPlainText(state, d.InputForm(i));
        TypologyLine(state, Tmp,
                     "   /" + plainInput + "/" + Blanks(longest - CharLength(plainInput) + 2) + " -->  " +
                         (winner ? marks.Draft : "") + IPAToPlainText(state, name) + " " +
                         (winner ? " (actual)" : ""));
        html(1, i + 1) = HTMLEscape(d.InputForm(i));
        html(2, i + 1) = (winner ? marks.HTML : "") + HTMLEscape(name);
        quality(1, i + 1) = "/" + S1 + d.InputForm(i) + S2 + "/";
        quality(2, i + 1) = (winner ? marks.Quality : "") + "[" + S1 + name + S2 + "]";
    }
    TypologyLine(state, Tmp);
    if (HTM > 0) PrintHTMLTable(state, html, HTM, true, false, false);
    if (Doc > 0) PrintWordProcessorTable(state, quality, Doc, true, false);
}

// The grammar of one pattern: its strata and their constraints.
void PrintGrammarOfPattern(KestovState& state, const Typology& typology, const PatternRanking& ranking) {
    const DataSet& d = typology.Data;
    const long Tmp = typology.TmpFile, Doc = typology.DocFile, HTM = typology.HTMFile;
    PrintParagraph(state, Doc, Tmp, HTM, "Grammar:");
    TypologyLine(state, Doc, "\\ts3");
    TypologyLine(state, Doc, "\\ntStratum\tConstraint Name\tAbbr.");

    std::vector<std::vector<std::string>> rows = {{"Stratum", "Constraint Name", "Abbr."}};
    // All constraints are scanned again for each stratum, so that strata come out from the highest
    // down and the constraints within one keep their order in the data set.
    for (long m = 1; m <= ranking.NumberOfStrata; ++m) {
        const std::string label = "Stratum #" + std::to_string(m);
        TypologyLine(state, Tmp, "   " + label);
        // The line stays open after the label: the first constraint of the stratum finishes it,
        // and later ones start a line of their own with "\\hd" in place of the label. `first`
        // records whether the line is still open.
        TypologyText(state, Doc, label + "\t");
        bool first = true;
        for (long n = 1; n <= d.NumberOfConstraints; ++n) {
            if (ranking.Stratum(n) != m) continue;
            const std::string& name = d.ConstraintName(n);
            TypologyLine(state, Tmp,
                         "      " + name + Blanks(36 - CharLength(name)) + "[= " + d.Abbrev(n) + "]");
            TypologyLine(state, Doc, (first ? "" : "\\hd\t") + name + "\t" + d.Abbrev(n));
            // The label appears in the first row of its stratum and the cell is left empty in the
            // others, as in the word processor table.
            rows.push_back({first ? label : "", HTMLEscape(name), HTMLEscape(d.Abbrev(n))});
            first = false;
        }
        if (first) {
            // A stratum without constraints still ends its line and has its row.
            TypologyLine(state, Doc);
            rows.push_back({label, "", ""});
        }
    }
    TypologyLine(state, Doc, "\\te");
    PrintThreeColumnHTMLTable(state, HTM, rows);
}

}  // namespace

void TypologyLine(KestovState& state, long FileNumber, const std::string& text) {
    // The report functions pass file numbers without testing them, and a number of 0 or below
    // means that the file gets nothing.
    if (FileNumber > 0) state.Files().PrintLine(static_cast<int>(FileNumber), text);
}

void PrintTableEscapingHTML(KestovState& state, long DocFile, long TmpFile, long HTMFile,
                            Array2<std::string>& Table, bool BoldFirstRow, bool BoldFirstColumn,
                            bool Center) {
    const long columns = Table.UBound(1), rows = Table.UBound(2);
    // This has to run before the empty cells of Table are replaced below, or the word processor
    // file would receive "&nbsp;" as text.
    if (DocFile > 0) PrintWordProcessorTable(state, Table, DocFile, BoldFirstRow, BoldFirstColumn);
    // Escaping is done in a copy so that names containing characters such as "&" or "<" reach the
    // other two files unchanged. Table itself is still altered further down: on return the
    // caller's empty cells hold "&nbsp;", even when no draft is written.
    Array2<std::string> html(columns, rows);
    for (long c = 1; c <= columns; ++c)
        for (long r = 1; r <= rows; ++r) html(c, r) = HTMLEscape(Table(c, r));
    if (HTMFile > 0) PrintHTMLTable(state, html, HTMFile, BoldFirstRow, BoldFirstColumn, Center);
    // The draft gets the cells as the HTML printer leaves them (empty cells as "&nbsp;").
    for (long c = 1; c <= columns; ++c)
        for (long r = 1; r <= rows; ++r)
            if (Table(c, r).empty()) Table(c, r) = "&nbsp;";
    if (TmpFile > 0) PrintPlainTextTable(state, Table, TmpFile, Center);
}

std::string NumberOfGrammarsText(long NumberOfConstraints) {
    const double grammars = Factorial(NumberOfConstraints);
    const std::string start = "With " + std::to_string(NumberOfConstraints) +
                              " constraints, the number of logically possible grammars is ";
    // Factorial signals a value it cannot give with -1, which no real factorial can equal. For 4
    // constraints the count is 24, one grammar for each order of the constraints.
    if (grammars == -1) return start + "too large to compute.";
    return start + NumberText(grammars) + ".";
}

void PrintFactorialTypologyHeader(KestovState& state, const Typology& typology) {
    const long Tmp = typology.TmpFile, Doc = typology.DocFile, HTM = typology.HTMFile;
    const DataSet& d = typology.Data;
    const std::string source = state.File.FileName + state.File.FileSuffix;
    // Read once, so that the title lines and the running header of all three files show the same
    // moment even if the clock moves on while they are written.
    const std::string date = FormattedDate(state), time = FormattedTime(state);

    PrintTitle(state, Doc, Tmp, HTM, "Results of Factorial Typology Search");
    // In PrintParagraph the file numbers come in the order Doc, Tmp, HTM, and -1 leaves a file
    // out. The word processor file is left out here because it gets its own centred lines just
    // below.
    PrintParagraph(state, -1, Tmp, HTM, date + ", " + time);
    PrintParagraph(state, -1, Tmp, HTM,
                   std::string("Kestov version ") + KestovVersion + ", release date " + ReleaseDate);
    TypologyLine(state, Doc, "\\cn" + date + ", " + time);
    TypologyLine(state, Doc);
    TypologyLine(state, Doc, std::string("\\cnKestov ") + KestovVersion);
    TypologyLine(state, Doc, std::string("\\cnRelease date ") + ReleaseDate);
    TypologyLine(state, Doc, "\\cnSource file:  " + source);
    PrintParagraph(state, -1, Tmp, -1, "Source file:  " + source);
    // Separate from the draft's line because the file name must be escaped for HTML and must stay
    // as it is in plain text.
    PrintParagraph(state, -1, -1, HTM, "Source file:  " + HTMLEscape(source));
    TypologyLine(state, Doc, "\\hrFactorial typology for " + source + "\t" + date + "\t\\pn");

    PrintLevel1Header(state, Doc, Tmp, HTM, "Constraints");
    // Three columns, with a heading row above the constraints, so constraint n is in row n + 1.
    // The heading over the numbers is left empty.
    Array2<std::string> table(3, d.NumberOfConstraints + 1);
    table(2, 1) = "Full Name";
    table(3, 1) = "Abbr.";
    for (long n = 1; n <= d.NumberOfConstraints; ++n) {
        table(1, n + 1) = std::to_string(n) + ".";
        table(2, n + 1) = d.ConstraintName(n);
        table(3, n + 1) = d.Abbrev(n);
    }
    // The call fills the empty corner cell of `table`, so the table should not be printed again
    // after this.
    PrintTableEscapingHTML(state, Doc, Tmp, HTM, table, true, false, false);

    // Decided by the run's own flag, not by the menu option, since an a priori file that could not
    // be used switches the rankings off. Note that the printing function takes Tmp before Doc,
    // unlike its neighbours; the numbers are all of type long, so a swap would compile.
    if (typology.UseAPrioriRankings)
        PrintOutTheAprioriRankings(state, Tmp, Doc, HTM);
    else
        PrintParagraph(state, Doc, Tmp, HTM, "All rankings were considered.");
    TypologyLine(state, Tmp);
    if (state.Options.mnuIncludeRankingInFTResults)
        PrintParagraph(
            state, Doc, Tmp, HTM,
            "Summary results appear at end of file.  PARAImmediately below are reports on individual "
            "patterns generated.");
}

// Blocks of four patterns in the summary between two yields to the event loop.
constexpr long BlocksBetweenYields = 64;

void PrintSummaryOfOutputPatterns(KestovState& state, const Typology& typology) {
    const long Tmp = typology.TmpFile, Doc = typology.DocFile, HTM = typology.HTMFile;
    const DataSet& d = typology.Data;
    const long count = typology.Patterns.NumberOfOutputPatterns;
    const WinnerMarks marks = MarksOf(state);

    TypologyLine(state, Tmp);
    PrintLevel1Header(state, Doc, Tmp, HTM, "Summary Information");
    PrintParagraph(state, Doc, Tmp, HTM, NumberOfGrammarsText(d.NumberOfConstraints));
    PrintParagraph(state, Doc, Tmp, HTM,
                   "There were " + std::to_string(count) + " different output patterns.");
    if (!typology.MoreThanOneWinner) {
        const std::string text = "Forms marked as winners in the input file are marked with ";
        TypologyLine(state, Doc, text + marks.Quality + ".");
        TypologyLine(state, Tmp, text + marks.Draft + ".");
        TypologyLine(state, HTM, text + marks.HTML + ".");
    }
    TypologyLine(state, Doc);
    TypologyLine(state, Tmp);

    // 64 blocks of 4 make one yield for every 256 patterns. A yield may throw TypologyStopped, in
    // which case the summary ends after a complete block and the list of winners is not written.
    TypologyYields yields(state, BlocksBetweenYields);
    // `b` is the number of patterns already printed: with 6 patterns it takes the values 0 and 4,
    // giving patterns 1 to 4 and then 5 to 6. With no patterns, no block is printed.
    for (long b = 0; b < count; b += 4) {
        PrintBlockOfPatterns(state, typology, b, marks);
        yields.Step();
    }

    PrintLevel1Header(state, Doc, Tmp, HTM, "List of Winners");
    PrintParagraph(
        state, Doc, Tmp, HTM,
        "The following specifies for each candidate whether there is at least one ranking that derives "
        "it:");
    std::vector<std::vector<std::string>> rows = {{"Input", "Candidate", "Derivable?"}};
    // Worked out once for all forms before the loop, since the answer for a candidate depends on
    // every pattern. A candidate that no pattern chooses, such as one that was set aside, is
    // listed with "no".
    const std::vector<std::vector<bool>> chosen = CandidatesChosen(typology);
    for (long f = 1; f <= d.NumberOfForms; ++f) {
        const std::string& input = d.InputForm(f);
        TypologyLine(state, Tmp, "/" + IPAToPlainText(state, input) + "/:  ");
        TypologyLine(state, Doc, "\\ts2");
        TypologyLine(state, Doc, "\\nt/" + state.SymbolTag1 + input + state.SymbolTag2 + "/\t");
        for (long k = 1; k <= d.NumberOfRivals(f); ++k) {
            const std::string& name = d.Rival(f, k);
            const std::string plainName = IPAToPlainText(state, name);
            const std::string derivable =
                chosen[static_cast<size_t>(f)][static_cast<size_t>(k)] ? "yes" : "no";
            TypologyLine(state, Tmp,
                         "   [" + plainName + "]:" + "  " + Blanks(11 - CharLength(plainName)) + derivable);
            TypologyLine(state, Doc, "[" + state.SymbolTag1 + name + state.SymbolTag2 + "]\t" + derivable);
            // The input is shown beside its first candidate and left empty for the rest, so that
            // each form reads as one group in the HTML table.
            rows.push_back({k == 1 ? HTMLEscape(input) : "", HTMLEscape(name), derivable});
        }
        TypologyLine(state, Doc, "\\te");
    }
    PrintThreeColumnHTMLTable(state, HTM, rows);
}

void ListOutputPatternsWithRankings(KestovState& state, const Typology& typology) {
    const long Tmp = typology.TmpFile, Doc = typology.DocFile, HTM = typology.HTMFile;
    const long count = typology.Patterns.NumberOfOutputPatterns;
    const DataSet& d = typology.Data;
    const WinnerMarks marks = MarksOf(state);
    UserInterface& ui = state.UI();

    ui.ShowProgress("Compiling output files...");
    YieldDuringTypology(state);
    PrintLevel1Header(state, Doc, Tmp, HTM, "Complete Listing of Output Patterns");

    Array1<long> chosen(d.NumberOfForms);
    // Built once, outside the loop, because it keeps the comparison rows it makes and reuses them
    // when a later pattern chooses the same candidate. The typology's candidates must stay
    // unchanged while it is in use.
    const OutputPatternRanker ranker(typology);
    for (long k = 1; k <= count; ++k) {
        ui.ShowProgress("Listing output patterns...\n\nFinished " + std::to_string(k) + "/" +
                        std::to_string(count));
        // One yield per pattern, placed before the pattern is written, so that a stop requested by
        // the user falls between two patterns and not inside one.
        YieldDuringTypology(state);
        if (k >= 2) {
            TypologyLine(state, Tmp);
            TypologyLine(state, Tmp);
            TypologyLine(state, Tmp, std::string(78, '-'));
        }
        PrintParagraph(state, Doc, Tmp, HTM, "OUTPUT SET #" + std::to_string(k) + ":");
        TypologyLine(state, Doc);
        // The sentence is printed three times because each file has its own mark, and the draft
        // also has a break in the middle of it.
        PrintParagraph(state, Doc, -1, -1,
                       "These are the winning outputs.  " + marks.Quality +
                           " specifies candidates specified as winning candidates in the input file.");
        PrintParagraph(state, -1, -1, HTM,
                       "These are the winning outputs.  " + marks.HTML +
                           " specifies candidates specified as winning candidates in the input file.");
        PrintParagraph(state, -1, Tmp, -1,
                       "These are the winning outputs.  PARA" + marks.Draft +
                           " specifies outputs marked as winning candidates in the input file.");
        PrintOutputsOfPattern(state, typology, k, marks);

        // Every form is overwritten, so one array serves all patterns without keeping choices from
        // the one before.
        for (long f = 1; f <= d.NumberOfForms; ++f) chosen(f) = typology.Patterns(f, k);
        const PatternRanking ranking = RankOutputPattern(state, typology, ranker, chosen);
        // The search kept a pattern only if some ranking derives it, so failure here means that
        // search and ranking disagree, not that the input is bad. A run-time error in the ranking
        // also ends here, if it left the flag at its initial False.
        if (!ranking.ConvergenceFlag) {
            ui.MsgBox(
                "Program error.   I would appreciate your letting me know the about the problem.  Email me "
                "at " +
                    state.SupportContact +
                    ", specifying error #87102, and including a copy of your input file.",
                MsgBoxButtons::OK, MsgBoxIcon::Critical);
            ui.EndProgram();
        }
        PrintGrammarOfPattern(state, typology, ranking);

        if (state.Options.mnuIncludeTableaux) {
            // Only the tableaux and the ranking arguments need the pattern as a data set of its own.
            const DataSet pattern = PatternDataSet(typology, k);
            TypologyLine(state, Tmp);
            PrintParagraph(state, Doc, Tmp, HTM, "Tableaux:");
            // The strata can be used with the pattern's data set because it keeps the constraints
            // in the typology's order, so Stratum(n) refers to the same constraint in both.
            PrintAllTableaux(state, pattern, ranking.Stratum, Tmp, Doc, HTM, "Factorial Typology", true, k,
                             true, true, SortedCopyRequest::DoNotWrite);
            // This lies inside the tableaux option, so ranking arguments appear in the listing
            // when both options are on.
            if (state.Options.chkArguerOn)
                FindRankingArguments(state, pattern, ranking.Stratum, true, k, Tmp, Doc, HTM);
        }
    }
    ui.ShowProgress("Done.");
}

}  // namespace kestov
