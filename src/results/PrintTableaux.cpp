// The tableau printer: preparation of the working copies, their order, the choice of orientation,
// and the printing of every form's tableau.
#include "results/PrintTableaux.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "platform/TextEncoding.h"
#include "results/NormalTableau.h"
#include "results/ResultFiles.h"
#include "results/SortedCopy.h"
#include "results/SwitchedAxesTableau.h"

namespace kestov {

namespace {

// The header width above which a form's tableau may be printed with switched axes.
constexpr long kWidestNormalHeader = 75;

void PrintEachTableau(KestovState& state, const DataSet& data, const TableauWorkingCopy& t, long TmpFile,
                      long DocFile, long HTMFile, bool RunningFactorialTypology) {
    if (state.AlgorithmName == "GLA" && !RunningFactorialTypology) {
        state.Files().PrintLine(static_cast<int>(DocFile), "\\ks");
        PrintLevel1Header(state, DocFile, TmpFile, HTMFile, "Tableaux");
        PrintParagraph(state, DocFile, TmpFile, HTMFile,
                       "The following are approximate tableaux for this ranking.  PARAOutputs are derived "
                       "simply by sorting the constraints by PARAtheir ranking value, with no stochastic "
                       "variation.");
        PrintParagraph(state, DocFile, TmpFile, HTMFile, "To diagnose variation, consult two things:");
        PrintParagraph(state, DocFile, TmpFile, HTMFile,
                       "--The candidate frequencies (which are the generated frequencies, not the input "
                       "frequencies).");
        PrintParagraph(state, DocFile, TmpFile, HTMFile,
                       "--The probability that each constraint outranks the next one down, given directly "
                       "after the constraint labels.");
    }
    for (long form = 1; form <= t.NumberOfForms; ++form) {
        // The options are read at each form, as they stand at the moment of the test.
        if (state.Options.optSwitchAll || (state.Options.optSwitchSomeAxes && t.SwitchAxes(form)))
            PrintOneTableauWithAxesSwitched(state, form, data, t, DocFile, TmpFile, HTMFile);
        else
            PrintOneTableau(state, form, data, t, DocFile, TmpFile, HTMFile);
    }
}

}  // namespace

void CopyTableauData(TableauWorkingCopy& t, const DataSet& data, const Array1<long>& Stratum) {
    const long F = std::max(0L, data.NumberOfForms);
    const long N = std::max(0L, data.NumberOfConstraints);
    // The rival axis is at least as long as the largest rival count, whatever bound the caller set.
    long rivalAxis = std::max(0L, data.MaximumNumberOfRivals);
    for (long f = 1; f <= F; ++f) rivalAxis = std::max(rivalAxis, data.NumberOfRivals(f));

    t.NumberOfForms = F;
    t.NumberOfConstraints = N;
    t.MaximumNumberOfRivals = rivalAxis;
    t.TableauConstraintName.ReDim(N);
    t.TableauAbbrev.ReDim(N);
    t.TableauStratum.ReDim(N);
    t.TableauWinnerViolations.ReDim(F, N);
    t.TableauRival.ReDim(F, rivalAxis);
    t.TableauRivalViolations.ReDim(F, rivalAxis, N);
    t.TableauRivalFrequency.ReDim(F, rivalAxis);

    for (long c = 1; c <= N; ++c) {
        t.TableauConstraintName(c) = data.ConstraintName(c);
        t.TableauAbbrev(c) = data.Abbrev(c);
        t.TableauStratum(c) = Stratum(c);
    }
    for (long f = 1; f <= F; ++f) {
        for (long c = 1; c <= N; ++c) t.TableauWinnerViolations(f, c) = data.WinnerViolations(f, c);
        for (long r = 1; r <= data.NumberOfRivals(f); ++r) {
            t.TableauRival(f, r) = data.Rival(f, r);
            t.TableauRivalFrequency(f, r) = data.RivalFrequency(f, r);
            for (long c = 1; c <= N; ++c) t.TableauRivalViolations(f, r, c) = data.RivalViolations(f, r, c);
        }
    }
}

void SortConstraintsByStratum(TableauWorkingCopy& t) {
    const long N = t.NumberOfConstraints;
    // The exchange sort runs on the column numbers; the columns are then moved once. The order it
    // leaves within a stratum is part of the printed result, so no library sort stands in for it.
    std::vector<long> column(static_cast<size_t>(N + 1));
    std::vector<long> stratum(static_cast<size_t>(N + 1));
    for (long c = 1; c <= N; ++c) {
        column[static_cast<size_t>(c)] = c;
        stratum[static_cast<size_t>(c)] = t.TableauStratum(c);
    }
    bool moved = false;
    for (long i = 1; i <= N; ++i) {
        for (long j = i + 1; j <= N; ++j) {
            if (stratum[static_cast<size_t>(j)] < stratum[static_cast<size_t>(i)]) {
                std::swap(stratum[static_cast<size_t>(i)], stratum[static_cast<size_t>(j)]);
                std::swap(column[static_cast<size_t>(i)], column[static_cast<size_t>(j)]);
                moved = true;
            }
        }
    }
    if (!moved) return;

    Array1<std::string> names(N), abbrevs(N);
    Array1<long> strata(N);
    Array2<long> winnerViolations(t.NumberOfForms, N);
    Array3<long> rivalViolations(t.NumberOfForms, t.MaximumNumberOfRivals, N);
    for (long c = 1; c <= N; ++c) {
        const long from = column[static_cast<size_t>(c)];
        names(c) = std::move(t.TableauConstraintName(from));
        abbrevs(c) = std::move(t.TableauAbbrev(from));
        strata(c) = t.TableauStratum(from);
    }
    for (long f = 1; f <= t.NumberOfForms; ++f) {
        for (long c = 1; c <= N; ++c)
            winnerViolations(f, c) = t.TableauWinnerViolations(f, column[static_cast<size_t>(c)]);
        for (long r = 1; r <= t.MaximumNumberOfRivals; ++r)
            for (long c = 1; c <= N; ++c)
                rivalViolations(f, r, c) = t.TableauRivalViolations(f, r, column[static_cast<size_t>(c)]);
    }
    t.TableauConstraintName = std::move(names);
    t.TableauAbbrev = std::move(abbrevs);
    t.TableauStratum = std::move(strata);
    t.TableauWinnerViolations = std::move(winnerViolations);
    t.TableauRivalViolations = std::move(rivalViolations);
}

namespace {

// Minima of the places' keys, for the first place from a given one whose key is below a bound.
class MinimumTree {
  public:
    explicit MinimumTree(const std::vector<long>& keys) : size_(1) {
        while (size_ < keys.size()) size_ *= 2;
        minimum_.assign(2 * size_, std::numeric_limits<long>::max());
        for (size_t p = 0; p < keys.size(); ++p) minimum_[size_ + p] = keys[p];
        for (size_t n = size_ - 1; n >= 1; --n) minimum_[n] = std::min(minimum_[2 * n], minimum_[2 * n + 1]);
    }
    void Set(size_t place, long key) {
        size_t n = size_ + place;
        minimum_[n] = key;
        for (n /= 2; n >= 1; n /= 2) minimum_[n] = std::min(minimum_[2 * n], minimum_[2 * n + 1]);
    }
    // The first place at or after `from` whose key is below `bound`; the tree's size when none is.
    size_t FirstBelow(size_t from, long bound) const { return Find(1, 0, size_, from, bound); }

