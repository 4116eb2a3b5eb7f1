// The factorial typology search and its driver.
#include "typology/FactorialTypology.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>

#include "data/CurrentFile.h"
#include "data/DataSetSizing.h"
#include "data/KestovState.h"
#include "data/TextHelpers.h"
#include "platform/Machine.h"
#include "platform/RunTimeError.h"
#include "ranking/APrioriRankings.h"
#include "results/HTMLEscape.h"
#include "results/IPAToPlainText.h"
#include "results/ResultFiles.h"
#include "typology/ComparisonRows.h"
#include "typology/TypologyReport.h"
#include "typology/TypologySideFiles.h"
#include "typology/ViolationRanks.h"

namespace kestov {

namespace {

constexpr const char* APrioriMenuItem = "mnuConstrainAlgorithmsByAPrioriRankings";
// The progress label while the summary and the side files are written.
constexpr const char* WritingTheResultsText = "Writing the results ...";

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

// The violations of one candidate, constraint by constraint (index k for constraint k).
struct CandidateViolations {
    const long* Row;
    CandidateViolations(const Array3<long>& V, long f, long c) : Row(&V(f, c, 0)) {}
    long operator()(long k) const { return Row[k]; }
};

// The a priori rankings as rows, "j dominates k" as W = {j}, L = {k}, kept reduced.
template <class Mask>
std::vector<ComparisonRow<Mask>> APrioriRows(const Array2<bool>* APriori, long NumberOfConstraints) {
    std::vector<ComparisonRow<Mask>> rows;
    if (!APriori) return rows;
    const long bound = std::min({APriori->UBound(1), APriori->UBound(2), NumberOfConstraints});
    for (long j = 1; j <= bound; ++j)
        for (long k = 1; k <= bound; ++k) {
            if (!(*APriori)(j, k)) continue;
            ComparisonRow<Mask> row{EmptyMask(Mask{}, NumberOfConstraints),
                                    EmptyMask(Mask{}, NumberOfConstraints)};
            AddConstraint(row.W, j);
            AddConstraint(row.L, k);
            AddUnlessEntailed(rows, row);
        }
    return rows;
}

template <class Mask>
std::vector<ComparisonRow<Mask>> APrioriRows(const Typology& typology) {
    return APrioriRows<Mask>(typology.UseAPrioriRankings ? &typology.APrioriRankingsTable : nullptr,
                             typology.Data.NumberOfConstraints);
}

// Adds to `rows` the rows of candidate `chosen` of form f against each other candidate 1..count.
template <class Mask>
void AddRowsAgainstRivals(std::vector<ComparisonRow<Mask>>& rows, const Array3<long>& V, long f, long chosen,
                          long count, long NumberOfConstraints) {
    const CandidateViolations winner(V, f, chosen);
    for (long r = 1; r <= count; ++r)
        if (r != chosen)
            AddUnlessEntailed(
                rows, CompareCandidates<Mask>(winner, CandidateViolations(V, f, r), NumberOfConstraints));
}

// Each candidate's rows against the other candidates of its input as they are listed now, kept
// reduced, made when first asked for.
template <class Mask>
class RowsOfCandidates {
  public:
    explicit RowsOfCandidates(const DataSet& d) : d_(d), rows_(static_cast<size_t>(d.NumberOfForms + 1)) {
        for (long f = 1; f <= d.NumberOfForms; ++f)
            rows_[static_cast<size_t>(f)].resize(static_cast<size_t>(d.NumberOfRivals(f) + 1));
    }
    const std::vector<ComparisonRow<Mask>>& operator()(long f, long c) { return Made(f, c).Rows; }
    // The same number for candidates whose rows are the same, wherever they are.
    long SetNumber(long f, long c) { return Made(f, c).Set; }

