// Reader and writer of the legacy line-labelled input file (".in").
#include "data/LegacyInputFile.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "data/CurrentFile.h"
#include "data/FileReplacing.h"
#include "data/KestovState.h"
#include "data/ReadInputFile.h"
#include "data/TextHelpers.h"
#include "platform/FileChannels.h"
#include "platform/NumberFormat.h"
#include "platform/RunTimeError.h"
#include "platform/TextEncoding.h"
#include "platform/UserInterface.h"

namespace kestov {

namespace {

// Labels are compared in lower case over their own length, blanks after the colon included.
bool HasLabel(std::string_view item, const char* label) {
    const size_t length = std::strlen(label);
    return item.size() >= length && LowerCaseAscii(item.substr(0, length)) == label;
}

// Closes the input channel however the read ends.
struct ChannelCloser {
    FileChannels& files;
    int number;
    ~ChannelCloser() { files.Close(number); }
};

// A count or an a priori number: a whole number in a 32-bit Long. Text that is no number is a
// type mismatch, a number out of range an overflow; both end the read.
long WholeNumberOf(std::string_view item) {
    if (!IsNumericText(item)) throw RunTimeError(ErrorNumber::TypeMismatch, "Type mismatch");
    double value = std::nearbyint(Val(TrimBlanks(item)));
    if (!std::isfinite(value) || value > INT32_MAX || value < INT32_MIN)
        throw RunTimeError(ErrorNumber::Overflow, "Overflow");
    return static_cast<long>(value);
}

double DecimalNumberOf(std::string_view text) {
    if (!IsNumericText(text)) throw RunTimeError(ErrorNumber::TypeMismatch, "Type mismatch");
    double value = Val(TrimBlanks(text));
    if (!std::isfinite(value)) throw RunTimeError(ErrorNumber::Overflow, "Overflow");
    return value;
}

// The file holds more than the pre-scan made room for (possible only when a value item looks
// like a label to the pre-scan): the read stops rather than write outside the arrays.
[[noreturn]] void BeyondTheBounds() {
    throw RunTimeError(ErrorNumber::SubscriptOutOfRange, "Subscript out of range");
}

class LegacyReader {
  public:
    LegacyReader(KestovState& state, int number)
        : ui_(state.UI()), files_(state.Files()), data_(state.Data), number_(number) {}

    // Reads to the end of the file. Layout errors end the program; anything else that goes wrong
    // comes as a RunTimeError.
    void Read() {
        // Before the first input: user name, constraints with their abbreviations, a priori pairs.
        while (!files_.Eof(number_)) {
            std::string item = TrimBlanks(NextItem());
            ++line_;
            if (HasLabel(item, "user name:")) {
                data_.UserName = CharMid(item, 13);
            } else if (item.empty()) {
                continue;
            } else if (HasLabel(item, "constraint:  ")) {
                ReadConstraint(item);
            } else if (HasLabel(item, "a priori ranking:")) {
                ReadAPrioriPair();
            } else if (HasLabel(item, "input:  ")) {
                ReadForms(item);
                return;
            } else {
                Fatal("I couldn't understand line number " + Str(line_) + " in your file: " + item +
                      "Please check your input file for correct format.");
            }
        }
    }

  private:
    std::string NextItem() { return files_.InputItem(number_); }

    // Ends the program after the message (EndProgram never returns).
    void Fatal(const std::string& text) {
        ui_.MsgBox(text, MsgBoxButtons::OK, MsgBoxIcon::Critical);
        ui_.EndProgram();
    }

    void ReadConstraint(const std::string& item) {
        if (data_.NumberOfConstraints + 1 > std::min(data_.ConstraintName.UBound(), data_.Abbrev.UBound()))
            BeyondTheBounds();
        const long k = ++data_.NumberOfConstraints;
        data_.ConstraintName(k) = CharMid(item, 14);
        ++line_;
        std::string abbreviation;
        for (;;) {
            if (files_.Eof(number_))
                Fatal(
                    "There's a problem at line " + Str(line_) + "of your input" +
                    "file.   I need a line that begins Abbreviation: followed by two spaces." +
                    "but I reached the end of the file before finding it. Please fix your input file and try "
                    "again.");
            abbreviation = NextItem();
            if (!abbreviation.empty()) break;
            ++line_;
        }
        if (!HasLabel(abbreviation, "abbreviation:  "))
            Fatal("There's a problem at line " + Str(line_) + "of your input file." +
                  "I need a line that begins: Abbreviation: followed by two spaces." +
                  "But instead I got:  " + abbreviation + "  Please fix your input file and try again.");
        data_.Abbrev(k) = CharMid(abbreviation, 16);
    }

