// Many legacy input files made by a seeded generator. Valid ones must read, write and read back
// to the same data set; damaged ones must give a data set, a message or the end of the program,
// and never an index outside the arrays (run-time error 9 in checked builds) or another error.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "data/FuzzTestSupport.h"
#include "data/LegacyInputFile.h"
#include "data/ReadInputFile.h"
#include "data/TabDelimitedTestSupport.h"
#include "platform/RunTimeError.h"

namespace kestov {
namespace {

using testing::ExpectSameData;
using testing::TestState;
using testing::UseFileWith;

// Draws small legacy files from a seeded engine and sends them through the reader and the writer.
// ValidLines makes lines that keep the layout, Mutate damages such lines in place, and Join turns
// them into the bytes of a file. One test reads, saves and reads again, comparing the two data
// sets; the other sorts each damaged file into read, failed or ended. A test keeps one generator
// for all its rounds, so a draw added or moved changes every file that follows it.
class Generator {
  public:
    explicit Generator(unsigned seed) : engine_(seed) {}
    // The test for 0 keeps the remainder from dividing by zero. The engine is used directly
    // because the standard fixes its numbers for a seed, while those of its distributions differ
    // between libraries.
    size_t Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(engine_() % n); }
    bool OneIn(size_t n) { return Below(n) == 0; }

    // Items that upset the reader wherever they land: labels with nothing after them, labels in
    // the wrong place, a number too large for 32 bits, a comma inside quotes, and the empty text.
    std::string Odd() {
        static const char* const items[] = {"",
                                            "1",
                                            "x",
                                            "-1",
                                            "2.5",
                                            "Input:  z",
                                            "Rival:  ",
                                            "Input:",
                                            "Frequency:  ",
                                            "Winner:  w",
                                            "Constraint:  K",
                                            "Abbreviation:  k",
                                            "a priori ranking:",
                                            "99999999999",
                                            "\"quoted, item\"",
                                            "\xC3\xA9",
                                            "Free variant:  v",
                                            "0"};
        return items[Below(sizeof items / sizeof items[0])];
    }

    // A valid legacy file, one item or violation line per line.
    std::vector<std::string> ValidLines() {
        // At least one of each, up to five constraints and four inputs.
        const size_t constraints = 1 + Below(5), forms = 1 + Below(4);
        std::vector<std::string> lines;
        if (OneIn(2)) lines.push_back("User name:  U" + std::to_string(Below(100)));
        for (size_t k = 1; k <= constraints; ++k) {
            lines.push_back("Constraint:  C" + std::to_string(k));
            lines.push_back("  Abbreviation:  c" + std::to_string(k));
        }
        // Up to two pairs, with both numbers from 1 to the constraint count, since 0 or a larger
        // number fails the read. A pair may name one constraint twice.
        for (size_t p = Below(3); p > 0; --p)
            lines.push_back("a priori ranking:, " + std::to_string(1 + Below(constraints)) + ", " +
                            std::to_string(1 + Below(constraints)));
        for (size_t f = 1; f <= forms; ++f) {
            lines.push_back("Input:  /i" + std::to_string(f) + "/");
            const size_t candidates = 1 + Below(4);
            for (size_t j = 1; j <= candidates; ++j) {
                if (j > 1 && OneIn(4)) lines.push_back("  Free variant:  v");
                // The reader insists on a winner's label first and rivals' labels after it.
                lines.push_back((j == 1 ? "  Winner:  cand" : "  Rival:  cand") + std::to_string(j));
                // 0 means no frequency line. Otherwise the line comes before that violation line,
                // so 3 puts it between c2 and c3. It is not put after the last one, where the
                // reader expects a rival.
                const size_t frequencyAt = OneIn(2) ? 0 : 1 + Below(constraints);
                for (size_t k = 1; k <= constraints; ++k) {
                    // From 0 to 4, so a rival can have a higher frequency than the labelled
                    // winner.
                    if (k == frequencyAt) lines.push_back("    Frequency:  " + std::to_string(Below(5)));
                    lines.push_back("    c" + std::to_string(k) + ", " + std::to_string(Below(3)));
                }
            }
        }
        return lines;
    }

