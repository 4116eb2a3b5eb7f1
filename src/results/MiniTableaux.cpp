// Mini-tableaux of minimal pairs, in the draft, quality and HTML output files.
#include "results/MiniTableaux.h"

#include <algorithm>
#include <vector>

#include "data/TextHelpers.h"
#include "platform/TextEncoding.h"
#include "results/HTMLEscape.h"
#include "results/NormalTableau.h"
#include "results/PrintTable.h"

namespace kestov {

namespace {

// True while the cells of the current candidate row lie after the decisive column. Every row
// starts with it off, so no shading crosses from one row, or one mini-tableau, to the next.
bool MiniTableauShadingOn = false;

}  // namespace

// Printing comes before the switch, so the decisive cell itself stays unshaded and the code starts
// with the next one. With shown columns 3, 5, 2 and decisive constraint 5, only the cell of 2 gets
// "\sh". A DecisiveConstraint of 0 matches no column, so that row has no shading at all.
void ShadeMiniTableauCell(KestovState& state, long ConstraintIndex, long DocFile, long DecisiveConstraint) {
    if (MiniTableauShadingOn) state.Files().Print(DocFile, "\\sh");
    if (ConstraintIndex == DecisiveConstraint) MiniTableauShadingOn = true;
}

void PrintMiniTableau(KestovState& state, long NumberOfConstraints, const Array1<std::string>& Abbrev,
                      long FormIndex, long RivalIndex, long NumberOfStrata, const Array1<long>& Stratum,
                      const Array1<std::string>& InputForm, const Array1<std::string>& Winner,
                      const Array2<long>& WinnerViolations, const Array2<std::string>& Rival,
                      const Array3<long>& RivalViolations, long TmpFile, long DocFile, long HTMFile) {
    FileChannels& files = state.Files();
    const long f = FormIndex;
    const long r = RivalIndex;
    auto winnerCount = [&](long c) { return WinnerViolations(f, c); };
    auto rivalCount = [&](long c) { return RivalViolations(f, r, c); };

    // The shown columns and the decisive constraint, both in stratum order.
    std::vector<long> column;
    long decisiveConstraint = 0;  // none: no constraint has the number 0
    // Strata outside, numbers inside, so constraints of one stratum become neighbours in `column`,
    // which nextInSameStratum relies on. With strata 2, 1, 1 for constraints 1 to 3 the order is
    // 2, 3, 1.
    for (long stratum = 1; stratum <= NumberOfStrata; ++stratum) {
        for (long c = 1; c <= NumberOfConstraints; ++c) {
            if (Stratum(c) != stratum) continue;
            if (winnerCount(c) != rivalCount(c)) column.push_back(c);
            // The first constraint in this order that the rival violates more often decides. One
            // that the winner violates more often is shown but passed over here. A decisive
            // constraint always differs, so it is always among the shown columns.
            if (decisiveConstraint == 0 && winnerCount(c) < rivalCount(c)) decisiveConstraint = c;
        }
    }
    const size_t columnCount = column.size();
    auto nextInSameStratum = [&](size_t i) {
        return i + 1 < columnCount && Stratum(column[i + 1]) == Stratum(column[i]);
    };
    auto draftSeparator = [&](size_t i) -> std::string {
        // Tested first because nextInSameStratum is also false for the last column, which would
        // otherwise get a "|".
        if (i + 1 >= columnCount) return "";
        return nextInSameStratum(i) ? Cp1252Char(166) : "|";
    };
    // At least 2, to match the blank that the heading adds after a one-character abbreviation. In
    // width 2 a count of 3 gives "3 " and a fatal one "3!", both two characters.
    auto columnWidth = [&](size_t i) { return std::max(CharLength(Abbrev(column[i])), 2L); };

    const std::string& winner = Winner(f);
    const std::string& rival = Rival(f, r);
    const long candidateWidth = std::max(CharLength(winner), CharLength(rival));

    // The HTML form: candidates in column 1, the first two shown constraints in columns 2 and 3;
    // heading, winner and rival in rows 1 to 3.
    Array2<std::string> grid(3, 3);
    auto gridColumn = [&](size_t i) { return static_cast<long>(i) + 2; };
    // Keeps gridColumn within the three grid columns. With a single differing constraint the third
    // column stays empty and PrintHTMLTable fills it with "&nbsp;".
    const size_t gridColumns = std::min<size_t>(columnCount, 2);

    MiniTableauShadingOn = false;

    // Heading row.
    files.PrintLine(TmpFile);
    files.PrintLine(DocFile, "\\ts" + std::to_string(columnCount + 1));
    // The 2 covers the mark before the name and the one blank that follows even the longest name.
    std::string draft = Blanks(candidateWidth + 2);
    std::string quality = "/" + state.SymbolTag1 + InputForm(f) + state.SymbolTag2 + "/";
    grid(1, 1) = HTMLEscape(InputForm(f));
    for (size_t i = 0; i < columnCount; ++i) {
        const std::string& abbrev = Abbrev(column[i]);
        draft += abbrev;
        if (CharLength(abbrev) == 1) draft += " ";
        draft += draftSeparator(i);
        quality += "\t" + state.SmallCapsTag1 + abbrev + state.SmallCapsTag2;
        if (nextInSameStratum(i)) quality += "\\dl";
        if (i < gridColumns) grid(gridColumn(i), 1) = HTMLEscape(abbrev);
    }
    files.PrintLine(DocFile, quality);
    files.PrintLine(TmpFile, draft);

    // Winner row.
    files.Print(TmpFile,
                ">" + PlainTranscription(state, winner) + Blanks(candidateWidth - CharLength(winner) + 1));
    files.Print(DocFile, "\\wsF\\we " + state.SymbolTag1 + winner + state.SymbolTag2);
    // Only the name is escaped: the finger is already HTML, and escaping it would show its code as
    // text.
    grid(1, 2) = PointingFinger(state, "htmfile") + HTMLEscape(winner);
    for (size_t i = 0; i < columnCount; ++i) {
        const long c = column[i];
        const long w = winnerCount(c);
        files.Print(DocFile, "\t" + FormatViolations(w));
        files.Print(TmpFile, CentredCountCell(w, columnWidth(i)));
        if (i < gridColumns) grid(gridColumn(i), 2) = w == 0 ? "&nbsp;" : FormatViolations(w);
        // Must follow the cell's own text: the code belongs to the cell after whose tab it stands,
        // so an earlier call would shade the previous cell.
        ShadeMiniTableauCell(state, c, DocFile, decisiveConstraint);
        files.Print(TmpFile, draftSeparator(i));
    }
    files.PrintLine(TmpFile);
    files.PrintLine(DocFile);
    // A row with a decisive column before its last one ends with shading on, and without this the
    // rival's first cells would be shaded too.
    MiniTableauShadingOn = false;

    // Rival row.
    if (state.AlgorithmName != "GLA") {
        // Stands in the place of the winner's ">", so that the names start in the same draft
        // column.
        files.Print(DocFile, "*");
        files.Print(TmpFile, "*");
    }
    files.Print(DocFile, state.SymbolTag1 + rival + state.SymbolTag2);
    files.Print(TmpFile, PlainTranscription(state, rival) + Blanks(candidateWidth - CharLength(rival) + 1));
    grid(1, 3) = HTMLEscape(rival);
    bool fatalFound = false;
    for (size_t i = 0; i < columnCount; ++i) {
        const long c = column[i];
        const long w = winnerCount(c);
        const long v = rivalCount(c);
        std::string cell;
        // Only the first excess is fatal; later ones are plain counts. Both this test and the
        // search above take the first v > w in the same order, so the fatal cell is the decisive
        // column and shading starts right after it. For v = 3 and w = 1 the cell is "**!*", in the
        // draft file "3!".
        if (!fatalFound && v > w) {
            fatalFound = true;
            cell = FormatFatalViolations(v, w, "!");
            files.Print(TmpFile, FatalCountCell(v, columnWidth(i), "!"));
        } else {
            cell = FormatViolations(v);
            files.Print(TmpFile, CentredCountCell(v, columnWidth(i)));
            if (v == 0) cell = "";
        }
        files.Print(DocFile, "\t" + cell);
        if (i < gridColumns) grid(gridColumn(i), 3) = cell.empty() ? "&nbsp;" : cell;
        ShadeMiniTableauCell(state, c, DocFile, decisiveConstraint);
        files.Print(TmpFile, draftSeparator(i));
    }
    files.PrintLine(TmpFile);
    files.PrintLine(DocFile);
    MiniTableauShadingOn = false;

    files.PrintLine(DocFile, "\\te");
    // Nothing bold, columns 2 and 3 centred. The call may rewrite cells in place, which is no
    // matter here because the grid is not read again.
    PrintHTMLTable(state, grid, HTMFile, false, false, true);
}

}  // namespace kestov
