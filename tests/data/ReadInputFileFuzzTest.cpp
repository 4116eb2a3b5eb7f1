// Many malformed tab-delimited files, made from valid ones by a seeded generator: each must give a
// data set or one of Kestov's messages, and never an index outside the arrays (run-time error 9
// in checked builds) or any other escaping error.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "data/FuzzTestSupport.h"
#include "data/ReadInputFile.h"
#include "data/TabDelimitedTestSupport.h"
#include "platform/FileChannels.h"
#include "platform/RunTimeError.h"

namespace kestov {
namespace {

// Builds tab-delimited files from a seeded engine, damages them, and puts each one through
// DigestTheInputFile in a fresh state. A case starts as rows from ValidLines, goes through Mutate
// zero to six times and is joined into bytes by Bytes; now and then the result is swapped for a
// run of one repeated byte. Each draw moves the one shared engine on, so adding, removing or
// reordering a draw changes the files that come after it. The test sorts the outcomes into read,
// refused and ended, and requires a minimum of each, so a change to the generator must keep all
// three in reach.
class Generator {
  public:
    explicit Generator(unsigned seed) : engine_(seed) {}
    // A whole number from 0 to n - 1 (the raw engine output, so the sequence is the same everywhere).
    size_t Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(engine_() % n); }
    // OneIn(1) and OneIn(0) are both certain, since Below gives 0 for either.
    bool OneIn(size_t n) { return Below(n) == 0; }

    std::string Cell() {
        // Values that strain number parsing: 1e999 is beyond the range of a double, 3000000000 is
        // beyond a signed 32-bit integer, and others are blank, padded or only start like a
        // number.
        static const char* const cells[] = {"",         "1",          "0",  "2.5",      " 3 ",  "x",
                                            "-1",       ".",          "-",  "1e999",    "inf",  "nan",
                                            "7 tokens", "3000000000", "  ", "\xC3\xA9", "1..2", "+4"};
        return cells[Below(sizeof cells / sizeof cells[0])];
    }

    // A valid file in the tab-delimited layout, its lines without line ends.
    std::vector<std::string> ValidLines() {
        size_t constraints = 1 + Below(6), forms = 1 + Below(5);
        std::vector<std::string> lines;
        // These two tabs and the one before each name put C1 in the fourth column, after the
        // input, candidate and frequency columns.
        std::string names = "\t\t", abbreviations = "\t\t";
        for (size_t k = 1; k <= constraints; ++k) {
            names += "\tC" + std::to_string(k);
            abbreviations += "\tc" + std::to_string(k);
        }
        lines.push_back(names);
        if (!OneIn(3)) lines.push_back(abbreviations);
        for (size_t f = 1; f <= forms; ++f) {
            size_t candidates = 1 + Below(4);
            for (size_t j = 1; j <= candidates; ++j) {
                // Only the first candidate's row names the input; the rows below it start with a
                // tab and belong to the same input.
                std::string line = j == 1 ? "/i" + std::to_string(f) + "/" : "";
                line += "\tcand" + std::to_string(j) + "\t" + std::to_string(Below(10));
                for (size_t k = 1; k <= constraints; ++k)
                    line += "\t" + (OneIn(2) ? std::string() : std::to_string(Below(3)));
                lines.push_back(line);
            }
        }
        return lines;
    }

    void Mutate(std::vector<std::string>& lines) {
        // Case 5 can erase the last row left, and Below(0) would still give index 0, which an
        // empty vector does not have.
        if (lines.empty()) lines.push_back("");
        size_t at = Below(lines.size());
        // This refers into the vector, so a case that inserts or erases rows must not use it
        // afterwards.
        std::string& line = lines[at];
        switch (Below(12)) {
            case 0:
                line.insert(Below(line.size() + 1), "\t");
                break;
            case 1:
                lines.insert(lines.begin() + static_cast<long>(at), std::string());
                break;
            case 2:
                lines.insert(lines.begin() + static_cast<long>(at),
                             std::string(1 + Below(5), OneIn(2) ? ' ' : '\t'));
                break;
            case 3: {  // a very long row
                size_t extra = 50 + Below(250);
                for (size_t i = 0; i < extra; ++i) line += "\t" + Cell();
                break;
            }
            case 4: {  // one cell replaced by something odd
                // The odd text goes in just before the first tab at or after a drawn place, so it
                // joins the end of that cell: cand1 and 2.5 give cand12.5. Without a tab it goes
                // to the end of the row.
                size_t tab = line.find('\t', Below(line.size() + 1));
                line.insert(tab == std::string::npos ? line.size() : tab, Cell());
                break;
            }
            case 5:
                lines.erase(lines.begin() + static_cast<long>(at));
                break;
            case 6:
                lines.insert(lines.begin() + static_cast<long>(at), line);
                break;
            case 7:
                // Codes 1 to 31 include tab, LF and CR, so this can also add a column or split the
                // row.
                line.insert(Below(line.size() + 1), std::string(1, static_cast<char>(1 + Below(31))));
                break;
            case 8: {  // invalid UTF-8
                static const char* const bytes[] = {"\xFF", "\xC3", "\x80", "\xE9", "\xF4\x90"};
                line.insert(Below(line.size() + 1), bytes[Below(5)]);
                break;
            }
            case 9:
                line = line.substr(0, Below(line.size() + 1));
                break;
            case 10:
                std::swap(line, lines[Below(lines.size())]);
                break;
            default:
                line = TextBeforeOrWhole(line);
                break;
        }
    }