    void Mutate(std::vector<std::string>& lines) {
        // Earlier damage can leave no lines at all, and lines[at] would then be outside the
        // vector.
        if (lines.empty()) lines.push_back("");
        const size_t at = Below(lines.size());
        switch (Below(7)) {
            case 0:
                lines.erase(lines.begin() + static_cast<long>(at));
                break;
            case 1:
                lines.insert(lines.begin() + static_cast<long>(at), lines[Below(lines.size())]);
                break;
            case 2:
                lines.insert(lines.begin() + static_cast<long>(at), Odd());
                break;
            case 3:
                lines[at] = Odd();
                break;
            case 4:
                // A comma separates items as a line end does, so this puts one more item into the
                // line.
                lines[at] += ", " + Odd();
                break;
            case 5:
                // Both places can be the same, so a "damaged" file may still be valid.
                std::swap(lines[at], lines[Below(lines.size())]);
                break;
            default:
                lines.resize(at);
                break;  // the file ends early
        }
    }

  private:
    std::mt19937 engine_;
};

std::string Join(const std::vector<std::string>& lines, bool lastLineEnd) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i)
        text += lines[i] + (i + 1 < lines.size() || lastLineEnd ? "\r\n" : "");
    return text;
}

TEST(LegacyFuzz, ValidFilesReadWriteAndReadBackUnchanged) {
    Generator generator(20261222);
    for (int round = 0; round < 150; ++round) {
        TestState test;
        test.State.Options.optConstraintDemotion = round % 2 == 0;
        test.State.Options.optGLA = round % 2 == 1;
        const std::string text = Join(generator.ValidLines(), generator.OneIn(2));
        UseFileWith(test, "valid.in", text);
        ASSERT_TRUE(DigestTheInputFile(test.State)) << text;
        // A copy, because the second read fills the same data set again.
        const DataSet before = test.State.Data;
        ASSERT_TRUE(SaveAsLegacyInFile(test.State)) << text;
        test.State.File.InputFileDigested = false;
        ASSERT_TRUE(DigestTheInputFile(test.State)) << text;
        ExpectSameData(before, test.State.Data);
        ASSERT_EQ(before.NumberOfAPrioriRankingPairs, test.State.Data.NumberOfAPrioriRankingPairs);
        EXPECT_TRUE(test.UI.Boxes.empty()) << text;
        // Failed EXPECTs, also those inside ExpectSameData, do not leave the loop by themselves;
        // this stops at the first bad round and prints its file.
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "round " << round << ":\n" << text;
            return;
        }
    }
}

TEST(LegacyFuzz, DamagedFilesNeverGoOutsideTheArrays) {
    Generator generator(4242);
    // A round without a failure adds to exactly one of these, so the checks at the end need at
    // least three files.
    int read = 0, failed = 0, ended = 0;
    const int files = testing::FuzzFileCount(600);
    for (int round = 0; round < files; ++round) {
        std::vector<std::string> lines = generator.ValidLines();
        for (size_t m = 1 + generator.Below(4); m > 0; --m) generator.Mutate(lines);
        const std::string text = Join(lines, generator.OneIn(2));
        TestState test;
        test.UI.AnswerAllWithDefault();
        UseFileWith(test, "damaged.in", text);
        try {
            if (!DigestTheInputFile(test.State)) {
                ++failed;
            } else {
                ++read;
                const DataSet& d = test.State.Data;
                EXPECT_LE(d.NumberOfForms, d.InputForm.UBound());
                // Strictly less, because the winner has been taken out of the rivals by now: three
                // candidates leave two rivals in an array that had to hold three.
                for (long f = 1; f <= d.NumberOfForms; ++f) EXPECT_LT(d.NumberOfRivals(f), d.Rival.UBound(2));
            }
        } catch (const ProgramEnded&) {
            ++ended;  // a layout error ends the program after its message
        } catch (const RunTimeError& error) {
            ADD_FAILURE() << "run-time error " << error.Number() << " escaped for:\n" << text;
        }
        // Checked after all outcomes, as an exception must not leave the input file open either.
        EXPECT_TRUE(test.Files.OpenNumbers().empty()) << text;
        if (::testing::Test::HasFailure()) return;
    }
    // The damage reaches every outcome.
    EXPECT_GT(read, 0);
    EXPECT_GT(failed, 0);
    EXPECT_GT(ended, 0);
}

}  // namespace
}  // namespace kestov
