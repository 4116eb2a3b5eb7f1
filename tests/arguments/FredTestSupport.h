// Shared set-up for the ranking arguments tests: a test state with the three result files open,
// a current file whose output folder receives the Hasse files, data sets built from small
// tables, and a launcher that records the programs started (and can play dot's part).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "arguments/Fred.h"
#include "data/CurrentFile.h"
#include "platform/Launcher.h"
#include "ranking/RankingTestData.h"
#include "support/TestState.h"

namespace kestov::testing {

// A launcher that records every start; `OnStart` may act as the started program would.
class RecordingLauncher : public Launcher {
  public:
    struct Started {
        std::string Program;
        std::vector<std::string> Arguments;
    };
    std::vector<Started> Starts;
    std::function<void(const std::string&, const std::vector<std::string>&)> OnStart;
    bool FailStarts = false;
    int ExitCode = 0;
    bool Running = false;  // the started programs never end
    std::vector<ProcessHandle> Released;

    StartResult Start(const std::string& program, const std::vector<std::string>& arguments) override {
        Starts.push_back({program, arguments});
        StartResult result;
        if (FailStarts) {
            result.Errno = 13;
            return result;
        }
        if (OnStart) OnStart(program, arguments);
        result.Handle = 77;
        return result;
    }
    std::optional<ProcessEnd> Poll(ProcessHandle) override {
        if (Running) return std::nullopt;
        return ProcessEnd{ExitCode, 0};
    }
    void Release(ProcessHandle handle) override { Released.push_back(handle); }
};

class FredTest : public ::testing::Test {
  protected:
    void SetUp() override {
        T.UseFile("Codas.txt");
        CreateAFolderForOutputFiles(T.State.File, T.UI, T.State.SupportContact);
        State().HTMLTableTag = "<table>";
        State().SmallCapsTag1 = "\\cs";
        State().SmallCapsTag2 = "\\ce";
        State().AlgorithmName = "Recursive Constraint Demotion";
        State().Options.chkDetailedArguments = true;
        State().Options.chkMostInformativeBasis = false;
        State().Options.chkMiniTableaux = false;
        T.Files.OpenForOutput(TmpFile, T.Folder.Path() + "draft.txt");
        T.Files.OpenForOutput(DocFile, T.Folder.Path() + "quality.txt");
        T.Files.OpenForOutput(HTMFile, T.Folder.Path() + "html.htm");
    }

    KestovState& State() { return T.State; }

    void Use(const TestDataSet& data) {
        FillDataSet(Data, data);
        for (long k = 1; k <= Data.NumberOfConstraints; ++k) Stratum(k) = k;
    }

    void Run() { FindRankingArguments(State(), Unit, Data, Stratum, false, 0, TmpFile, DocFile, HTMFile); }

    std::string Contents(long number, const std::string& name) {
        if (T.Files.IsOpen(static_cast<int>(number))) T.Files.Close(static_cast<int>(number));
        return ReadBytes(T.Folder.Path() + name);
    }
    std::string Draft() { return Contents(TmpFile, "draft.txt"); }
    std::string Quality() { return Contents(DocFile, "quality.txt"); }
    std::string Html() { return Contents(HTMFile, "html.htm"); }
    std::string HasseSource() { return ReadBytes(HasseSourcePath(State())); }

    TestState T;
    FredUnit Unit;
    DataSet Data;
    Array1<long> Stratum = Array1<long>(1000);
    const long TmpFile = 1, DocFile = 2, HTMFile = 3;
};

// The HTML form of a table, as the result files' table printer writes it (no centring, no shading).
inline std::vector<std::string> HtmlTableLines(const std::vector<std::vector<std::string>>& rows,
                                               bool boldFirstRow = false) {
    std::vector<std::string> lines = {"<p>", "<table>"};
    for (size_t r = 0; r < rows.size(); ++r) {
        lines.push_back("<tr>");
        for (const std::string& cell : rows[r]) {
            const bool bold = boldFirstRow && r == 0;
            lines.push_back("<td>");
            if (bold) lines.push_back("<b>");
            lines.push_back(cell.empty() ? "&nbsp;" : cell);
            lines.push_back(bold ? "</b></td>" : "</td>");
        }
        lines.push_back("</tr>");
    }
    lines.push_back("</table>");
    lines.push_back("<p>");
    return lines;
}

inline void Append(std::vector<std::string>& to, const std::vector<std::string>& lines) {
    to.insert(to.end(), lines.begin(), lines.end());
}

}  // namespace kestov::testing
