// Draft printing: pagination of the draft output file (blank-line and hard limits, page numbers,
// reduction and orientation), the missing-file message, and the failures, on a recording printer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Printer.h"
#include "platform/RunTimeError.h"
#include "results/DraftPrinting.h"
#include "support/TestState.h"

namespace kestov::testing {
namespace {

constexpr double LineHeight = 240;  // the fake's font: one line is 240 twips in scaled coordinates

struct Printed {
    int Page;
    double X, Y;
    std::string Text;
};

class RecordingPrinter : public Printer {
  public:
    void SetZoom(long percent) override { Zoom = percent; }
    void SetOrientation(int orientation) override {
        Asked = orientation;
        orientation_ = RefusesLandscape ? PrinterOrientation::Portrait : orientation;
    }
    int Orientation() const override { return orientation_; }
    double TextHeight() const override { return LineHeight; }
    void PrintTextAt(double x, double y, const std::string& text) override {
        Lines.push_back({Page, x, y, text});
    }
    void NewPage() override { ++Page; }
    void EndDoc() override {
        if (FailAtEnd) throw RunTimeError(ErrorNumber::DeviceError, "Device error");
        ++Ended;
    }
    void KillDoc() override { ++Killed; }
    std::string DeviceName() const override { return "Office LaserJet"; }

    // The lines printed on `page`.
    std::vector<Printed> OnPage(int page) const {
        std::vector<Printed> result;
        for (const Printed& p : Lines)
            if (p.Page == page) result.push_back(p);
        return result;
    }

    bool RefusesLandscape = false;
    bool FailAtEnd = false;
    long Zoom = -1;
    int Asked = 0;
    int Page = 1;
    int Ended = 0;
    int Killed = 0;
    std::vector<Printed> Lines;

