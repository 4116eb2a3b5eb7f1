// The Hasse viewer window under the offscreen platform: the picture at its own size against the
// right edge of the screen, the two sizes of the View menu, the messages when there is no picture
// or it cannot be read, and its other items.
#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <filesystem>

#include "arguments/Fred.h"
#include "arguments/FredTestSupport.h"
#include "arguments/HasseDrawing.h"
#include "arguments/qt/frmHasse.h"
#include "mainwindow/qt/Form1TestSupport.h"
#include "platform/Launcher.h"
#include "platform/qt/WindowPlacement.h"
#include "support/TestState.h"

namespace kestov::testing {
namespace {

// A GIF picture of 2 by 1 pixels.
const std::string TinyGif(
    "GIF89a\x02\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04\x00\x00\x00\x00\x00,"
    "\x00\x00\x00\x00\x02\x00\x01\x00\x00\x02\x02\x44\x0a\x00;",
    44);

class HasseViewerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // One application object per test program, shared with the main window's tests.
        Form1TestApplication();
        T.UseFile("Codas.txt");
        CreateAFolderForOutputFiles(T.State.File, T.UI, T.State.SupportContact);
        const std::string bin = T.Folder.Path() + "bin/";
        std::filesystem::create_directories(bin);
        WriteBytes(bin + "dot", "");
        T.State.DotLocation = bin;
    }
    std::string Picture() { return HassePicturePath(T.State); }

    TestState T;
    RecordingLauncher Launcher;
    ScopedProgramLauncher Scoped{Launcher};
};

TEST_F(HasseViewerTest, ShowsThePictureAtItsOwnSizeAgainstTheRightEdge) {
    WriteBytes(Picture(), TinyGif);
    frmHasse window(T.State);
    window.Form_Load();
    window.show();
    EXPECT_EQ(window.windowTitle(), "Kestov 2.5 - Hasse Diagram");
    ASSERT_TRUE(window.HasPicture());
    EXPECT_EQ(window.imgHasse->pixmap().size(), QSize(2, 1));
    EXPECT_FALSE(window.imgHasse->hasScaledContents());
    const TwipScale scale = TwipScaleOf(&window);
    EXPECT_EQ(window.imgHasse->x(), scale.PixelsX(200));
    // The picture and 500 twips, but never narrower than the menu bar with all its items.
    const int atLeast = window.menuBar()->sizeHint().width();
    EXPECT_EQ(window.width(), std::max(atLeast, scale.PixelsX(scale.TwipsX(2) + 500)));
    // The frame stands against the right edge of the screen's available area.
    EXPECT_NEAR(window.frameGeometry().right() + 1, window.screen()->availableGeometry().right() + 1, 2);
    EXPECT_EQ(window.y(), 0);
    EXPECT_FALSE(window.mnuOriginalSize->isVisible());
    EXPECT_TRUE(T.UI.Boxes.empty());

    // Fit to screen and back: exactly one of the two items is shown at a time.
    window.mnuShrink->trigger();
    EXPECT_TRUE(window.imgHasse->hasScaledContents());
    EXPECT_TRUE(window.mnuOriginalSize->isVisible());
    EXPECT_FALSE(window.mnuShrink->isVisible());
    window.mnuOriginalSize->trigger();
    EXPECT_FALSE(window.imgHasse->hasScaledContents());
    EXPECT_FALSE(window.mnuOriginalSize->isVisible());
    EXPECT_TRUE(window.mnuShrink->isVisible());
    EXPECT_EQ(window.width(), std::max(atLeast, scale.PixelsX(scale.TwipsX(2) + 500)));
}

// A picture wider than the menu bar needs: the window is the picture and 500 twips wide, 800 twips
// taller, against the right edge of the screen; a small one keeps the menu bar's width there too.
TEST_F(HasseViewerTest, TheWindowFollowsThePictureButKeepsItsMenuBarWhole) {
    for (const QSize picture : {QSize(400, 30), QSize(20, 10)}) {
        SCOPED_TRACE(picture.width());
        QImage image(picture, QImage::Format_RGB32);
        image.fill(Qt::white);
        ASSERT_TRUE(image.save(QString::fromStdString(Picture()), "PNG"));  // read by its contents
        frmHasse window(T.State);
        window.Form_Load();
        window.show();
        ASSERT_TRUE(window.HasPicture());
        const TwipScale scale = TwipScaleOf(&window);
        const int byRule = scale.PixelsX(scale.TwipsX(picture.width()) + 500);
        const int menuBar = window.menuBar()->sizeHint().width();
        EXPECT_EQ(window.width(), std::max(byRule, menuBar));
        EXPECT_EQ(window.height(), scale.PixelsY(scale.TwipsY(picture.height()) + 800));
        EXPECT_EQ(window.imgHasse->geometry(), QRect(QPoint(scale.PixelsX(200), 0), picture));
        // The frame stands against the right edge of the screen's available area.
        EXPECT_NEAR(window.frameGeometry().right() + 1, window.screen()->availableGeometry().right() + 1, 2);
        for (QAction* item : window.menuBar()->actions())
            EXPECT_TRUE(window.menuBar()->rect().contains(window.menuBar()->actionGeometry(item)))
                << item->text().toStdString();
    }
}

