// The about box: its caption, text, acknowledgements, and the two ways to close it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "help/qt/frmAboutKestov.h"
#include "support/QtTestApplication.h"
#include "support/TestState.h"

namespace kestov::testing {
namespace {

// Opens the real about box through Qt and reads back what its widgets and its message box show.
// Each test builds the fixture first, passes the fixture's state to Main to get the window, and
// then checks the widgets, the boxes recorded in T.UI, or Instance. The window is shared through
// that static pointer and not owned by a test, so the destructor closes one that is still open
// before the next test begins. Instance is null once the box has been closed, hence the check
// there.
struct AboutFixture {
    AboutFixture() { TestApplication(); }
    ~AboutFixture() {
        if (frmAboutKestov* w = frmAboutKestov::Instance()) w->close();
        // Pending events are handled while T still exists: members are destroyed only after this
        // body ends, and the window was given T.State.
        QCoreApplication::processEvents();
    }
    TestState T;
};

// sendEvent delivers straight to the widget and returns when it has been handled, so a test can
// check the result on the next line. The press must leave the widget alive, because the release
// goes to the same pointer.
void ClickOn(QWidget* widget) {
    const QPointF inside(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, inside, widget->mapToGlobal(inside), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // The buttons argument is the state after the event: the left button is still down in the
    // press, and no button is down here.
    QMouseEvent release(QEvent::MouseButtonRelease, inside, widget->mapToGlobal(inside), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QCoreApplication::sendEvent(widget, &release);
}

TEST(AboutBox, CaptionAndTextInTheirOrder) {
    AboutFixture f;
    frmAboutKestov* w = frmAboutKestov::Main(f.T.State);
    EXPECT_EQ(w->windowTitle(), "Kestov 2.5");
    const std::string text = w->Label1->text().toStdString();
    // A whole first sentence says what Kestov is, and a second who wrote it.
    EXPECT_EQ(text.rfind("Kestov is a workbench for ", 0), 0u) << text;
    const size_t first = text.find(" in Optimality Theory.  Kestov was written by ");
    ASSERT_NE(first, std::string::npos) << text;
    // The first full stop of the whole text must close the first sentence, so the description may
    // hold no abbreviation with a stop.
    EXPECT_EQ(text.find('.'), first + std::string(" in Optimality Theory").size()) << text;
    const std::string request =
        "\n\nIf you use Kestov 2.5 in verifying a published analysis, you may cite it as follows:\n\n";
    const size_t at = text.find(request);
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_EQ(text.find('\n'), at);  // the description is one paragraph
    const std::string citation = text.substr(at + request.size());
    EXPECT_NE(citation.find("(2013) \"Kestov 2.5,\" software package, "), std::string::npos) << citation;
    EXPECT_EQ(citation.back(), '.');
    EXPECT_EQ(citation.find('\n'), std::string::npos);
    // findChild goes by object name, so setting the members alone is not enough.
    for (const char* name : {"Label1", "cmdAcknowledgements", "Picture1", "cmdOK"})
        EXPECT_NE(w->findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(w->cmdOK->text(), "&Close");
    EXPECT_EQ(w->cmdAcknowledgements->text(), "&Acknowledgments");
    EXPECT_FALSE(w->Picture1->pixmap().isNull());
    EXPECT_EQ(w->palette().color(QPalette::Window), QColor(Qt::white));
}

TEST(AboutBox, AcknowledgementsListFiveContributors) {
    AboutFixture f;
    frmAboutKestov* w = frmAboutKestov::Main(f.T.State);
    // The answer is queued before the click, because click() runs the handler, and with it the
    // message box, before it returns.
    f.T.UI.Answer(MsgBoxResult::OK);
    w->cmdAcknowledgements->click();
    ASSERT_EQ(f.T.UI.Boxes.size(), 1u);
    const RecordedBox& box = f.T.UI.Boxes[0];
    EXPECT_EQ(box.Title, "Kestov 2.5");
    EXPECT_EQ(box.Icon, MsgBoxIcon::Information);
    EXPECT_EQ(box.Buttons, MsgBoxButtons::OK);
    const std::string head = "Thanks to \n\n";
    const std::string tail =
        "\n\nand to all the users who have reported bugs or made suggestions concerning previous versions of "
        "Kestov.";
    ASSERT_EQ(box.Text.rfind(head, 0), 0u);
    // Keeps the unsigned subtractions below from wrapping round, and demands some text between
    // head and tail.
    ASSERT_GT(box.Text.size(), head.size() + tail.size());
    ASSERT_EQ(box.Text.substr(box.Text.size() - tail.size()), tail);
    // The added line break ends the last contributor's line; without it the loop would stop one
    // line early and count 4.
    std::string lines = box.Text.substr(head.size(), box.Text.size() - head.size() - tail.size()) + "\n";
    int count = 0;
    for (size_t start = 0, end; (end = lines.find('\n', start)) != std::string::npos;
         start = end + 1, ++count) {
        const std::string line = lines.substr(start, end - start);
        EXPECT_EQ(line.rfind("   ", 0), 0u) << line;
        EXPECT_NE(line[3], ' ') << line;
        EXPECT_NE(line.find(" for "), std::string::npos) << line;
    }
    EXPECT_EQ(count, 5);
    // They thank what Kestov is built on and the peers its exports are made for.
    for (const char* name :
         {"the Qt toolkit", "Graphviz", "LibreOffice", "GoogleTest and Google Benchmark", "Praat and R"})
        EXPECT_NE(box.Text.find(std::string("\n   ") + name + " for "), std::string::npos) << name;
}

TEST(AboutBox, CloseAndAClickOnThePictureBothUnloadIt) {
    AboutFixture f;
    frmAboutKestov* w = frmAboutKestov::Main(f.T.State);
    EXPECT_EQ(frmAboutKestov::Main(f.T.State), w);  // one instance
    w->cmdOK->click();
    EXPECT_EQ(frmAboutKestov::Instance(), nullptr);

    // Main builds a new box after the first was unloaded; w must not be used from here on.
    frmAboutKestov* again = frmAboutKestov::Main(f.T.State);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->windowTitle(), "Kestov 2.5");
    ClickOn(again->Picture1);
    EXPECT_EQ(frmAboutKestov::Instance(), nullptr);
    EXPECT_TRUE(f.T.UI.Boxes.empty());
}

}  // namespace
}  // namespace kestov::testing
