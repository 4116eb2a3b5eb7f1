// The harmonic bounding check (its report in the draft and HTML output files) and the stringency
// relations file.
#include <gtest/gtest.h>

#include <filesystem>

#include "ranking/CheckSubsetRelations.h"
#include "ranking/RankingTestData.h"
#include "support/TestState.h"

namespace kestov::testing {
namespace {

// Runs the harmonic bounding check on small hand-made data sets and compares the bytes it writes
// with the exact text expected. Each test hands a data set to Check, which loads it into the
// shared state, opens three channels, calls CheckSubsetRelations, closes the channels and reads
// four files back into the fixture's strings; expectations on those strings therefore have to
// follow the call. Violation counts stand in the order of the constraint names, the winner first
// and then its rivals. A true result means that a rival bounds its winner or ties with it.
class CheckSubsetRelationsTest : public ::testing::Test {
  protected:
    CheckSubsetRelationsTest() {
        t.UseFile("Tiny.txt");
        t.State.SymbolTag1 = "";
        // Check opens its files under this folder, so the folder is made beforehand. A folder that
        // is already there is no error for create_directories.
        std::filesystem::create_directories(t.State.File.OutputFolder);
    }

    // Runs the check with the three result files open, and keeps their contents.
    bool Check(const TestDataSet& data) {
        FillDataSet(t.State.Data, data);
        FileChannels& files = t.Files;
        ResultFileNumbers& r = t.State.Results;
        // The file names are appended directly, so the folder text has to end in a separator
        // itself for the files to land inside it.
        const std::string folder = t.State.File.OutputFolder;
        // Each number is requested only after the previous file has been opened, so a number
        // already in use cannot be handed out a second time. Keep the requests and the openings
        // interleaved.
        r.TmpFile = files.FreeFile();
        files.OpenForOutput(static_cast<int>(r.TmpFile), folder + "draft.txt");
        r.DocFile = files.FreeFile();
        files.OpenForOutput(static_cast<int>(r.DocFile), folder + "quality.txt");
        r.HTMFile = files.FreeFile();
        files.OpenForOutput(static_cast<int>(r.HTMFile), folder + "results.htm");
        bool result = CheckSubsetRelations(t.State);
        // Closing comes before reading, so that everything written is in the files, and it frees
        // the channels for the next call within the same test.
        files.CloseAll();
        Draft = ReadBytes(folder + "draft.txt");
        Quality = ReadBytes(folder + "quality.txt");
        HTML = ReadBytes(folder + "results.htm");
        // No channel is opened for this file here: CheckSubsetRelations writes it on its own, and
        // the path is derived from the same state.
        Stringency = ReadBytes(StringencyRelationsFilePath(t.State));
        return result;
    }