    // The file's bytes: mostly CR LF, sometimes CR or LF alone, sometimes a BOM, sometimes cut.
    std::string Bytes(const std::vector<std::string>& lines) {
        std::string text = OneIn(6) ? "\xEF\xBB\xBF" : "";
        for (const std::string& line : lines) {
            // Each row draws its own line end, so one file can mix all three kinds.
            static const char* const ends[] = {"\r\n", "\r\n", "\r\n", "\r", "\n"};
            text += line + ends[Below(5)];
        }
        // The cut counts bytes, so it can fall inside the BOM, between CR and LF, or leave
        // nothing.
        if (OneIn(8)) text = text.substr(0, Below(text.size() + 1));
        return text;
    }

  private:
    static std::string TextBeforeOrWhole(const std::string& line) {
        size_t tab = line.find('\t');
        return tab == std::string::npos ? line : line.substr(0, tab);
    }
    std::mt19937 engine_;
};

TEST(ReadInputFileFuzz, MalformedFilesGiveADataSetOrAMessage) {
    Generator generate(20260117);
    int read = 0, refused = 0, ended = 0;
    const int files = testing::FuzzFileCount(600);
    for (int n = 0; n < files; ++n) {
        std::vector<std::string> lines = generate.ValidLines();
        size_t mutations = generate.Below(7);
        for (size_t m = 0; m < mutations; ++m) generate.Mutate(lines);
        std::string bytes = generate.Bytes(lines);
        // The replacement is 0 to 63 copies of a single byte, which also covers the empty file.
        if (generate.OneIn(40))
            bytes = std::string(generate.Below(64), static_cast<char>(generate.Below(256)));

        testing::TestState test;
        test.UI.AnswerAllWithDefault();
        testing::UseFileWith(test, "f.txt", bytes);
        SCOPED_TRACE("case " + std::to_string(n) + ": " + ::testing::PrintToString(bytes));
        try {
            if (DigestTheInputFile(test.State)) {
                ++read;
                const DataSet& d = test.State.Data;
                EXPECT_GE(d.NumberOfConstraints, 1);
                EXPECT_LE(d.NumberOfConstraints, d.MaximumNumberOfConstraints);
                EXPECT_GE(d.NumberOfForms, 1);
                EXPECT_LE(d.NumberOfForms, d.MaximumNumberOfForms);
                for (long f = 1; f <= d.NumberOfForms; ++f) {
                    EXPECT_GE(d.NumberOfRivals(f), 0);
                    // Room for one more rival must stay below the bound: a bound of 7 allows at
                    // most 5 rivals.
                    EXPECT_LT(d.NumberOfRivals(f) + 1, d.MaximumNumberOfRivals);
                }
                EXPECT_TRUE(FileExists(test.State.File.OutputFolder + "fBackup.txt"));
            } else {
                ++refused;
                EXPECT_FALSE(test.UI.Boxes.empty()) << "a read failed without a message";
            }
        } catch (const ProgramEnded&) {
            // Ending the program is an accepted outcome as long as the user was told why.
            ++ended;
            EXPECT_FALSE(test.UI.Boxes.empty()) << "the program ended without a message";
        } catch (const RunTimeError& error) {
            // The failure is recorded without leaving the loop, so the remaining files still run.
            ADD_FAILURE() << "run-time error " << error.Number() << " escaped: " << error.what();
        }
        // Checked after each outcome, because a read that stops halfway must close its files too.
        EXPECT_TRUE(test.Files.OpenNumbers().empty());
    }
    // The generator reaches all three outcomes.
    EXPECT_GT(read, 50);
    EXPECT_GT(refused, 20);
    EXPECT_GT(ended, 5);
}

}  // namespace
}  // namespace kestov
