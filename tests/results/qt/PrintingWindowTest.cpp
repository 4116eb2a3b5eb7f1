// The draft-printing window and the Qt printer: the window hands its reduction and orientation to the
// printing, and the printer writes real pages (to a PDF file here).
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <regex>

#include "platform/FileChannels.h"
#include "platform/Printer.h"
#include "platform/qt/QtPrinter.h"
#include "results/qt/frmPrinting.h"
#include "support/QtTestApplication.h"
#include "support/TestState.h"

namespace kestov::testing {
namespace {

// Remembers what it was asked; prints nowhere.
class AskedPrinter : public Printer {
  public:
    // The record lives outside the printer because the factory hands the printer over to the
    // printing code, where the test cannot reach it. The starting values differ from those a test
    // expects, so a setter that was not called shows up.
    struct Asked {
        long Zoom = -1;
        int Orientation = 0;
        int Lines = 0;
    };
    explicit AskedPrinter(Asked& asked) : asked_(asked) {}
    void SetZoom(long percent) override { asked_.Zoom = percent; }
    void SetOrientation(int orientation) override { asked_.Orientation = orientation; }
    int Orientation() const override { return asked_.Orientation; }
    // A fixed line height keeps the layout independent of fonts and of the zoom.
    double TextHeight() const override { return 240; }
    // Position and text are dropped; the count alone tells how many lines were printed.
    void PrintTextAt(double, double, const std::string&) override { ++asked_.Lines; }
    void NewPage() override {}
    void EndDoc() override {}
    void KillDoc() override {}
    std::string DeviceName() const override { return "Asked"; }