  private:
    struct Entry {
        bool Made = false;
        std::vector<ComparisonRow<Mask>> Rows;
        long Set = 0;
    };
    static size_t HashOf(const std::vector<ComparisonRow<Mask>>& rows) {
        size_t hash = rows.size();
        for (const ComparisonRow<Mask>& row : rows) hash = HashMask(HashMask(hash, row.W), row.L);
        return hash;
    }
    static bool Same(const std::vector<ComparisonRow<Mask>>& a, const std::vector<ComparisonRow<Mask>>& b) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(),
                          [](const auto& x, const auto& y) { return x.W == y.W && x.L == y.L; });
    }
    Entry& Made(long f, long c) {
        Entry& entry = rows_[static_cast<size_t>(f)][static_cast<size_t>(c)];
        if (!entry.Made) {
            AddRowsAgainstRivals(entry.Rows, d_.RivalViolations, f, c, d_.NumberOfRivals(f),
                                 d_.NumberOfConstraints);
            std::sort(entry.Rows.begin(), entry.Rows.end(), RowLess<Mask>);
            // The first entry made with each set of rows stands for it; the entries never move.
            std::vector<const Entry*>& same = firstWith_[HashOf(entry.Rows)];
            const auto found = std::find_if(same.begin(), same.end(),
                                            [&](const Entry* e) { return Same(e->Rows, entry.Rows); });
            if (found != same.end()) {
                entry.Set = (*found)->Set;
            } else {
                entry.Set = ++sets_;
                same.push_back(&entry);
            }
            entry.Made = true;
        }
        return entry;
    }
    const DataSet& d_;
    std::vector<std::vector<Entry>> rows_;
    std::unordered_map<size_t, std::vector<const Entry*>> firstWith_;
    long sets_ = 0;
};

// Under a total order of the constraints (first highest), or of those of them on which the
// candidates compared can differ: below 0 when candidate a does better than b, above 0 when worse,
// 0 when their violations are the same.
long CompareUnderOrder(const std::vector<long>& order, const CandidateViolations& a,
                       const CandidateViolations& b) {
    for (const long k : order)
        if (a(k) != b(k)) return a(k) - b(k);
    return 0;
}

// For each form (index 0 unused), the constraints on which two of its candidates differ, as a mask
// and as a list from the lowest number up. No comparison of two of its candidates turns on any
// other constraint.
template <class Mask>
struct ConstraintsThatDiffer {
    std::vector<Mask> Within;
    std::vector<std::vector<long>> Listed;

    explicit ConstraintsThatDiffer(const DataSet& d)
        : Within(static_cast<size_t>(d.NumberOfForms + 1), EmptyMask(Mask{}, d.NumberOfConstraints)),
          Listed(static_cast<size_t>(d.NumberOfForms + 1)) {
        for (long f = 1; f <= d.NumberOfForms; ++f)
            for (long k = 1; k <= d.NumberOfConstraints; ++k)
                for (long c = 2; c <= d.NumberOfRivals(f); ++c)
                    if (d.RivalViolations(f, c, k) != d.RivalViolations(f, 1, k)) {
                        AddConstraint(Within[static_cast<size_t>(f)], k);
                        Listed[static_cast<size_t>(f)].push_back(k);
                        break;
                    }
    }
    // The row of two candidates of form f, as CompareCandidates makes it.
    template <class Violations>
    ComparisonRow<Mask> Compare(long f, const Violations& chosen, const Violations& rival,
                                long NumberOfConstraints) const {
        const std::vector<long>& listed = Listed[static_cast<size_t>(f)];
        // Where every constraint can differ, the straight run over them is the quicker.
        if (static_cast<long>(listed.size()) == NumberOfConstraints)
            return CompareCandidates<Mask>(chosen, rival, NumberOfConstraints);
        return CompareCandidatesOn<Mask>(chosen, rival, listed.data(), listed.data() + listed.size(),
                                         NumberOfConstraints);
    }
};

// Whether the run compares ranks: its data set, the candidates set aside included, has the
// counts for them to pay (ViolationRanks::WorthMaking).
bool RanksWorthMaking(const Typology& typology) {
    const DataSet& d = typology.Data;
    std::size_t candidates = 0;
    for (long f = 1; f <= d.NumberOfForms; ++f)
        candidates += static_cast<std::size_t>(std::max(0L, d.NumberOfRivals(f))) +
                      (static_cast<std::size_t>(f) < typology.SetAside.size()
                           ? typology.SetAside[static_cast<std::size_t>(f)].size()
                           : 0);
    return candidates * static_cast<std::size_t>(std::max(0L, d.NumberOfConstraints)) >=
           ViolationRanks::WorthMaking;
}

