// The HTML shading options window: which box counts after loading and typing, saving and leaving,
// and its controls under their names.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/qt/WindowPlacement.h"
#include "results/qt/frmHTMLOptions.h"
#include "support/QtTestApplication.h"
#include "support/TestState.h"

namespace kestov::testing {
namespace {

// The window paints the box that counts white and the other one grey, so the tests read the choice
// from the backgrounds.
const QColor White(255, 255, 255), Grey(224, 224, 224);

// Qt fills a line edit with its palette's Base colour, so that role is the one to compare.
QColor Background(const QLineEdit* box) { return box->palette().color(QPalette::Base); }

// Widgets need a running application, so TestApplication comes before any Open. The destructor
// closes a window that a test left open while T, whose state it was opened on, still exists;
// otherwise the next test would find the old instance.
struct OptionsWindowFixture {
    OptionsWindowFixture() {
        TestApplication();
        T.UseFile("Lardil.txt");
    }
    ~OptionsWindowFixture() {
        if (frmHTMLOptions* w = frmHTMLOptions::Instance()) w->close();
        QCoreApplication::processEvents();
    }
    // The colour has to be stored before Main, because the window fills its boxes from the state
    // when it loads.
    frmHTMLOptions* Open(const std::string& storedColour) {
        T.State.HTMLShadingColor = storedColour;
        return frmHTMLOptions::Main(T.State);
    }
    TestState T;
};

TEST(HTMLShadingWindow, StoredColourMakesTheColourCodeBoxCount) {
    OptionsWindowFixture f;
    frmHTMLOptions* w = f.Open("D3D3D3");
    EXPECT_EQ(w->windowTitle().toStdString(), "Kestov 2.5 - " + f.T.Folder.Path() + "Lardil.txt");
    EXPECT_EQ(w->txtGrayness->text(), "50");
    EXPECT_EQ(w->txtHTMLColorCode->text(), "D3D3D3");
    EXPECT_EQ(Background(w->txtHTMLColorCode), White);
    EXPECT_EQ(Background(w->txtGrayness), Grey);

    // The reply is prepared before the click, since saving shows its message box while the click
    // is still being handled.
    f.T.UI.Answer(MsgBoxResult::OK);
    w->cmdSaveAndExit->click();
    EXPECT_EQ(f.T.State.HTMLShadingColor, "D3D3D3");
    ASSERT_EQ(f.T.UI.Boxes.size(), 1u);
    EXPECT_EQ(f.T.UI.Boxes[0].Icon, MsgBoxIcon::Information);
    // A successful save closes the window, so w must not be used after this point.
    EXPECT_EQ(frmHTMLOptions::Instance(), nullptr);
}

TEST(HTMLShadingWindow, TypingAGraynessMakesItCount) {
    OptionsWindowFixture f;
    frmHTMLOptions* w = f.Open("D3D3D3");
    // Selecting first makes the insertion replace the loaded "50", as typing over it would;
    // without that, "95" would be added to the old text.
    w->txtGrayness->selectAll();
    w->txtGrayness->insert("95");
    EXPECT_EQ(Background(w->txtGrayness), White);
    EXPECT_EQ(Background(w->txtHTMLColorCode), Grey);
    f.T.UI.Answer(MsgBoxResult::OK);
    w->cmdSaveAndExit->click();
    // Grayness 95 becomes three equal pairs of 0E, 14 out of 255, so a higher number means a
    // darker grey.
    EXPECT_EQ(f.T.State.HTMLShadingColor, "0E0E0E");
}

TEST(HTMLShadingWindow, BoxTypedInLastCounts) {
    OptionsWindowFixture f;
    frmHTMLOptions* w = f.Open("D3D3D3");
    w->txtGrayness->setText("10");
    // The trailing blank is deliberate: the saved colour comes out as "00FF00" without it.
    w->txtHTMLColorCode->setText("00FF00 ");
    EXPECT_EQ(Background(w->txtHTMLColorCode), White);
    EXPECT_EQ(Background(w->txtGrayness), Grey);
    f.T.UI.Answer(MsgBoxResult::OK);
    w->cmdSaveAndExit->click();
    EXPECT_EQ(f.T.State.HTMLShadingColor, "00FF00");
}

TEST(HTMLShadingWindow, EmptyStoredColourLeavesTheEmptyCodeBoxCountingAndSavingRefusesIt) {
    OptionsWindowFixture f;
    frmHTMLOptions* w = f.Open("");
    EXPECT_EQ(Background(w->txtGrayness), Grey);
    f.T.UI.Answer(MsgBoxResult::OK);
    w->cmdSaveAndExit->click();
    ASSERT_EQ(f.T.UI.Boxes.size(), 1u);
    EXPECT_EQ(f.T.UI.Boxes[0].Text,
              "Please enter a valid HTML color code.  These generally are six characters long, and include "
              "any digit "
              "plus letters from A-F.");
    // A refused save leaves the stored colour alone and the same window open, so the user can
    // correct the entry.
    EXPECT_EQ(f.T.State.HTMLShadingColor, "");
    EXPECT_EQ(frmHTMLOptions::Instance(), w);
}

TEST(HTMLShadingWindow, RefusedGraynessKeepsTheWindowOpenAndTheColour) {
    OptionsWindowFixture f;
    frmHTMLOptions* w = f.Open("D3D3D3");
    // 101 is the first whole number above the range. Setting the text also makes this box count,
    // which is why the message is about the number and not the colour code.
    w->txtGrayness->setText("101");
    f.T.UI.Answer(MsgBoxResult::OK);
    w->cmdSaveAndExit->click();
    ASSERT_EQ(f.T.UI.Boxes.size(), 1u);
    EXPECT_EQ(f.T.UI.Boxes[0].Text, "Please enter a whole number from the range 1-100.");
    EXPECT_EQ(f.T.State.HTMLShadingColor, "D3D3D3");
    EXPECT_EQ(frmHTMLOptions::Instance(), w);
}

TEST(HTMLShadingWindow, ExitWithoutSavingKeepsTheColourAndTheNextOpeningStartsAfresh) {
    OptionsWindowFixture f;
    frmHTMLOptions* w = f.Open("D3D3D3");
    // 5 would be accepted on saving, so it is the exit button alone that keeps it from the stored
    // colour.
    w->txtGrayness->setText("5");
    w->cmdExitOnly->click();
    EXPECT_EQ(f.T.State.HTMLShadingColor, "D3D3D3");
    EXPECT_EQ(frmHTMLOptions::Instance(), nullptr);
    EXPECT_TRUE(f.T.UI.Boxes.empty());

    // Main is called directly, because Open would store the colour again and hide a change made by
    // the first window. The typed 5 is gone and the box is back at 50.
    frmHTMLOptions* again = frmHTMLOptions::Main(f.T.State);
    EXPECT_EQ(again->txtGrayness->text(), "50");
    EXPECT_EQ(Background(again->txtGrayness), Grey);
    EXPECT_EQ(frmHTMLOptions::Main(f.T.State), again);  // one window
}

TEST(HTMLShadingWindow, ControlsCarryTheirNamesAndPlaces) {
    OptionsWindowFixture f;
    frmHTMLOptions* w = f.Open("D3D3D3");
    // findChild looks up Qt object names, so a control that exists as a member but was not given
    // its name fails here.
    for (const char* name :
         {"Label1", "Label2", "txtGrayness", "txtHTMLColorCode", "cmdSaveAndExit", "cmdExitOnly"})
        EXPECT_NE(w->findChild<QWidget*>(name), nullptr) << name;
    // The expected place is given in twips and converted with the window's own scale, so the check
    // does not depend on the screen's resolution.
    const TwipScale s = TwipScaleOf(w);
    EXPECT_EQ(w->txtHTMLColorCode->geometry(),
              QRect(s.PixelsX(3240), s.PixelsY(1920), s.PixelsX(975), s.PixelsY(375)));
    EXPECT_EQ(w->cmdExitOnly->text(), "E&xit without saving");
    EXPECT_EQ(
        w->Label2->text().toStdString(),
        "Or, enter a standard six-character HTML color code.  (Many web sites will inform you about such "
        "codes; search on \"HTML color codes\".)");
    EXPECT_EQ(w->txtGrayness->alignment(), Qt::AlignCenter);
}

}  // namespace
}  // namespace kestov::testing