    TestState t;
    // Contents of the files after the latest Check; a further call overwrites all four.
    std::string Draft, Quality, HTML, Stringency;
};

const std::string StringencyHead =
    "The following constraints show a stringency relationship -- not necessarily a logical one, but in the "
    "data "
    "given.\r\n\r\n";

// The second rival of form 1, [pata], has 2 against the winner's 1 on A and is worse there, so it
// must not appear in the report.
TEST_F(CheckSubsetRelationsTest, TwoBoundingRivalsAreReportedInDraftAndHTML) {
    // Form 1: [pat] ties with the winner. Form 2: [da] is better on A and equal on B: it bounds [ta].
    EXPECT_TRUE(Check({{"A", "B"},
                       {},
                       {{"pat", {"pa", {1, 0}}, {{"pat", {1, 0}}, {"pata", {2, 0}}}},
                        {"ta", {"ta", {1, 1}}, {{"da", {0, 1}}}}}}));
    // The first finding opens with "For input", the later one with "Moreover". The draft breaks
    // each sentence after the losing candidate, while the HTML keeps it on one line.
    EXPECT_EQ(Draft, FileLines({"", "There's a problem with the constraint set.", "",
                                "For input #1, /pat/, losing candidate [pat]",
                                "has exactly the same violations as winning candidate [pa].", "",
                                "Moreover, for input #2, /ta/, losing candidate [da]",
                                "harmonically bounds winning candidate [ta].", "", "",
                                "Therefore, a grammar with just these constraints won't work.", ""}));
    EXPECT_EQ(
        HTML,
        FileLines({"<p>", "There's a problem with the constraint set.", "<p>",
                   "For input #1, /pat/, losing candidate [pat] has exactly the same violations as "
                   "winning candidate [pa].",
                   "<p>", "<p>",
                   "Moreover, for input #2, /ta/, losing candidate [da] harmonically bounds winning "
                   "candidate [ta].",
                   "<p>", "<p><p>", "<p><p>Therefore, a grammar with just these constraints won't work."}));
    // Only the two closing paragraphs reach the quality output file.
    EXPECT_EQ(Quality, FileLines({"", "Therefore, a grammar with just these constraints won't work."}));
}

// Each rival is worse on one constraint: y has 1 against 0 on A, z has 2 against 1 on B. Form u
// has no rivals at all, which must not count as a problem either.
TEST_F(CheckSubsetRelationsTest, RivalWorseSomewhereIsFineAndWritesNothing) {
    EXPECT_FALSE(Check(
        {{"A", "B"}, {}, {{"x", {"x", {0, 1}}, {{"y", {1, 1}}, {"z", {0, 2}}}}, {"u", {"u", {0, 0}}, {}}}}));
    EXPECT_EQ(Draft, "");
    EXPECT_EQ(Quality, "");
    EXPECT_EQ(HTML, "");
}

TEST_F(CheckSubsetRelationsTest, StringencyRelationsFile) {
    struct Case {
        const char* Why;
        TestDataSet Data;
        std::string Expected;
    };
    // In the first case the counts over x, y, z are A 0,1,1 and E 0,1,0: E never exceeds A and is
    // lower on z, hence a strict subset. Subset lines follow the pairs A-C, A-E, B-C, B-E, C-E,
    // whichever side is the smaller, and equalities come last. D, with no violations, would be a
    // subset of everything and is left out. In the second case both totals are 1 but fall on
    // different candidates, so totals alone must not make a pair.
    const std::vector<Case> cases = {
        {"identical, subset (either order) and never violated",
         // Totals: A 2, B 2, C 3, D 0, E 1. A = B; E is a subset of A, of B and of C; A and B are subsets of
         // C.
         {{"A", "B", "C", "D", "E"},
          {},
          {{"x", {"x", {0, 0, 0, 0, 0}}, {{"y", {1, 1, 1, 0, 1}}, {"z", {1, 1, 2, 0, 0}}}}}},
         StringencyHead +
             FileLines(
                 {"The following constraints are never violated (and are ignored in the listing below).", "D",
                  "", "A\t has a strict subset of the violations of \tC",
                  "E\t has a strict subset of the violations of \tA",
                  "B\t has a strict subset of the violations of \tC",
                  "E\t has a strict subset of the violations of \tB",
                  "E\t has a strict subset of the violations of \tC", "",
                  "A\t has exactly the same violations as  \tB"})},
        {"the same totals on different candidates form no pair",
         {{"A", "B"}, {}, {{"x", {"x", {1, 0}}, {{"y", {0, 1}}}}}},
         StringencyHead + FileLines({"(No such constraint pairs were found.)"})},
        {"nothing violated at all",
         {{"A", "B"}, {}, {{"x", {"x", {0, 0}}, {{"y", {0, 0}}}}}},
         StringencyHead +
             FileLines(
                 {"The following constraints are never violated (and are ignored in the listing below).", "A",
                  "B", "", "(No such constraint pairs were found, other than vacuous ones.)"})},
        {"only an equality: the subset part is empty",
         {{"A", "B"}, {}, {{"x", {"x", {0, 0}}, {{"y", {2, 2}}}}}},
         StringencyHead + FileLines({"", "A\t has exactly the same violations as  \tB"})},
    };
    // The returned value is not tested, because it differs between the cases: in the third one the
    // rival ties with its winner.
    for (const Case& c : cases) {
        Check(c.Data);
        EXPECT_EQ(Stringency, c.Expected) << c.Why;
    }
}

// The rival has 0 on A where the winner has 1, and both have 0 on B, so it bounds the winner. B is
// never violated, which leaves A without a partner for a pair.
TEST_F(CheckSubsetRelationsTest, StringencyFileIsWrittenAlsoWhenABoundingRivalIsFound) {
    EXPECT_TRUE(Check({{"A", "B"}, {}, {{"x", {"x", {1, 0}}, {{"y", {0, 0}}}}}}));
    EXPECT_EQ(
        Stringency,
        StringencyHead +
            FileLines({"The following constraints are never violated (and are ignored in the listing below).",
                       "B", "", "(No such constraint pairs were found, other than vacuous ones.)"}));
    EXPECT_TRUE(t.Files.OpenNumbers().empty());
}

TEST_F(CheckSubsetRelationsTest, TranscriptionsArePlainTextInDraftAndHTML) {
    // With this tag set, t0 and d0 are expected as t~ and d~ in both outputs, without any tag text
    // around them.
    t.State.SymbolTag1 = "\\ss";
    EXPECT_TRUE(Check({{"A"}, {}, {{"t0", {"t0", {1}}, {{"d0", {0}}}}}}));
    EXPECT_NE(Draft.find("For input #1, /t~/, losing candidate [d~]\r\n"), std::string::npos);
    EXPECT_NE(
        HTML.find("For input #1, /t~/, losing candidate [d~] harmonically bounds winning candidate [t~]."),
        std::string::npos);
}

// The rival ties with the winner at 1 violation, which is enough to get the names reported. Only
// the HTML replaces the mark-up characters; the draft has to keep /a&b/ as it stands.
TEST_F(CheckSubsetRelationsTest, MarkupCharactersOfTranscriptionsAreEscapedInHTML) {
    EXPECT_TRUE(Check({{"A"}, {}, {{"a&b", {"<a>", {1}}, {{"a", {1}}}}}}));
    EXPECT_NE(
        HTML.find("For input #1, /a&amp;b/, losing candidate [a] has exactly the same violations as winning "
                  "candidate [&lt;a&gt;]."),
        std::string::npos);
    EXPECT_NE(Draft.find("For input #1, /a&b/, losing candidate [a]\r\n"), std::string::npos);
}

}  // namespace
}  // namespace kestov::testing
