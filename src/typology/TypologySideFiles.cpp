// The typology's side files and the t-order.
#include "typology/TypologySideFiles.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "data/CurrentFile.h"
#include "data/KestovState.h"
#include "results/HTMLEscape.h"
#include "results/PrintTable.h"
#include "results/ResultFiles.h"
#include "typology/FactorialTypology.h"
#include "typology/TypologyReport.h"

namespace kestov {

namespace {

constexpr const char* SideFileOwner = "FactorialTypology";

std::string SideFilePath(const KestovState& state, const std::string& part) {
    return state.File.OutputFolder + state.File.FileName + part + ".txt";
}

// Opens a side file for output on a free number, naming it first for the caller's messages.
int OpenSideFile(KestovState& state, const Typology& typology, const std::string& path) {
    if (typology.Retry) typology.Retry->FileBeingOpened = path;
    const int number = state.Files().FreeFile();
    state.Files().OpenForOutput(number, path, SideFileOwner);
    return number;
}

const std::string& Output(const Typology& typology, long form, long pattern) {
    return typology.Data.Rival(form, typology.Patterns(form, pattern));
}

// A two-column table with its header row and one row per pair.
Array2<std::string> PairTable(const std::string& second,
                              const std::vector<std::pair<std::string, std::string>>& pairs) {
    Array2<std::string> table(2, static_cast<long>(pairs.size()) + 1);
    table(1, 1) = "Input";
    table(2, 1) = second;
    for (size_t i = 0; i < pairs.size(); ++i) {
        table(1, static_cast<long>(i) + 2) = pairs[i].first;
        table(2, static_cast<long>(i) + 2) = pairs[i].second;
    }
    return table;
}

// A list of input-output pairs after `text`: in the t-order file (a blank line, the text, a heading
// and one line a pair), and in the result files (the text, one paragraph a pair in the quality and
// draft files, and a table headed "Input" and `second`). Nothing for no pairs.
void ListPairs(KestovState& state, const Typology& typology, int file, const std::string& text,
               const std::string& second, const std::vector<std::pair<std::string, std::string>>& pairs) {
    if (pairs.empty()) return;
    const long Tmp = typology.TmpFile, Doc = typology.DocFile, HTM = typology.HTMFile;
    FileChannels& files = state.Files();
    files.PrintLine(file);
    files.PrintLine(file, text);
    files.PrintLine(file, "Input\tCandidate");
    for (const auto& [input, output] : pairs) files.PrintLine(file, input + "\t" + output);
    PrintParagraph(state, Doc, Tmp, HTM, text);
    for (const auto& [input, output] : pairs) PrintParagraph(state, Doc, Tmp, -1, input + " --> " + output);
    Array2<std::string> table = PairTable(second, pairs);
    PrintTableEscapingHTML(state, Doc, Tmp, HTM, table, true, false, false);
}

// Patterns written or looked at between two yields to the event loop.
constexpr long PatternsBetweenYields = 256;

// Runs `write` on an open side file and closes the file; a run stopped meanwhile ends the file
// with the line that says so before it is closed.
template <class Write>
void WriteAndClose(KestovState& state, int file, Write write) {
    try {
        write();
    } catch (const TypologyStopped& stop) {
        state.Files().PrintLine(file, TypologyStoppedText(stop));
        state.Files().Close(file);
        throw;
    }
    state.Files().Close(file);
}

}  // namespace

void WriteFTSumFile(KestovState& state, const Typology& typology) {
    CreateAFolderForOutputFiles(state.File, state.UI(), state.SupportContact);
    const DataSet& d = typology.Data;
    const int file = OpenSideFile(state, typology, SideFilePath(state, "FTSum"));
    FileChannels& files = state.Files();
    WriteAndClose(state, file, [&] {
        std::string line;
        for (long f = 1; f <= d.NumberOfForms; ++f) line += (f > 1 ? "\t/" : "/") + d.InputForm(f) + "/";
        files.PrintLine(file, line);
        TypologyYields yields(state, PatternsBetweenYields);
        for (long p = 1; p <= typology.Patterns.NumberOfOutputPatterns; ++p) {
            line.clear();
            for (long f = 1; f <= d.NumberOfForms; ++f) line += (f > 1 ? "\t" : "") + Output(typology, f, p);
            files.PrintLine(file, line);
            yields.Step();
        }
    });
}

namespace {

// The compact line of pattern p: the count of its distinct outputs, then those outputs in form
// order, each followed by a TAB.
void MakeCompactLine(const Typology& typology, long p, std::string& line,
                     std::unordered_set<std::string_view>& outputsSoFar) {
    std::string outputs;
    outputsSoFar.clear();
    long count = 0;
    for (long i = 1; i <= typology.Data.NumberOfForms; ++i) {
        const std::string& output = Output(typology, i, p);
        if (!outputsSoFar.insert(output).second) continue;
        outputs += output;
        outputs += '\t';
        ++count;
    }
    line = std::to_string(count);
    line += '\t';
    line += outputs;
}

// Calls `use` with each compact line that no earlier pattern has, in pattern order. Only the
// pattern numbers of the lines found are kept, by the lines' hashes, so that the memory taken
// stays small beside the patterns.
template <class Use>
void ForEachDistinctCompactLine(const Typology& typology, TypologyYields* yields, Use use) {
    std::unordered_map<size_t, std::vector<long>> patternsByHash;
    std::unordered_set<std::string_view> outputsSoFar;
    std::string line, earlier;
    for (long p = 1; p <= typology.Patterns.NumberOfOutputPatterns; ++p) {
        MakeCompactLine(typology, p, line, outputsSoFar);
        std::vector<long>& same = patternsByHash[std::hash<std::string>{}(line)];
        const bool seen = std::any_of(same.begin(), same.end(), [&](long q) {
            MakeCompactLine(typology, q, earlier, outputsSoFar);
            return earlier == line;
        });
        if (!seen) {
            same.push_back(p);
            use(line);
        }
        if (yields) yields->Step();
    }
}

}  // namespace

std::vector<std::string> CompactSumLines(const Typology& typology) {
    std::vector<std::string> kept;
    ForEachDistinctCompactLine(typology, nullptr, [&](const std::string& line) { kept.push_back(line); });
    return kept;
}

void WriteCompactSumFile(KestovState& state, const Typology& typology) {
    CreateAFolderForOutputFiles(state.File, state.UI(), state.SupportContact);
    const int file = OpenSideFile(state, typology, SideFilePath(state, "CompactSum"));
    WriteAndClose(state, file, [&] {
        TypologyYields yields(state, PatternsBetweenYields);
        ForEachDistinctCompactLine(typology, &yields,
                                   [&](const std::string& line) { state.Files().PrintLine(file, line); });
    });
}

TOrderResult FindTOrder(const Typology& typology) { return FindTOrder(typology, nullptr); }

TOrderResult FindTOrder(const Typology& typology, TypologyYields* yields) {
    const DataSet& d = typology.Data;
    const OutputPatternTable& patterns = typology.Patterns;
    const long F = d.NumberOfForms;
    TOrderResult result;
    result.Chosen = CandidatesChosen(typology);
    result.OutputCount.assign(static_cast<size_t>(F + 1), 0);
    result.Implicates.assign(static_cast<size_t>(F + 1), {});
    for (long f = 1; f <= F; ++f) {
        result.Implicates[static_cast<size_t>(f)].assign(static_cast<size_t>(d.NumberOfRivals(f) + 1), false);
        const std::vector<bool>& chosen = result.Chosen[static_cast<size_t>(f)];
        result.OutputCount[static_cast<size_t>(f)] = std::count(chosen.begin(), chosen.end(), true);
    }
    // Per candidate of one input, the patterns that choose it, in pattern order.
    using Column = OutputPatternTable::Column;
    std::vector<std::vector<Column>> choosing;
    for (long a = 1; a <= F; ++a) {
        // The lists keep their room from one input to the next.
        for (std::vector<Column>& these : choosing) these.clear();
        choosing.resize(std::max(choosing.size(), static_cast<size_t>(d.NumberOfRivals(a) + 1)));
        patterns.ForEachPatternOf(a, 1, patterns.NumberOfOutputPatterns,
                                  [&](long, long candidate, const Column& column) {
                                      choosing[static_cast<size_t>(candidate)].push_back(column);
                                      if (yields) yields->Step();
                                  });
        for (long x = 1; x <= d.NumberOfRivals(a); ++x) {
            const std::vector<Column>& these = choosing[static_cast<size_t>(x)];
            if (these.empty()) continue;
            for (long b = 1; b <= F; ++b) {
                if (b == a || result.OutputCount[static_cast<size_t>(b)] < 2) continue;
                if (yields) yields->Step();
                const long y = these.front()(b);
                if (!std::all_of(these.begin(), these.end(),
                                 [&](const Column& column) { return column(b) == y; }))
                    continue;
                result.Implications.push_back({a, x, b, y});
                result.Implicates[static_cast<size_t>(a)][static_cast<size_t>(x)] = true;
            }
        }
    }
    return result;
}

void ComputeTOrder(KestovState& state, const Typology& typology) {
    const DataSet& d = typology.Data;
    const long Tmp = typology.TmpFile, Doc = typology.DocFile, HTM = typology.HTMFile;
    FileChannels& files = state.Files();

    state.UI().ShowProgress("Computing t-order ...");
    YieldDuringTypology(state);
    PrintLevel1Header(state, Doc, Tmp, HTM, "T-orders");
    PrintParagraph(state, Doc, Tmp, HTM, "The t-order is the set of implications in a factorical typology.");

    const int file = OpenSideFile(state, typology, SideFilePath(state, "TOrder"));
    files.PrintLine(file, "If this input\tyields this output\tthen this input\tyields this output");

    TypologyYields yields(state, PatternsBetweenYields);
    const TOrderResult order = [&] {
        try {
            return FindTOrder(typology, &yields);
        } catch (const TypologyStopped& stop) {
            files.PrintLine(file, TypologyStoppedText(stop));
            files.Close(file);
            throw;
        }
    }();

    // Inputs with a single output.
    std::vector<std::pair<std::string, std::string>> single;
    for (long f = 1; f <= d.NumberOfForms; ++f) {
        if (order.OutputCount[static_cast<size_t>(f)] != 1) continue;
        const std::vector<bool>& chosen = order.Chosen[static_cast<size_t>(f)];
        const long only = std::find(chosen.begin() + 1, chosen.end(), true) - chosen.begin();
        single.emplace_back(d.InputForm(f), d.Rival(f, only));
    }
    ListPairs(state, typology, file,
              "For the following input-output pairs, no other candidate ever wins, so they are not reported "
              "separately in the t-order:",
              "Output", single);

    // The implications.
    Array2<std::string> table(4, static_cast<long>(order.Implications.size()) + 1);
    table(1, 1) = "If this input";
    table(2, 1) = "has this output";
    table(3, 1) = "then this input";
    table(4, 1) = "has this output";
    long row = 1;
    for (const Implication& i : order.Implications) {
        const std::string& a = d.InputForm(i.A);
        const std::string& x = d.Rival(i.A, i.X);
        const std::string& b = d.InputForm(i.B);
        const std::string& y = d.Rival(i.B, i.Y);
        files.PrintLine(file, a + "\t" + x + "\t" + b + "\t" + y);
        ++row;
        table(1, row) = "/" + a + "/";
        table(2, row) = "[" + x + "]";
        table(3, row) = "/" + b + "/";
        table(4, row) = "[" + y + "]";
    }
    PrintTableEscapingHTML(state, Doc, Tmp, HTM, table, true, false, false);

    // Pairs that implicate nothing, also those of candidates no pattern chooses.
    std::vector<std::pair<std::string, std::string>> idle;
    for (long f = 1; f <= d.NumberOfForms; ++f)
        for (long c = 1; c <= d.NumberOfRivals(f); ++c)
            if (!order.Implicates[static_cast<size_t>(f)][static_cast<size_t>(c)])
                idle.emplace_back(d.InputForm(f), d.Rival(f, c));
    ListPairs(state, typology, file, "Nothing is implicated by these input-output pairs:", "Candidate", idle);

    const std::string listing = "For a tabbed listing of the t-order found here, see the file PARA";
    const std::string path = state.File.OutputFolder + state.File.FileName + "TOrder" + ".txt";
    PrintParagraph(state, Doc, Tmp, -1, listing + path + ".");
    PrintParagraph(state, -1, -1, HTM, listing + HTMLEscape(path) + ".");
    files.Close(file);
}

}  // namespace kestov