// The row of candidates a and b of form f: from the ranks where they can be used (up to 64
// constraints, sixteen at a step; beyond that over the constraints that differ in the form), else
// from the counts.
template <class Mask>
ComparisonRow<Mask> CompareInForm(const ConstraintsThatDiffer<Mask>& differ, const ViolationRanks& ranks,
                                  const Array3<long>& V, long f, long a, long b, long NumberOfConstraints) {
    if (!ranks.Usable())
        return differ.Compare(f, CandidateViolations(V, f, a), CandidateViolations(V, f, b),
                              NumberOfConstraints);
    if constexpr (std::is_same_v<Mask, NarrowMask>)
        return ranks.NarrowRow(f, a, b);
    else
        return differ.Compare(f, ranks(f, a), ranks(f, b), NumberOfConstraints);
}

// The candidates of one form grouped by their violations: for each candidate, the first one with
// the same violations, and for that first one all of them in order.
struct CandidatesOfOneForm {
    long Count = 0;
    std::vector<long> FirstWithTheSame;
    std::vector<std::vector<long>> WithTheSame;

    CandidatesOfOneForm() = default;
    CandidatesOfOneForm(const DataSet& d, long f)
        : Count(d.NumberOfRivals(f)),
          FirstWithTheSame(static_cast<size_t>(Count + 1)),
          WithTheSame(static_cast<size_t>(Count + 1)) {
        for (long k = 1; k <= Count; ++k) {
            long first = k;
            for (long j = 1; j < k && first == k; ++j)
                if (FirstWithTheSame[static_cast<size_t>(j)] == j && SameViolations(d, f, j, k)) first = j;
            FirstWithTheSame[static_cast<size_t>(k)] = first;
            WithTheSame[static_cast<size_t>(first)].push_back(k);
        }
    }
    const std::vector<long>& SameAs(long k) const {
        return WithTheSame[static_cast<size_t>(FirstWithTheSame[static_cast<size_t>(k)])];
    }
};

// The reduced rows of a partial pattern, and what was found of them: whether they entail every
// row of a candidate's row set (RowsOfCandidates::SetNumber).
template <class Mask>
struct RowsOfAPattern {
    std::vector<ComparisonRow<Mask>> Rows;
    std::vector<std::pair<long, bool>> Entailed;

    void Assign(const std::vector<ComparisonRow<Mask>>& rows) {
        Rows.assign(rows.begin(), rows.end());
        Entailed.clear();
    }
    std::optional<bool> EntailsSet(long set) const {
        for (const auto& [s, answer] : Entailed)
            if (s == set) return answer;
        return std::nullopt;
    }
};

// Whether the memory left would do for `bytes` more patterns, with some kept free for the system
// and, for what the report and side files hold of their own, half what the patterns held take.
// Asking the system costs more than a small typology's whole search (it reads several files of
// /proc and the control groups), and a table of a few megabytes never decides whether the machine
// has room, so the system is asked only once the table passes that size.
bool MemoryWouldRemainFor(const Typology& typology, size_t bytes, size_t held) {
    constexpr double Reserve = 64.0 * 1024 * 1024;
    constexpr size_t SmallTable = 4 * 1024 * 1024;
    if (!typology.MemoryLeft && bytes + held <= SmallTable) return true;
    const double left = typology.MemoryLeft ? typology.MemoryLeft() : MemoryLeftForTheProgram();
    return left >= static_cast<double>(bytes) + Reserve + static_cast<double>(held) / 2;
}

// Candidates considered between two yields to the event loop, within a form as between forms:
// a few milliseconds of work at most, so the window answers at once.
constexpr long CandidatesBetweenYields = 256;

// Builds the patterns depth first: a partial pattern of forms 1..t - 1 is extended by each
// candidate of form t that can join it, in candidate order, and each extension is completed before
// the next candidate is tried. The complete patterns thus come in the order of their candidate
// indices, form 1 first, and only the rows of the patterns on the way to the current one are
// held. A partial pattern keeps the reduced rows of its chosen candidates (with the a priori
// rankings) and an order under which they all win. Extending it by a candidate of the next form:
// the candidate that wins under that order passes without a test, and so does any candidate with
// the same violations. When the kept rows entail that winner's own rows, no other candidate can
// win and the rows stay as they are. Otherwise a candidate that the kept rows already make lose to
// that winner fails without a test, and any other is tested by demotion over the kept rows and its
// own.
template <class Mask>
class PatternBuilder {
  public:
    using Row = ComparisonRow<Mask>;
    using Rows = RowsOfAPattern<Mask>;

