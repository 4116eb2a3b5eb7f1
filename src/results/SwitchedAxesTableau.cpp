// The tableau with switched axes: candidates across, constraints down.
#include "results/SwitchedAxesTableau.h"

#include <algorithm>
#include <vector>

#include "platform/TextEncoding.h"
#include "results/HTMLEscape.h"
#include "results/NormalTableau.h"
#include "results/PrintTable.h"

namespace kestov {

namespace {

// Lays out one form's tableau with a row for each constraint and a column for each candidate,
// building three outputs in a single pass. Each row is assembled as one string for the draft file
// and one for the quality file and printed before the next row begins, while the HTML cells gather
// in an array that is printed after the last row. The fatal state of each rival is kept from row
// to row, so the constraints must be visited in ascending order.
constexpr const char* kLineEnd = "\r\n";

// A count of zero or less adds nothing; without the test a negative count would turn into a huge
// size in the cast to size_t.
void AppendRepeated(std::string& text, long count, char ch) {
    if (count > 0) text.append(static_cast<size_t>(count), ch);
}

}  // namespace

void PrintOneTableauWithAxesSwitched(KestovState& state, long form, const DataSet& data,
                                     const TableauWorkingCopy& t, long DocFile, long TmpFile, long HTMFile) {
    FileChannels& files = state.Files();
    const long N = t.NumberOfConstraints;
    const long R = data.NumberOfRivals(form);
    const bool fingerShown = state.AlgorithmName != "GLA";
    const std::string& input = data.InputForm(form);
    const std::string& winner = data.Winner(form);

    // D is compared with the row number: the winner's cells in rows after D are shaded, while a
    // rival's shading follows from its own fatal cell instead.
    const long D = FindDecisiveConstraint(N, form, t.TableauWinnerViolations, data.NumberOfRivals,
                                          t.TableauRivalViolations, t.MaximumNumberOfRivals);
    // The number counts columns: the constraint label, the winner and the R rivals, so three
    // rivals give 5.
    files.Print(static_cast<int>(DocFile), "\\ts" + CountDigits(R + 2) + "\\ks" + kLineEnd);

    long LabelWidth = 0;
    for (long c = 1; c <= N; ++c) LabelWidth = std::max(LabelWidth, CharLength(t.TableauAbbrev(c)));

    // Column widths of the draft output file, from the candidates as stored; outside GLA runs each
    // has room for the finger or the blank in front of the candidate.
    const long extra = fingerShown ? 1 : 0;
    // Slot 0 is the winner's width and slots 1 to R are the rivals', so r indexes this the same
    // way it indexes the working copy.
    std::vector<long> columnWidth(static_cast<size_t>(R + 1));
    columnWidth[0] = CharLength(winner) + extra;
    for (long r = 1; r <= R; ++r)
        columnWidth[static_cast<size_t>(r)] = CharLength(t.TableauRival(form, r)) + extra;

    std::string draftFinger, qualityFinger, htmlFinger;
    if (fingerShown) {
        draftFinger = PointingFinger(state, "tmpfile");
        qualityFinger = PointingFinger(state, "docfile");
        htmlFinger = PointingFinger(state, "htmfile");
    }

    // Indexed from 1 as (column, row): column 1 holds the labels, column 2 the winner and column r
    // + 2 rival r; row 1 is the header, so constraint c lands in row c + 1.
    Array2<std::string> table(R + 2, N + 1);

    // Header row.
    std::string draft;
    draft += kLineEnd;
    draft += "/" + PlainTranscription(state, input) + "/: " + kLineEnd;
    AppendRepeated(draft, LabelWidth + 1, ' ');
    draft += "|" + draftFinger + PlainTranscription(state, winner) + "|";
    std::string quality = "/" + state.SymbolTag1 + input + state.SymbolTag2 + "/\t";
    quality += qualityFinger + state.SymbolTag1 + winner + state.SymbolTag2;
    // The tab after the winner only when a rival follows, so that the row holds the announced
    // number of cells.
    if (R > 0) quality += '\t';
    table(1, 1) = HTMLEscape(input);
    table(2, 1) = htmlFinger + HTMLEscape(winner);
    for (long r = 1; r <= R; ++r) {
        const std::string& rival = t.TableauRival(form, r);
        if (fingerShown) draft += ' ';
        draft += PlainTranscription(state, rival);
        if (r < R) draft += '|';
        quality += state.SymbolTag1 + rival + state.SymbolTag2;
        if (r < R) quality += '\t';
        table(r + 2, 1) = HTMLEscape(rival);
    }
    draft += kLineEnd;
    quality += kLineEnd;
    files.Print(static_cast<int>(TmpFile), draft);
    files.Print(static_cast<int>(DocFile), quality);

    // Each rival's column carries its fatal state down the rows.
    std::vector<bool> RivalFatalFound(static_cast<size_t>(R + 1), false);

    for (long c = 1; c <= N; ++c) {
        draft.clear();
        quality.clear();
        // Row 1 has no stratum above it to compare with, hence c > 1. In GLA runs neither the rule
        // lines nor "\hd" are written.
        if (fingerShown && c > 1) {
            if (t.TableauStratum(c) > t.TableauStratum(c - 1)) {
                AppendRepeated(draft, LabelWidth + 1, '-');
                draft += '|';
                // The + 1 agrees with the width in columnWidth, since this branch runs only when
                // the finger is shown.
                AppendRepeated(draft, CharLength(winner) + 1, '-');
                draft += '|';
                for (long r = 1; r <= R; ++r) {
                    AppendRepeated(draft, CharLength(t.TableauRival(form, r)) + 1, '-');
                    if (r < R) draft += '|';
                }
                draft += kLineEnd;
            } else {
                quality += "\\hd";
            }
        }

        const std::string& abbrev = t.TableauAbbrev(c);
        quality += state.SmallCapsTag1 + abbrev + state.SmallCapsTag2 + "\t";
        draft += abbrev;
        AppendRepeated(draft, LabelWidth + 1 - CharLength(abbrev), ' ');
        draft += '|';
        table(1, c + 1) = HTMLEscape(abbrev);

        // The winner's cell, shaded below the decisive row.
        const long w = t.TableauWinnerViolations(form, c);
        std::string cell = FormatViolations(w);
        if (c > D) cell += t.ShadeCode;
        draft += CentredCountCell(w, columnWidth[0]);
        draft += '|';
        quality += cell;
        if (R > 0) quality += '\t';
        table(2, c + 1) = cell;

        for (long r = 1; r <= R; ++r) {
            const long v = t.TableauRivalViolations(form, r, c);
            const long CW = columnWidth[static_cast<size_t>(r)];
            // Only a rival's first cell above the winner's count is fatal. With winner counts 1,
            // 1, 1 and rival counts 1, 3, 2, row 1 is plain, row 2 is fatal and row 3 is a plain
            // count with the shade code appended.
            if (v > w && !RivalFatalFound[static_cast<size_t>(r)]) {
                RivalFatalFound[static_cast<size_t>(r)] = true;
                draft += FatalCountCell(v, CW, t.FatalMark);
                cell = FormatFatalViolations(v, w, t.FatalMark);
            } else {
                draft += CentredCountCell(v, CW);
                cell = FormatViolations(v);
                if (RivalFatalFound[static_cast<size_t>(r)]) cell += t.ShadeCode;
            }
            quality += cell;
            table(r + 2, c + 1) = cell;
            if (r < R) {
                draft += '|';
                quality += '\t';
            }
        }
        draft += kLineEnd;
        quality += kLineEnd;
        files.Print(static_cast<int>(TmpFile), draft);
        files.Print(static_cast<int>(DocFile), quality);
    }

    PrintHTMLTable(state, table, HTMFile, false, false, true);
    files.Print(static_cast<int>(DocFile), std::string("\\ke\\te") + kLineEnd);
}

}  // namespace kestov
