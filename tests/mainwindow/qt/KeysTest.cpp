// The keys a desktop user reaches for: Escape closes the small windows, the internal results viewer
// takes no typing, and Alt with a letter that several menus share opens each of them in turn.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QtTest/QTest>
#include <functional>

#include "arguments/qt/frmHasse.h"
#include "help/qt/frmAboutKestov.h"
#include "mainwindow/qt/Form1TestSupport.h"
#include "results/qt/frmHTMLOptions.h"
#include "results/qt/frmPrinting.h"

namespace kestov {
namespace {

using testing::Form1Fixture;

// Sends synthetic key presses to real Qt widgets on a fresh Form1Fixture and checks the state the
// widgets are left in. Each test runs Form_Load before it opens or shows anything, then sets the
// focus or the active window itself where the keys depend on it. No answers are queued for message
// boxes, so a box that a key brings up fails the test.
TEST(Keys, EscapeClosesTheSmallWindows) {
    const struct {
        const char* name;
        std::function<QWidget*(Form1Fixture&)> open;
    } cases[] = {
        {"about box", [](Form1Fixture& f) -> QWidget* { return frmAboutKestov::Main(f.State()); }},
        {"HTML options", [](Form1Fixture& f) -> QWidget* { return frmHTMLOptions::Main(f.State()); }},
        {"draft print", [](Form1Fixture& f) -> QWidget* { return frmPrinting::Main(f.State()); }},
        {"Hasse viewer",
         [](Form1Fixture& f) -> QWidget* {
             auto* viewer = new frmHasse(f.State());
             // Nothing here keeps or deletes this viewer, so it has to delete itself when Escape
             // closes it.
             viewer->setAttribute(Qt::WA_DeleteOnClose);
             viewer->show();
             return viewer;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Form1Fixture f;
        f.Window->Form_Load();
        // A QPointer turns null when its widget is deleted. The check after the key press can then
        // accept both a window already deleted and one merely hidden, without touching a dangling
        // pointer.
        QPointer<QWidget> window = c.open(f);
        ASSERT_TRUE(window);
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(window->isVisible());
        QTest::keyClick(window, Qt::Key_Escape);
        EXPECT_TRUE(!window || !window->isVisible());
        EXPECT_TRUE(f.Script.Boxes.empty());
    }
}

TEST(Keys, TheInternalViewerShowsTheResultWithoutTakingTyping) {
    Form1Fixture f;
    f.Window->Form_Load();
    Form1& w = *f.Window;
    w.show();
    w.ShowInInternalViewer("Result line one\nResult line two");
    QPlainTextEdit* viewer = w.txtViewOutput;
    viewer->setFocus();
    // With everything selected, a single accepted letter, cut or Delete would wipe the whole text,
    // so the comparison below can't miss it.
    viewer->selectAll();
    QTest::keyClicks(viewer, "typed");
    QTest::keyClick(viewer, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(viewer, Qt::Key_Delete);
    EXPECT_EQ(viewer->toPlainText(), "Result line one\nResult line two");
    EXPECT_TRUE(viewer->isReadOnly());
}

TEST(Keys, AltAndASharedLetterOpensEachMenuThatHasItInTurn) {
    Form1Fixture f;
    f.Window->Form_Load();
    Form1& w = *f.Window;
    w.show();
    QApplication::setActiveWindow(&w);
    const struct {
        Qt::Key letter;
        QMenu* first;
        QMenu* second;
    } cases[] = {
        {Qt::Key_F, w.mnuFile, w.mnuFactorialTypology},
        {Qt::Key_H, w.mnuHasse, w.mnuHTML},
        {Qt::Key_P, w.mnuPrint, w.mnuHelp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first->title().toStdString());
        int press = 0;
        // The third press expects the first menu again: the turn wraps round after the last match.
        for (QMenu* expected : {c.first, c.second, c.first}) {
            SCOPED_TRACE(++press);
            // An open menu is a popup that takes the keyboard, so the second and third presses go
            // to it and only the first to the window.
            QWidget* receiver = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : &w;
            QTest::keyClick(receiver, c.letter, Qt::AltModifier);
            EXPECT_EQ(w.menuBar()->activeAction(), expected->menuAction());
        }
        // The next letter must start with no menu open, or its first press would go to this one.
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    }
    EXPECT_TRUE(f.Script.Boxes.empty());
}

}  // namespace
}  // namespace kestov