  private:
    // Held by reference, so the record must outlive the printer.
    Asked& asked_;
};

// The output folder is created here because WriteDraft puts its file straight into it. The
// destructor closes any window still open before T goes away, so the next test starts with no
// instance.
struct PrintingWindowFixture {
    PrintingWindowFixture() {
        TestApplication();
        T.UseFile("Lardil.txt");
        std::filesystem::create_directories(T.State.File.OutputFolder);
    }
    ~PrintingWindowFixture() {
        if (frmPrinting* w = frmPrinting::Instance()) w->close();
        QCoreApplication::processEvents();
    }
    // The file name must be the one the window derives from the input file Lardil.txt. Lines end
    // in CR LF and hold non-ASCII characters in UTF-8, so printing also has to cope with
    // multi-byte text.
    void WriteDraft(int lines) {
        std::string bytes;
        for (int k = 1; k <= lines; ++k) bytes += "line " + std::to_string(k) + " \xC2\xA6 ɪ\r\n";
        WriteBytes(T.State.File.OutputFolder + "LardilDraftOutput.txt", bytes);
    }
    TestState T;
};

// The pages of a PDF file that Qt wrote: its page objects.
int PageCount(const std::string& pdf) {
    // The last class keeps out the page tree: "/Type /Page" followed by a line break matches,
    // "/Type /Pages" does not.
    const std::regex page("/Type\\s*/Page[^s]");
    return static_cast<int>(
        std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

TEST(DraftPrintingWindow, DesignStateAndCaption) {
    PrintingWindowFixture f;
    frmPrinting* w = frmPrinting::Main(f.T.State);
    EXPECT_EQ(w->windowTitle(), "Kestov 2.5 - Print in Draft Mode");
    EXPECT_EQ(w->txtReduction->text(), "80");
    EXPECT_TRUE(w->optPortrait->isChecked());
    EXPECT_FALSE(w->optLandscape->isChecked());
    // Qt makes radio buttons exclusive among siblings, so the parent matters for behaviour as well
    // as for looks.
    EXPECT_EQ(w->optLandscape->parentWidget(), w->frameOrientation);
    EXPECT_EQ(w->txtReduction->parentWidget(), w->frmReduction);
    for (const char* name : {"frmReduction", "lblReduction", "txtReduction", "frameOrientation",
                             "optPortrait", "optLandscape", "cmdSwitchPrinters", "cmdExit", "cmdPrint"})
        EXPECT_NE(w->findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(w->cmdPrint->text(), "&Print draft output for the current file");
    EXPECT_EQ(frmPrinting::Main(f.T.State), w);
}

TEST(DraftPrintingWindow, PrintButtonPassesReductionAndOrientation) {
    PrintingWindowFixture f;
    f.WriteDraft(3);
    frmPrinting* w = frmPrinting::Main(f.T.State);
    AskedPrinter::Asked asked;
    // The factory has to be set before the click, which is when the printer is made.
    w->SetPrinterFactory([&asked] { return std::make_unique<AskedPrinter>(asked); });
    w->txtReduction->setText("100");
    w->optLandscape->click();
    w->cmdPrint->click();
    EXPECT_EQ(asked.Zoom, 100);
    EXPECT_EQ(asked.Orientation, PrinterOrientation::Landscape);
    // Three draft lines give three PrintTextAt calls, one per line.
    EXPECT_EQ(asked.Lines, 3);
    EXPECT_EQ(f.T.UI.ProgressTexts.back(), "File LardilDraftOutput.txt has been sent to the printer Asked.");
}

TEST(DraftPrintingWindow, SwitchPrintersExplainsAndExitCloses) {
    PrintingWindowFixture f;
    frmPrinting* w = frmPrinting::Main(f.T.State);
    f.T.UI.Answer(MsgBoxResult::OK);
    w->cmdSwitchPrinters->click();
    ASSERT_EQ(f.T.UI.Boxes.size(), 1u);
    // rfind with position 0 tries the start of the text alone, so a result of 0 means that the
    // message begins with these words.
    EXPECT_EQ(f.T.UI.Boxes[0].Text.rfind("Switching printers is now a disabled function -- sorry!", 0), 0u);
    EXPECT_EQ(frmPrinting::Instance(), w);
    w->cmdExit->click();
    EXPECT_EQ(frmPrinting::Instance(), nullptr);
}

TEST(DraftPrintingWindow, PrintsThePagesToAPDFFile) {
    PrintingWindowFixture f;
    f.WriteDraft(150);  // more than one page at reduction 80 with any ordinary font
    const std::string pdf = f.T.Folder.Path() + "draft.pdf";
    frmPrinting* w = frmPrinting::Main(f.T.State);
    // The path is captured by value, so the factory keeps its own copy. Given a path, QtPrinter
    // writes a PDF file and reports that path as its device name, which the last check relies on.
    w->SetPrinterFactory([pdf] { return std::make_unique<QtPrinter>(pdf); });
    w->cmdPrint->click();
    EXPECT_TRUE(f.T.UI.Boxes.empty());
    ASSERT_TRUE(FileExists(pdf));
    const std::string bytes = ReadBytes(pdf);
    EXPECT_EQ(bytes.rfind("%PDF", 0), 0u);
    EXPECT_GE(PageCount(bytes), 2);
    EXPECT_EQ(f.T.UI.ProgressTexts.back(),
              "File LardilDraftOutput.txt has been sent to the printer " + pdf + ".");
}

TEST(DraftPrintingWindow, QtPrinterReportsTheOrientationItUses) {
    TestApplication();
    TemporaryFolder folder;
    QtPrinter printer(folder.Path() + "o.pdf");
    // Landscape and then portrait are set, so a printer stuck at its default orientation would
    // fail one of the two checks.
    printer.SetOrientation(PrinterOrientation::Landscape);
    EXPECT_EQ(printer.Orientation(), PrinterOrientation::Landscape);
    printer.SetOrientation(PrinterOrientation::Portrait);
    EXPECT_EQ(printer.Orientation(), PrinterOrientation::Portrait);
    EXPECT_GT(printer.TextHeight(), 100);  // a 10-point line is about 200 twips or more
}

TEST(DraftPrintingWindow, NoPrinterInTheSystemIsADeviceError) {
    TestApplication();
    // This check comes before the window is opened, so that on a machine with a printer the test
    // stops without sending it a page.
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "a printer is installed; nothing is printed";
    PrintingWindowFixture f;
    f.WriteDraft(2);
    // No factory is set here, so the window uses its normal printer, and the failure has to reach
    // the user as a message box.
    frmPrinting* w = frmPrinting::Main(f.T.State);
    f.T.UI.Answer(MsgBoxResult::OK);
    w->cmdPrint->click();
    ASSERT_EQ(f.T.UI.Boxes.size(), 1u);
    EXPECT_EQ(f.T.UI.Boxes[0].Text,
              "I can't print your results.  Possible cause:  I'm having trouble accessing the printer.");
    // The last progress text is still the one from the start of printing: after a failure no "has
    // been sent" text may follow.
    EXPECT_EQ(f.T.UI.ProgressTexts.back(), "Printing...");
}

}  // namespace
}  // namespace kestov::testing
