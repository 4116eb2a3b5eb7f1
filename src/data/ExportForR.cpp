// The R export: one row per token of a two-candidate data set, for a logistic regression.
#include "data/ExportForR.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "data/CurrentFile.h"
#include "data/ExportForPraat.h"
#include "data/FileReplacing.h"
#include "data/KestovState.h"
#include "data/ReadInputFile.h"
#include "platform/FileChannels.h"
#include "platform/NumberFormat.h"
#include "platform/TextEncoding.h"
#include "platform/UserInterface.h"

namespace kestov {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsWholeFrequency(double frequency) {
    return std::isfinite(frequency) && std::floor(frequency) == frequency;
}

// The most tokens of one candidate the file takes, one row each: the range of a Long. Beyond it
// the rows would run on without end.
const double MostTokens = 2147483647;

std::string TooManyTokens(const std::string& input, const char* candidate) {
    return "The form " + input + " has a frequency for the " + candidate +
           " candidate that is too large for a file with one row per token.  Please readjust your input "
           "file so that no frequency is larger than 2147483647.";
}

class RFileWriter {
  public:
    explicit RFileWriter(KestovState& state) : state_(state), files_(state.Files()), data_(state.Data) {}

    // Writes the header and the rows of every form; False, after its message, at the first form
    // whose data do not fit a logistic regression.
    bool Write(int number) {
        std::string header = "Input\tWinner\tWinnerIndex\tWhichToke\tHowManyTokens";
        for (long c = 1; c <= data_.NumberOfConstraints; ++c)
            header += "\t" + MakeLegalVariableName(data_.ConstraintName(c));
        files_.PrintLine(number, header);
        for (long f = 1; f <= data_.NumberOfForms; ++f) {
            if (!Fits(f)) return false;
            std::string differences;
            for (long c = 1; c <= data_.NumberOfConstraints; ++c)
                differences += "\t" + PrintForm(static_cast<double>(data_.RivalViolations(f, 1, c) -
                                                                    data_.WinnerViolations(f, c)));
            const long winnerTokens = static_cast<long>(data_.WinnerFrequency(f));
            const long rivalTokens = static_cast<long>(data_.RivalFrequency(f, 1));
            for (long t = 1; t <= winnerTokens; ++t) {
                CautionOnce(f);
                WriteRow(number, f, data_.Winner(f), "1", t, winnerTokens, differences);
            }
            for (long t = 1; t <= rivalTokens; ++t)
                WriteRow(number, f, data_.Rival(f, 1), "0", t, rivalTokens, differences);
        }
        return true;
    }

  private:
    bool Fits(long f) {
        std::string problem;
        if (data_.NumberOfRivals(f) != 1)
            problem = "The form " + data_.InputForm(f) +
                      " has a nonbinary choice among candidates, so I cannot make a logistic regression file "
                      "for you.  "
                      "You can fix this by arranging an input file in which every input has two candidates, "
                      "arranged "
                      "in the same order for each input.";
        else if (!IsWholeFrequency(data_.WinnerFrequency(f)))
            problem = "The form " + data_.InputForm(f) +
                      " has a noninteger frequency for the first candidate.  Please readjust your input file "
                      "so that "
                      "all frequencies are integers.";
        else if (data_.WinnerFrequency(f) > MostTokens)
            problem = TooManyTokens(data_.InputForm(f), "first");
        else if (!IsWholeFrequency(data_.RivalFrequency(f, 1)))
            problem = "The form " + data_.InputForm(f) +
                      " has a noninteger frequency for the second candidate.  Please readjust your input "
                      "file so that "
                      "all frequencies are integers.";
        else if (data_.RivalFrequency(f, 1) > MostTokens)
            problem = TooManyTokens(data_.InputForm(f), "second");
        if (problem.empty()) return true;
        state_.UI().MsgBox(problem, MsgBoxButtons::OK, MsgBoxIcon::None);
        return false;
    }

    void CautionOnce(long f) {
        if (cautionShown_) return;
        for (long c = 1; c <= data_.NumberOfConstraints; ++c) {
            if (data_.WinnerViolations(f, c) > 0 && data_.RivalViolations(f, 1, c) > 0) {
                cautionShown_ = true;
                state_.UI().MsgBox(
                    "Caution:  some constraints are violated by both candidates; results will be "
                    "unpredictable.",
                    MsgBoxButtons::OK, MsgBoxIcon::None);
                return;
            }
        }
    }

    // The texts are quoted, so that R reads a quote, an apostrophe or a "#" in them as written.
    void WriteRow(int number, long f, const std::string& candidate, const char* winnerIndex, long token,
                  long tokens, const std::string& differences) {
        files_.PrintLine(number, QuotedText(data_.InputForm(f)) + "\t" + QuotedText(candidate) + "\t" +
                                     winnerIndex + "\t" + std::to_string(token) + "\t" +
                                     std::to_string(tokens) + differences);
    }

    KestovState& state_;
    FileChannels& files_;
    const DataSet& data_;
    bool cautionShown_ = false;  // at most once per export
};

}  // namespace

std::string MakeLegalVariableName(const std::string& name) {
    if (name.empty() || !(IsAsciiLetter(name[0]) || name[0] == ' ')) return "X";
    std::string legal;
    for (char c : name)
        if (IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == ' ') legal += c;
    return legal;
}

void SaveAsR(KestovState& state) {
    CurrentFile& file = state.File;
    CreateAFolderForOutputFiles(file, state.UI(), state.SupportContact);
    bool dataRead = false;
    RunExportStep(state, file.FullPath(), [&] { dataRead = DigestTheInputFile(state); });
    // The reader has said what went wrong; the arrays hold no data of this file.
    if (!dataRead) return;

    const std::string name = file.FileName + "ForR" + (EndsInBackup(file.FileName) ? "" : ".txt");
    const std::string path = file.OutputFolder + name;
    RFileWriter writer(state);
    bool written = false;
    RunExportStep(state, path, [&] {
        // A form that does not fit stops the export; the rows before it are not left behind as if
        // they were the whole data set.
        written = WriteFileReplacing(state.Files(), path, [&](int number) { return writer.Write(number); });
    });
    if (!written) return;
    state.UI().MsgBox(
        "Done!  I have created a file in R-compatible format, for use in logistic regression.  The file "
        "name is " +
            name + ".  It is in the folder " + file.OutputFolder + ".",
        MsgBoxButtons::OK, MsgBoxIcon::None);
}

}  // namespace kestov