    void ReadAPrioriPair() {
        if (data_.NumberOfAPrioriRankingPairs + 1 > data_.APrioriRankingPair.UBound(1) ||
            data_.APrioriRankingPair.UBound(2) < 1)
            BeyondTheBounds();
        const long dominating = WholeNumberOf(NextItem());
        const long dominated = WholeNumberOf(NextItem());
        // A number that names no constraint of the file is refused like any other bad number.
        const long constraints =
            std::min(data_.APrioriRankingsTable.UBound(1), data_.APrioriRankingsTable.UBound(2));
        if (dominating < 1 || dominating > constraints || dominated < 1 || dominated > constraints)
            BeyondTheBounds();
        const long k = ++data_.NumberOfAPrioriRankingPairs;
        data_.APrioriRankingPair(k, 0) = dominating;
        data_.APrioriRankingPair(k, 1) = dominated;
        for (long pair = 1; pair <= k; ++pair)
            data_.APrioriRankingsTable(data_.APrioriRankingPair(pair, 0), data_.APrioriRankingPair(pair, 1)) =
                true;
    }

    // The inputs, from the first "Input:" item to the end of the file.
    void ReadForms(const std::string& firstInput) {
        StartForm(firstInput);
        for (;;) {
            ++line_;
            std::string item;
            do {
                if (files_.Eof(number_)) return;
                item = TrimBlanks(NextItem());
            } while (item.empty());
            if (HasLabel(item, "input:  ")) {
                StartForm(item);
            } else if (HasLabel(item, "free variant:  ")) {
                continue;
            } else if (HasLabel(item, "rival:  ")) {
                AddRival(item);
            } else {
                Fatal("At line " + Str(line_) +
                      "I need line that begins   Rival:    followed by two spaces.  Please fix input file "
                      "and try "
                      "again.");
            }
        }
    }

    void StartForm(const std::string& item) {
        if (data_.NumberOfForms + 1 > data_.InputForm.UBound()) BeyondTheBounds();
        const long f = ++data_.NumberOfForms;
        data_.InputForm(f) = TrimBlanks(CharMid(item, 9));
        // An input with nothing after it lacks its winner just as one that ends after it.
        std::string winner;
        if (!files_.Eof(number_)) winner = NextItem();
        if (files_.Eof(number_))
            Fatal(
                "There is a problem with your input file:  the program reached the end of the file, without "
                "getting "
                "the full information for a particular form.  Check the file and fix.");
        ++line_;
        if (!HasLabel(winner, "winner:  "))
            Fatal("At line " + Str(line_) +
                  "I need a line that begins Winner: followed by two spaces.  Please fix input file and try "
                  "again.");
        if (data_.Rival.UBound(2) < 1) BeyondTheBounds();
        data_.NumberOfRivals(f) = 1;
        data_.Rival(f, 1) = TrimBlanks(CharMid(winner, 10));
        ReadViolationLines(f, 1, true);
    }

    void AddRival(const std::string& item) {
        const long f = data_.NumberOfForms;
        if (data_.NumberOfRivals(f) + 1 > data_.Rival.UBound(2)) BeyondTheBounds();
        const long c = ++data_.NumberOfRivals(f);
        data_.Rival(f, c) = TrimBlanks(CharMid(item, 9));
        ReadViolationLines(f, c, false);
    }

