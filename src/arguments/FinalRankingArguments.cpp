// The final ranking arguments and the illustrative mini-tableaux.
#include "arguments/FinalRankingArguments.h"

#include <algorithm>
#include <vector>

#include "arguments/FusionalReduction.h"
#include "data/DataSetSizing.h"
#include "data/KestovState.h"
#include "results/HTMLEscape.h"
#include "results/PrintTable.h"
#include "results/PrintTableaux.h"
#include "results/ResultFiles.h"

namespace kestov {

namespace {

// Writes the closing ranking arguments from a finished basis of ERCs, and small tableaux that
// illustrate them. An ERC is a string with one letter per constraint, the letter at index k - 1
// belonging to constraint k. PrintFinalRankingArguments turns each ERC that has a "W" into a
// Statement, prints it to the draft and quality files at once, and collects it for one HTML table
// at the end. PrintIllustrativeMiniTableaux does not use the basis: it compares violations
// directly and hands PrintAllTableaux a one-rival data set for each suitable pair.
struct Statement {
    std::string Left, Right;          // as the draft and quality files show them
    std::string LeftHTML, RightHTML;  // the same with the abbreviations escaped
};

// A ranking statement for one basis ERC, built with the count of "W" the caller gives for its left side.
Statement MakeStatement(const FredUnit& unit, const Erc& erc, long leftCount) {
    FredUnit escaped;
    escaped.NumberOfConstraints = unit.NumberOfConstraints;
    escaped.Abbrev.ReDim(unit.NumberOfConstraints);
    for (long k = 1; k <= unit.NumberOfConstraints; ++k) escaped.Abbrev(k) = HTMLEscape(unit.Abbrev(k));
    const long rightCount = CountLs(erc);
    return {FormatConstraintList(unit, erc, 'W', leftCount), FormatConstraintList(unit, erc, 'L', rightCount),
            FormatConstraintList(escaped, erc, 'W', leftCount),
            FormatConstraintList(escaped, erc, 'L', rightCount)};
}

void PrintStatement(KestovState& state, FredUnit& unit, const Statement& s) {
    fred::DraftLine(state, unit, "      " + s.Left + " >> " + s.Right);
    fred::QualityLine(state, unit,
                      "\t" + state.SmallCapsTag1 + s.Left + state.SmallCapsTag2 + " >> " +
                          state.SmallCapsTag1 + s.Right + state.SmallCapsTag2);
}

}  // namespace

// HowMany does not limit the list; it only chooses between a bare name (1) and a braced list
// (anything else). The caller must therefore pass the real count of Letter in the ERC: with 1
// given for an ERC that has two, the second would be dropped silently.
std::string FormatConstraintList(const FredUnit& unit, const Erc& erc, char Letter, long HowMany) {
    // Taking the shorter length keeps both the ERC and the abbreviations within bounds.
    const long n = std::min(unit.NumberOfConstraints, static_cast<long>(erc.size()));
    if (HowMany == 1) {
        for (long k = 1; k <= n; ++k)
            if (erc[static_cast<size_t>(k - 1)] == Letter) return unit.Abbrev(k);
        return "";
    }
    std::string text;
    for (long k = 1; k <= n; ++k)
        if (erc[static_cast<size_t>(k - 1)] == Letter) text += ", " + unit.Abbrev(k);
    // For matches A and B the text goes from ", A, B" to " A, B", and so comes out as "{ A, B }".
    if (!text.empty()) text.erase(0, 1);  // the first comma goes, its blank stays
    // The sides read differently: every "L" constraint must be dominated, but a single "W"
    // constraint above them is enough. For constraints A to D, the ERC "WLWL" gives "At least one
    // of { A, C }" on the left and "{ B, D }" on the right.
    return Letter == 'L' ? "{" + text + " }" : "At least one of {" + text + " }";
}

void PrintFinalRankingArguments(KestovState& state, FredUnit& unit) {
    using namespace fred;
    const bool details = unit.ShowDetails;
    DraftLine(state, unit);
    if (details)
        PrintLevel1Header(state, unit.DocFile, unit.TmpFile, unit.HTMFile,
                          "Ranking argumentation:  Final result");
    // A failed ranking does not end the method: the message is printed even without details, and
    // the listing and statements below still run on the basis as it stands.
    if (unit.RankingFailed) {
        Paragraph(state, unit, TQH, "The constraints cannot be ranked to yield the desired outcomes.");
        if (details) Paragraph(state, unit, TQH, "Here are the ERCs found up to the point of failure.");
    } else if (details) {
        Paragraph(
            state, unit, TQH,
            "The following set of ERCs forms the " + NameOfBasis(unit) +
                " for the ERC set as a whole, PARAand thus encapsulates the available ranking information.");
    }

    // The basis itself: one-"W" ERCs, several-"W" ERCs, then those without "W".
    if (details) {
        std::vector<Erc> listed;
        // Three passes over the basis, rather than a sort, keep its own order within each group.
        for (int group = 1; group <= 3; ++group) {
            for (const Erc& erc : unit.Basis) {
                const long ws = CountWs(erc);
                const int itsGroup = ws == 1 ? 1 : ws > 1 ? 2 : 3;
                if (itsGroup != group) continue;
                DraftLine(state, unit, "      " + erc);
                QualityLine(state, unit, (group == 3 ? "\t\t" : "\t") + ConvertErcForDocFile(erc));
                listed.push_back(erc);
            }
        }
        if (unit.HTMFile > 0) {
            // The first index is the column and the second the row. Row 1 holds the headings, so
            // listed[0] goes to row 2 and the table needs one row more than there are ERCs.
            Array2<std::string> table(2, static_cast<long>(listed.size()) + 1);
            table(1, 1) = "This constraint";
            table(2, 1) = "Must dominate these constraints";
            for (size_t i = 0; i < listed.size(); ++i) table(1, static_cast<long>(i) + 2) = listed[i];
            PrintHTMLTable(state, table, unit.HTMFile, false, false, false);
        }
    }

    DraftLine(state, unit);
    Paragraph(state, unit, TQH, "The final rankings obtained are as follows:");

    std::vector<Statement> statements;
    // Statements with a single dominating constraint come first, those offering a choice second.
    // ERCs without "W" are passed over by both loops, as they name no constraint that could go on
    // the left.
    for (const Erc& erc : unit.Basis) {
        if (CountWs(erc) != 1) continue;
        statements.push_back(MakeStatement(unit, erc, 1));
        PrintStatement(state, unit, statements.back());
    }
    DraftLine(state, unit);
    for (const Erc& erc : unit.Basis) {
        const long ws = CountWs(erc);
        if (ws <= 1) continue;
        statements.push_back(MakeStatement(unit, erc, ws));
        PrintStatement(state, unit, statements.back());
    }
    if (unit.HTMFile > 0) {
        // This table has no heading row, so statement i goes to row i + 1. It uses the escaped
        // texts, in the order in which the statements were printed.
        Array2<std::string> table(2, static_cast<long>(statements.size()));
        for (size_t i = 0; i < statements.size(); ++i)
            table(1, static_cast<long>(i) + 1) = statements[i].LeftHTML + " >> " + statements[i].RightHTML;
        PrintHTMLTable(state, table, unit.HTMFile, false, false, false);
    }
}

void PrintIllustrativeMiniTableaux(KestovState& state, FredUnit& unit, const DataSet& data,
                                   const Array1<long>& Stratum, bool RunningFactorialTypology,
                                   long PatternNumber) {
    PrintLevel1Header(state, unit.DocFile, unit.TmpFile, unit.HTMFile, "Mini-Tableaux");
    fred::Paragraph(
        state, unit, fred::TQH,
        "The following small tableaux may be useful in presenting ranking arguments. PARAThey include "
        "all winner-rival comparisons in which there is just one PARAwinner-preferring constraint and "
        "at least one loser-preferring constraint.  PARAConstraints not violated by either candidate "
        "are omitted.");
    const long n = data.NumberOfConstraints;
    bool printed = false;
    for (long f = 1; f <= data.NumberOfForms; ++f) {
        for (long r = 1; r <= data.NumberOfRivals(f); ++r) {
            long winnerPreferring = 0, loserPreferring = 0;
            for (long k = 1; k <= n; ++k) {
                // Fewer violations for the winner mean that the constraint prefers it. Winner
                // counts 0, 2, 1 against rival counts 1, 1, 1 give one winner-preferring and one
                // loser-preferring constraint, and the third counts for neither, so this pair gets
                // a tableau.
                if (data.WinnerViolations(f, k) < data.RivalViolations(f, r, k)) ++winnerPreferring;
                if (data.WinnerViolations(f, k) > data.RivalViolations(f, r, k)) ++loserPreferring;
            }
            // With just one winner-preferring constraint, the pair proves that this constraint
            // dominates every loser-preferring one; with two or more it would show only that one
            // of them does.
            if (winnerPreferring != 1 || loserPreferring < 1) continue;

            std::vector<long> kept;
            // A constraint that both candidates violate equally is kept, though it prefers
            // neither. At least two are always kept here, since a constraint with a preference has
            // a violation on one side.
            for (long k = 1; k <= n; ++k)
                if (data.WinnerViolations(f, k) > 0 || data.RivalViolations(f, r, k) > 0) kept.push_back(k);
            const long m = static_cast<long>(kept.size());

            DataSet mini;
            DimensionDataSet(mini, 1, 1, m);
            mini.Faithfulness.ReDim(m);
            Array1<long> miniStratum(m);
            for (long i = 1; i <= m; ++i) {
                const long k = kept[static_cast<size_t>(i - 1)];
                mini.ConstraintName(i) = data.ConstraintName(k);
                mini.Abbrev(i) = data.Abbrev(k);
                // The faithfulness and stratum arrays may be shorter than the constraint list, so
                // each is checked before it is read. A constraint beyond the end of Stratum gets
                // stratum 0.
                if (k <= data.Faithfulness.UBound()) mini.Faithfulness(i) = data.Faithfulness(k);
                miniStratum(i) = k <= Stratum.UBound() ? Stratum(k) : 0;
                mini.WinnerViolations(1, i) = data.WinnerViolations(f, k);
                mini.RivalViolations(1, 1, i) = data.RivalViolations(f, r, k);
            }
            // Form f and rival r both become number 1 in the small data set, whatever their
            // numbers in the full one.
            mini.InputForm(1) = data.InputForm(f);
            mini.Winner(1) = data.Winner(f);
            mini.WinnerFrequency(1) = data.WinnerFrequency(f);
            mini.NumberOfRivals(1) = 1;
            mini.Rival(1, 1) = data.Rival(f, r);
            mini.RivalFrequency(1, 1) = data.RivalFrequency(f, r);

            // The channel order differs between the printing calls: the draft channel comes first
            // here, while PrintLevel1Header above takes DocFile first.
            PrintAllTableaux(state, mini, miniStratum, unit.TmpFile, unit.DocFile, unit.HTMFile,
                             state.AlgorithmName, RunningFactorialTypology, PatternNumber, false, false,
                             SortedCopyRequest::DoNotWrite);
            printed = true;
        }
    }
    // The notice appears only when no pair in any form qualified, so the section is not left with
    // its introduction alone.
    if (!printed)
        fred::Paragraph(state, unit, fred::TQH,
                        "No such tableaux could be created.  You may wish to remedy this PARAby adding more "
                        "candidates to your input file.");
}

}  // namespace kestov
