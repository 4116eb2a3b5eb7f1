// The result files' text primitives, HTML head and lifecycle, byte for byte.
#include <gtest/gtest.h>

#include "results/HTMLEscape.h"
#include "results/ResultFiles.h"
#include "results/ResultFilesFixture.h"

namespace kestov::testing {
namespace {

using PrimitivesTest = ResultFilesTest;

// The third heading goes to the quality and HTML files but not to the draft, whose numbers
// therefore jump from 2 to 4. This keeps a section's number the same in the draft and the HTML.
// The quality file gets no numbers.
TEST_F(PrimitivesTest, HeadingSkippedInDraftStillTakesItsNumber) {
    PrintLevel1Header(State(), DocFile, TmpFile, HTMFile, "One");
    PrintLevel1Header(State(), DocFile, TmpFile, HTMFile, "Two");
    PrintLevel1Header(State(), DocFile, -1, HTMFile, "Three");
    PrintLevel1Header(State(), DocFile, TmpFile, HTMFile, "Four");
    EXPECT_EQ(State().Results.SectionCounter, 4);
    EXPECT_EQ(Draft(), "\r\n1. One\r\n\r\n\r\n2. Two\r\n\r\n\r\n4. Four\r\n\r\n");
    EXPECT_EQ(Quality(), "\r\n\\h1One\r\n\r\n\\h1Two\r\n\r\n\\h1Three\r\n\r\n\\h1Four\r\n");
    EXPECT_EQ(Html(),
              "<p><b>1. One</b><p><p>\r\n<p><b>2. Two</b><p><p>\r\n<p><b>3. Three</b><p><p>\r\n"
              "<p><b>4. Four</b><p><p>\r\n");
}

// The counter moves from 6 to 7 even with no file to write, so numbering depends on the calls made
// and not on the files chosen.
TEST_F(PrimitivesTest, HeadingWrittenNowhereStillAdvancesTheCounter) {
    State().Results.SectionCounter = 6;
    PrintLevel1Header(State(), 0, -1, 0, "Hidden");
    EXPECT_EQ(State().Results.SectionCounter, 7);
    EXPECT_EQ(Draft(), "");
    EXPECT_EQ(Quality(), "");
    EXPECT_EQ(Html(), "");
}

// A title is not a section: a later first heading still gets number 1.
TEST_F(PrimitivesTest, TitleLeavesTheCounterAlone) {
    PrintTitle(State(), DocFile, TmpFile, HTMFile,
               "Result of Applying Recursive Constraint Demotion to x.txt");
    EXPECT_EQ(State().Results.SectionCounter, 0);
    EXPECT_EQ(Draft(), "Result of Applying Recursive Constraint Demotion to x.txt\r\n\r\n");
    EXPECT_EQ(Quality(), "\\ti\\ftResult of Applying Recursive Constraint Demotion to x.txt\r\n\r\n");
    EXPECT_EQ(Html(), "<b><big>Result of Applying Recursive Constraint Demotion to x.txt</big></b><p>\r\n");
}

// One paragraph text and the exact bytes expected for it in each of the three files.
struct ParagraphCase {
    const char* Name;
    std::string Text, Draft, Quality, Html;
};

// "PA" + ... + "PARA" + ... + "RA" nested `levels` deep: each removal pass uncovers one more marker.
std::string NestedMarker(int levels) {
    std::string text = "PARA";
    // The bare PARA is level 1, so wrapping starts at 2. Two levels give PAPARARA, and removing
    // its inner marker leaves PARA again.
    for (int level = 2; level <= levels; ++level) text = "PA" + text + "RA";
    return text;
}

std::string Repeat(const std::string& text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) result += text;
    return result;
}

// The draft starts a new line at each marker, while the other two files remove the markers and
// keep one line. An empty or blank piece between markers gives no draft line, but an empty or
// blank last piece gives an empty one. Removal is repeated up to ten times: xPAPARARAy becomes
// xPARAy and then xy, and with eleven levels one PARA is left.
TEST_F(PrimitivesTest, ParagraphMarkersInEachFile) {
    const ParagraphCase cases[] = {
        {"no marker", "Plain text.", "Plain text.\r\n\r\n", "Plain text.\r\n", "<p><p>Plain text.\r\n"},
        {"second piece keeps its blank", "First partPARA second part", "First part\r\n second part\r\n\r\n",
         "First part second part\r\n", "<p><p>First part second part\r\n"},
        {"empty text", "", "\r\n\r\n", "\r\n", "<p><p>\r\n"},
        {"two markers in a row", "APARAPARAB", "A\r\nB\r\n\r\n", "AB\r\n", "<p><p>AB\r\n"},
        {"blank piece between markers", "A PARA   PARAB", "A \r\nB\r\n\r\n", "A    B\r\n",
         "<p><p>A    B\r\n"},
        {"ends in a marker", "The endPARA", "The end\r\n\r\n\r\n", "The end\r\n", "<p><p>The end\r\n"},
        {"blank last piece", "TextPARA  ", "Text\r\n\r\n\r\n", "Text  \r\n", "<p><p>Text  \r\n"},
        {"lower case is text", "a para here", "a para here\r\n\r\n", "a para here\r\n",
         "<p><p>a para here\r\n"},
        {"marker formed by a removal", "xPAPARARAy", "xPA\r\nRAy\r\n\r\n", "xy\r\n", "<p><p>xy\r\n"},
        {"ten levels deep all go", NestedMarker(10), Repeat("PA", 9) + "\r\n" + Repeat("RA", 9) + "\r\n\r\n",
         "\r\n", "<p><p>\r\n"},
        {"the eleventh level stays", NestedMarker(11),
         Repeat("PA", 10) + "\r\n" + Repeat("RA", 10) + "\r\n\r\n", "PARA\r\n", "<p><p>PARA\r\n"},
        {"markup reaches the HTML unchanged", "a < b & c", "a < b & c\r\n\r\n", "a < b & c\r\n",
         "<p><p>a < b & c\r\n"},
    };
    for (const ParagraphCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets its own folder and files. The fixture's files would collect the text of
        // all cases, and they are closed once read.
        TestState t;
        t.UseFile("Sample.txt");
        t.Files.OpenForOutput(1, t.Folder.Path() + "d");
        t.Files.OpenForOutput(2, t.Folder.Path() + "q");
        t.Files.OpenForOutput(3, t.Folder.Path() + "h");
        PrintParagraph(t.State, 2, 1, 3, c.Text);
        // The files are closed before reading so that everything written has reached them.
        t.Files.CloseAll();
        EXPECT_EQ(ReadBytes(t.Folder.Path() + "d"), c.Draft);
        EXPECT_EQ(ReadBytes(t.Folder.Path() + "q"), c.Quality);
        EXPECT_EQ(ReadBytes(t.Folder.Path() + "h"), c.Html);
    }
}

// Removing the inner marker first would bring the outer halves together as new markers. The draft
// leaves them as the text PAPA and RARA on two lines.
TEST_F(PrimitivesTest, NestedMarkersInTheDraftAreCutLeftToRight) {
    // The draft cuts at each marker as found from the left, without removing anything first.
    PrintParagraph(State(), -1, TmpFile, -1, NestedMarker(3));  // "PAPAPARARARA"
    EXPECT_EQ(Draft(), "PAPA\r\nRARA\r\n\r\n");
}

// Each paragraph call leaves one file open to writing, using 0, -1 and -5 as numbers to skip. The
// title with three zeros must leave no trace in any file.
TEST_F(PrimitivesTest, ParagraphSkipsFilesNumberedZeroOrLess) {
    PrintParagraph(State(), 0, TmpFile, -1, "OnlyPARAdraft");
    PrintParagraph(State(), DocFile, -1, 0, "Only quality");
    PrintParagraph(State(), -5, 0, HTMFile, "Only HTML");
    PrintTitle(State(), 0, 0, 0, "Nowhere");
    EXPECT_EQ(Draft(), "Only\r\ndraft\r\n\r\n");
    EXPECT_EQ(Quality(), "Only quality\r\n");
    EXPECT_EQ(Html(), "<p><p>Only HTML\r\n");
}

// The colour is copied into the styles cl4 and cl9 when the head is printed, so it has to be set
// before the call. The title carries the name of the data file.
TEST_F(PrimitivesTest, HtmlHeadNamesTheFileAndTheShadingColour) {
    State().HTMLShadingColor = "FFCC00";
    PrintHTMLHeader(State(), HTMFile);
    EXPECT_EQ(
        Html(),
        "<HEAD>\r\n"
        "<meta charset=\"utf-8\">\r\n"
        "<title>Kestov 2.5 Sample.txt</title>\r\n"
        "<meta http-equiv=\"Content-Style-Type\" content=\"text/css\">\r\n"
        "<link rel=\"stylesheet\" type=\"text/css\" media=\"screen\" href=\"base.css\">\r\n"
        "<style type=\"text/css\">\r\n"
        ".test {background-color: white; border-style: solid; border-width: 0;}.cl1 {border-right-width: "
        "thin;}\r\n"
        ".cl4 {border-right-width: 2px;border-right-color:gray;background-color: FFCC00;}\r\n"
        ".cl8 {border-right-width: 2px;border-right-color:gray;background-color: white;}\r\n"
        ".cl9 {background-color: FFCC00;}\r\n"
        ".cl10 {background-color: white;}\r\n"
        "</style>\r\n"
        "</HEAD>\r\n"
        "<body>\r\n");
}

// Follows one run from opening to closing. The head is written on opening and the closing body tag
// on closing, so a heading printed between them lands inside the body. The draft and quality files
// get nothing from either step.
TEST(ResultFilesLifecycleTest, OpenWritesTheHeadAndCloseEndsTheBody) {
    TestState t;
    t.UseFile("Tiny.xls");
    // A leftover count, to show that opening starts the sections again from 0.
    t.State.Results.SectionCounter = 9;
    OpenResultFiles(t.State);
    // Taken after opening, because opening sets the file numbers.
    const ResultFileNumbers numbers = t.State.Results;
    EXPECT_EQ(numbers.SectionCounter, 0);
    EXPECT_GT(numbers.TmpFile, 0);
    EXPECT_NE(numbers.TmpFile, numbers.DocFile);
    EXPECT_NE(numbers.DocFile, numbers.HTMFile);
    EXPECT_NE(numbers.TmpFile, numbers.HTMFile);
    // The data file's name without its extension forms the folder name and the three file names.
    // The stored folder ends in a slash, so file names are simply appended to it.
    const std::string folder = t.Folder.Path() + "FilesForTiny/";
    EXPECT_EQ(t.State.File.OutputFolder, folder);
    EXPECT_EQ(t.Files.PathOf(numbers.TmpFile), folder + "TinyDraftOutput.txt");
    EXPECT_EQ(t.Files.PathOf(numbers.DocFile), folder + "TinyQualityOutput.txt");
    EXPECT_EQ(t.Files.PathOf(numbers.HTMFile), folder + "ResultsForTiny.htm");

    PrintLevel1Header(t.State, numbers.DocFile, numbers.TmpFile, numbers.HTMFile, "Result");
    // Closing must come before the reads below, since it adds the last HTML line and completes the
    // files.
    CloseResultFiles(t.State);
    EXPECT_TRUE(t.Files.OpenNumbers().empty());
    EXPECT_EQ(ReadBytes(folder + "TinyDraftOutput.txt"), "\r\n1. Result\r\n\r\n");
    EXPECT_EQ(ReadBytes(folder + "TinyQualityOutput.txt"), "\r\n\\h1Result\r\n");
    const std::string html = ReadBytes(folder + "ResultsForTiny.htm");
    EXPECT_TRUE(
        html.starts_with("<HEAD>\r\n<meta charset=\"utf-8\">\r\n<title>Kestov 2.5 Tiny.xls</title>\r\n"))
        << html;
    EXPECT_TRUE(html.ends_with("<body>\r\n<p><b>1. Result</b><p><p>\r\n</BODY>\r\n")) << html;
}

// The second run prints nothing, so any text of the first that was kept would show. The draft and
// quality files must be empty, but the HTML still has its head and body tags and is searched
// instead.
TEST(ResultFilesLifecycleTest, ASecondRunReplacesTheFiles) {
    TestState t;
    t.UseFile("Tiny.txt");
    OpenResultFiles(t.State);
    PrintParagraph(t.State, t.State.Results.DocFile, t.State.Results.TmpFile, t.State.Results.HTMFile,
                   "First run");
    CloseResultFiles(t.State);
    OpenResultFiles(t.State);
    CloseResultFiles(t.State);
    const std::string folder = t.Folder.Path() + "FilesForTiny/";
    EXPECT_EQ(ReadBytes(folder + "TinyDraftOutput.txt"), "");
    EXPECT_EQ(ReadBytes(folder + "TinyQualityOutput.txt"), "");
    EXPECT_EQ(ReadBytes(folder + "ResultsForTiny.htm").find("First run"), std::string::npos);
}

// The ampersand of an entity already in the text is escaped again, so text must be passed through
// once only. The entities the function itself inserts are not escaped a second time. Apostrophes
// and the bytes of non-ASCII letters pass unchanged.
TEST(HTMLEscapeTest, EscapesTheFourSpecialCharacters) {
    EXPECT_EQ(HTMLEscape("a<b>&\"c\" 'd' \xc9\x99"), "a&lt;b&gt;&amp;&quot;c&quot; 'd' \xc9\x99");
    EXPECT_EQ(HTMLEscape(""), "");
    EXPECT_EQ(HTMLEscape("&amp;"), "&amp;amp;");
}

}  // namespace
}  // namespace kestov::testing