TEST_F(HasseViewerTest, OpensEmptyWhenThereIsNoPicture) {
    T.State.Options.chkArguerOn = false;
    T.UI.Answer(MsgBoxResult::OK);
    frmHasse window(T.State);
    window.Form_Load();
    EXPECT_FALSE(window.HasPicture());
    EXPECT_TRUE(window.imgHasse->pixmap().isNull());
    ASSERT_EQ(T.UI.Boxes.size(), 1u);
    EXPECT_NE(T.UI.Boxes[0].Text.find("you must check the Include Ranking Arguments box"), std::string::npos);
    EXPECT_EQ(window.width(), TwipScaleOf(&window).PixelsX(4680));
}

TEST_F(HasseViewerTest, UnreadablePictureNamesTheFilesToExamine) {
    WriteBytes(Picture(), "not a picture");
    T.UI.Answer(MsgBoxResult::OK);
    frmHasse window(T.State);
    window.Form_Load();
    EXPECT_FALSE(window.HasPicture());
    ASSERT_EQ(T.UI.Boxes.size(), 1u);
    EXPECT_EQ(
        T.UI.Boxes[0].Text,
        "An error occurred in trying to display your Hasse diagram.  For diagnosis, try examining these two "
        "files:\n\n" +
            HasseSourcePath(T.State) + "\n\n" + Picture());
    EXPECT_EQ(T.UI.Boxes[0].Icon, MsgBoxIcon::Critical);
}

TEST_F(HasseViewerTest, PaintItemAndCloseItem) {
    WriteBytes(Picture(), TinyGif);
    const std::string viewer = T.Folder.Path() + "bin/viewer";
    WriteBytes(viewer, "");
    T.State.PaintProgramLocation = viewer;
    frmHasse window(T.State);
    window.Form_Load();
    window.show();
    window.mnuPaint->trigger();
    ASSERT_EQ(Launcher.Starts.size(), 1u);
    EXPECT_EQ(Launcher.Starts[0].Program, viewer);
    EXPECT_EQ(Launcher.Starts[0].Arguments, (std::vector<std::string>{Picture()}));
    window.mnuClose->trigger();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(HasseViewerTest, ExitItemEndsTheProgram) {
    frmHasse window(T.State);
    EXPECT_THROW(window.mnuExit_Click(), ProgramEnded);
}

// The main window's Hasse menu through the host it keeps.
TEST_F(HasseViewerTest, MenuShowsTheViewerAndEditingClosesIt) {
    HasseViewerHost host(T.State);
    T.State.HassePictureAvailable = true;
    WriteBytes(Picture(), TinyGif);
    host.mnuViewHasseDiagram_Click();
    ASSERT_NE(host.Viewer(), nullptr);
    EXPECT_TRUE(host.Viewer()->isVisible());
    EXPECT_TRUE(host.Viewer()->HasPicture());
    host.Viewer()->mnuShrink->trigger();

    // Editing closes the viewer; the file is handed to the word processor.
    WriteBytes(HasseSourcePath(T.State), "digraph G {\r\n}\r\n");
    const std::string editor = T.Folder.Path() + "bin/editor";
    WriteBytes(editor, "");
    T.State.WordProcessorLocation = editor;
    host.mnuEditHasseTextFile_Click();
    EXPECT_FALSE(host.Viewer()->isVisible());
    EXPECT_TRUE(T.State.HasseInputFileEdited);

    // The next view warns once; the one after shows the viewer loaded afresh, at the picture's size.
    T.UI.Answer(MsgBoxResult::OK);
    host.mnuViewHasseDiagram_Click();
    EXPECT_FALSE(host.Viewer()->isVisible());
    host.mnuViewHasseDiagram_Click();
    EXPECT_TRUE(host.Viewer()->isVisible());
    EXPECT_TRUE(host.Viewer()->mnuShrink->isVisible());
    EXPECT_FALSE(host.Viewer()->imgHasse->hasScaledContents());
    host.CloseViewer();
    EXPECT_FALSE(host.Viewer()->isVisible());
}

// A viewer left open while a new picture is drawn shows the new one at the next view, and closes
// when a later view has nothing to show.
TEST_F(HasseViewerTest, ViewerLeftOpenFollowsTheLastDrawing) {
    HasseViewerHost host(T.State);
    T.State.HassePictureAvailable = true;
    WriteBytes(Picture(), TinyGif);
    host.mnuViewHasseDiagram_Click();
    ASSERT_TRUE(host.Viewer()->isVisible());
    EXPECT_EQ(host.Viewer()->imgHasse->pixmap().size(), QSize(2, 1));

    QImage wider(3, 1, QImage::Format_RGB32);
    wider.fill(Qt::white);
    ASSERT_TRUE(wider.save(QString::fromStdString(Picture()), "PNG"));  // read by its content
    host.mnuViewHasseDiagram_Click();
    EXPECT_TRUE(host.Viewer()->isVisible());
    EXPECT_EQ(host.Viewer()->imgHasse->pixmap().size(), QSize(3, 1));

    // A later ranking that drew no picture.
    T.State.HassePictureAvailable = false;
    std::filesystem::remove(Picture());
    T.UI.Answer(MsgBoxResult::OK);
    host.mnuViewHasseDiagram_Click();
    ASSERT_EQ(T.UI.Boxes.size(), 1u);
    EXPECT_EQ(T.UI.Boxes[0].Text.substr(0, 47), "You haven't run a suitable ranking algorithm ye");
    EXPECT_FALSE(host.Viewer()->isVisible());
}

}  // namespace
}  // namespace kestov::testing
