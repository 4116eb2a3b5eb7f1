// Every window of Kestov at the size it opens with shows its text whole and keeps its controls in
// its client area: the main window for each algorithm and at each step of its layout rule, both
// learner windows with every optional control showing, the separate-values window, the maximum
// entropy window, the Hasse viewer for a small and a large picture, and the HTML options,
// draft-printing and about windows. Each case opens its window the way the user does.
// Run with KESTOV_SCREEN_AUDIT set (the screens-and-scales tests do), each window opens at the size
// start-up gives it on the present screen, and the windows as they open are also checked for lying
// inside the screen with text no smaller than the desktop's font; the main window then shows its
// long captions and its "What is it?" buttons.
#include <gtest/gtest.h>

#include <QAction>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "arguments/HasseDrawing.h"
#include "arguments/qt/frmHasse.h"
#include "help/qt/frmAboutKestov.h"
#include "learners/gradual/qt/GLA.h"
#include "learners/gradual/qt/NoisyHarmonicGrammar.h"
#include "learners/gradual/qt/frmInitialRankings.h"
#include "learners/maxent/MaxEntResults.h"
#include "learners/maxent/qt/MyMaxEnt.h"
#include "mainwindow/MainWindowLayout.h"
#include "mainwindow/qt/Form1TestSupport.h"
#include "mainwindow/qt/LearnerWindowHost.h"
#include "results/qt/frmHTMLOptions.h"
#include "results/qt/frmPrinting.h"
#include "support/qt/TextFitAudit.h"

