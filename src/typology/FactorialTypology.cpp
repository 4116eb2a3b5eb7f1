// The factorial typology search and its driver.
#include "typology/FactorialTypology.h"

#include <algorithm>

#include "data/CurrentFile.h"
#include "data/DataSetSizing.h"
#include "data/KestovState.h"
#include "data/TextHelpers.h"
#include "platform/RunTimeError.h"
#include "ranking/APrioriRankings.h"
#include "results/HTMLEscape.h"
#include "results/IPAToPlainText.h"
#include "results/ResultFiles.h"
#include "typology/TypologyReport.h"
#include "typology/TypologySideFiles.h"

namespace kestov {

namespace {

constexpr const char* APrioriMenuItem = "mnuConstrainAlgorithmsByAPrioriRankings";

// Moves candidate `from` of form f (name, row and frequency) to position `to`.
void MoveCandidate(DataSet& d, long f, long from, long to) {
    d.Rival(f, to) = d.Rival(f, from);
    d.RivalFrequency(f, to) = d.RivalFrequency(f, from);
    for (long k = 1; k <= d.NumberOfConstraints; ++k)
        d.RivalViolations(f, to, k) = d.RivalViolations(f, from, k);
}

bool SameViolations(const DataSet& d, long f, long i, long j) {
    for (long k = 1; k <= d.NumberOfConstraints; ++k)
        if (d.RivalViolations(f, i, k) != d.RivalViolations(f, j, k)) return false;
    return true;
}

// Recursive Constraint Demotion over forms 1..FormsToTest, the chosen candidate of each form its
// winner and its other candidates its rivals. With `keepStrata` the strata are kept in the result;
// a failed pass puts every constraint still unplaced into the current stratum.
PatternRanking DemoteOverChosenCandidates(long FormsToTest, const Array1<long>& NumberOfCandidates,
                                          const Array1<long>& Chosen, const Array3<long>& V,
                                          long NumberOfConstraints, const Array2<bool>* APriori,
                                          bool keepStrata = false) {
    const long N = NumberOfConstraints;
    PatternRanking ranking;
    std::vector<long> stratum(static_cast<size_t>(N + 1), 0);

    // Pending winner-rival pairs, form by form; the chosen candidate's own place is never pending.
    std::vector<size_t> base(static_cast<size_t>(FormsToTest + 2), 0);
    for (long f = 1; f <= FormsToTest; ++f)
        base[static_cast<size_t>(f + 1)] =
            base[static_cast<size_t>(f)] + static_cast<size_t>(NumberOfCandidates(f) + 1);
    std::vector<char> pending(base[static_cast<size_t>(FormsToTest + 1)], 1);
    for (long f = 1; f <= FormsToTest; ++f)
        pending[base[static_cast<size_t>(f)] + static_cast<size_t>(Chosen(f))] = 0;

    const long aprioriBound = APriori ? std::min({APriori->UBound(1), APriori->UBound(2), N}) : 0;
    std::vector<char> demote(static_cast<size_t>(N + 1));
    std::vector<long> placedNow;
    long currentStratum = 0;
    for (;;) {
        std::fill(demote.begin(), demote.end(), 0);
        for (long f = 1; f <= FormsToTest; ++f) {
            const long w = Chosen(f);
            for (long r = 1; r <= NumberOfCandidates(f); ++r) {
                if (!pending[base[static_cast<size_t>(f)] + static_cast<size_t>(r)]) continue;
                for (long c = 1; c <= N; ++c)
                    if (stratum[static_cast<size_t>(c)] == 0 && V(f, r, c) < V(f, w, c))
                        demote[static_cast<size_t>(c)] = 1;
            }
        }
        if (APriori) {
            for (long j = 1; j <= aprioriBound; ++j) {
                if (stratum[static_cast<size_t>(j)] != 0) continue;
                for (long k = 1; k <= aprioriBound; ++k)
                    if ((*APriori)(j, k)) demote[static_cast<size_t>(k)] = 1;
            }
        }
        ++currentStratum;
        placedNow.clear();
        long demoted = 0;
        for (long c = 1; c <= N; ++c) {
            if (stratum[static_cast<size_t>(c)] != 0) continue;
            if (demote[static_cast<size_t>(c)])
                ++demoted;
            else {
                stratum[static_cast<size_t>(c)] = currentStratum;
                placedNow.push_back(c);
            }
        }
        // Nothing left to demote: every rival is beaten or ties (with no constraint at all, every
        // candidate ties, so that counts too).
        if (demoted == 0) {
            ranking.ConvergenceFlag = true;
            break;
        }
        if (placedNow.empty()) {
            for (long c = 1; c <= N; ++c)
                if (stratum[static_cast<size_t>(c)] == 0) stratum[static_cast<size_t>(c)] = currentStratum;
            ranking.ConvergenceFlag = false;
            break;
        }
        for (long f = 1; f <= FormsToTest; ++f) {
            const long w = Chosen(f);
            for (long r = 1; r <= NumberOfCandidates(f); ++r) {
                char& p = pending[base[static_cast<size_t>(f)] + static_cast<size_t>(r)];
                if (!p) continue;
                for (long c : placedNow)
                    if (V(f, w, c) < V(f, r, c)) {
                        p = 0;
                        break;
                    }
            }
        }
    }
    ranking.NumberOfStrata = currentStratum;
    if (keepStrata) {
        // Room for at least as many constraints as a strict ranking holds, and for all of them.
        ranking.Stratum.ReDim(std::max(1000L, N));
        for (long c = 1; c <= N; ++c) ranking.Stratum(c) = stratum[static_cast<size_t>(c)];
    }
    return ranking;
}

void ShowReloadItem(KestovState& state) {
    state.UI().SetCaption("mnuReload", "Reload " + state.File.FileName + state.File.FileSuffix);
    state.UI().SetMenuVisible("mnuReload", true);
}

}  // namespace

// ---- The pattern table ----

void OutputPatternTable::Reset(long forms) {
    table_.ReDim(std::max(0L, forms), InitialCapacity);
    NumberOfOutputPatterns = 0;
}

long OutputPatternTable::AddPattern() {
    ++NumberOfOutputPatterns;
    if (NumberOfOutputPatterns > Capacity()) {
        const long oldCapacity = Capacity();
        Array2<long> grown(table_.UBound(1), std::max(1L, oldCapacity) * 2);
        for (long f = 0; f <= table_.UBound(1); ++f)
            for (long p = 0; p <= oldCapacity; ++p) grown(f, p) = table_(f, p);
        table_ = std::move(grown);
    }
    return NumberOfOutputPatterns;
}

// ---- The steps of the search ----

Typology CopyDataSetForTypology(const DataSet& data, long TmpFile, long DocFile, long HTMFile) {
    Typology t;
    const long F = std::max(0L, data.NumberOfForms);
    const long N = std::max(0L, data.NumberOfConstraints);
    long maxRivals = FindMaximumNumberOfRivals(data.NumberOfRivals);
    for (long f = 1; f <= F; ++f) maxRivals = std::max(maxRivals, data.NumberOfRivals(f));
    t.MaximumNumberOfRivals = maxRivals;
    const long candidates = maxRivals + 1;

    DataSet& d = t.Data;
    DimensionDataSet(d, F, candidates, N);
    for (long k = 1; k <= N; ++k) {
        d.ConstraintName(k) = data.ConstraintName(k);
        d.Abbrev(k) = data.Abbrev(k);
    }
    for (long f = 1; f <= F; ++f) {
        d.InputForm(f) = data.InputForm(f);
        d.Winner(f) = data.Winner(f);
        d.WinnerFrequency(f) = data.WinnerFrequency(f);
        for (long k = 1; k <= N; ++k) d.WinnerViolations(f, k) = data.WinnerViolations(f, k);
        d.NumberOfRivals(f) = data.NumberOfRivals(f);
        for (long r = 1; r <= data.NumberOfRivals(f); ++r) {
            d.Rival(f, r) = data.Rival(f, r);
            d.RivalFrequency(f, r) = data.RivalFrequency(f, r);
            for (long k = 1; k <= N; ++k) d.RivalViolations(f, r, k) = data.RivalViolations(f, r, k);
        }
    }
    d.MoreThanOneWinner = data.MoreThanOneWinner;
    t.MoreThanOneWinner = data.MoreThanOneWinner;
    t.WinnerSetAside.ReDim(F);
    t.SetAside.assign(static_cast<size_t>(F + 1), {});
    t.TmpFile = TmpFile;
    t.DocFile = DocFile;
    t.HTMFile = HTMFile;
    t.APrioriRankingsTable.ReDim(N, N);
    t.Patterns.Reset(F);
    return t;
}

void InsertWinnersAmongCandidates(Typology& typology) {
    DataSet& d = typology.Data;
    for (long f = 1; f <= d.NumberOfForms; ++f) {
        d.NumberOfRivals(f) += 1;
        for (long position = d.NumberOfRivals(f); position >= 2; --position)
            MoveCandidate(d, f, position - 1, position);
        d.Rival(f, 1) = d.Winner(f);
        d.RivalFrequency(f, 1) = d.WinnerFrequency(f);
        for (long k = 1; k <= d.NumberOfConstraints; ++k)
            d.RivalViolations(f, 1, k) = d.WinnerViolations(f, k);
    }
}

void DecideOnAPrioriRankings(KestovState& state, Typology& typology) {
    bool& checked = state.Options.mnuConstrainAlgorithmsByAPrioriRankings;
    if (checked && !ReadAPrioriRankings(state, typology.Data.NumberOfConstraints, typology.Data.Abbrev)) {
        checked = false;
        state.UI().SetMenuChecked(APrioriMenuItem, false);
    }
    typology.UseAPrioriRankings = checked;
    const long N = typology.Data.NumberOfConstraints;
    typology.APrioriRankingsTable.ReDim(N, N);
    if (!typology.UseAPrioriRankings) return;
    const Array2<bool>& table = state.Data.APrioriRankingsTable;
    const long bound = std::min({table.UBound(1), table.UBound(2), N});
    for (long i = 1; i <= bound; ++i)
        for (long j = 1; j <= bound; ++j) typology.APrioriRankingsTable(i, j) = table(i, j);
}

bool CheckForDuplicateCandidates(KestovState& state, Typology& typology) {
    const DataSet& d = typology.Data;
    const long Doc = typology.DocFile, Tmp = typology.TmpFile, HTM = typology.HTMFile;
    bool found = false;
    for (long f = 1; f <= d.NumberOfForms; ++f) {
        for (long i = 1; i <= d.NumberOfRivals(f) - 1; ++i) {
            for (long j = i + 1; j <= d.NumberOfRivals(f); ++j) {
                if (!SameViolations(d, f, i, j)) continue;
                std::string opening;
                if (!found) {
                    PrintLevel1Header(state, Doc, Tmp, HTM, "Candidates with duplicate violations");
                    opening = "There's a problem with the input file. F";
                } else {
                    opening = "Moreover, f";
                }
                found = true;
                const std::string input = IPAToPlainText(state, d.InputForm(f));
                const std::string second = IPAToPlainText(state, d.Rival(f, j));
                const std::string first = IPAToPlainText(state, d.Rival(f, i));
                auto text = [&](const std::string& in, const std::string& cj, const std::string& ci) {
                    return opening + "or input #" + std::to_string(f) + ", /" + in +
                           "/, this candidate: PARA" + "   [" + cj + "] PARA" +
                           "violates the same constraints, the same number of times, as this candidate:PARA" +
                           "   [" + ci + "]";
                };
                PrintParagraph(state, Doc, Tmp, -1, text(input, second, first));
                // Transcriptions may hold "<" or "&", which the browser would take for mark-up.
                PrintParagraph(state, -1, -1, HTM,
                               text(HTMLEscape(input), HTMLEscape(second), HTMLEscape(first)));
            }
        }
    }
    if (!found) return false;
    const MsgBoxResult answer = state.UI().MsgBox(
        "There are candidates for the same input that have exactly the same violations.  This usually "
        "produces "
        "unreliable results. Pick Yes to deal with this by merging the duplicates into a single virtual "
        "candidate, No to proceed without merging, and Cancel to exit Kestov.",
        MsgBoxButtons::YesNoCancel, MsgBoxIcon::Exclamation, "Kestov:  Problem with your input file");
    if (answer == MsgBoxResult::Yes) {
        PrintParagraph(
            state, Doc, Tmp, HTM,
            "User elected to address this problem by amalgamating candidates with a single violation "
            "profile PARAinto a single virtual candidate.");
        return true;
    }
    if (answer == MsgBoxResult::No) {
        PrintParagraph(state, Doc, Tmp, HTM, "User elected to ignore this.");
        return false;
    }
    state.UI().EndProgram();
    return false;  // not reached: Cancel ends the program
}

void MergeDuplicateCandidates(Typology& typology) {
    DataSet& d = typology.Data;
    const long N = d.NumberOfConstraints;
    for (long f = 1; f <= d.NumberOfForms; ++f) {
        const long count = d.NumberOfRivals(f);
        if (count < 1) continue;
        // Classes are built in place: class c always sits at a position no later than its first member.
        long classes = 1;
        for (long candidate = 2; candidate <= count; ++candidate) {
            long joined = 0;
            for (long c = 1; c <= classes && joined == 0; ++c) {
                bool same = true;
                for (long k = 1; k <= N && same; ++k)
                    if (d.RivalViolations(f, c, k) != d.RivalViolations(f, candidate, k)) same = false;
                if (same) joined = c;
            }
            if (joined != 0) {
                d.Rival(f, joined) += " & " + d.Rival(f, candidate);
            } else {
                ++classes;
                const std::string name = TrimBlanks(d.Rival(f, candidate));
                MoveCandidate(d, f, candidate, classes);
                d.Rival(f, classes) = name;
            }
        }
        d.NumberOfRivals(f) = classes;
    }
}

bool PatternIsRankable(long FormsToTest, const Array1<long>& NumberOfCandidates, const Array1<long>& Chosen,
                       const Array3<long>& CandidateViolations, long NumberOfConstraints) {
    return DemoteOverChosenCandidates(FormsToTest, NumberOfCandidates, Chosen, CandidateViolations,
                                      NumberOfConstraints, nullptr)
        .ConvergenceFlag;
}

bool PatternIsRankableWithAPrioriRankings(long FormsToTest, const Array1<long>& NumberOfCandidates,
                                          const Array1<long>& Chosen, const Array3<long>& CandidateViolations,
                                          long NumberOfConstraints, const Array2<bool>& APriori) {
    return DemoteOverChosenCandidates(FormsToTest, NumberOfCandidates, Chosen, CandidateViolations,
                                      NumberOfConstraints, &APriori)
        .ConvergenceFlag;
}

bool PatternIsRankable(const Typology& typology, long FormsToTest, const Array1<long>& Chosen) {
    const DataSet& d = typology.Data;
    if (typology.UseAPrioriRankings)
        return PatternIsRankableWithAPrioriRankings(FormsToTest, d.NumberOfRivals, Chosen, d.RivalViolations,
                                                    d.NumberOfConstraints, typology.APrioriRankingsTable);
    return PatternIsRankable(FormsToTest, d.NumberOfRivals, Chosen, d.RivalViolations, d.NumberOfConstraints);
}

void SetAsideCandidatesThatCanNeverWin(Typology& typology) {
    DataSet& d = typology.Data;
    const long N = d.NumberOfConstraints;
    for (long f = 1; f <= d.NumberOfForms; ++f) {
        long j = 1;
        bool firstTest = true;
        while (j <= d.NumberOfRivals(f)) {
            // The test reads forms 1..FormsToTest, so form f is copied into a one-form problem.
            Array1<long> oneCount(1), oneChosen(1);
            oneCount(1) = d.NumberOfRivals(f);
            oneChosen(1) = j;
            Array3<long> rows(1, d.NumberOfRivals(f), N);
            for (long c = 1; c <= d.NumberOfRivals(f); ++c)
                for (long k = 1; k <= N; ++k) rows(1, c, k) = d.RivalViolations(f, c, k);
            const bool canWin = typology.UseAPrioriRankings
                                    ? PatternIsRankableWithAPrioriRankings(1, oneCount, oneChosen, rows, N,
                                                                           typology.APrioriRankingsTable)
                                    : PatternIsRankable(1, oneCount, oneChosen, rows, N);
            if (canWin) {
                ++j;
            } else {
                if (firstTest && j == 1) typology.WinnerSetAside(f) = true;
                SetAsideCandidate aside;
                aside.Name = d.Rival(f, j);
                aside.Frequency = d.RivalFrequency(f, j);
                aside.Violations.assign(static_cast<size_t>(N + 1), 0);
                for (long k = 1; k <= N; ++k)
                    aside.Violations[static_cast<size_t>(k)] = d.RivalViolations(f, j, k);
                typology.SetAside[static_cast<size_t>(f)].push_back(std::move(aside));
                for (long position = j; position < d.NumberOfRivals(f); ++position)
                    MoveCandidate(d, f, position + 1, position);
                d.NumberOfRivals(f) -= 1;
            }
            firstTest = false;
        }
    }
}

void BuildOutputPatterns(KestovState& state, Typology& typology) {
    const DataSet& d = typology.Data;
    const long F = d.NumberOfForms;
    OutputPatternTable& patterns = typology.Patterns;
    patterns.Reset(F);
    if (F < 1) return;
    for (long p = 1; p <= d.NumberOfRivals(1); ++p) patterns(1, patterns.AddPattern()) = p;

    Array1<long> chosen(F);
    for (long t = 2; t <= F; ++t) {
        state.UI().ShowProgress("Doing form #" + std::to_string(t) + " out of " + std::to_string(F));
        state.UI().DoEvents();
        const OutputPatternTable previous = patterns;
        patterns.Clear();
        for (long p = 1; p <= previous.NumberOfOutputPatterns; ++p) {
            for (long f = 1; f < t; ++f) chosen(f) = previous(f, p);
            for (long k = 1; k <= d.NumberOfRivals(t); ++k) {
                chosen(t) = k;
                if (!PatternIsRankable(typology, t, chosen)) continue;
                const long added = patterns.AddPattern();
                for (long f = 1; f < t; ++f) patterns(f, added) = previous(f, p);
                patterns(t, added) = k;
            }
        }
    }
}

void PutBackSetAsideCandidates(Typology& typology) {
    DataSet& d = typology.Data;
    for (long f = 1; f <= d.NumberOfForms; ++f) {
        for (const SetAsideCandidate& aside : typology.SetAside[static_cast<size_t>(f)]) {
            d.NumberOfRivals(f) += 1;
            const long position = d.NumberOfRivals(f);
            d.Rival(f, position) = aside.Name;
            d.RivalFrequency(f, position) = aside.Frequency;
            for (long k = 1; k <= d.NumberOfConstraints; ++k)
                d.RivalViolations(f, position, k) = aside.Violations[static_cast<size_t>(k)];
        }
        typology.SetAside[static_cast<size_t>(f)].clear();
    }
}

PatternRanking RankOutputPattern(KestovState& state, const Typology& typology, const Array1<long>& Chosen) {
    const DataSet& d = typology.Data;
    try {
        return DemoteOverChosenCandidates(
            d.NumberOfForms, d.NumberOfRivals, Chosen, d.RivalViolations, d.NumberOfConstraints,
            typology.UseAPrioriRankings ? &typology.APrioriRankingsTable : nullptr, true);
    } catch (const RunTimeError&) {
        state.UI().MsgBox(
            "Program error.  You can ask for help at " + state.SupportContact +
                ", specifying error #44487.  Please send a copy of your input file with your message.",
            MsgBoxButtons::OK, MsgBoxIcon::Critical);
        PatternRanking failed;
        failed.Stratum.ReDim(std::max(1000L, d.NumberOfConstraints));
        return failed;
    }
}

bool IsInputFileWinner(const Typology& typology, long form, long candidate) {
    return candidate == 1 && !typology.WinnerSetAside(form);
}

// ---- The whole run ----

void FindFactorialTypology(KestovState& state, const DataSet& data, long TmpFile, long DocFile, long HTMFile,
                           std::string* FileBeingOpened) {
    Typology typology = CopyDataSetForTypology(data, TmpFile, DocFile, HTMFile);
    typology.FileBeingOpened = FileBeingOpened;
    InsertWinnersAmongCandidates(typology);
    DecideOnAPrioriRankings(state, typology);
    PrintFactorialTypologyHeader(state, typology);
    if (CheckForDuplicateCandidates(state, typology)) MergeDuplicateCandidates(typology);
    SetAsideCandidatesThatCanNeverWin(typology);
    BuildOutputPatterns(state, typology);
    PutBackSetAsideCandidates(typology);
    PrintSummaryOfOutputPatterns(state, typology);
    if (state.Options.mnuFTSumFile) WriteFTSumFile(state, typology);
    if (state.Options.mnuCompactFTFile) WriteCompactSumFile(state, typology);
    ComputeTOrder(state, typology);
    if (state.Options.mnuIncludeRankingInFTResults) ListOutputPatternsWithRankings(state, typology);
    ShowReloadItem(state);
}

}  // namespace kestov