    PatternBuilder(KestovState& state, const Typology& typology, OutputPatternTable& table)
        : state_(state),
          typology_(typology),
          d_(typology.Data),
          F_(typology.Data.NumberOfForms),
          N_(typology.Data.NumberOfConstraints),
          table_(table),
          rowsOf_(typology.Data),
          forms_(static_cast<size_t>(F_ + 1)),
          levels_(static_cast<size_t>(F_ + 1)),
          chosen_(static_cast<size_t>(F_ + 1)),
          found_(static_cast<size_t>(F_ + 1)),
          shown_(static_cast<size_t>(F_ + 1), 0),
          differ_(typology.Data),
          ranks_(typology.Data, RanksWorthMaking(typology)),
          apriori_(APrioriRows<Mask>(typology)) {
        for (long f = 2; f <= F_; ++f) forms_[static_cast<size_t>(f)] = CandidatesOfOneForm(d_, f);
    }

    void Build() {
        Level& first = levels_[1];
        for (long k = 1; k <= d_.NumberOfRivals(1); ++k) {
            if (F_ > 1) {
                rows_ = apriori_;
                for (const Row& row : rowsOf_(1, k)) AddUnlessEntailed(rows_, row);
                first.Own.Assign(rows_);
                trial_ = rows_;
                DemoteTrialRows();
                first.OwnStrata = strataFound_;
            }
            Join(1, k, first.Own, first.OwnStrata);
        }
        // The room the patterns of the longest list of one length would have taken, had the
        // lists been built length after length.
        table_.MakeRoomFor(*std::max_element(found_.begin(), found_.end()));
    }

  private:
    // What the extensions of one partial pattern of forms 1..t - 1 by a candidate of form t hold
    // while their own extensions are made: the rows and strata of the last one tested, and the rows
    // that the candidates passing without a test share.
    struct Level {
        Rows Own, Winners;
        std::vector<Mask> OwnStrata;
    };

    // Candidate k of form t joins the pattern of forms 1..t - 1 on the way, with `rows` and the
    // `strata` of a ranking for the pattern it makes; a complete pattern goes into the table.
    void Join(long t, long k, Rows& rows, const std::vector<Mask>& strata) {
        chosen_[static_cast<size_t>(t)] = k;
        ++found_[static_cast<size_t>(t)];
        if (t < F_) {
            ExtendBy(t + 1, rows, strata);
            return;
        }
        if (const size_t bytes = table_.BytesForNextPattern();
            bytes > 0 && !MemoryWouldRemainFor(typology_, bytes, table_.BytesHeld()))
            throw TypologyStopped{true};
        const long added = table_.AddPattern();
        for (long f = 1; f <= F_; ++f) table_(f, added) = chosen_[static_cast<size_t>(f)];
    }

    // One more candidate considered; a yield to the event loop at the rhythm of the search.
    void Considered() { yields_.Step(); }

    void ExtendBy(long t, Rows& kept, const std::vector<Mask>& keptStrata) {
        if (!shown_[static_cast<size_t>(t)]) {
            // The label names each form once, when the search first reaches it.
            shown_[static_cast<size_t>(t)] = 1;
            state_.UI().ShowProgress("Doing form #" + std::to_string(t) + " out of " + std::to_string(F_));
            YieldDuringTypology(state_);
        }
        const CandidatesOfOneForm& form = forms_[static_cast<size_t>(t)];
        // An input without candidates (all set aside) ends every pattern.
        if (form.Count == 0) return;
        keptFirst_ = kept.Rows.data();
        keptLast_ = keptFirst_ + kept.Rows.size();
        // The constraints from highest to lowest, by stratum and by number within a stratum; only
        // those on which the form's candidates differ can tell them apart.
        order_.clear();
        for (const Mask& stratum : keptStrata) {
            Mask differing = stratum;
            Intersect(differing, differ_.Within[static_cast<size_t>(t)]);
            ForEachConstraint(differing, [this](long k) { order_.push_back(k); });
        }
        long best = 1;
        if (ranks_.Usable()) {
            best = ranks_.BestUnderOrder(t, form.Count, order_);
        } else {
            for (long k = 2; k <= form.Count; ++k)
                if (CompareUnderOrder(order_, Violations(t, k), Violations(t, best)) < 0) best = k;
        }
        const std::vector<long>& winners = form.SameAs(best);
        const std::vector<Row>& winnersRows = rowsOf_(t, best);

        const long winnersSet = rowsOf_.SetNumber(t, best);
        std::optional<bool> decided = kept.EntailsSet(winnersSet);
        if (!decided) {
            decided = std::all_of(winnersRows.begin(), winnersRows.end(),
                                  [&](const Row& row) { return EntailedByKept(row); });
            kept.Entailed.emplace_back(winnersSet, *decided);
        }
        if (*decided) {
            for (long k : winners) {
                Considered();
                Join(t, k, kept, keptStrata);
            }
            return;
        }

        const bool lastForm = t == F_;
        Level& level = levels_[static_cast<size_t>(t)];
        bool winnersMade = false;
        for (long k = 1; k <= form.Count; ++k) {
            Considered();
            // The extensions made in between moved the kept rows' place in the scratch rows.
            keptFirst_ = kept.Rows.data();
            keptLast_ = keptFirst_ + kept.Rows.size();
            if (form.FirstWithTheSame[static_cast<size_t>(k)] == winners.front()) {
                if (!winnersMade && !lastForm) level.Winners.Assign(KeptAnd(winnersRows));
                winnersMade = true;
                Join(t, k, level.Winners, keptStrata);
                continue;
            }
            if (EntailedByKept(CompareInForm(differ_, ranks_, d_.RivalViolations, t, best, k, N_))) continue;
            const std::vector<Row>& added = rowsOf_(t, k);
            trial_.assign(keptFirst_, keptLast_);
            trial_.insert(trial_.end(), added.begin(), added.end());
            if (!DemoteTrialRows()) continue;
            if (!lastForm) {
                level.OwnStrata = strataFound_;
                level.Own.Assign(KeptAnd(added));
            }
            Join(t, k, level.Own, level.OwnStrata);
        }
    }

