// The main window's Hasse menu after real rankings drawn by the real dot: a ranking of the same
// file that has no ranking argument leaves no picture of the earlier ranking to be viewed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "arguments/HasseDrawing.h"
#include "arguments/qt/frmHasse.h"
#include "mainwindow/qt/Form1TestSupport.h"
#include "platform/FileChannels.h"
#include "platform/Launcher.h"

namespace kestov {
namespace {

using testing::Form1Fixture;

// The viewer window, once the main window has shown it.
frmHasse* HasseViewer() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* viewer = qobject_cast<frmHasse*>(window)) return viewer;
    return nullptr;
}

TEST(Form1Hasse, ARankingWithoutRankingArgumentsLeavesNoOldPictureToView) {
    if (!FileExists("/usr/bin/dot")) GTEST_SKIP() << "GraphViz dot is not installed";
    testing::TemporaryFolder data;
    const std::string input = data.Path() + "Codas.txt";
    // One ranking argument: NoCoda >> Max.
    testing::WriteBytes(input, "\t\t\tNoCoda\tMax\r\n/pat/\tpa\t1\t\t1\r\n\tpat\t0\t1\t\r\n");
    Form1Fixture f("\"" + input + "\"");
    Form1& w = *f.Window;
    w.Form_Load();
    f.State().DotLocation = "/usr/bin/";
    PosixLauncher programs;  // the real dot draws the picture
    ScopedProgramLauncher realPrograms(programs);

    w.chkArguerOn->setChecked(true);
    w.cmdRank->click();
    ASSERT_TRUE(f.Script.Boxes.empty());
    ASSERT_TRUE(f.State().HassePictureAvailable);
    w.mnuViewHasseDiagram->trigger();
    frmHasse* viewer = HasseViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_TRUE(viewer->HasPicture());

    // The same file rewritten so that no constraint prefers a loser, read again and ranked.
    testing::WriteBytes(input, "\t\t\tNoCoda\tMax\r\n/ta/\tta\t1\t\t\r\n\tt\t0\t\t1\r\n");
    w.mnuReload->trigger();
    w.cmdRank->click();
    ASSERT_TRUE(f.Script.Boxes.empty());
    EXPECT_FALSE(FileExists(HassePicturePath(f.State())));

    f.Script.Answers.push_back(MsgBoxResult::OK);
    w.mnuViewHasseDiagram->trigger();
    ASSERT_EQ(f.Script.Boxes.size(), 1u);
    EXPECT_EQ(f.Script.Boxes[0].Text,
              "You haven't run a suitable ranking algorithm yet, so I can't show you a Hasse diagram.\n\nTo "
              "get a Hasse diagram, either \n\n   Run the Gradual Learning Algorithm on your file, or\n   "
              "Run any of the other ranking algorithms, checking Include Ranking Arguments first.");
    EXPECT_FALSE(viewer->isVisible());
}

// An open viewer shows the diagram of the file it was opened for: a change of current file by
// Open recent or by Restore default settings closes it, as Reload does.
TEST(Form1Hasse, TheViewerClosesWhenAnotherFileBecomesCurrent) {
    if (!FileExists("/usr/bin/dot")) GTEST_SKIP() << "GraphViz dot is not installed";
    for (const bool byRecentFiles : {true, false}) {
        SCOPED_TRACE(byRecentFiles ? "Open recent" : "Restore default settings");
        testing::TemporaryFolder data;
        const std::string input = data.Path() + "Codas.txt", other = data.Path() + "Other.txt";
        testing::WriteBytes(input, "\t\t\tNoCoda\tMax\r\n/pat/\tpa\t1\t\t1\r\n\tpat\t0\t1\t\r\n");
        testing::WriteBytes(other, "\t\t\tNoCoda\tMax\r\n/ta/\tta\t1\t\t\r\n\tt\t0\t\t1\r\n");
        // Started with the other file, then the ranked one opened from the recent files.
        Form1Fixture f("\"" + other + "\"");
        Form1& w = *f.Window;
        w.Form_Load();
        f.State().RecentlyOpenedFile[1] = input;
        w.mnuOpenRecentItem[1]->trigger();
        ASSERT_EQ(f.State().File.FullPath(), input);
        f.State().DotLocation = "/usr/bin/";
        PosixLauncher programs;
        ScopedProgramLauncher realPrograms(programs);
        w.chkArguerOn->setChecked(true);
        w.cmdRank->click();
        ASSERT_TRUE(f.State().HassePictureAvailable);
        w.mnuViewHasseDiagram->trigger();
        frmHasse* viewer = HasseViewer();
        ASSERT_NE(viewer, nullptr);
        ASSERT_TRUE(viewer->isVisible());

        if (byRecentFiles) {
            f.State().RecentlyOpenedFile[1] = other;
            w.mnuOpenRecentItem[1]->trigger();
            ASSERT_EQ(f.State().File.FullPath(), other);
        } else {
            f.Script.Answers.push_back(MsgBoxResult::Yes);
            w.mnuRestoreDefaultSettings->trigger();
            ASSERT_EQ(f.State().File.FullPath(), other);  // the file the program was started with
        }
        EXPECT_FALSE(viewer->isVisible());
    }
}

// Exit ends a dot that is still drawing (here the PostScript picture of the last ranking).
TEST(Form1Hasse, ExitEndsADotStillDrawing) {
    testing::TemporaryFolder data;
    const std::string input = data.Path() + "Codas.txt", pids = data.Path() + "dot-pids";
    testing::WriteBytes(input, "\t\t\tNoCoda\tMax\r\n/pat/\tpa\t1\t\t1\r\n\tpat\t0\t1\t\r\n");
    const std::string dot = data.Path() + "fake-dot";
    testing::WriteBytes(dot, "#!/bin/sh\nif [ \"$1\" = -Tps ]; then echo $$ >> '" + pids +
                                 "'; exec sleep 30; fi\nprintf 'GIF89a' > \"$4\"\n");
    chmod(dot.c_str(), 0755);
    Form1Fixture f("\"" + input + "\"");
    Form1& w = *f.Window;
    w.Form_Load();
    f.State().DotLocation = dot;
    PosixLauncher programs;
    ScopedProgramLauncher realPrograms(programs);
    w.chkArguerOn->setChecked(true);
    w.cmdRank->click();
    ASSERT_TRUE(f.State().HassePictureAvailable);
    for (int wait = 0; wait < 500 && !FileExists(pids); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const pid_t pid = static_cast<pid_t>(std::stol(testing::ReadBytes(pids)));
    ASSERT_EQ(kill(pid, 0), 0);
    EXPECT_THROW(w.cmdExit_Click(), ProgramEnded);
    EXPECT_TRUE(kill(pid, 0) != 0 && errno == ESRCH);
    if (kill(pid, 0) == 0) kill(pid, SIGKILL);  // only when the test failed
}

}  // namespace
}  // namespace kestov