namespace kestov {
namespace {

using testing::Form1Fixture;

// True when the run looks at the windows on the screen it is given, as they open there.
bool AuditingTheScreen() { return std::getenv("KESTOV_SCREEN_AUDIT") != nullptr; }

// The main window started on a copy of the shipped sample file, as a new user starts it.
struct Started {
    Started() : F("\"" + Data.Path() + "TinyIllustrativeFile.txt\"") {
        std::filesystem::copy_file(std::string(KESTOV_RESOURCES) + "/TinyIllustrativeFile.txt",
                                   Data.Path() + "TinyIllustrativeFile.txt");
        F.Window->Form_Load();
        // The size it starts with on a screen that holds it (the default test screen is smaller than
        // the one scripts/run gives it, which start-up would fit it to).
        if (!AuditingTheScreen()) F.Window->SetWindowSizeTwips(StoredWindowWidth, StoredWindowHeight);
        F.Window->show();
        F.Script.AnswerAll = true;  // the learners' cautions about the data are not what is looked at
    }
    Form1& Window() { return *F.Window; }
    void ComputeRankingWith(const char* option) {
        Window().findChild<QRadioButton*>(option)->click();
        Window().cmdRank->click();
    }
    testing::TemporaryFolder Data;
    Form1Fixture F;
    std::unique_ptr<QWidget> Owned;  // a window the case makes itself; goes before the main window
};

// A window to look at, and the other looks of it that the case also checks (none: just the window).
struct Looks {
    QWidget* Window = nullptr;
    std::vector<std::pair<std::string, std::function<void()>>> Variants;
};

struct WindowCase {
    std::string Name;
    std::function<Looks(Started&)> Open;
    bool AsOpened = true;  // false: the case gives the window a size of its own
};

std::ostream& operator<<(std::ostream& out, const WindowCase& c) { return out << c.Name; }

// The captions the label of the initial-value mode can take in each learner window.
const std::vector<std::string> kGLAModeCaptions = {
    "Separate initial rankings for Markedness and Faithfulness",
    "Using customized initial ranking values from file",
    "Using result of previous run as initial ranking values",
    "Separate initial rankings or weights for Markedness and Faithfulness",
};
const std::vector<std::string> kNoisyHGModeCaptions = {
    "Separate initial weights for Markedness and Faithfulness",
    "Using customized initial weights from file",
    "Using result of previous run as initial weights",
    "Separate initial rankings or weights for Markedness and Faithfulness",
};

// A learner window with every optional control showing: a priori rankings on (the margin box and
// its label), exact proportions, a custom learning schedule, the noise box for zero cells, the
// progress of a long run with its total, and in turn every caption of the initial-value label.
Looks LearnerWithEverything(Started& s, const char* option, bool gla) {
    s.Window().SetMenuChecked("mnuConstrainAlgorithmsByAPrioriRankings", true);
    UserSettings& settings = s.F.State().Settings;
    settings.ExactProportions = true;
    settings.NoiseIsAddedAfterMultiplication = true;
    s.ComputeRankingWith(option);
    LearnerWindowHost& host = s.Window().Learners();
    GradualLearnerForm* window = gla ? static_cast<GradualLearnerForm*>(host.GLAWindow())
                                     : static_cast<GradualLearnerForm*>(host.NoisyHarmonicGrammarWindow());
    GradualLearner& learner = window->Learner();
    learner.Controls.lblCustomLearningSchedule = true;
    learner.Controls.lblCustomLearningScheduleCaption = "Customized learning schedule in effect";
    learner.CustomLearningScheduleInEffect = true;
    learner.TotalLearningCycles = 123456789;
    learner.Values() = Array1<double>(learner.NumberOfConstraints);
    for (long k = 1; k <= learner.NumberOfConstraints; ++k) learner.Values()(k) = 100.125 * k;
    window->ReportProgress(115340000, 0.002, 0.002, 2, 2);
    Looks looks{window, {}};
    for (const std::string& caption : gla ? kGLAModeCaptions : kNoisyHGModeCaptions)
        looks.Variants.push_back({caption, [window, caption] {
                                      window->WindowControls().lblCustomRank = true;
                                      window->WindowControls().lblCustomRankCaption = caption;
                                      window->SyncFromState();
                                  }});
    return looks;
}

// The Hasse viewer on a picture of `width` by `height` pixels, as "View Hasse diagram" shows it.
Looks HasseViewer(Started& s, int width, int height) {
    KestovState& state = s.F.State();
    const std::string bin = s.Data.Path() + "bin/";
    std::filesystem::create_directories(bin);
    testing::WriteBytes(bin + "dot", "");
    state.DotLocation = bin;
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    std::filesystem::create_directories(std::filesystem::path(HassePicturePath(state)).parent_path());
    // The viewer reads the picture by its contents, whatever its name says.
    EXPECT_TRUE(picture.save(QString::fromStdString(HassePicturePath(state)), "PNG"));
    auto viewer = std::make_unique<frmHasse>(state);
    viewer->Form_Load();
    EXPECT_TRUE(viewer->HasPicture());
    s.Owned = std::move(viewer);
    return {s.Owned.get(), {}};
}

Looks MainWindowAt(Started& s, double scale) {
    s.Window().SetWindowSizeTwips(scale * ReferenceWindowWidth, StoredWindowHeight);
    return {&s.Window(), {}};
}

std::vector<WindowCase> Cases() {
    std::vector<WindowCase> cases;
    for (const char* option : {"optConstraintDemotion", "optGLA", "optFaithfulnessLow", "optCDZentorOlbrin",
                               "optMaximumEntropy", "optNoisyHarmonicGrammar"})
        cases.push_back({std::string("MainWindow_") + option, [option](Started& s) {
                             s.Window().findChild<QRadioButton*>(option)->click();
                             return Looks{&s.Window(), {}};
                         }});
    // The steps of the layout rule, by width: long captions, then the crowded-tableaux frame's short
    // title, the short algorithm and argument captions, no "What is it?" buttons, and the shortest.
    for (const auto& [name, scale] : std::vector<std::pair<std::string, double>>{
             {"Wide", 1.0}, {"Below95", 0.93}, {"Below90", 0.88}, {"Below85", 0.8}, {"Narrow", 0.65}})
        cases.push_back(
            {"MainWindowStep_" + name, [scale](Started& s) { return MainWindowAt(s, scale); }, false});
    cases.push_back({"MainWindowAtReferenceSize",
                     [](Started& s) {
                         s.Window().SetWindowSizeTwips(ReferenceWindowWidth, ReferenceWindowHeight);
                         return Looks{&s.Window(), {}};
                     },
                     false});
    cases.push_back({"MainWindowMaximised",
                     [](Started& s) {
                         s.Window().showMaximized();
                         QCoreApplication::processEvents();
                         return Looks{&s.Window(), {}};
                     },
                     false});
    cases.push_back({"MainWindowAtItsLeast",
                     [](Started& s) {
                         s.Window().resize(s.Window().minimumSize());
                         return Looks{&s.Window(), {}};
                     },
                     false});
    cases.push_back({"GLA", [](Started& s) { return LearnerWithEverything(s, "optGLA", true); }});
    cases.push_back({"NoisyHarmonicGrammar",
                     [](Started& s) { return LearnerWithEverything(s, "optNoisyHarmonicGrammar", false); }});
    cases.push_back(
        {"frmInitialRankings", [](Started& s) {
             s.ComputeRankingWith("optGLA");
             s.Window().Learners().GLAWindow()->mnuSpecifySeparateMarkFaithInitialRankings_Click();
             return Looks{frmInitialRankings::Instance(), {}};
         }});
    cases.push_back({"MyMaxEnt", [](Started& s) {
                         s.ComputeRankingWith("optMaximumEntropy");
                         MyMaxEnt* window = s.Window().Learners().MyMaxEntWindow();
                         MaxEntSession& session = window->Session();
                         session.Weight = Array1<double>(session.NumberOfConstraints);
                         for (long k = 1; k <= session.NumberOfConstraints; ++k) session.Weight(k) = 12.5 * k;
                         MaxEntReportProgress(session, *window, 123456789, -1234.5678, 0.001234);
                         return Looks{window, {}};
                     }});
    cases.push_back({"frmHasse_SmallPicture", [](Started& s) { return HasseViewer(s, 88, 60); }});
    // A picture larger than a small screen opens at its own size all the same ("Fit image to
    // screen" is the user's way to see it whole), so its window is not held to the screen.
    cases.push_back({"frmHasse_LargePicture", [](Started& s) { return HasseViewer(s, 1100, 700); }, false});
    cases.push_back({"frmHTMLOptions", [](Started& s) {
                         return Looks{frmHTMLOptions::Main(s.F.State()), {}};
                     }});
    cases.push_back({"frmPrinting", [](Started& s) { return Looks{frmPrinting::Main(s.F.State()), {}}; }});
    cases.push_back({"frmAboutKestov", [](Started& s) {
                         return Looks{frmAboutKestov::Main(s.F.State()), {}};
                     }});
    return cases;
}

class EveryWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(EveryWindow, ShowsItsTextWholeInsideItsClientArea) {
    Started s;
    const Looks looks = GetParam().Open(s);
    ASSERT_NE(looks.Window, nullptr);
    std::vector<std::string> faults = testing::TextFitFaults(looks.Window);
    EXPECT_TRUE(faults.empty()) << testing::Lines(faults);
    if (AuditingTheScreen() && GetParam().AsOpened) {
        faults = testing::OpeningFaults(looks.Window);
        EXPECT_TRUE(faults.empty()) << testing::Lines(faults);
        if (looks.Window == &s.Window()) {
            EXPECT_TRUE(s.Window().findChild<QPushButton*>("cmdIdentifyCD")->isVisible());
            EXPECT_EQ(s.Window().findChild<QGroupBox*>("Frame2")->title(), "Options for crowded tableaux");
        }
    }
    for (const auto& [name, show] : looks.Variants) {
        SCOPED_TRACE(name);
        show();
        faults = testing::TextFitFaults(looks.Window);
        EXPECT_TRUE(faults.empty()) << testing::Lines(faults);
    }
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != &s.Window() && window->isVisible()) window->close();
}

// The words of another system's programs and placeholder addresses that no text of a window may
// show: each menu item, caption and label names what opens here instead.
const char* const kForeignWords[] = {"MS Word", "Microsoft",   "Adobe",     "Acrobat",
                                     "MSPaint", "MS&Paint",    "Word file", "Notepad",
                                     "dot.exe", "example.org", "c:\\",      "Windows"};

TEST_P(EveryWindow, NamesOnlyWhatOpensHere) {
    Started s;
    const Looks looks = GetParam().Open(s);
    ASSERT_NE(looks.Window, nullptr);
    std::vector<QString> texts;
    for (const QAction* item : looks.Window->findChildren<QAction*>()) texts.push_back(item->text());
    for (const QAbstractButton* button : looks.Window->findChildren<QAbstractButton*>())
        texts.push_back(button->text());
    for (const QLabel* label : looks.Window->findChildren<QLabel*>()) texts.push_back(label->text());
    for (const QString& text : texts)
        for (const char* word : kForeignWords)
            EXPECT_FALSE(text.contains(QLatin1String(word))) << text.toStdString();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != &s.Window() && window->isVisible()) window->close();
}

INSTANTIATE_TEST_SUITE_P(Kestov, EveryWindow, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<WindowCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace kestov
