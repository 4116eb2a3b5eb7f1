// The exports as their peers read them: the R export of a data set whose names hold blanks, quotes,
// "#", "'" and IPA letters is read by R's read.delim and read.table with every row and value as
// written, and Praat reads the two Praat files of the same data set with every name, count and weight.
// The peers are the real programs (scripts/install-deps installs r-base-core and praat).
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "data/ExportForPraat.h"
#include "data/ExportForR.h"
#include "data/FileReplacing.h"
#include "data/TabDelimitedTestSupport.h"
#include "platform/FileChannels.h"
#include "platform/Launcher.h"
#include "support/SettingsFilesTestSupport.h"

namespace kestov::testing {
namespace {

// Candidates of one input: name, frequency and violations of the three constraints.
struct Candidate {
    std::string Name;
    int Frequency;
    std::vector<int> Violations;
};

struct Input {
    std::string Form;
    Candidate Winner, Rival;  // the winner has the higher frequency (the first of a tie)
};

// IPA letters: \u0261 script g, \u0283 esh, \u0259 schwa, \u0294 glottal stop.
const std::vector<std::string> kConstraints = {"*Co\"da #", "Max IO'", "Ident(\u0261) \u0283"};
const std::vector<std::string> kAbbreviations = {"*C\"#", "M'", "Id \u0283"};
const std::vector<Input> kInputs = {
    {"\"pa\"t #", {"it's", 2, {0, 1, 0}}, {"pa \"t\"", 1, {1, 0, 0}}},
    {"a b", {"'", 2, {0, 0, 1}}, {"\"", 1, {1, 1, 0}}},
    {"p\u0259t \u0283", {"p\u0259#", 3, {0, 1, 0}}, {"\u0294a'b\"c", 0, {0, 0, 2}}},
    {"#x", {"x#", 1, {1, 0, 0}}, {"y z", 1, {0, 1, 1}}},
};

std::string Count(int n) { return n == 0 ? "" : std::to_string(n); }

std::string InputFile() {
    std::string text = "\t\t";
    for (const std::string& name : kConstraints) text += "\t" + name;
    text += "\r\n\t\t";
    for (const std::string& abbreviation : kAbbreviations) text += "\t" + abbreviation;
    text += "\r\n";
    for (const Input& input : kInputs) {
        bool first = true;
        for (const Candidate* c : {&input.Winner, &input.Rival}) {
            text += (first ? input.Form : "") + "\t" + c->Name + "\t" + std::to_string(c->Frequency);
            for (int v : c->Violations) text += "\t" + Count(v);
            text += "\r\n";
            first = false;
        }
    }
    return text;
}

// Runs `program` with `arguments` (an argument list, no shell) and waits up to a minute for its end.
void RunToTheEnd(const std::string& program, const std::vector<std::string>& arguments) {
    PosixLauncher launcher;
    const StartResult start = launcher.Start(program, arguments);
    ASSERT_TRUE(start.Started()) << program << " cannot be started (errno " << start.Errno
                                 << "); scripts/install-deps installs r-base-core and praat";
    for (int waited = 0; waited < 60000; waited += 20) {
        if (std::optional<ProcessEnd> end = launcher.Poll(start.Handle)) {
            ASSERT_EQ(0, end->Signal) << program;
            ASSERT_EQ(0, end->ExitCode) << program << " reported an error";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    launcher.Release(start.Handle);
    FAIL() << program << " did not end within a minute";
}

// A Praat string literal: the text between double quotes, a quote inside doubled.
std::string PraatString(const std::string& text) { return QuotedText(text); }

class ExportInterop : public ::testing::Test {
  protected:
    void SetUp() override {
        UseFileWith(T, "Odd.txt", InputFile());
        T.UI.AnswerAllWithDefault();
    }
    std::string Exported(const std::string& name) { return T.State.File.OutputFolder + name; }

    TestState T;
    // R and Praat read and write UTF-8 whatever the locale of the test run.
    ScopedEnvironment Locale{"LC_ALL", "C.UTF-8"};
};

TEST_F(ExportInterop, RReadsEveryRowOfTheRExportAsWritten) {
    SaveAsR(T.State);
    ASSERT_TRUE(FileExists(Exported("OddForR.txt")));

    // Both ways of reading a tab-separated table with a header, with R's defaults otherwise; any
    // warning (a quote that swallows rows gives one) is an error. Each table is written back as its
    // size and its rows, fields joined by TAB.
    const std::string script = T.Folder.Path() + "read.R";
    WriteBytes(
        script,
        "options(warn = 2)\n"
        "args <- commandArgs(trailingOnly = TRUE)\n"
        "tables <- list(read.delim(args[1]), read.table(args[1], header = TRUE, sep = \"\\t\"))\n"
        "out <- file(args[2], \"wb\")\n"
        "for (t in tables) {\n"
        "  writeLines(paste(nrow(t), ncol(t)), out)\n"
        "  for (i in seq_len(nrow(t))) writeLines(paste(sapply(t[i, ], as.character), collapse = \"\\t\"), "
        "out, useBytes = TRUE)\n"
        "}\n"
        "close(out)\n");
    const std::string result = T.Folder.Path() + "read by R.txt";
    ASSERT_NO_FATAL_FAILURE(RunToTheEnd("Rscript", {"--vanilla", script, Exported("OddForR.txt"), result}));

    // The rows as written: every token of the winner, then of the rival, with the differences of
    // the rival's counts less the winner's.
    std::vector<std::string> rows;
    for (const Input& input : kInputs) {
        std::string differences;
        for (size_t k = 0; k < kConstraints.size(); ++k)
            differences += "\t" + std::to_string(input.Rival.Violations[k] - input.Winner.Violations[k]);
        for (const Candidate* c : {&input.Winner, &input.Rival})
            for (int t = 1; t <= c->Frequency; ++t)
                rows.push_back(input.Form + "\t" + c->Name + "\t" + (c == &input.Winner ? "1" : "0") + "\t" +
                               std::to_string(t) + "\t" + std::to_string(c->Frequency) + differences);
    }
    std::vector<std::string> expected;
    for (int table = 0; table < 2; ++table) {
        expected.push_back(std::to_string(rows.size()) + " 8");
        expected.insert(expected.end(), rows.begin(), rows.end());
    }
    EXPECT_EQ(expected, ReadTextFileLines(result));
}

TEST_F(ExportInterop, PraatReadsTheGrammarAndThePairDistribution) {
    SaveAsPraat(T.State);
    ASSERT_TRUE(FileExists(Exported("OddForPraat.OTGrammar.txt")));
    ASSERT_TRUE(FileExists(Exported("OddForPraat.PairDistribution.txt")));

    // Reads both files and writes back, in UTF-8, what Praat found in them.
    const std::string result = T.Folder.Path() + "read by Praat.txt";
    const std::string out = "out$ = " + PraatString(result) + "\n";
    const std::string script = T.Folder.Path() + "read.praat";
    WriteBytes(script, "Text writing preferences: \"UTF-8\"\n" + out +
                           "Read from file: " + PraatString(Exported("OddForPraat.OTGrammar.txt")) +
                           "\n"
                           "writeFileLine: out$, selected$ ()\n"
                           "constraints = Get number of constraints\n"
                           "for k to constraints\n"
                           "  name$ = Get constraint: k\n"
                           "  appendFileLine: out$, name$\n"
                           "endfor\n"
                           "tableaus = Get number of tableaus\n"
                           "for f to tableaus\n"
                           "  input$ = Get input: f\n"
                           "  appendFileLine: out$, input$\n"
                           "  candidates = Get number of candidates: f\n"
                           "  for c to candidates\n"
                           "    candidate$ = Get candidate: f, c\n"
                           "    line$ = candidate$\n"
                           "    for k to constraints\n"
                           "      violations = Get number of violations: f, c, k\n"
                           "      line$ = line$ + \" \" + string$ (violations)\n"
                           "    endfor\n"
                           "    appendFileLine: out$, line$\n"
                           "  endfor\n"
                           "endfor\n"
                           "Read from file: " +
                           PraatString(Exported("OddForPraat.PairDistribution.txt")) +
                           "\n"
                           "appendFileLine: out$, selected$ ()\n"
                           "pairs = Get number of pairs\n"
                           "for p to pairs\n"
                           "  first$ = Get string1: p\n"
                           "  second$ = Get string2: p\n"
                           "  weight = Get weight: p\n"
                           "  appendFileLine: out$, first$ + \" | \" + second$ + \" | \" + string$ (weight)\n"
                           "endfor\n");
    ASSERT_NO_FATAL_FAILURE(RunToTheEnd("praat_nogui", {"--run", "--no-pref-files", script}));

    std::vector<std::string> expected = {"OTGrammar OddForPraat_OTGrammar"};
    expected.insert(expected.end(), kConstraints.begin(), kConstraints.end());
    for (const Input& input : kInputs) {
        expected.push_back(input.Form);
        for (const Candidate* c : {&input.Winner, &input.Rival}) {
            std::string line = c->Name;
            for (int v : c->Violations) line += " " + std::to_string(v);
            expected.push_back(line);
        }
    }
    expected.push_back("PairDistribution OddForPraat_PairDistribution");
    for (const Input& input : kInputs)
        for (const Candidate* c : {&input.Winner, &input.Rival})
            expected.push_back(input.Form + " | " + c->Name + " | " + std::to_string(c->Frequency));
    EXPECT_EQ(expected, ReadTextFileLines(result));
}

}  // namespace
}  // namespace kestov::testing
