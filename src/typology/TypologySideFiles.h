// The factorial typology's tab-separated side files in the output folder (the summary file, the
// compact file collapsing neutralized outputs, the t-order file) and the "T-orders" section of the
// report. Inputs and candidates are written as read.
#pragma once

#include <string>
#include <vector>

namespace kestov {

struct KestovState;
struct Typology;
class TypologyYields;

// OutputFolder & FileName & "FTSum.txt": a line of the inputs between slashes, then one line of
// chosen outputs per pattern.
void WriteFTSumFile(KestovState& state, const Typology& typology);

// OutputFolder & FileName & "CompactSum.txt": per pattern, the count of its distinct outputs and
// those outputs each followed by a TAB; a line equal to an earlier one is not repeated.
void WriteCompactSumFile(KestovState& state, const Typology& typology);

// The t-order: the "T-orders" section of the report and OutputFolder & FileName & "TOrder.txt".
void ComputeTOrder(KestovState& state, const Typology& typology);

// One implication of the t-order: if input A yields candidate X, input B yields candidate Y.
struct Implication {
    long A = 0, X = 0, B = 0, Y = 0;
};

// What the t-order finds: the implications in the order found, and for each form (index 0 unused)
// and candidate whether that pair implicates something and whether some pattern chooses it, and
// each form's number of outputs.
struct TOrderResult {
    std::vector<Implication> Implications;
    std::vector<std::vector<bool>> Implicates;
    std::vector<std::vector<bool>> Chosen;
    std::vector<long> OutputCount;
};
TOrderResult FindTOrder(const Typology& typology);
// The same, stepping `yields` as it goes through the patterns.
TOrderResult FindTOrder(const Typology& typology, TypologyYields* yields);

// The lines of the compact file, in order, each without its line end.
std::vector<std::string> CompactSumLines(const Typology& typology);

}  // namespace kestov
