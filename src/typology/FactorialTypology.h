// The factorial typology search: every output pattern (one candidate per input) that some ranking
// of the constraints derives. It works on its own copy of the data set, puts each winner among its
// candidates, optionally merges candidates with identical violations, sets aside candidates that
// can never win, and builds the patterns input by input, keeping a partial pattern only while a
// silent Recursive Constraint Demotion finds a ranking for it. The report, the side files and the
// t-order are in TypologyReport.h and TypologySideFiles.h.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/DataSet.h"
#include "data/KestovArray.h"

namespace kestov {

struct KestovState;

// A candidate found unable to win, kept aside during the search and put back after it.
struct SetAsideCandidate {
    std::string Name;
    std::vector<long> Violations;  // index 0 unused, then one count per constraint
    double Frequency = 0;
};

// The patterns found: OutputPattern(form, pattern) is the index of the candidate chosen for the
// form. The room for patterns starts at 100 and doubles whenever a pattern is added beyond it. The
// patterns are held in blocks of a fixed size taken from the system as the patterns come, so that
// growing the room moves none of them and takes no memory of its own. Only the first block, while it
// is the only one, starts small and doubles until it is a whole block, so that a typology of a few
// patterns takes a few kilobytes.
class OutputPatternTable {
  public:
    static constexpr long InitialCapacity = 100;

    // Empties the table for `forms` forms, with the initial room.
    void Reset(long forms);
    // Empties the table, keeping its room.
    void Clear() { NumberOfOutputPatterns = 0; }
    // Adds an empty pattern (doubling the room when it is full) and returns its number.
    long AddPattern();
    // Doubles the room until `patterns` patterns fit, as adding them one by one would.
    void MakeRoomFor(long patterns);
    // The bytes the next AddPattern takes from the system: a block's worth, or 0 when the pattern
    // fits in the blocks already held.
    size_t BytesForNextPattern() const;
    // The bytes the patterns' blocks hold.
    size_t BytesHeld() const;
    // Patterns 0..Capacity(); a pattern beyond those stored reads as 0.
    long& operator()(long form, long pattern) {
        Check(form, pattern);
        if (static_cast<size_t>(pattern) >= Stored()) StoreUpTo(pattern);
        return At(form, pattern);
    }
    long operator()(long form, long pattern) const {
        Check(form, pattern);
        return static_cast<size_t>(pattern) < Stored() ? At(form, pattern) : 0;
    }

    // The candidates of one pattern, form by form, read without finding the pattern's block again;
    // it stays good while no pattern is added and the table is not reset.
    class Column {
      public:
        long operator()(long form) const {
#ifdef KESTOV_CHECKED_ARRAYS
            if (form < 0 || form > forms_) detail::SubscriptOutOfRange();
#endif
            return at_[static_cast<size_t>(form) * stride_];
        }

      private:
        friend class OutputPatternTable;
        Column(const long* at, size_t stride, [[maybe_unused]] long forms) : at_(at), stride_(stride) {
#ifdef KESTOV_CHECKED_ARRAYS
            forms_ = forms;
#endif
        }
        const long* at_;
        size_t stride_;
#ifdef KESTOV_CHECKED_ARRAYS
        long forms_ = 0;
#endif
    };

    // Calls fn(pattern, candidate, column) for the patterns first..last of one form in order,
    // reading each block's run of the form's patterns straight through; column is the pattern's.
    template <class Fn>
    void ForEachPatternOf(long form, long first, long last, Fn&& fn) const {
        if (first > last) return;
        Check(form, first);
        Check(form, last);
        long p = first;
        const long stored = std::min(last, static_cast<long>(Stored()) - 1);
        const size_t stride = size_t{1} << shift_;
        while (p <= stored) {
            const size_t block = static_cast<size_t>(p) >> shift_;
            const long* start = blocks_[block].data();
            const long* run = start + (static_cast<size_t>(form) << shift_);
            const long end = std::min(stored, static_cast<long>(((block + 1) << shift_) - 1));
            for (; p <= end; ++p) {
                const size_t at = static_cast<size_t>(p) & mask_;
                fn(p, run[at], Column(start + at, stride, forms_));
            }
        }
        // A pattern beyond those stored reads as 0 for every form.
        static constexpr long NotStored = 0;
        for (; p <= last; ++p) fn(p, 0L, Column(&NotStored, 0, forms_));
    }

