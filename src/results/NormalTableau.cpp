// The normal tableau and the shared cell services of the tableau writers.
#include "results/NormalTableau.h"

#include <algorithm>
#include <cctype>

#include "platform/TextEncoding.h"
#include "platform/UserInterface.h"
#include "results/HTMLEscape.h"
#include "results/IPAToPlainText.h"

namespace kestov {

namespace {

// Writes the tableau of one form to the draft, quality and HTML files and supplies cell formatters
// that the mini-tableaux use as well. PrintOneTableau measures the candidate column, finds the
// decisive constraint and prints the headings; then it starts each row with the candidate's name,
// lets PrintWinnerRow or PrintRivalRow append the cells in all three formats side by side, and
// prints the finished row. The winner's shading follows the decisive column found beforehand, a
// rival's follows a flag raised while its own row is walked. Columns are taken in working-copy
// order, so constraints of one stratum must already be neighbours there.
constexpr const char* kLineEnd = "\r\n";

// A zero or negative count adds nothing. The cell functions rely on this: count 12 in width 3 asks
// for 1 - 2 = -1 blanks, which would become a huge size if cast unchecked.
void AppendBlanks(std::string& text, long count) {
    if (count > 0) text.append(static_cast<size_t>(count), ' ');
}

// The separator after column c in the draft output file: the broken bar within a stratum, a rule at
// a stratum border, nothing after the last column.
const std::string& DraftSeparator(const TableauWorkingCopy& t, long c) {
    // Static because the function returns references, which must outlive the call.
    static const std::string brokenBar = Cp1252Char(166), rule = "|", none;
    // Must come before the stratum comparison, which reads column c + 1.
    if (c >= t.NumberOfConstraints) return none;
    return t.TableauStratum(c) == t.TableauStratum(c + 1) ? brokenBar : rule;
}

// The three lines of one candidate row, built cell by cell and written when the row is complete.
struct RowLines {
    // None of the three holds its closing line end; PrintOneTableau adds it when printing, for
    // HTML together with "</TR>".
    std::string Draft, Quality, HTML;
};

// The HTML form of one cell: its class paragraph and its text, which ends the line only when it
// is the non-breaking blank of an empty cell.
void AppendHTMLCell(std::string& html, const std::string& cellClass, const std::string& text) {
    html += "<TD ALIGN=Center>";
    html += kLineEnd;
    html += "<p class=\"test ";
    html += cellClass;
    html += "\">";
    html += text;
    if (text == "&nbsp;") html += kLineEnd;
    html += "</TD>";
    html += kLineEnd;
}

// The winner's constraint cells: shaded from the column after the decisive one.
void PrintWinnerRow(const TableauWorkingCopy& t, long form, long DecisiveColumn, RowLines& row) {
    const long N = t.NumberOfConstraints;
    for (long c = 1; c <= N; ++c) {
        const long w = t.TableauWinnerViolations(form, c);
        // The heading prints each abbreviation unpadded, so its length is the width of the draft
        // column.
        const long L = CharLength(t.TableauAbbrev(c));
        std::string cellClass = WinnerCellClass(c, N, DecisiveColumn, t.TableauStratum);
        row.Draft += CentredCountCell(w, L);
        row.Draft += DraftSeparator(t, c);
        row.Quality += '\t';
        row.Quality += FormatViolations(w);
        // Added with no tab between, so that the code falls in the same cell as the count.
        if (c > DecisiveColumn) row.Quality += t.ShadeCode;
        AppendHTMLCell(row.HTML, cellClass, w == 0 ? "&nbsp;" : FormatViolations(w));
    }
}

// One rival's constraint cells: the fatal mark at the first column where the rival has more
// violations than the winner, shading in every column after it.
void PrintRivalRow(const TableauWorkingCopy& t, long form, long rival, RowLines& row) {
    const long N = t.NumberOfConstraints;
    bool FatalFound = false;
    for (long c = 1; c <= N; ++c) {
        const long w = t.TableauWinnerViolations(form, c);
        const long v = t.TableauRivalViolations(form, rival, c);
        const long L = CharLength(t.TableauAbbrev(c));
        // The class follows the state before this cell: the fatal cell itself is not shaded.
        std::string cellClass = RivalCellClass(c, N, FatalFound, t.TableauStratum);
        std::string text;
        // Only the first excess gets the mark. With winner counts 0, 2, 1, rival counts 0, 3, 4
        // and the mark "!", column 2 becomes "***!" and column 3 a plain "****" with the shade
        // code.
        if (v > w && !FatalFound) {
            row.Draft += FatalCountCell(v, L, t.FatalMark);
            text = FormatFatalViolations(v, w, t.FatalMark);
            row.Quality += '\t';
            row.Quality += text;
            FatalFound = true;
        } else {
            row.Draft += CentredCountCell(v, L);
            text = FormatViolations(v);
            row.Quality += '\t';
            row.Quality += text;
            if (FatalFound) row.Quality += t.ShadeCode;
            // Done only after the quality line has taken the empty text, so the HTML blank does
            // not reach that file.
            if (v == 0) text = "&nbsp;";
        }
        row.Draft += DraftSeparator(t, c);
        AppendHTMLCell(row.HTML, cellClass, text);
    }
}

}  // namespace

std::string CountDigits(long count) { return std::to_string(count); }

std::string FormatViolations(long N) {
    std::string digits = CountDigits(N);
    // One character means 0 to 9, so the cast never sees a negative number. 9 gives nine
    // asterisks, 10 gives "10".
    if (digits.size() == 1) return std::string(static_cast<size_t>(N), '*');
    return digits;
}

// Expects N to be greater than WinnerCount, as the v > w test in PrintRivalRow ensures. The mark
// follows the first asterisk beyond the winner's number: N = 4 against 1 gives two asterisks, the
// mark and 4 - 1 - 1 = 2 more. When N exceeds the winner by just one, nothing follows the mark.
std::string FormatFatalViolations(long N, long WinnerCount, const std::string& FatalMark) {
    if (N >= 10) return CountDigits(N) + FatalMark;
    std::string text;
    if (WinnerCount + 1 > 0) text.append(static_cast<size_t>(WinnerCount + 1), '*');
    text += FatalMark;
    if (N - WinnerCount - 1 > 0) text.append(static_cast<size_t>(N - WinnerCount - 1), '*');
    return text;
}

// The last digit ends at the half width, whatever the number of digits. Count 12 in width 7 has
// half 3: one blank, "12" and four blanks, 7 characters together.
std::string CentredCountCell(long count, long width) {
    std::string cell;
    if (count == 0) {
        AppendBlanks(cell, width);
        return cell;
    }
    const std::string digits = CountDigits(count);
    const long half = width / 2;
    AppendBlanks(cell, half - static_cast<long>(digits.size()));
    cell += digits;
    AppendBlanks(cell, width - half);
    return cell;
}

// The mark takes the place of the first blank after the digits, so digits line up with those of
// CentredCountCell. Count 12 in width 7 gives one blank, "12", a one-character mark and three
// blanks, again 7.
std::string FatalCountCell(long count, long width, const std::string& FatalMark) {
    const std::string digits = CountDigits(count);
    const long half = width / 2;
    std::string cell;
    AppendBlanks(cell, half - static_cast<long>(digits.size()));
    cell += digits;
    cell += FatalMark;
    AppendBlanks(cell, width - half - 1);
    return cell;
}

// With strata 1, 1, 2 and decisive column 2, the classes are "cl10", "cl8" and "cl9"; a shaded
// column at a border would get "cl4". The last column never has a border, and the test for it
// comes first because column + 1 is read next. The strict comparison expects strata to rise from
// left to right.
std::string WinnerCellClass(long column, long NumberOfConstraints, long DecisiveColumn,
                            const Array1<long>& TableauStratum) {
    const bool border = column < NumberOfConstraints && TableauStratum(column) < TableauStratum(column + 1);
    const bool shaded = column > DecisiveColumn;
    if (border) return shaded ? "cl4" : "cl8";
    return shaded ? "cl9" : "cl10";
}

// Same classes as for the winner, but FatalFound must be the state before this cell; passing it
// after the update would shade the fatal cell too.
std::string RivalCellClass(long column, long NumberOfConstraints, bool FatalFound,
                           const Array1<long>& TableauStratum) {
    const bool border = column < NumberOfConstraints && TableauStratum(column) < TableauStratum(column + 1);
    if (border) return FatalFound ? "cl4" : "cl8";
    return FatalFound ? "cl9" : "cl10";
}

std::string PointingFinger(UserInterface& ui, const std::string& supportContact,
                           const std::string& FileDescription) {
    std::string description = FileDescription;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes above 127 can have as plain char.
    for (char& ch : description) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (description == "doc file" || description == "docfile" || description == "mdocfile")
        return "\\wsF\\we";
    if (description == "tmp file" || description == "tmpfile" || description == "mtmpfile" ||
        description == "temp file" || description == "tempfile" || description == "mtempfile" ||
        description == "text file" || description == "text")
        return ">";
    if (description == "htm file" || description == "htmfile" || description == "mhtmfile")
        return "&#9758; &nbsp;";
    // After the message the empty string is returned, so the caller goes on and writes its row
    // without a mark.
    ui.MsgBox("Programming error:  bad file description for the pointing finger function.  Please contact " +
                  supportContact + ".",
              MsgBoxButtons::OK, MsgBoxIcon::Critical);
    return "";
}

std::string PointingFinger(KestovState& state, const std::string& FileDescription) {
    return PointingFinger(state.UI(), state.SupportContact, FileDescription);
}

std::string PlainTranscription(const KestovState& state, const std::string& text) {
    // A generated-proportion label after the transcription keeps its digits.
    if (state.CandidateNamesCarryLabels && !text.empty() && text.back() == ')') {
        // The last " (" is taken, so only the final bracket is kept as it is: in "ta (b) (0.25)"
        // the part "ta (b)" is converted and " (0.25)" appended unchanged. Without any " (" the
        // whole text is converted.
        size_t label = text.rfind(" (");
        if (label != std::string::npos)
            return IPAToPlainText(state, text.substr(0, label)) + text.substr(label);
    }
    return IPAToPlainText(state, text);
}

void PrintOneTableau(KestovState& state, long form, const DataSet& data, const TableauWorkingCopy& t,
                     long DocFile, long TmpFile, long HTMFile) {
    FileChannels& files = state.Files();
    const long N = t.NumberOfConstraints;
    const long R = data.NumberOfRivals(form);
    // Also decides whether the draft rows reserve a place for the mark; heading, winner and rivals
    // must agree on it or the columns shift.
    const bool fingerShown = state.AlgorithmName != "GLA";

    // Widths are those of the candidates as stored, before any plain-text conversion.
    long W = CharLength(data.Winner(form));
    for (long r = 1; r <= R; ++r) W = std::max(W, CharLength(t.TableauRival(form, r)));
    // Used for the winner's row only; each rival finds its own fatal column.
    const long D = FindDecisiveConstraint(N, form, t.TableauWinnerViolations, data.NumberOfRivals,
                                          t.TableauRivalViolations, t.MaximumNumberOfRivals);

    std::string draftFinger, qualityFinger, htmlFinger;
    if (fingerShown) {
        draftFinger = PointingFinger(state, "tmpfile");
        qualityFinger = PointingFinger(state, "docfile");
        htmlFinger = PointingFinger(state, "htmfile");
    }

    const std::string& input = data.InputForm(form);
    const std::string& winner = data.Winner(form);
    const std::string plainInput = PlainTranscription(state, input);

    // Opening and header lines of the three files.
    std::string draft;
    draft += kLineEnd;
    draft += "/" + plainInput + "/: " + kLineEnd;
    // As wide as the name part of the rows below: the mark if shown, W for the name and one blank.
    // With W = 5 and the mark that is 7.
    AppendBlanks(draft, W + 1 + (fingerShown ? 1 : 0));
    for (long c = 1; c <= N; ++c) {
        draft += t.TableauAbbrev(c);
        draft += DraftSeparator(t, c);
    }
    draft += kLineEnd;

    // One column for the candidates and one for each constraint, so 4 constraints give "\ts5".
    std::string quality = "\\ts" + CountDigits(N + 1) + "\\ks" + kLineEnd;
    quality += "/" + state.SymbolTag1 + input + state.SymbolTag2 + "/";
    for (long c = 1; c <= N; ++c) {
        quality += '\t';
        quality += state.SmallCapsTag1 + t.TableauAbbrev(c) + state.SmallCapsTag2;
        // Same condition as the broken bar in the draft file: the next column belongs to the same
        // stratum.
        if (c < N && t.TableauStratum(c) == t.TableauStratum(c + 1)) quality += "\\dl";
    }
    quality += kLineEnd;

    std::string html = state.HTMLTableTag + kLineEnd;
    html += std::string("<TR>") + kLineEnd + "<TD>" + kLineEnd;
    html += "/" + HTMLEscape(plainInput) + "/: " + kLineEnd;
    html += std::string("</TD>") + kLineEnd;
    for (long c = 1; c <= N; ++c) {
        html += std::string("<TD ALIGN=Center>") + kLineEnd;
        // Only columns at a stratum border get a class here, the one that unshaded border cells
        // have below.
        if (c < N && t.TableauStratum(c) != t.TableauStratum(c + 1)) html += "<p class=\"test cl8\">";
        html += HTMLEscape(t.TableauAbbrev(c)) + kLineEnd;
        html += std::string("</TD>") + kLineEnd;
    }
    html += std::string("</TR>") + kLineEnd;

    files.Print(static_cast<int>(TmpFile), draft);
    files.Print(static_cast<int>(DocFile), quality);
    files.Print(static_cast<int>(HTMFile), html);

    // The winner's row.
    RowLines row;
    row.Draft = draftFinger + PlainTranscription(state, winner);
    AppendBlanks(row.Draft, W - CharLength(winner) + 1);
    row.Quality = qualityFinger + " " + state.SymbolTag1 + winner + state.SymbolTag2;
    row.HTML = std::string("<TR>") + kLineEnd + "<TD>" + htmlFinger + " " +
               HTMLEscape(PlainTranscription(state, winner)) + kLineEnd;
    // Appends to the three lines, so the name parts must be in place before the call.
    PrintWinnerRow(t, form, D, row);
    files.Print(static_cast<int>(TmpFile), row.Draft + kLineEnd);
    files.Print(static_cast<int>(DocFile), row.Quality + kLineEnd);
    files.Print(static_cast<int>(HTMFile), row.HTML + "</TR>" + kLineEnd);

    // One row per rival, in the order of the working copy.
    for (long r = 1; r <= R; ++r) {
        const std::string& rival = t.TableauRival(form, r);
        // Plain assignment to all three lines drops the previous row's text, so the same RowLines
        // can serve every rival. The blank stands under the winner's mark.
        row.Draft = (fingerShown ? " " : "") + PlainTranscription(state, rival);
        AppendBlanks(row.Draft, W - CharLength(rival) + 1);
        row.Quality = state.SymbolTag1 + rival + state.SymbolTag2;
        row.HTML = std::string("<TR>") + kLineEnd + "<TD>&nbsp; &nbsp; &nbsp;" +
                   HTMLEscape(PlainTranscription(state, rival)) + kLineEnd;
        PrintRivalRow(t, form, r, row);
        files.Print(static_cast<int>(TmpFile), row.Draft + kLineEnd);
        files.Print(static_cast<int>(DocFile), row.Quality + kLineEnd);
        files.Print(static_cast<int>(HTMFile), row.HTML + "</TR>" + kLineEnd);
    }

    files.Print(static_cast<int>(TmpFile), kLineEnd);
    // Closes the "\ts" and "\ks" opened in the heading line.
    files.Print(static_cast<int>(DocFile), std::string("\\te\\ke") + kLineEnd);
    files.Print(static_cast<int>(HTMFile), std::string("</TABLE>") + kLineEnd + "<P>" + kLineEnd);
}

}  // namespace kestov