    // One line per constraint, in order: its abbreviation, exactly as the file gave it, and the
    // count. A "Frequency" item among them sets the candidate's frequency.
    void ReadViolationLines(long f, long c, bool isWinner) {
        double frequency = isWinner ? 1 : 0;
        for (long j = 1; j <= data_.NumberOfConstraints;) {
            ++line_;
            std::string item = NextItem();
            if (HasLabel(item, "frequency")) {
                frequency = DecimalNumberOf(TrimBlanks(CharMid(item, 13)));
                continue;
            }
            if (item != data_.Abbrev(j)) {
                if (isWinner)
                    Fatal("I'm stuck at or near line " + Str(line_) +
                          "of the file. I'm looking for the abbreviated constraint label " + data_.Abbrev(j) +
                          ", but I got " + item + " instead.  Please fix your file then restart.");
                else
                    Fatal("I'm stuck at or near line " + Str(line_) +
                          "of the file.  I'm looking for the short constraint label " + data_.Abbrev(j) +
                          ", but I got " + item + " instead.  Please fix your file and restart.");
            }
            const long count = WholeNumberOf(NextItem());
            data_.RivalViolations(f, c, j) = count;
            if (isWinner) data_.WinnerViolations(f, j) = count;
            ++j;
        }
        data_.RivalFrequency(f, c) = frequency;
    }