    long NumberOfOutputPatterns = 0;
    long Capacity() const { return capacity_; }
    long NumberOfForms() const { return forms_; }

  private:
    // A block holds 2 to the power shift_ patterns, form by form, so that one form's candidates
    // in successive patterns lie side by side.
    size_t Stored() const { return blocks_.size() << shift_; }
    void StoreUpTo(long pattern);
    // Doubles the room of the only block, which keeps its patterns.
    void GrowFirstBlock();
    long& At(long form, long pattern) {
        const size_t at = static_cast<size_t>(pattern);
        return blocks_[at >> shift_][(static_cast<size_t>(form) << shift_) + (at & mask_)];
    }
    long At(long form, long pattern) const {
        return const_cast<OutputPatternTable*>(this)->At(form, pattern);
    }
    void Check([[maybe_unused]] long form, [[maybe_unused]] long pattern) const {
#ifdef KESTOV_CHECKED_ARRAYS
        if (form < 0 || form > forms_ || pattern < 0 || pattern > capacity_) detail::SubscriptOutOfRange();
#endif
    }

    long forms_ = 0, capacity_ = 0;
    size_t shift_ = 0, mask_ = 0, blockShift_ = 0;  // a whole block: 2 to the power blockShift_
    std::vector<std::vector<long>> blocks_;
};

// Thrown at a yield of the typology when the run is to stop before it is done: the user asked it
// to (KestovState::StopRunningFactorialTypology), or its patterns would take more memory than the
// machine has left.
struct TypologyStopped {
    bool OutOfMemory = false;
};

// The line that ends the result files of a stopped run, saying why it stopped.
std::string TypologyStoppedText(const TypologyStopped& stop);

// Lets the windows' events run during a typology, and stops the run (TypologyStopped) when the
// user asked it to meanwhile.
void YieldDuringTypology(KestovState& state);

// Counts the steps of a typology's work and yields (YieldDuringTypology) after every `every` of
// them, so that the windows answer at the same rhythm throughout a run.
class TypologyYields {
  public:
    TypologyYields(KestovState& state, long every) : state_(state), every_(every), left_(every) {}
    void Step() {
        if (--left_ > 0) return;
        left_ = every_;
        YieldDuringTypology(state_);
    }

  private:
    KestovState& state_;
    long every_, left_;
};

// What the command keeps across the typology runs it makes after a file held open elsewhere: the
// side file about to be opened, for its message, and the user's answer on merging duplicate
// candidates, so that a run made again does not ask a second time.
struct TypologyRetry {
    std::string FileBeingOpened;
    std::optional<bool> MergeDuplicates;
};

// Everything one run of the typology works on; rebuilt at every call and never written back.
struct Typology {
    // The copies of the data set. After the winners are inserted, the candidates of form f are
    // Rival(f, 1 .. NumberOfRivals(f)) with their rows in RivalViolations and their frequencies in
    // RivalFrequency (a frequency moves with its candidate); candidate 1 is the input file's
    // winner unless WinnerSetAside(f). Winner, WinnerViolations and WinnerFrequency keep the
    // input file's winners.
    DataSet Data;
    // The largest rival count of the data set handed in; the candidate axis runs to this + 1.
    long MaximumNumberOfRivals = 0;
    Array1<bool> WinnerSetAside;                           // (form) the input file's winner can never win
    std::vector<std::vector<SetAsideCandidate>> SetAside;  // per form (index 0 unused), in order found

    long TmpFile = 0, DocFile = 0, HTMFile = 0;

    // The a priori rankings in force for the whole run: decided once, after the a priori rankings
    // file was read, so that the search and the listing rank by the same constraints.
    bool UseAPrioriRankings = false;
    Array2<bool> APrioriRankingsTable;

    bool MoreThanOneWinner = false;  // the summary then marks no winners
    OutputPatternTable Patterns;

    // The caller's record across runs made again; may be null.
    TypologyRetry* Retry = nullptr;

