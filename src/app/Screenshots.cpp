// The documentation's pictures: each window as the user opens it, drawn by Qt into a PNG file,
// and a ranking of the sample whose result files and Hasse diagram the manual shows.
#include "app/Screenshots.h"

#include <QDir>
#include <QEventLoop>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "learners/gradual/qt/GLA.h"
#include "learners/gradual/qt/NoisyHarmonicGrammar.h"
#include "learners/maxent/qt/MyMaxEnt.h"
#include "mainwindow/qt/Form1.h"
#include "mainwindow/qt/LearnerWindowHost.h"

namespace kestov {

namespace {

// Lets the window system lay out and draw what has just been shown.
void Settle() {
    QEventLoop loop;
    QTimer::singleShot(500, &loop, &QEventLoop::quit);
    loop.exec();
}

void Save(QWidget* window, const QString& folder, const char* name) {
    if (!window) {
        std::fprintf(stderr, "screenshots: no window for %s\n", name);
        return;
    }
    Settle();
    const QString path = folder + "/" + name;
    if (!window->grab().save(path, "PNG"))
        std::fprintf(stderr, "screenshots: cannot write %s\n", qPrintable(path));
}

}  // namespace

QString ScreenshotFolder() { return qEnvironmentVariable("KESTOV_SCREENSHOTS"); }

void TakeScreenshots(Form1& window, const QString& folder) {
    QDir().mkpath(folder);
    window.SetMessageBoxFunction([](const std::string& text, MsgBoxButtons buttons, MsgBoxIcon,
                                    const std::string&) {
        std::fprintf(stderr, "screenshots: message box answered: %s\n", text.c_str());
        return buttons == MsgBoxButtons::YesNo || buttons == MsgBoxButtons::YesNoCancel ? MsgBoxResult::Yes
                                                                                        : MsgBoxResult::OK;
    });
    // Named by KESTOV_SCREENSHOT_NAME: the main window alone, as this screen shows it.
    if (const QString only = qEnvironmentVariable("KESTOV_SCREENSHOT_NAME"); !only.isEmpty()) {
        Save(&window, folder, qPrintable(only));
        window.cmdExit_Click();  // never returns
    }
    Save(&window, folder, "main-window.png");

    window.optGLA->click();
    window.cmdRank->click();
    GLA* gla = window.Learners().GLAWindow();
    Save(gla, folder, "gla-window.png");
    if (gla) gla->cmdExit_Click();

    window.optNoisyHarmonicGrammar->click();
    window.cmdRank->click();
    NoisyHarmonicGrammar* nhg = window.Learners().NoisyHarmonicGrammarWindow();
    Save(nhg, folder, "noisy-hg-window.png");
    if (nhg) nhg->cmdExit_Click();

    window.optMaximumEntropy->click();
    window.cmdRank->click();
    MyMaxEnt* maxEnt = window.Learners().MyMaxEntWindow();
    Save(maxEnt, folder, "maxent-window.png");
    if (maxEnt) maxEnt->cmdExit_Click();

    // Last, a ranking of the sample, so that the working folder keeps its result files and Hasse
    // diagram (a learner window opened later would take the result files over).
    window.optConstraintDemotion->click();
    window.cmdRank->click();

    window.cmdExit_Click();
}

}  // namespace kestov