    UserInterface& ui_;
    FileChannels& files_;
    DataSet& data_;
    int number_;
    long line_ = 0;  // the line counter the messages quote
};

void ReadTheFile(KestovState& state, const std::string& path) {
    FileChannels& files = state.Files();
    const int number = files.FreeFile();
    files.OpenForInput(number, path);
    ChannelCloser closer{files, number};
    LegacyReader(state, number).Read();
}

// What the layout cannot hold: items end at commas and line ends, the reader skips the blanks
// that begin an item, a label with nothing after it is no label, a double quote begins a quoted
// item, and an item that begins with "frequency" among the violation lines is a frequency.
bool BreaksTheItems(const std::string& text) { return text.find_first_of(",\r\n") != std::string::npos; }
bool BlankName(const std::string& text) { return TrimBlanks(text).empty(); }
bool UnreadableAbbreviation(const std::string& text) {
    return BreaksTheItems(text) || (!text.empty() && (text[0] == ' ' || text[0] == '\t' || text[0] == '"')) ||
           HasLabel(text, "frequency");
}

// A text of the data set that would not read back as written, and what it is.
struct UnwritableText {
    std::string What;  // empty when every text can be written
    std::string Text;
};

UnwritableText TextTheLayoutCannotHold(const DataSet& data) {
    if (BreaksTheItems(data.UserName)) return {"user name", data.UserName};
    for (long k = 1; k <= data.NumberOfConstraints; ++k) {
        if (BreaksTheItems(data.ConstraintName(k)) || BlankName(data.ConstraintName(k)))
            return {"constraint name", data.ConstraintName(k)};
        if (UnreadableAbbreviation(data.Abbrev(k))) return {"abbreviation", data.Abbrev(k)};
    }
    for (long f = 1; f <= data.NumberOfForms; ++f) {
        if (BreaksTheItems(data.InputForm(f)) || BlankName(data.InputForm(f)))
            return {"input", data.InputForm(f)};
        if (BreaksTheItems(data.Winner(f))) return {"candidate", data.Winner(f)};
        for (long r = 1; r <= data.NumberOfRivals(f); ++r)
            if (BreaksTheItems(data.Rival(f, r)) || BlankName(data.Rival(f, r)))
                return {"candidate", data.Rival(f, r)};
    }
    return {};
}

// Four blanks, the abbreviation and a comma, blanks up to eight characters of abbreviation, and
// the count in print form.
std::string ViolationLine(const std::string& abbreviation, long count) {
    const long padding = std::max(0L, 8 - CharLength(abbreviation));
    return "    " + abbreviation + "," + std::string(static_cast<size_t>(padding), ' ') +
           PrintForm(static_cast<double>(count));
}

// A frequency the reader would not give by itself is kept on a line of its own before the
// candidate's violation lines, where the reader takes it back.
void WriteFrequency(FileChannels& files, int number, const DataSet& data, double frequency,
                    double readerDefault) {
    if (frequency != readerDefault && data.NumberOfConstraints >= 1)
        files.PrintLine(number, "    Frequency:  " + NumberText(frequency));
}

void WriteLegacyInputFile(FileChannels& files, int number, const DataSet& data) {
    files.PrintLine(number, "User name:  " + data.UserName);
    for (long k = 1; k <= data.NumberOfConstraints; ++k) {
        files.PrintLine(number, "Constraint:  " + data.ConstraintName(k));
        files.PrintLine(number, "  Abbreviation:  " + data.Abbrev(k));
    }
    for (long k = 1; k <= data.NumberOfAPrioriRankingPairs; ++k) {
        files.PrintLine(number, "a priori ranking:");
        files.PrintLine(number, "  " + PrintForm(static_cast<double>(data.APrioriRankingPair(k, 0))));
        files.PrintLine(number, "  " + PrintForm(static_cast<double>(data.APrioriRankingPair(k, 1))));
    }
    for (long f = 1; f <= data.NumberOfForms; ++f) {
        files.PrintLine(number, "Input:  " + data.InputForm(f));
        files.PrintLine(number, "  Winner:  " + data.Winner(f));
        WriteFrequency(files, number, data, data.WinnerFrequency(f), 1);
        for (long k = 1; k <= data.NumberOfConstraints; ++k)
            files.PrintLine(number, ViolationLine(data.Abbrev(k), data.WinnerViolations(f, k)));
        for (long r = 1; r <= data.NumberOfRivals(f); ++r) {
            files.PrintLine(number, "  Rival:  " + data.Rival(f, r));
            WriteFrequency(files, number, data, data.RivalFrequency(f, r), 0);
            for (long k = 1; k <= data.NumberOfConstraints; ++k)
                files.PrintLine(number, ViolationLine(data.Abbrev(k), data.RivalViolations(f, r, k)));
        }
    }
}

}  // namespace

bool DigestTraditionalFile(KestovState& state) {
    CurrentFile& file = state.File;
    DataSet& data = state.Data;
    const std::string path = InputFileOnDisk(file.InputFilePath, file.FileName, file.FileSuffix);
    if (!FileExists(path)) {
        state.UI().MsgBox("Sorry, I can't find the file " + file.FullPath() + ".  Click OK to continue.",
                          MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
        file.InputFileDigested = false;
        return false;
    }
    data.NumberOfForms = 0;
    for (long f = 1; f <= data.NumberOfRivals.UBound(); ++f) data.NumberOfRivals(f) = 0;
    data.NumberOfConstraints = 0;
    data.NumberOfAPrioriRankingPairs = 0;
    try {
        ReadTheFile(state, path);
    } catch (const RunTimeError&) {
        state.UI().MsgBox(
            "I can't find this input file.  Please look for it using the Work With Different File button.",
            MsgBoxButtons::OK, MsgBoxIcon::Critical);
        return false;
    } catch (const std::bad_alloc&) {
        state.UI().MsgBox(
            "I can't find this input file.  Please look for it using the Work With Different File button.",
            MsgBoxButtons::OK, MsgBoxIcon::Critical);
        return false;
    }
    file.InputFileDigested = true;
    return true;
}

bool SaveAsLegacyInFile(KestovState& state) {
    if (!state.File.InputFileDigested) {
        // Writing arrays that hold no file, or another file's data, would replace the input file
        // with something else.
        if (!DigestTheInputFile(state)) return false;
        state.File.InputFileDigested = true;
    }
    CreateAFolderForOutputFiles(state.File, state.UI(), state.SupportContact);
    const UnwritableText unwritable = TextTheLayoutCannotHold(state.Data);
    if (!unwritable.What.empty()) {
        state.UI().MsgBox(
            "Sorry, I can't save your data as a .in file:  the " + unwritable.What + " \"" + unwritable.Text +
                "\" can't be written in that format, which can't hold a comma or a line break in any "
                "name, an empty constraint name, input or candidate, or an abbreviation that begins "
                "with a blank, a double quote or the word Frequency.  Please save your data as a "
                "tab-delimited text file (.txt) instead.",
            MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
        return false;
    }
    const std::string target = InputFileOnDisk(state.File.InputFilePath, state.File.FileName, ".in");
    return WriteFileReplacing(state.Files(), target, [&](int number) {
        WriteLegacyInputFile(state.Files(), number, state.Data);
        return true;
    });
}

}  // namespace kestov