    // The memory the run may still take, in bytes, asked before the patterns take more; empty for
    // what the machine says (MemoryLeftForTheProgram).
    std::function<double()> MemoryLeft;
};

// The ranking of one complete pattern; Stratum(k) is the stratum of constraint k (1 = highest).
struct PatternRanking {
    bool ConvergenceFlag = false;
    long NumberOfStrata = 0;
    Array1<long> Stratum;
};

// The whole run into the three open result files: search, report, side files, t-order, the
// optional listing with grammars, and the Reload item. Reads the data set only. Run-time errors
// pass to the caller. `retry`, when given, receives the full path of each side file just before it
// is opened and the answer on merging duplicates, and gives that answer to a run made again.
void FindFactorialTypology(KestovState& state, const DataSet& data, long TmpFile, long DocFile, long HTMFile,
                           TypologyRetry* retry = nullptr);

// Copies the data set and the file numbers into a fresh Typology (candidate axis: largest rival
// count + 1).
Typology CopyDataSetForTypology(const DataSet& data, long TmpFile, long DocFile, long HTMFile);

// Puts every form's winner in front of its candidates, as candidate 1.
void InsertWinnersAmongCandidates(Typology& typology);

// When the a priori switch is on, reads the a priori rankings file; a file that cannot be used
// removes the check mark. Fixes UseAPrioriRankings and the table for the rest of the run.
void DecideOnAPrioriRankings(KestovState& state, Typology& typology);

// Reports every pair of candidates of one input with the same violations and asks whether to
// merge them; True when the user chose to. Cancel ends the program. A run made again takes the
// answer given before (Typology::Retry) without asking.
bool CheckForDuplicateCandidates(KestovState& state, Typology& typology);

// Groups each form's candidates into classes of identical violations, in order of first member;
// a class is named by its members' names joined with " & ".
void MergeDuplicateCandidates(Typology& typology);

// The silent demotion test: with Chosen(f) the winner of form f and every other of its current
// candidates a rival, some ranking of the constraints lets no rival of forms 1..FormsToTest beat
// its winner (a rival that does exactly as well does not). The second form also keeps every a
// priori ranking of `APriori` ((i, j) True: i dominates j).
bool PatternIsRankable(long FormsToTest, const Array1<long>& NumberOfCandidates, const Array1<long>& Chosen,
                       const Array3<long>& CandidateViolations, long NumberOfConstraints);
bool PatternIsRankableWithAPrioriRankings(long FormsToTest, const Array1<long>& NumberOfCandidates,
                                          const Array1<long>& Chosen, const Array3<long>& CandidateViolations,
                                          long NumberOfConstraints, const Array2<bool>& APriori);

// The test of the run's current candidates, with or without the a priori rankings as the run decided.
bool PatternIsRankable(const Typology& typology, long FormsToTest, const Array1<long>& Chosen);

// Moves each form's candidates that can never win, in the order found, to its set-aside list.
void SetAsideCandidatesThatCanNeverWin(Typology& typology);

// Builds the patterns form by form (progress text and a yield at each form from the second).
void BuildOutputPatterns(KestovState& state, Typology& typology);

// Appends each form's set-aside candidates, in the order they were set aside, after its others.
void PutBackSetAsideCandidates(Typology& typology);

// Ranks complete patterns of a run whose set-aside candidates are back in their lists: each
// candidate's comparison rows against the others of its input are made once, when first needed.
class OutputPatternRanker {
  public:
    explicit OutputPatternRanker(const Typology& typology);
    PatternRanking operator()(const Array1<long>& Chosen) const { return rank_(Chosen); }

  private:
    std::function<PatternRanking(const Array1<long>&)> rank_;
};

// The strata of one complete pattern (Chosen(f) for every form) by Recursive Constraint Demotion;
// a run-time error shows the program-error message (#44487) and returns the record as it stands.
// The second form ranks with the rows that `ranker` keeps for the typology's pattern after pattern.
PatternRanking RankOutputPattern(KestovState& state, const Typology& typology, const Array1<long>& Chosen);
PatternRanking RankOutputPattern(KestovState& state, const Typology& typology,
                                 const OutputPatternRanker& ranker, const Array1<long>& Chosen);

// For each form (index 0 unused) and candidate, whether some pattern chooses it.
std::vector<std::vector<bool>> CandidatesChosen(const Typology& typology);

// True when candidate `candidate` of form `form` is the input file's winner.
bool IsInputFileWinner(const Typology& typology, long form, long candidate);

}  // namespace kestov