    bool EntailedByKept(const Row& row) const { return SomeRowEntails(keptFirst_, keptLast_, row); }

    // Demotion over the trial rows; when it finds a ranking, its strata are in strataFound_.
    bool DemoteTrialRows() {
        strataFound_.clear();
        return DemoteOverRowsInStrata(trial_, N_, [this](long, const Mask& m) { strataFound_.push_back(m); })
            .Converged;
    }

    // The kept rows with `added`, kept reduced (in scratch rows, valid until the next call).
    const std::vector<Row>& KeptAnd(const std::vector<Row>& added) {
        rows_.assign(keptFirst_, keptLast_);
        for (const Row& row : added) AddUnlessEntailed(rows_, row);
        return rows_;
    }

    CandidateViolations Violations(long f, long c) const {
        return CandidateViolations(d_.RivalViolations, f, c);
    }

    KestovState& state_;
    const Typology& typology_;
    const DataSet& d_;
    const long F_, N_;
    OutputPatternTable& table_;
    RowsOfCandidates<Mask> rowsOf_;
    std::vector<CandidatesOfOneForm> forms_;
    std::vector<Level> levels_;
    std::vector<long> chosen_;  // the candidates of the pattern on the way, by form
    std::vector<long> found_;   // by form f, the patterns of forms 1..f found so far
    std::vector<char> shown_;   // by form: its label was shown
    TypologyYields yields_{state_, CandidatesBetweenYields};
    const Row* keptFirst_ = nullptr;
    const Row* keptLast_ = nullptr;
    std::vector<Row> rows_, trial_;
    const ConstraintsThatDiffer<Mask> differ_;
    ViolationRanks ranks_;
    std::vector<Mask> strataFound_;
    std::vector<long> order_;
    const std::vector<Row> apriori_;
};

template <class Mask>
void BuildOutputPatternsOverRows(KestovState& state, Typology& typology) {
    PatternBuilder<Mask>(state, typology, typology.Patterns).Build();
}
// The rankability test over forms 1..FormsToTest of arrays handed in.
template <class Mask>
bool ChosenCandidatesAreRankable(long FormsToTest, const Array1<long>& NumberOfCandidates,
                                 const Array1<long>& Chosen, const Array3<long>& V, long NumberOfConstraints,
                                 const Array2<bool>* APriori) {
    std::vector<ComparisonRow<Mask>> rows = APrioriRows<Mask>(APriori, NumberOfConstraints);
    for (long f = 1; f <= FormsToTest; ++f)
        AddRowsAgainstRivals(rows, V, f, Chosen(f), NumberOfCandidates(f), NumberOfConstraints);
    return DemoteOverRows(rows, NumberOfConstraints);
}

void ShowReloadItem(KestovState& state) {
    state.UI().SetCaption("mnuReload", "Reload " + state.File.FileName + state.File.FileSuffix);
    state.UI().SetMenuVisible("mnuReload", true);
}

}  // namespace

