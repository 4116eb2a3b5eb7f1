// Duplicate violation profiles: the report, the question, and the merging.
#include "learners/gradual/CandidateAmalgamation.h"

#include <vector>

#include "data/KestovState.h"
#include "data/TextHelpers.h"
#include "results/IPAToPlainText.h"
#include "results/ResultFiles.h"

namespace kestov {

namespace {

// Finds candidates of one input that share a violation profile, reports them and can fold them
// together. The hunt only reads the candidate arrays and returns the user's choice; the merging is
// a separate step that rewrites those arrays in place. Both rely on the same exact comparison of
// profiles, over constraints 1 to the given count, and both treat candidate 0 as a full member
// beside the rivals.
bool SameViolations(const Array3<long>& v, long f, long a, long b, long NumberOfConstraints) {
    for (long k = 1; k <= NumberOfConstraints; ++k)
        if (v(f, a, k) != v(f, b, k)) return false;
    return true;
}

}  // namespace

bool HuntForDuplicateViolations(KestovState& state, long NumberOfForms, const Array1<std::string>& InputForm,
                                const Array1<long>& NumberOfRivals, const Array2<std::string>& Rival,
                                const Array3<long>& MyRivalViolations, long NumberOfConstraints, long DocFile,
                                long TmpFile, long HTMFile) {
    bool found = false;
    for (long f = 1; f <= NumberOfForms; ++f) {
        // Each unordered pair is visited once, with i below j. Three identical candidates 0, 1 and
        // 2 therefore give three reports: 0 with 1, 0 with 2 and 1 with 2. A form without rivals
        // gives none.
        for (long i = 0; i <= NumberOfRivals(f) - 1; ++i) {
            for (long j = i + 1; j <= NumberOfRivals(f); ++j) {
                if (!SameViolations(MyRivalViolations, f, i, j, NumberOfConstraints)) continue;
                std::string text;
                // The header is printed only at the first duplicate, so data without duplicates
                // leave the result files untouched. Both openings end in the letter that "or input
                // #" completes, giving "For input" or "Moreover, for input".
                if (!found) {
                    PrintLevel1Header(state, DocFile, TmpFile, HTMFile,
                                      "Candidates with duplicate violations");
                    text = "There's a problem with the input file. F";
                } else {
                    text = "Moreover, f";
                }
                found = true;
                text += "or input #" + std::to_string(f) + ", /" + IPAToPlainText(state, InputForm(f)) +
                        "/, this candidate: PARA" + "   [" + IPAToPlainText(state, Rival(f, j)) + "] PARA" +
                        "violates the same constraints, the same number of times, as this candidate:PARA" +
                        "   [" + IPAToPlainText(state, Rival(f, i)) + "]";
                PrintParagraph(state, DocFile, TmpFile, HTMFile, text);
            }
        }
    }
    if (!found) return false;
    // The question comes once, after all forms have been reported, so one answer covers every
    // duplicate.
    const MsgBoxResult answer = state.UI().MsgBox(
        "There are candidates for the same input that have exactly the same violations.  This usually "
        "produces "
        "unreliable results. "
        "Pick Yes to deal with this by merging the duplicates into a single virtual candidate, No to proceed "
        "without merging, and Cancel to exit Kestov.",
        MsgBoxButtons::YesNoCancel, MsgBoxIcon::Exclamation, "Kestov:  Problem with your input file");
    if (answer == MsgBoxResult::Yes) {
        PrintParagraph(
            state, DocFile, TmpFile, HTMFile,
            "User elected to address this problem by amalgamating candidates with a single violation "
            "profile PARAinto a single virtual candidate.");
        return true;
    }
    if (answer == MsgBoxResult::No) {
        PrintParagraph(state, DocFile, TmpFile, HTMFile, "User elected to ignore this.");
        return false;
    }
    // Any answer other than Yes or No ends up here; the return value after it asks for no merging.
    state.UI().EndProgram();
    return false;
}

// Works in two stages per form: group the candidates in a list, then write the list back. With
// profiles A, B, A, C and frequencies 3, 1, 2, 4, the list holds sources 0, 1 and 3 with
// frequencies 5, 1 and 4, and the rival count drops from 3 to 2.
void AmalgamateCandidates(long NumberOfForms, long MaximumNumberOfRivals, Array1<long>& NumberOfRivals,
                          Array2<std::string>& Rivals, Array3<long>& RivalViolations,
                          Array2<double>& Frequency, long NumberOfConstraints) {
    (void)MaximumNumberOfRivals;  // the kept lists grow as needed
    // Source is the original index of the group's first member, whose violations stand for the
    // whole group.
    struct Kept {
        long Source;
        std::string Name;
        double Frequency;
    };
    std::vector<Kept> kept;
    for (long f = 1; f <= NumberOfForms; ++f) {
        kept.clear();
        // Candidate 0 opens the list unconditionally, so it keeps place 0 and any rival that
        // matches it is merged into it.
        kept.push_back({0, Rivals(f, 0), Frequency(f, 0)});
        for (long j = 1; j <= NumberOfRivals(f); ++j) {
            bool merged = false;
            for (Kept& h : kept) {
                // Comparing through Source is sound because the violations of this form are not
                // moved until grouping is finished.
                if (SameViolations(RivalViolations, f, h.Source, j, NumberOfConstraints)) {
                    h.Name = h.Name + " & " + Rivals(f, j);
                    h.Frequency += Frequency(f, j);
                    merged = true;
                    // Kept entries all differ in profile, so no later one could match as well.
                    break;
                }
            }
            if (!merged) kept.push_back({j, TrimBlanks(Rivals(f, j)), Frequency(f, j)});
        }
        // Kept candidates only move to lower places, so writing them back in order reads every
        // source before it is overwritten.
        for (size_t h = 0; h < kept.size(); ++h) {
            const long to = static_cast<long>(h);
            Rivals(f, to) = kept[h].Name;
            Frequency(f, to) = kept[h].Frequency;
            // Names and frequencies may have changed by merging even where the place has not, so
            // they are always written; violations need copying only when the candidate moves.
            if (kept[h].Source != to)
                for (long k = 1; k <= NumberOfConstraints; ++k)
                    RivalViolations(f, to, k) = RivalViolations(f, kept[h].Source, k);
        }
        // The list includes candidate 0, which the rival count leaves out. Entries above the new
        // count keep their old contents, so readers must stop at the count.
        NumberOfRivals(f) = static_cast<long>(kept.size()) - 1;
    }
}

}  // namespace kestov
