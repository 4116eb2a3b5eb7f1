// The shading colour of HTML tableaux: the grayness and colour-code checks, the grey for a grayness,
// and the save step that stores the colour only when the box that counts holds a good entry.
#include <gtest/gtest.h>

#include <string>

#include "results/HTMLShading.h"
#include "results/ResultFiles.h"
#include "support/TestState.h"

namespace kestov::testing {
namespace {

// Checks how an entry in one of two boxes, a grayness from 1 to 100 or a six-digit colour code,
// becomes the colour held in State.HTMLShadingColor. The first tests call the conversion and the
// two checks directly, and the later ones go through SaveHTMLShadingChoice, whose flag says which
// box counts. The last step follows the stored colour into the header of an HTML file. Message
// boxes go to the test's own UI, which is given its answer before the call and records what was
// shown.
const char* const NotWhole = "Please enter a whole number.";
const char* const OutOfRange = "Please enter a whole number from the range 1-100.";
const char* const BadCodeMessage =
    "Please enter a valid HTML color code.  These generally are six characters long, and include any digit "
    "plus "
    "letters from A-F.";
const char* const SavedMessage =
    "Ok.  This change will take effect the next time you run a learning simulation.  (It will not change an "
    "output "
    "file already created.)";

// A higher grayness is darker: at 25, 50, 75 and 100 the component is C2, 82, 42 and 02, 64 less
// each time. The values 0E and 02 need their leading zero, or the code would fall short of six
// digits.
TEST(HTMLShading, GraynessGivesAnEqualGreyWithTwoDigitsPerComponent) {
    const struct {
        const char* grayness;
        const char* code;
    } cases[] = {{"1", "FFFFFF"},  {"25", "C2C2C2"},  {"50", "828282"},  {"75", "424242"},
                 {"95", "0E0E0E"}, {"100", "020202"}, {" 50 ", "828282"}};
    for (const auto& c : cases) EXPECT_EQ(ColorCodeForGrayness(c.grayness), c.code) << c.grayness;
}

// An empty or blank entry counts as out of range, not as a malformed number, while "-3" is refused
// for its form before the range matters. Blanks around a number are accepted, blanks inside it are
// not.
TEST(HTMLShading, BadPercentageExplainsWhatIsWrong) {
    const struct {
        const char* text;
        const char* message;  // nullptr: accepted without a box
    } cases[] = {{"1", nullptr},    {"100", nullptr},    {"50", nullptr},   {" 7 ", nullptr},
                 {"0", OutOfRange}, {"101", OutOfRange}, {"", OutOfRange},  {"   ", OutOfRange},
                 {"5.5", NotWhole}, {"-3", NotWhole},    {"abc", NotWhole}, {"5 0", NotWhole}};
    for (const auto& c : cases) {
        TestState t;
        // The box opens inside BadPercentage, so its answer must be waiting before the call.
        if (c.message) t.UI.Answer(MsgBoxResult::OK);
        EXPECT_EQ(BadPercentage(t.UI, c.text), c.message != nullptr) << '"' << c.text << '"';
        if (c.message) {
            ASSERT_EQ(t.UI.Boxes.size(), 1u) << c.text;
            EXPECT_EQ(t.UI.Boxes[0].Text, c.message);
            EXPECT_EQ(t.UI.Boxes[0].Icon, MsgBoxIcon::Exclamation);
            EXPECT_EQ(t.UI.Boxes[0].Title, "");
        } else {
            EXPECT_TRUE(t.UI.Boxes.empty()) << c.text;
        }
    }
}

// Only blanks at the end are forgiven: a leading blank, a trailing tab or a lower-case letter
// makes the code bad.
TEST(HTMLShading, ColorCodeMustBeSixCapitalHexDigitsTrailingBlanksAllowed) {
    const struct {
        const char* text;
        bool bad;
    } cases[] = {{"D3D3D3", false},  {"0E0E0E", false}, {"ABCDEF", false}, {"D3D3D3  ", false},
                 {"d3d3d3", true},   {" D3D3D3", true}, {"D3D3D", true},   {"D3D3D3D", true},
                 {"GGGGGG", true},   {"", true},        {"D3 3D3", true},  {"#D3D3D", true},
                 {"D3D3D3\t", true}, {"D3D3Dé", true}};
    for (const auto& c : cases) EXPECT_EQ(BadColorCode(c.text), c.bad) << '"' << c.text << '"';
}

TEST(HTMLShading, SavingTheGraynessStoresItsGreyAndConfirms) {
    TestState t;
    t.UI.Answer(MsgBoxResult::OK);
    // The code "ABCDEF" is valid too, so storing 0E0E0E shows that the flag picked the grayness.
    EXPECT_TRUE(SaveHTMLShadingChoice(t.State, true, "95", "ABCDEF"));
    EXPECT_EQ(t.State.HTMLShadingColor, "0E0E0E");
    ASSERT_EQ(t.UI.Boxes.size(), 1u);
    EXPECT_EQ(t.UI.Boxes[0].Text, SavedMessage);
    EXPECT_EQ(t.UI.Boxes[0].Icon, MsgBoxIcon::Information);
}

TEST(HTMLShading, SavingTheColorCodeStoresItWithoutTrailingBlanks) {
    TestState t;
    t.UI.Answer(MsgBoxResult::OK);
    // A grayness of "0" would be refused if it were checked, so success shows that the unused box
    // is ignored.
    EXPECT_TRUE(SaveHTMLShadingChoice(t.State, false, "0", "ABCDEF  "));
    EXPECT_EQ(t.State.HTMLShadingColor, "ABCDEF");
}

// In each row the box that does not count holds a good entry, so the refusal can come only from
// the chosen one.
TEST(HTMLShading, RefusedEntriesLeaveTheColourAsItWas) {
    const struct {
        bool grayness;
        const char* gray;
        const char* code;
        const char* message;
    } cases[] = {{true, "0", "ABCDEF", OutOfRange},
                 {true, "-4", "ABCDEF", NotWhole},
                 {false, "50", "abcdef", BadCodeMessage},
                 {false, "50", "", BadCodeMessage},
                 {false, "50", "\"><script>", BadCodeMessage}};
    for (const auto& c : cases) {
        TestState t;
        // This colour matches no entry in the table, so an unwanted store would show.
        t.State.HTMLShadingColor = "D3D3D3";
        t.UI.Answer(MsgBoxResult::OK);
        EXPECT_FALSE(SaveHTMLShadingChoice(t.State, c.grayness, c.gray, c.code)) << c.code;
        EXPECT_EQ(t.State.HTMLShadingColor, "D3D3D3");
        ASSERT_EQ(t.UI.Boxes.size(), 1u);
        EXPECT_EQ(t.UI.Boxes[0].Text, c.message);
        EXPECT_EQ(t.UI.Boxes[0].Icon, MsgBoxIcon::Exclamation);
    }
}

TEST(HTMLShading, SavedColourReachesTheStyleSheetOfTheNextHTMLFile) {
    TestState t;
    t.UI.Answer(MsgBoxResult::OK);
    ASSERT_TRUE(SaveHTMLShadingChoice(t.State, true, "50", ""));
    const std::string path = t.Folder.Path() + "head.htm";
    t.Files.OpenForOutput(1, path);
    PrintHTMLHeader(t.State, 1);
    // The file is closed before it is read back, so that everything printed has reached the disk.
    t.Files.Close(1);
    EXPECT_NE(ReadBytes(path).find("background-color: 828282;"), std::string::npos);
}

TEST(HTMLShading, CaptionNamesTheCurrentFile) {
    TestState t;
    t.UseFile("Lardil.txt");
    EXPECT_EQ(HTMLOptionsCaption(t.State.File), "Kestov 2.5 - " + t.Folder.Path() + "Lardil.txt");
}

}  // namespace
}  // namespace kestov::testing