// ---- The pattern table ----

namespace {
// About half a megabyte a block.
constexpr long EntriesPerBlock = 65536;
// The first block's room at the start: 2 to this power patterns.
constexpr size_t FirstShift = 7;
}  // namespace

void OutputPatternTable::Reset(long forms) {
    forms_ = std::max(0L, forms);
    capacity_ = InitialCapacity;
    blockShift_ = 0;
    while ((size_t{2} << blockShift_) * static_cast<size_t>(forms_ + 1) <=
           static_cast<size_t>(EntriesPerBlock))
        ++blockShift_;
    shift_ = std::min(blockShift_, FirstShift);
    mask_ = (size_t{1} << shift_) - 1;
    blocks_.clear();
    NumberOfOutputPatterns = 0;
}

void OutputPatternTable::StoreUpTo(long pattern) {
    while (static_cast<size_t>(pattern) >= Stored()) {
        if (blocks_.size() == 1 && shift_ < blockShift_)
            GrowFirstBlock();
        else
            blocks_.emplace_back((size_t{1} << shift_) * static_cast<size_t>(forms_ + 1), 0L);
    }
}

void OutputPatternTable::GrowFirstBlock() {
    const size_t held = size_t{1} << shift_;
    std::vector<long> grown(2 * held * static_cast<size_t>(forms_ + 1), 0L);
    for (size_t f = 0; f <= static_cast<size_t>(forms_); ++f)
        std::copy_n(blocks_[0].data() + (f << shift_), held, grown.data() + (f << (shift_ + 1)));
    blocks_[0] = std::move(grown);
    ++shift_;
    mask_ = (size_t{1} << shift_) - 1;
}

long OutputPatternTable::AddPattern() {
    ++NumberOfOutputPatterns;
    if (NumberOfOutputPatterns > capacity_) capacity_ = std::max(1L, capacity_) * 2;
    StoreUpTo(NumberOfOutputPatterns);
    return NumberOfOutputPatterns;
}

void OutputPatternTable::MakeRoomFor(long patterns) {
    while (capacity_ < patterns) capacity_ = std::max(1L, capacity_) * 2;
}

size_t OutputPatternTable::BytesForNextPattern() const {
    if (static_cast<size_t>(NumberOfOutputPatterns) + 1 < Stored()) return 0;
    const size_t shift = blocks_.size() == 1 && shift_ < blockShift_ ? shift_ + 1 : shift_;
    return (size_t{1} << shift) * static_cast<size_t>(forms_ + 1) * sizeof(long);
}

size_t OutputPatternTable::BytesHeld() const {
    return Stored() * static_cast<size_t>(forms_ + 1) * sizeof(long);
}

// ---- Yielding and stopping ----

std::string TypologyStoppedText(const TypologyStopped& stop) {
    if (stop.OutOfMemory)
        return "The factorial typology was stopped before it was done: its output patterns would need more "
               "memory than this computer has left.";
    return "The factorial typology was stopped before it was done.";
}

void YieldDuringTypology(KestovState& state) {
    state.UI().DoEvents();
    if (state.StopRunningFactorialTypology) throw TypologyStopped{};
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
    std::optional<bool>* given = typology.Retry ? &typology.Retry->MergeDuplicates : nullptr;
    MsgBoxResult answer;
    if (given && given->has_value()) {
        answer = **given ? MsgBoxResult::Yes : MsgBoxResult::No;
    } else {
        answer = state.UI().MsgBox(
            "There are candidates for the same input that have exactly the same violations.  This usually "
            "produces unreliable results. Pick Yes to deal with this by merging the duplicates into a "
            "single virtual candidate, No to proceed without merging, and Cancel to exit Kestov.",
            MsgBoxButtons::YesNoCancel, MsgBoxIcon::Exclamation, "Kestov:  Problem with your input file");
        if (given && (answer == MsgBoxResult::Yes || answer == MsgBoxResult::No))
            *given = answer == MsgBoxResult::Yes;
    }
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
    return WithMaskFor(NumberOfConstraints, [&](auto mask) {
        return ChosenCandidatesAreRankable<decltype(mask)>(FormsToTest, NumberOfCandidates, Chosen,
                                                           CandidateViolations, NumberOfConstraints, nullptr);
    });
}

