// Names from the input file in every report that writes the HTML output file: each run, from the
// read of an input file whose constraints, abbreviations, inputs and candidates hold "<zq>", "&" and
// '"', to the closed result files; the HTML file is parsed and every tag in it must be one Kestov
// writes, every "&" must begin a character reference, and the names must stand there escaped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "learners/gradual/GradualWindowTestSupport.h"
#include "learners/maxent/MaxEntRun.h"
#include "learners/maxent/MaxEntSession.h"
#include "learners/maxent/MaxEntTestSupport.h"
#include "learners/maxent/StochasticFactorialTypology.h"
#include "platform/FileChannels.h"
#include "ranking/Rank.h"
#include "results/HTMLEscape.h"
#include "support/TestState.h"
#include "typology/ComputeFactorialTypology.h"

namespace kestov::testing {
namespace {

using gradualwindows::HeadlessLearnerWindow;
using gradualwindows::HeadlessLearnerWindows;

// The names of the data set, each with a "<zq>", an "&" and a '"' somewhere in it.
const std::vector<std::string> kConstraintNames = {"*Coda<zq> & \"x\"", "Max-IO & <zq>", "Dep\"<zq>&"};
const std::vector<std::string> kAbbreviations = {"*C<zq>&\"", "M&\"<zq>", "D\"&<zq>"};
const std::vector<std::string> kInputs = {"p<zq>&\"at", "t&a<zq>\""};
const std::vector<std::string> kCandidates = {"pa<zq>", "p&\"at", "pa\"t<zq>a&", "t&a<zq>\"", "ta\"t<zq>&"};

// A tab-delimited input file with those names. With `contradictory` the second input's winner
// needs Max-IO above *Coda while the first needs the reverse, so no ranking exists.
std::string InputFile(bool contradictory) {
    auto row = [](const std::string& input, const std::string& candidate, const char* frequency,
                  const char* counts) {
        return input + "\t" + candidate + "\t" + frequency + "\t" + counts + "\r\n";
    };
    std::string text = "\t\t\t" + kConstraintNames[0] + "\t" + kConstraintNames[1] + "\t" +
                       kConstraintNames[2] + "\r\n\t\t\t" + kAbbreviations[0] + "\t" + kAbbreviations[1] +
                       "\t" + kAbbreviations[2] + "\r\n";
    text += row(kInputs[0], kCandidates[0], "1", "\t1\t");
    text += row("", kCandidates[1], "", "1\t\t");
    text += row("", kCandidates[2], "", "\t\t1");
    if (contradictory) {
        text += row(kInputs[1], kCandidates[4], "1", "1\t\t");
        text += row("", kCandidates[3], "", "\t1\t");
    } else {
        text += row(kInputs[1], kCandidates[3], "3", "\t\t");
        text += row("", kCandidates[4], "1", "1\t\t");
    }
    return text;
}

// The tag names that Kestov's HTML output files hold.
const std::set<std::string> kKestovTags = {"b", "big",   "body",  "head",  "img", "link",  "meta",
                                           "p", "small", "style", "table", "td",  "title", "tr"};

// The "&" at `at` begins a named reference Kestov writes or a numeric one ("&#9758;"); the strata
// table writes "&nbsp" without its semicolon, as browsers still read it.
bool BeginsACharacterReference(const std::string& html, size_t at) {
    for (const char* name : {"&amp;", "&lt;", "&gt;", "&quot;", "&nbsp"})
        if (html.compare(at, std::char_traits<char>::length(name), name) == 0) return true;
    size_t digits = at + 2;
    while (digits < html.size() && std::isdigit(static_cast<unsigned char>(html[digits]))) ++digits;
    return html.compare(at, 2, "&#") == 0 && digits > at + 2 && digits < html.size() && html[digits] == ';';
}

// The problems of an HTML text: tags that are not Kestov's own, and "&" that begins no character
// reference. (Kestov's own texts hold ">>", "-->" and quoted words, which HTML takes as text.)
std::vector<std::string> ProblemsOf(const std::string& html) {
    std::vector<std::string> problems;
    auto around = [&](size_t at) { return html.substr(at > 20 ? at - 20 : 0, 40); };
    for (size_t at = 0; at < html.size(); ++at) {
        if (html[at] == '<') {
            const size_t end = html.find('>', at);
            if (end == std::string::npos) {
                problems.push_back("an unclosed tag: " + around(at));
                break;
            }
            size_t n = at + 1;
            if (n < end && html[n] == '/') ++n;
            std::string name;
            while (n < end && std::isalnum(static_cast<unsigned char>(html[n])))
                name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[n++])));
            if (!kKestovTags.count(name))
                problems.push_back("a tag of its own: " + html.substr(at, end - at + 1));
            at = end;
        } else if (html[at] == '&') {
            if (!BeginsACharacterReference(html, at)) problems.push_back("a bare &: " + around(at));
        }
    }
    return problems;
}