  private:
    int orientation_ = PrinterOrientation::Portrait;
};

struct DraftFixture {
    DraftFixture() {
        T.UseFile("Lardil.txt");
        std::filesystem::create_directories(T.State.File.OutputFolder);
    }
    std::string DraftPath() const { return T.State.File.OutputFolder + "LardilDraftOutput.txt"; }
    // Writes the draft output file with these lines, each ending in CR LF.
    void WriteDraft(const std::vector<std::string>& lines) {
        std::string bytes;
        for (const std::string& line : lines) bytes += line + "\r\n";
        WriteBytes(DraftPath(), bytes);
    }
    void Print(const std::string& reduction = "80", bool portrait = true) {
        PrintDraftCopy(T.State, Printer, reduction, portrait);
    }
    TestState T;
    RecordingPrinter Printer;
};

std::vector<std::string> Numbered(int from, int to) {
    std::vector<std::string> lines;
    for (int k = from; k <= to; ++k) lines.push_back("line " + std::to_string(k));
    return lines;
}

TEST(DraftPrinting, OnePageFileAtDefaultReductionStartsAt1125AndHasNoPageNumber) {
    DraftFixture f;
    f.WriteDraft({"Result of ranking", "", "  C1  \xC2\xA6 C2", "ɪ ʃ ŋ"});
    f.Print();
    EXPECT_EQ(f.Printer.Zoom, 80);
    EXPECT_EQ(f.Printer.Asked, PrinterOrientation::Portrait);
    ASSERT_EQ(f.Printer.Lines.size(), 4u);
    EXPECT_EQ(f.Printer.Page, 1);
    EXPECT_DOUBLE_EQ(f.Printer.Lines[0].X, 800);
    EXPECT_DOUBLE_EQ(f.Printer.Lines[0].Y, 1125);
    EXPECT_DOUBLE_EQ(f.Printer.Lines[3].Y, 1125 + 3 * LineHeight);
    EXPECT_EQ(f.Printer.Lines[2].Text, "  C1  \xC2\xA6 C2");
    EXPECT_EQ(f.Printer.Lines[3].Text, "ɪ ʃ ŋ");
    EXPECT_EQ(f.Printer.Ended, 1);
    EXPECT_TRUE(f.T.UI.Boxes.empty());
    EXPECT_EQ(
        f.T.UI.ProgressTexts,
        (std::vector<std::string>{
            "Printing...", "File LardilDraftOutput.txt has been sent to the printer Office LaserJet."}));
}

// At reduction 80 the portrait blank-line limit lies at 16200: line 64 stands at 16245, the first
// position past it; an empty line before it does not end the page, the first one after it does.
TEST(DraftPrinting, PageEndsAtFirstEmptyLinePastTheBlankLineLimit) {
    DraftFixture f;
    std::vector<std::string> lines = Numbered(1, 62);
    lines.push_back("");         // line 63 at 16005: not past the limit
    lines.push_back("line 64");  // 16245: past it, but not empty
    lines.push_back("");         // line 65: ends the page
    lines.push_back("line 66");
    f.WriteDraft(lines);
    f.Print();
    const std::vector<Printed> first = f.Printer.OnPage(1), second = f.Printer.OnPage(2);
    ASSERT_EQ(first.size(), 64u);
    EXPECT_EQ(first.back().Text, "line 64");
    EXPECT_DOUBLE_EQ(first.back().Y, 16245);
    ASSERT_EQ(second.size(), 3u);
    // "p. " and the number with its leading blank, at 7 inches on paper, then an empty line, then
    // the empty line that ended the page.
    EXPECT_EQ(second[0].Text, "p.  2");
    EXPECT_DOUBLE_EQ(second[0].X, 12600);
    EXPECT_DOUBLE_EQ(second[0].Y, 1125);
    EXPECT_EQ(second[1].Text, "");
    EXPECT_DOUBLE_EQ(second[1].X, 800);
    EXPECT_DOUBLE_EQ(second[1].Y, 1125 + 2 * LineHeight);
    EXPECT_EQ(second[2].Text, "line 66");
    EXPECT_EQ(f.Printer.Ended, 1);
}

// Without empty lines a page ends only past the hard limit (18000 at reduction 80): line 72 stands
// at 18165 and opens page 2, where 71 lines fit again below the page number.
TEST(DraftPrinting, FileWithoutEmptyLinesBreaksOnlyAtTheHardLimit) {
    DraftFixture f;
    f.WriteDraft(Numbered(1, 150));
    f.Print();
    EXPECT_EQ(f.Printer.Page, 3);
    const std::vector<Printed> first = f.Printer.OnPage(1), second = f.Printer.OnPage(2),
                               third = f.Printer.OnPage(3);
    EXPECT_EQ(first.size(), 71u);
    EXPECT_EQ(first.back().Text, "line 71");
    EXPECT_EQ(second[0].Text, "p.  2");
    EXPECT_EQ(second[1].Text, "line 72");
    EXPECT_DOUBLE_EQ(second[1].Y, 1125 + 2 * LineHeight);
    EXPECT_EQ(third[0].Text, "p.  3");
    EXPECT_EQ(third[1].Text, "line " + std::to_string(72 + second.size() - 1));
    EXPECT_EQ(third.back().Text, "line 150");
}

TEST(DraftPrinting, FullSizeUsesUnscaledDistances) {
    DraftFixture f;
    f.WriteDraft(Numbered(1, 80));
    f.Print("100");
    EXPECT_EQ(f.Printer.Zoom, 100);
    EXPECT_DOUBLE_EQ(f.Printer.Lines[0].Y, 900);
    // Hard limit 14400: line k stands at 900 + (k - 1) x 240, so line 58 (14580) opens page 2.
    EXPECT_EQ(f.Printer.OnPage(1).back().Text, "line 57");
    EXPECT_DOUBLE_EQ(f.Printer.OnPage(2)[0].X, 7 * 1440);
}

TEST(DraftPrinting, LandscapeChangesAllThreeDistances) {
    DraftFixture f;
    std::vector<std::string> lines = Numbered(1, 50);
    lines[40] = "";  // line 41 at 10725: not past the landscape blank-line limit 10800
    lines[41] = "";  // line 42 at 10965: ends the page
    f.WriteDraft(lines);
    f.Print("80", false);
    EXPECT_EQ(f.Printer.Asked, PrinterOrientation::Landscape);
    const std::vector<Printed> second = f.Printer.OnPage(2);
    EXPECT_EQ(f.Printer.OnPage(1).size(), 41u);
    EXPECT_EQ(second[0].Text, "p.  2");
    EXPECT_DOUBLE_EQ(second[0].X, 18000);  // 10 inches at reduction 80

    // No empty lines: the landscape hard limit 13500 is passed by line 53 (13605).
    DraftFixture g;
    g.WriteDraft(Numbered(1, 60));
    g.Print("80", false);
    EXPECT_EQ(g.Printer.OnPage(1).back().Text, "line 52");
}

TEST(DraftPrinting, PrinterThatRefusesLandscapeIsPrintedWithPortraitDistances) {
    DraftFixture f;
    f.Printer.RefusesLandscape = true;
    std::vector<std::string> lines = Numbered(1, 50);
    lines[41] = "";  // past the landscape limit, not past the portrait one
    f.WriteDraft(lines);
    f.Print("80", false);
    EXPECT_EQ(f.Printer.Asked, PrinterOrientation::Landscape);
    EXPECT_EQ(f.Printer.Page, 1);
    EXPECT_EQ(f.Printer.Lines.size(), 50u);
}

TEST(DraftPrinting, FractionalReductionRoundsTheZoomButNotTheFactor) {
    DraftFixture f;
    f.WriteDraft({"a"});
    f.Print("62.5 percent");
    EXPECT_EQ(f.Printer.Zoom, 63);
    EXPECT_DOUBLE_EQ(f.Printer.Lines[0].Y, 100.0 / 62.5 * 900);
}

TEST(DraftPrinting, MissingDraftOutputFileIsReportedAndNothingPrinted) {
    DraftFixture f;
    f.T.UI.Answer(MsgBoxResult::OK);
    f.Print();
    ASSERT_EQ(f.T.UI.Boxes.size(), 1u);
    EXPECT_EQ(f.T.UI.Boxes[0].Text, "Sorry, I can't find the file needed to draft-print your results, " +
                                        f.DraftPath() + ".  Click OK to continue.");
    EXPECT_EQ(f.T.UI.Boxes[0].Icon, MsgBoxIcon::Exclamation);
    EXPECT_TRUE(f.Printer.Lines.empty());
    EXPECT_EQ(f.Printer.Zoom, -1);
    EXPECT_EQ(f.Printer.Ended, 0);
    EXPECT_EQ(f.T.UI.ProgressTexts, std::vector<std::string>{"Printing..."});
}

// A reduction with no size (empty, not a number, 0, negative, or rounding to 0) cannot print: the
// printing stops with the unknown-failure message instead of sending blank or endless pages.
TEST(DraftPrinting, ReductionWithoutSizeStopsWithTheUnknownFailureMessage) {
    for (const char* reduction : {"", "abc", "0", "-50", "0.3"}) {
        DraftFixture f;
        f.WriteDraft({"a", "b"});
        f.T.UI.Answer(MsgBoxResult::OK);
        f.Print(reduction);
        ASSERT_EQ(f.T.UI.Boxes.size(), 1u) << reduction;
        EXPECT_EQ(f.T.UI.Boxes[0].Text,
                  "I can't print your results, and I don't know why.  Contact product support (" +
                      f.T.State.SupportContact + ").");
        EXPECT_EQ(f.T.UI.Boxes[0].Icon, MsgBoxIcon::Critical);
        EXPECT_TRUE(f.Printer.Lines.empty()) << reduction;
        EXPECT_EQ(f.Printer.Ended, 0);
        EXPECT_EQ(f.T.UI.ProgressTexts, std::vector<std::string>{"Printing..."});
        EXPECT_TRUE(f.T.Files.OpenNumbers().empty()) << reduction;
    }
}

TEST(DraftPrinting, DeviceErrorDropsTheDocumentAndSaysSo) {
    DraftFixture f;
    f.WriteDraft({"a"});
    f.Printer.FailAtEnd = true;
    f.T.UI.Answer(MsgBoxResult::OK);
    f.Print();
    ASSERT_EQ(f.T.UI.Boxes.size(), 1u);
    EXPECT_EQ(f.T.UI.Boxes[0].Text,
              "I can't print your results.  Possible cause:  I'm having trouble accessing the printer.");
    EXPECT_EQ(f.T.UI.Boxes[0].Icon, MsgBoxIcon::Exclamation);
    EXPECT_EQ(f.Printer.Killed, 1);
    EXPECT_EQ(f.T.UI.ProgressTexts.back(), "Printing...");
    EXPECT_TRUE(f.T.Files.OpenNumbers().empty());
}

TEST(DraftPrinting, ClosesFilesOfEndedRunsButSparesALearnersResultFiles) {
    DraftFixture f;
    f.WriteDraft({"a"});
    f.T.Files.OpenForOutput(1, f.T.Folder.Path() + "left-open.txt");
    f.T.Files.OpenForOutput(2, f.T.Folder.Path() + "learner.txt", "GLA");
    f.Print();
    EXPECT_FALSE(f.T.Files.IsOpen(1));
    EXPECT_TRUE(f.T.Files.IsOpen(2));
    EXPECT_EQ(f.Printer.Ended, 1);
    EXPECT_EQ(f.T.Files.OpenNumbers(), std::vector<int>{2});
}

TEST(DraftPrinting, SwitchPrintersOnlyExplains) {
    TestState t;
    t.UI.Answer(MsgBoxResult::OK);
    SwitchPrinters(t.UI);
    ASSERT_EQ(t.UI.Boxes.size(), 1u);
    EXPECT_EQ(t.UI.Boxes[0].Text,
              "Switching printers is now a disabled function -- sorry!  You can pick a default printer in "
              "your system's printer settings, or else use your word processor to open one of your output "
              "files (see folder FilesForXXX) "
              "and print it from there. Click OK to continue.");
    EXPECT_EQ(t.UI.Boxes[0].Icon, MsgBoxIcon::None);
    EXPECT_EQ(DraftPrintingCaption(), "Kestov 2.5 - Print in Draft Mode");
}

}  // namespace
}  // namespace kestov::testing