bool PatternIsRankableWithAPrioriRankings(long FormsToTest, const Array1<long>& NumberOfCandidates,
                                          const Array1<long>& Chosen, const Array3<long>& CandidateViolations,
                                          long NumberOfConstraints, const Array2<bool>& APriori) {
    return WithMaskFor(NumberOfConstraints, [&](auto mask) {
        return ChosenCandidatesAreRankable<decltype(mask)>(
            FormsToTest, NumberOfCandidates, Chosen, CandidateViolations, NumberOfConstraints, &APriori);
    });
}

bool PatternIsRankable(const Typology& typology, long FormsToTest, const Array1<long>& Chosen) {
    const DataSet& d = typology.Data;
    if (typology.UseAPrioriRankings)
        return PatternIsRankableWithAPrioriRankings(FormsToTest, d.NumberOfRivals, Chosen, d.RivalViolations,
                                                    d.NumberOfConstraints, typology.APrioriRankingsTable);
    return PatternIsRankable(FormsToTest, d.NumberOfRivals, Chosen, d.RivalViolations, d.NumberOfConstraints);
}

namespace {

// Each candidate in list order is tested against the candidates not yet set aside, the later ones
// included; the candidates that can win then close up in their order.
template <class Mask>
void SetAsideOverRows(Typology& typology) {
    DataSet& d = typology.Data;
    const long N = d.NumberOfConstraints;
    const std::vector<ComparisonRow<Mask>> apriori = APrioriRows<Mask>(typology);
    const ConstraintsThatDiffer<Mask> differ(d);
    const ViolationRanks ranks(d, RanksWorthMaking(typology));
    std::vector<ComparisonRow<Mask>> rows;
    std::vector<char> setAside;
    for (long f = 1; f <= d.NumberOfForms; ++f) {
        const long count = d.NumberOfRivals(f);
        setAside.assign(static_cast<size_t>(count + 1), 0);
        for (long j = 1; j <= count; ++j) {
            const CandidateViolations own(d.RivalViolations, f, j);
            rows = apriori;
            bool canWin = true;
            for (long r = 1; r <= count && canWin; ++r) {
                if (r == j || setAside[static_cast<size_t>(r)]) continue;
                ComparisonRow<Mask> row = CompareInForm(differ, ranks, d.RivalViolations, f, j, r, N);
                if (IsEmpty(row.L)) continue;
                // A rival as good everywhere and better somewhere beats the candidate under every ranking.
                if (IsEmpty(row.W)) canWin = false;
                rows.push_back(std::move(row));
            }
            if (canWin) canWin = DemoteOverRows(rows, N);
            if (canWin) continue;
            // The input file's winner is always the first candidate tested.
            if (j == 1) typology.WinnerSetAside(f) = true;
            setAside[static_cast<size_t>(j)] = 1;
            SetAsideCandidate aside;
            aside.Name = d.Rival(f, j);
            aside.Frequency = d.RivalFrequency(f, j);
            aside.Violations.assign(static_cast<size_t>(N + 1), 0);
            for (long k = 1; k <= N; ++k) aside.Violations[static_cast<size_t>(k)] = own(k);
            typology.SetAside[static_cast<size_t>(f)].push_back(std::move(aside));
        }
        long kept = 0;
        for (long j = 1; j <= count; ++j)
            if (!setAside[static_cast<size_t>(j)]) {
                ++kept;
                if (kept != j) MoveCandidate(d, f, j, kept);
            }
        d.NumberOfRivals(f) = kept;
    }
}

template <class Mask>
std::function<PatternRanking(const Array1<long>&)> RankerOverRows(const Typology& typology) {
    const DataSet& d = typology.Data;
    const long N = d.NumberOfConstraints;
    auto rowsOf = std::make_shared<RowsOfCandidates<Mask>>(d);
    auto apriori = std::make_shared<const std::vector<ComparisonRow<Mask>>>(APrioriRows<Mask>(typology));
    return [&d, N, rowsOf, apriori](const Array1<long>& Chosen) {
        std::vector<ComparisonRow<Mask>> rows = *apriori;
        for (long f = 1; f <= d.NumberOfForms; ++f) {
            const std::vector<ComparisonRow<Mask>>& own = (*rowsOf)(f, Chosen(f));
            rows.insert(rows.end(), own.begin(), own.end());
        }
        std::vector<long> stratum(static_cast<size_t>(N + 1), 0);
        PatternRanking ranking;
        ranking.ConvergenceFlag = DemoteOverRows(rows, N, stratum.data(), &ranking.NumberOfStrata);
        // Room for at least as many constraints as a strict ranking holds, and for all of them.
        ranking.Stratum.ReDim(std::max(1000L, N));
        for (long k = 1; k <= N; ++k) ranking.Stratum(k) = stratum[static_cast<size_t>(k)];
        return ranking;
    };
}

}  // namespace