// The learner windows that "Compute ranking" hands over to: the gradual learners' windows without
// widgets, and a maximum entropy window that takes the data into its session.
class AllLearnerWindows : public HeadlessLearnerWindows {
  public:
    AllLearnerWindows(HeadlessLearnerWindow& gla, HeadlessLearnerWindow& nhg, MaxEntSession& maxent)
        : HeadlessLearnerWindows(gla, nhg), maxent_(maxent) {}
    void MyMaxEntMain(const DataSet& Data, long TmpFile, long DocFile, long HTMFile) override {
        maxent_ = MaxEntSession{};
        maxent_.SeedSamplingFromClock = false;
        CopyDataSetIntoWindow(maxent_, Data, TmpFile, DocFile, HTMFile);
    }

  private:
    MaxEntSession& maxent_;
};

// One report's run, from an input file "Odd.txt" to the closed result files.
struct Runner {
    Runner()
        : GLAWindow(T.State, LearnerKind::GLA),
          NHGWindow(T.State, LearnerKind::NoisyHarmonicGrammar),
          Learners(GLAWindow, NHGWindow, MaxEnt) {
        std::string folder = T.Folder.Path();
        folder.pop_back();
        T.State.SafePlace = folder;
        T.State.HTMLTableTag = "<TABLE BORDER CELLSPACING=\"1\"CELLPADDING = \"; 1; \" > ";
        T.State.Learners = &Learners;
        UserSettings& s = T.State.Settings;
        s.NumberOfCycles = 50;
        s.InitialPlasticity = 2;
        s.FinalPlasticity = 0.002;
        s.CyclesToTest = 100;
        s.ReportingFrequency = 20;
        s.IncludeTableauxInGLAOutput = true;
        Boxes.Precision = "50";
        T.UI.AnswerAllWithDefault();
    }
    // The input file `name` (with its suffix) holding `bytes`, made the current file.
    void Use(const std::string& bytes, const std::string& name = "Odd.txt") {
        WriteBytes(T.Folder.Path() + name, bytes);
        T.UseFile(name);
    }
    void Choose(bool MainWindowOptions::*algorithm) {
        MainWindowOptions& o = T.State.Options;
        o.optConstraintDemotion = o.optFaithfulnessLow = o.optCDZentorOlbrin = false;
        o.optGLA = o.optMaximumEntropy = o.optNoisyHarmonicGrammar = false;
        o.*algorithm = true;
    }
    std::string Html() {
        return ReadBytes(T.State.File.OutputFolder + "ResultsFor" + T.State.File.FileName + ".htm");
    }

    TestState T;
    MaxEntSession MaxEnt;
    HeadlessLearnerWindow GLAWindow, NHGWindow;
    AllLearnerWindows Learners;
    FakeMaxEntControls Boxes;
};

struct ReportCase {
    const char* Report;
    bool Contradictory;  // the data that have no ranking
    std::function<void(Runner&)> Run;
    // Texts that the report shows escaped: the names it writes.
    std::vector<std::string> Shown;
    // Headings of the sections that show them, so that the run is known to have written them.
    std::vector<std::string> Sections;
};

void RankWith(Runner& r, bool MainWindowOptions::*algorithm, bool mostInformativeBasis) {
    r.Choose(algorithm);
    MainWindowOptions& o = r.T.State.Options;
    o.chkArguerOn = o.chkDetailedArguments = o.chkMiniTableaux = o.chkDiagnosticTableaux = true;
    o.chkMostInformativeBasis = mostInformativeBasis;
    Rank(r.T.State);
}