  private:
    size_t Find(size_t node, size_t low, size_t high, size_t from, long bound) const {
        if (high <= from || minimum_[node] >= bound) return size_;
        if (high - low == 1) return low;
        const size_t middle = (low + high) / 2;
        const size_t left = Find(2 * node, low, middle, from, bound);
        return left != size_ ? left : Find(2 * node + 1, middle, high, from, bound);
    }
    size_t size_;
    std::vector<long> minimum_;
};

}  // namespace

std::vector<long> HarmonyOrder(long count, const std::function<int(long, long)>& compare) {
    const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
    std::vector<long> sorted(n);
    for (size_t i = 0; i < n; ++i) sorted[i] = static_cast<long>(i) + 1;
    std::stable_sort(sorted.begin(), sorted.end(), [&](long a, long b) { return compare(a, b) < 0; });
    // Ranks: equal items share one.
    std::vector<long> rank(n + 1);
    bool ties = false;
    for (size_t i = 0; i < n; ++i) {
        const bool same = i > 0 && compare(sorted[i - 1], sorted[i]) == 0;
        ties = ties || same;
        rank[static_cast<size_t>(sorted[i])] =
            i == 0 ? 0 : rank[static_cast<size_t>(sorted[i - 1])] + (same ? 0 : 1);
    }
    // Without equal items every sort gives the one order.
    if (!ties) return sorted;

    // Pass j leaves at place j the first of the smallest items after it. On the way each item that
    // is smaller than all before it (from place j on) takes the place of the next such item, the
    // first one going to the place of the second: a chain of strictly smaller items, no longer than
    // the number of different items.
    std::vector<long> item(n), key(n);
    for (size_t p = 0; p < n; ++p) {
        item[p] = static_cast<long>(p) + 1;
        key[p] = rank[p + 1];
    }
    MinimumTree tree(key);
    std::vector<size_t> chain;
    for (size_t j = 0; j < n; ++j) {
        chain.assign(1, j);
        for (size_t k = tree.FirstBelow(j + 1, key[j]); k < n; k = tree.FirstBelow(k + 1, key[k]))
            chain.push_back(k);
        if (chain.size() == 1) continue;
        const long lastItem = item[chain.back()], lastKey = key[chain.back()];
        for (size_t c = chain.size() - 1; c >= 1; --c) {
            item[chain[c]] = item[chain[c - 1]];
            key[chain[c]] = key[chain[c - 1]];
            tree.Set(chain[c], key[chain[c]]);
        }
        item[j] = lastItem;
        key[j] = lastKey;
        tree.Set(j, lastKey);
    }
    return item;
}

void SortCandidatesByHarmony(KestovState& state, TableauWorkingCopy& t, const DataSet& data) {
    if (!state.Options.mnuSortCandidatesByHarmony) return;
    state.UI().ShowProgress("Sorting candidate for tableaux ...");
    state.UI().DoEvents();

    const long N = t.NumberOfConstraints;
    for (long f = 1; f <= t.NumberOfForms; ++f) {
        const long R = data.NumberOfRivals(f);
        if (R < 2) continue;
        // Rows compared column by column in the stratum order; the first difference decides.
        const std::vector<long> order = HarmonyOrder(R, [&](long a, long b) {
            for (long c = 1; c <= N; ++c) {
                const long vA = t.TableauRivalViolations(f, a, c), vB = t.TableauRivalViolations(f, b, c);
                if (vA != vB) return vA < vB ? -1 : 1;
            }
            return 0;
        });
        // Position j holds rival row[j] of the working copy.
        std::vector<long> row(static_cast<size_t>(R + 1));
        bool moved = false;
        for (long r = 1; r <= R; ++r) {
            row[static_cast<size_t>(r)] = order[static_cast<size_t>(r - 1)];
            moved = moved || row[static_cast<size_t>(r)] != r;
        }
        if (!moved) continue;
        // Names, counts and frequencies move together, so every candidate keeps its own frequency.
        std::vector<std::string> names(static_cast<size_t>(R + 1));
        std::vector<double> frequencies(static_cast<size_t>(R + 1));
        std::vector<long> counts(static_cast<size_t>((R + 1) * (N + 1)));
        for (long r = 1; r <= R; ++r) {
            names[static_cast<size_t>(r)] = std::move(t.TableauRival(f, r));
            frequencies[static_cast<size_t>(r)] = t.TableauRivalFrequency(f, r);
            for (long c = 1; c <= N; ++c)
                counts[static_cast<size_t>(r * (N + 1) + c)] = t.TableauRivalViolations(f, r, c);
        }
        for (long r = 1; r <= R; ++r) {
            const long from = row[static_cast<size_t>(r)];
            t.TableauRival(f, r) = std::move(names[static_cast<size_t>(from)]);
            t.TableauRivalFrequency(f, r) = frequencies[static_cast<size_t>(from)];
            for (long c = 1; c <= N; ++c)
                t.TableauRivalViolations(f, r, c) = counts[static_cast<size_t>(from * (N + 1) + c)];
        }
    }
}

void DecideWhereToSwitchAxes(KestovState& state, TableauWorkingCopy& t, const DataSet& data) {
    t.HeaderWidth = 0;
    for (long c = 1; c <= t.NumberOfConstraints; ++c) t.HeaderWidth += CharLength(t.TableauAbbrev(c)) + 1;

    t.CandidateWidth.ReDim(t.NumberOfForms);
    for (long f = 1; f <= t.NumberOfForms; ++f) {
        long width = CharLength(data.Winner(f)) + 2;
        for (long r = 1; r <= data.NumberOfRivals(f); ++r) width += CharLength(t.TableauRival(f, r)) + 2;
        t.CandidateWidth(f) = width;
    }

    t.SwitchAxes.ReDim(t.NumberOfForms);
    if (t.HeaderWidth <= kWidestNormalHeader || !state.Options.optSwitchSomeAxes) return;
    // Every narrow form is marked, not only the first one found.
    for (long f = 1; f <= t.NumberOfForms; ++f)
        if (t.CandidateWidth(f) < t.HeaderWidth + 5) t.SwitchAxes(f) = true;
}

void SetShadingAndFatalMarks(TableauWorkingCopy& t) {
    t.ShadeCode = t.ShadeTableaux ? "\\sh" : "";
    t.FatalMark = t.MarkFatalViolations ? "!" : " ";
}

long FindDecisiveConstraint(long NumberOfConstraints, long form, const Array2<long>& WinnerViolations,
                            const Array1<long>& NumberOfRivals, const Array3<long>& RivalViolations,
                            long MaximumNumberOfRivals) {
    const long R = std::min(NumberOfRivals(form), MaximumNumberOfRivals);
    std::vector<bool> eliminated(static_cast<size_t>(std::max(0L, R) + 1), false);
    long remaining = std::max(0L, R);
    for (long c = 1; c <= NumberOfConstraints; ++c) {
        const long w = WinnerViolations(form, c);
        for (long r = 1; r <= R; ++r) {
            if (!eliminated[static_cast<size_t>(r)] && RivalViolations(form, r, c) > w) {
                eliminated[static_cast<size_t>(r)] = true;
                --remaining;
            }
        }
        if (remaining == 0) return c;
    }
    return 1000;
}

void PrintAllTableaux(KestovState& state, const DataSet& data, const Array1<long>& Stratum, long TmpFile,
                      long DocFile, long HTMFile, const std::string& /*AlgorithmLabel*/,
                      bool RunningFactorialTypology, long /*PatternNumber*/, bool ShadeTableaux,
                      bool MarkFatalViolations, SortedCopyRequest sortedCopy) {
    TableauWorkingCopy t;
    CopyTableauData(t, data, Stratum);
    SortConstraintsByStratum(t);
    SortCandidatesByHarmony(state, t, data);
    DecideWhereToSwitchAxes(state, t, data);
    t.ShadeTableaux = ShadeTableaux;
    t.MarkFatalViolations = MarkFatalViolations;
    SetShadingAndFatalMarks(t);
    PrintEachTableau(state, data, t, TmpFile, DocFile, HTMFile, RunningFactorialTypology);
    if (sortedCopy == SortedCopyRequest::WriteWhenOptionChecked && state.Options.mnuSaveAsTxtSortedByRank)
        SaveSortedCopyOfInputFile(state, t.NumberOfConstraints, t.TableauConstraintName, t.TableauAbbrev,
                                  t.TableauStratum, t.NumberOfForms, data.InputForm, data.Winner,
                                  t.TableauWinnerViolations, data.NumberOfRivals, t.TableauRival,
                                  t.TableauRivalViolations, data.WinnerFrequency, t.TableauRivalFrequency);
}

}  // namespace kestov