void SetAsideCandidatesThatCanNeverWin(Typology& typology) {
    WithMaskFor(typology.Data.NumberOfConstraints,
                [&](auto mask) { SetAsideOverRows<decltype(mask)>(typology); });
}

void BuildOutputPatterns(KestovState& state, Typology& typology) {
    typology.Patterns.Reset(typology.Data.NumberOfForms);
    if (typology.Data.NumberOfForms < 1) return;
    WithMaskFor(typology.Data.NumberOfConstraints,
                [&](auto mask) { BuildOutputPatternsOverRows<decltype(mask)>(state, typology); });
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

OutputPatternRanker::OutputPatternRanker(const Typology& typology)
    : rank_(WithMaskFor(typology.Data.NumberOfConstraints,
                        [&](auto mask) { return RankerOverRows<decltype(mask)>(typology); })) {}

PatternRanking RankOutputPattern(KestovState& state, const Typology& typology, const Array1<long>& Chosen) {
    return RankOutputPattern(state, typology, OutputPatternRanker(typology), Chosen);
}

PatternRanking RankOutputPattern(KestovState& state, const Typology& typology,
                                 const OutputPatternRanker& ranker, const Array1<long>& Chosen) {
    try {
        return ranker(Chosen);
    } catch (const RunTimeError&) {
        state.UI().MsgBox(
            "Program error.  You can ask for help at " + state.SupportContact +
                ", specifying error #44487.  Please send a copy of your input file with your message.",
            MsgBoxButtons::OK, MsgBoxIcon::Critical);
        PatternRanking failed;
        failed.Stratum.ReDim(std::max(1000L, typology.Data.NumberOfConstraints));
        return failed;
    }
}

std::vector<std::vector<bool>> CandidatesChosen(const Typology& typology) {
    const DataSet& d = typology.Data;
    const OutputPatternTable& patterns = typology.Patterns;
    std::vector<std::vector<bool>> chosen(static_cast<size_t>(d.NumberOfForms + 1));
    // Marked a byte each, which is quicker than setting bits one pattern at a time.
    std::vector<char> marks;
    for (long f = 1; f <= d.NumberOfForms; ++f) {
        marks.assign(static_cast<size_t>(d.NumberOfRivals(f) + 1), 0);
        patterns.ForEachPatternOf(
            f, 1, patterns.NumberOfOutputPatterns,
            [&](long, long candidate, const auto&) { marks[static_cast<size_t>(candidate)] = 1; });
        chosen[static_cast<size_t>(f)].assign(marks.begin(), marks.end());
    }
    return chosen;
}

bool IsInputFileWinner(const Typology& typology, long form, long candidate) {
    return candidate == 1 && !typology.WinnerSetAside(form);
}

// ---- The whole run ----

void FindFactorialTypology(KestovState& state, const DataSet& data, long TmpFile, long DocFile, long HTMFile,
                           TypologyRetry* retry) {
    Typology typology = CopyDataSetForTypology(data, TmpFile, DocFile, HTMFile);
    typology.Retry = retry;
    InsertWinnersAmongCandidates(typology);
    DecideOnAPrioriRankings(state, typology);
    PrintFactorialTypologyHeader(state, typology);
    if (CheckForDuplicateCandidates(state, typology)) MergeDuplicateCandidates(typology);
    SetAsideCandidatesThatCanNeverWin(typology);
    BuildOutputPatterns(state, typology);
    PutBackSetAsideCandidates(typology);
    state.UI().ShowProgress(WritingTheResultsText);
    YieldDuringTypology(state);
    PrintSummaryOfOutputPatterns(state, typology);
    if (state.Options.mnuFTSumFile) WriteFTSumFile(state, typology);
    if (state.Options.mnuCompactFTFile) WriteCompactSumFile(state, typology);
    ComputeTOrder(state, typology);
    if (state.Options.mnuIncludeRankingInFTResults) ListOutputPatternsWithRankings(state, typology);
    ShowReloadItem(state);
}

}  // namespace kestov