void LearnGradually(Runner& r, bool MainWindowOptions::*algorithm, HeadlessLearnerWindow& window) {
    r.Choose(algorithm);
    Rank(r.T.State);
    EXPECT_EQ(GradualRunOutcome::Completed, window.Run());
}

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> lists) {
    std::vector<std::string> all;
    for (const auto& list : lists) all.insert(all.end(), list.begin(), list.end());
    return all;
}

TEST(HTMLEscape, EveryReportWritesTheNamesOfTheInputFileEscapedAndOnlyItsOwnTags) {
    const std::vector<std::string> everyName =
        Joined({kConstraintNames, kAbbreviations, kInputs, kCandidates});
    const std::vector<std::string> namesAndCandidates = Joined({kConstraintNames, kInputs, kCandidates});
    // The diagnosis shows the two constraints of the contradiction and the candidates of its pairs.
    const std::vector<std::string> inContradiction = {
        kConstraintNames[0], kConstraintNames[1], kAbbreviations[0], kAbbreviations[1], kInputs[0],
        kInputs[1],          kCandidates[0],      kCandidates[1],    kCandidates[3],    kCandidates[4]};
    const ReportCase cases[] = {
        {"Recursive Constraint Demotion, ranking arguments and necessity",
         false,
         [](Runner& r) { RankWith(r, &MainWindowOptions::optConstraintDemotion, false); },
         everyName,
         {"Status of Proposed Constraints:  Necessary or Unnecessary",
          "Ranking Arguments, based on the Fusional Reduction Algorithm"}},
        {"Recursive Constraint Demotion, most informative basis",
         false,
         [](Runner& r) { RankWith(r, &MainWindowOptions::optConstraintDemotion, true); },
         everyName,
         {"Status of Proposed Constraints:  Necessary or Unnecessary",
          "Ranking Arguments, based on the Fusional Reduction Algorithm"}},
        {"Recursive Constraint Demotion under a priori rankings",
         false,
         [](Runner& r) {
             MakeFolder(r.T.State.File.OutputFolder);
             // *Coda must dominate Max-IO, as the data want anyway.
             WriteBytes(r.T.State.File.OutputFolder + r.T.State.File.FileName + "APriori.txt",
                        "\t" + kAbbreviations[0] + "\t" + kAbbreviations[1] + "\t" + kAbbreviations[2] +
                            "\r\n" + kAbbreviations[0] + "\t\tx\t\r\n" + kAbbreviations[1] + "\t\t\t\r\n" +
                            kAbbreviations[2] + "\t\t\t\r\n");
             r.T.State.Options.mnuConstrainAlgorithmsByAPrioriRankings = true;
             RankWith(r, &MainWindowOptions::optConstraintDemotion, false);
             EXPECT_TRUE(r.T.State.Options.mnuConstrainAlgorithmsByAPrioriRankings);
         },
         everyName,
         {"A Priori Rankings", "Status of Proposed Constraints:  Necessary or Unnecessary"}},
        {"Low-Faithfulness Constraint Demotion, ranking arguments and necessity",
         false,
         [](Runner& r) { RankWith(r, &MainWindowOptions::optFaithfulnessLow, false); },
         everyName,
         {"Status of Proposed Constraints:  Necessary or Unnecessary",
          "Ranking Arguments, based on the Fusional Reduction Algorithm"}},
        {"Biased Constraint Demotion, ranking arguments and necessity",
         false,
         [](Runner& r) { RankWith(r, &MainWindowOptions::optCDZentorOlbrin, false); },
         everyName,
         {"Status of Proposed Constraints:  Necessary or Unnecessary",
          "Ranking Arguments, based on the Fusional Reduction Algorithm"}},
        {"Recursive Constraint Demotion, failure diagnosis",
         true,
         [](Runner& r) { RankWith(r, &MainWindowOptions::optConstraintDemotion, false); },
         inContradiction,
         {"Contradiction Located"}},
        {"Low-Faithfulness Constraint Demotion, failure diagnosis",
         true,
         [](Runner& r) { RankWith(r, &MainWindowOptions::optFaithfulnessLow, false); },
         inContradiction,
         {"Contradiction Located"}},
        {"Biased Constraint Demotion, failure diagnosis",
         true,
         [](Runner& r) { RankWith(r, &MainWindowOptions::optCDZentorOlbrin, false); },
         inContradiction,
         {"Contradiction Located"}},
        {"factorial typology",
         false,
         [](Runner& r) {
             MainWindowOptions& o = r.T.State.Options;
             o.mnuIncludeRankingInFTResults = o.mnuIncludeTableaux = o.chkArguerOn = true;
             ComputeFactorialTypology(r.T.State);
         },
         everyName,
         {"Summary Information"}},
        {"Gradual Learning Algorithm",
         false,
         [](Runner& r) { LearnGradually(r, &MainWindowOptions::optGLA, r.GLAWindow); },
         namesAndCandidates,
         {"Ranking Values Found"}},
        {"Noisy Harmonic Grammar",
         false,
         [](Runner& r) { LearnGradually(r, &MainWindowOptions::optNoisyHarmonicGrammar, r.NHGWindow); },
         namesAndCandidates,
         {"Weights Found"}},
        {"Maximum Entropy",
         false,
         [](Runner& r) {
             r.Choose(&MainWindowOptions::optMaximumEntropy);
             Rank(r.T.State);
             EXPECT_EQ(MaxEntRunOutcome::Completed, MaxEntRunPress(r.T.State, r.MaxEnt, r.Boxes));
         },
         namesAndCandidates,
         {"Weights Found"}},
        // The sampling writes its own file; the result files it leaves hold the head alone.
        {"Maximum Entropy, factorial typology by sampling",
         false,
         [](Runner& r) {
             r.Choose(&MainWindowOptions::optMaximumEntropy);
             Rank(r.T.State);
             EXPECT_TRUE(ExploreFactorialTypologyThroughSampling(r.T.State, r.MaxEnt, r.Boxes));
             CloseMaxEntFiles(r.T.State);
         },
         {},
         {}},
    };
    // The input file's own name goes into the HTML file too: with "&", "<", ">", '"', "'" and "#"
    // in it (the Hasse section on, so its picture is named as well, "#" percent-encoded there).
    const std::string oddName = "F&<b>'\"q#";
    for (const ReportCase& c : cases) {
        for (const bool oddFileName : {false, true}) {
            SCOPED_TRACE(std::string(c.Report) + (oddFileName ? ", file " + oddName + ".txt" : ""));
            Runner r;
            if (oddFileName) {
                WriteBytes(r.T.Folder.Path() + "UnnecessaryKestovFileDeleteMe.gif", "");
                r.Use(InputFile(c.Contradictory), oddName + ".txt");
            } else {
                r.Use(InputFile(c.Contradictory));
            }
            c.Run(r);
            for (const RecordedBox& box : r.T.UI.Boxes)
                EXPECT_EQ(std::string::npos, box.Text.find("rror")) << box.Text;
            EXPECT_TRUE(r.T.Files.OpenNumbers().empty());
            const std::string html = r.Html();
            ASSERT_EQ(0u, html.find("<HEAD>"));
            for (const std::string& problem : ProblemsOf(html)) ADD_FAILURE() << problem;
            for (const std::string& name : c.Shown)
                EXPECT_NE(std::string::npos, html.find(HTMLEscape(name)))
                    << name << " is not in the file escaped";
            for (const std::string& heading : c.Sections)
                EXPECT_NE(std::string::npos, html.find(heading)) << "no section " << heading;
            for (const std::string& name : everyName)
                EXPECT_EQ(std::string::npos, html.find(name)) << name << " is in the file as it stands";
            if (!oddFileName) continue;
            EXPECT_NE(std::string::npos,
                      html.find("<title>Kestov 2.5 " + HTMLEscape(oddName) + ".txt</title>"));
            EXPECT_EQ(std::string::npos, html.find(oddName)) << "the file name is in the file as it stands";
            const bool hasseSection =
                std::find(c.Sections.begin(), c.Sections.end(),
                          "Ranking Arguments, based on the Fusional Reduction Algorithm") != c.Sections.end();
            if (hasseSection) {
                EXPECT_NE(std::string::npos,
                          html.find("<img src=\"F&amp;&lt;b&gt;'&quot;q%23Hasse.gif\" border=\"1\">"));
            }
        }
    }
}

}  // namespace
}  // namespace kestov::testing
