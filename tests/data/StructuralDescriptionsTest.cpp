// Tests of the structural descriptions: lists, checks, natural classes and counting.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "data/DataSetSizing.h"
#include "data/StructuralDescriptions.h"
#include "support/TestState.h"

namespace kestov::testing {
namespace {

// Exercises the path from columns of cell texts to violation counts, using small data sets built
// in memory and natural-class files written to a temporary folder. MakeData supplies the forms and
// constraints, Columns lays out the cell table, and DescriptionTest hands both to the object under
// test, through the whole driver or step by step up to the checks. A test then reads the gathered
// lists and computed counts, or expects one message box and the end of the program. Class files
// must be on disk before Run or Prepare is called, since both read them.
const std::string kProblem = "Sorry, but I've found a problem in your input file. \n\n";
// Among the messages expected here, this closing goes with the Critical icon and kExitAndChange
// with the Exclamation icon.
const std::string kRestart =
    "\n\nPlease exit Kestov and make the needed changes in your input file.  Then restart Kestov and try "
    "again.";
const std::string kExitAndChange =
    "Please exit Kestov, and change your input file.  Use the null symbol < to mark locations of insertion "
    "and "
    "deletion.  Then start Kestov and try again.";

// The texts go into the data set unchanged. A < holds the place of a missing sound, so that input
// and candidate can be compared place by place; rivals may be empty.
struct Form {
    std::string input, winner;
    std::vector<std::string> rivals;
};

// A data set with the given constraints and forms; every violation count is 7, so that kept and
// computed columns can be told apart.
DataSet MakeData(const std::vector<std::string>& constraints, const std::vector<Form>& forms) {
    DataSet d;
    size_t rivals = 0;
    // The rival arrays are rectangular, so the form with the most rivals decides their size.
    for (const Form& f : forms) rivals = std::max(rivals, f.rivals.size());
    const long K = static_cast<long>(constraints.size()), F = static_cast<long>(forms.size());
    // Two places more than the longest rival list: kOneForm has 2 rivals, so R is 4. The fill
    // below covers the spare places as well.
    const long R = static_cast<long>(rivals) + 2;
    // The arrays must have their sizes before the loops below store into them.
    DimensionDataSetArrays(d, F, R, K);
    d.NumberOfConstraints = K;
    d.NumberOfForms = F;
    for (long k = 1; k <= K; ++k) {
        // The vectors count from 0 and the data set's arrays from 1, hence the shift here and for
        // forms and rivals.
        d.ConstraintName(k) = constraints[static_cast<size_t>(k - 1)];
        // The abbreviation differs from the full name, so that an expected message shows which of
        // the two it quotes.
        d.Abbrev(k) = "Abbr" + std::to_string(k);
    }
    for (long f = 1; f <= F; ++f) {
        const Form& form = forms[static_cast<size_t>(f - 1)];
        d.InputForm(f) = form.input;
        d.Winner(f) = form.winner;
        d.NumberOfRivals(f) = static_cast<long>(form.rivals.size());
        for (long r = 1; r <= d.NumberOfRivals(f); ++r)
            d.Rival(f, r) = form.rivals[static_cast<size_t>(r - 1)];
        for (long k = 1; k <= K; ++k) {
            d.WinnerViolations(f, k) = 7;
            for (long r = 1; r <= R; ++r) d.RivalViolations(f, r, k) = 7;
        }
    }
    return d;
}

// The cell table from one column of texts per constraint (rows from 1).
Array2<std::string> Columns(const std::vector<std::vector<std::string>>& columns, long& rows) {
    // The caller's row count becomes the length of the longest column. Shorter columns leave empty
    // cells below their last text: columns of 3, 2 and 0 texts give 3 rows, and the third column
    // is empty throughout.
    rows = 0;
    for (const auto& c : columns) rows = std::max(rows, static_cast<long>(c.size()));
    Array2<std::string> cells(static_cast<long>(columns.size()), rows);
    for (size_t k = 0; k < columns.size(); ++k)
        for (size_t n = 0; n < columns[k].size(); ++n)
            cells(static_cast<long>(k) + 1, static_cast<long>(n) + 1) = columns[k][n];
    return cells;
}

// Holds what one test needs: a scripted user interface, a class folder with two ready-made
// classes, and the object under test. Tests that loop over cases build a new one per case, so that
// boxes, events and class files do not carry over.
struct DescriptionTest {
    DescriptionTest() {
        // The members are already built when this body runs, so the object under test knows the
        // folder's path before the folder exists. The folder has to be made before WriteClass puts
        // files in it.
        std::filesystem::create_directories(folder);
        WriteClass("vow", "a\ne\ni\no\nu\n");
        WriteClass("con", "p\nt\nk\n");
    }
    // The name is the part that follows a backslash in a pattern. The bytes come from the caller,
    // line ends included, so a test can try CR LF, empty lines or an empty file.
    void WriteClass(const std::string& name, const std::string& bytes) {
        WriteBytes(folder + name + ".txt", bytes);
    }

    // Runs the whole driver.
    void Run(const DataSet& d, const std::vector<std::vector<std::string>>& columns) {
        // Columns sets rows as a side effect, so it has to run before rows is passed on.
        cells = Columns(columns, rows);
        sd.ComputeViolationsFromStructuralDescriptions(d, cells, rows);
    }
    // The steps up to the checks, without the candidates' length test.
    void Prepare(const DataSet& d, const std::vector<std::vector<std::string>>& columns) {
        cells = Columns(columns, rows);
        // The order matters: the data set is taken first, the lists are collected from its cells,
        // and sorting into two lists comes after the flags that tell which constraints are
        // Faithfulness. CheckStructuralDescriptions is left to the caller, so that a test can
        // expect a failure from that step alone.
        sd.TakeTheDataSet(d, cells, rows);
        sd.CollectStructuralDescriptions();
        sd.ReadNaturalClassFiles();
        sd.SetFaithfulnessFlags();
        sd.SortFaithfulnessDescriptions();
    }
    // Expects the program to end after exactly one box with this text and icon.
    template <typename Action>
    void ExpectFatal(Action action, const std::string& text, MsgBoxIcon icon) {
        // The answer is queued before the action starts, because the box appears while the action
        // is running.
        test.UI.Answer(MsgBoxResult::OK);
        EXPECT_THROW(action(), ProgramEnded);
        // An ASSERT that fails leaves this helper but not the calling test; here it keeps Boxes[0]
        // from being read when no box was shown.
        ASSERT_EQ(test.UI.Boxes.size(), 1u);
        EXPECT_EQ(test.UI.Boxes[0].Text, text);
        EXPECT_EQ(test.UI.Boxes[0].Icon, icon);
        EXPECT_EQ(test.UI.Boxes[0].Buttons, MsgBoxButtons::OK);
        EXPECT_EQ(test.UI.Boxes[0].Title, "");
        // Comparing the whole event list also rules out further events before or after the exit
        // command.
        EXPECT_EQ(test.UI.Events, std::vector<std::string>{"RunExitCommand"});
    }

    // Declared first because the initializers of folder and sd use it, and members are built in
    // order of declaration.
    TestState test;
    // The closing slash is part of the value: file names are appended directly, and the
    // missing-file message quotes the path with it.
    std::string folder = test.Folder.Path() + "NatClasses/";
    // The last argument is the contact that the message about an ungathered class name ends with.
    StructuralDescriptions sd{test.UI, folder, "help@example.org"};
    Array2<std::string> cells;
    long rows = 0;
};

// Winner and rivals are three characters long like the input, with < for the lost t, so this form
// passes the length test that Faithfulness descriptions bring with them.
const std::vector<Form> kOneForm = {{"pat", "pat", {"pa<", "ta<"}}};

// The empty string passes both number tests. For the digit test this matters to the columns: an
// empty cell does not by itself turn a column of counts into a list of patterns.
TEST(StructuralDescriptionsText, TheSmallTests) {
    EXPECT_TRUE(IsAllDigits(""));
    EXPECT_TRUE(IsAllDigits("007"));
    EXPECT_FALSE(IsAllDigits("0.0"));
    EXPECT_FALSE(IsAllDigits(" 1"));
    // Digits with at most one point pass, even a lone point. A second point, a sign, an exponent,
    // a blank or a comma fails.
    struct Case {
        const char* text;
        bool decimal;
    } cases[] = {{"", true},    {"12", true},   {"0.25", true}, {".", true},   {"1.2.3", false},
                 {"-1", false}, {"1e3", false}, {" 1", false},  {"1,5", false}};
    for (const Case& c : cases) EXPECT_EQ(IsUnsignedDecimalOrEmpty(c.text), c.decimal) << c.text;
    EXPECT_EQ(DescriptionLength("ab"), 2);
    // A backslash and its three letters stand for one sound, so five characters give length 2. In
    // the next line the bracket counts as one place too: 1 + 1 + 1 = 3.
    EXPECT_EQ(DescriptionLength("\\vowa"), 2);
    EXPECT_EQ(DescriptionLength("[\\con\\vow"), 3);
    EXPECT_EQ(DescriptionLength("ə<"), 2);  // characters, not bytes
    EXPECT_EQ(RemoveNullSymbols("<a<b<"), "ab");
    Array1<std::string> list(3);
    list(1) = "1";
    list(2) = "";
    list(3) = "x";
    // The second argument limits how many entries are looked at, counted from 1. With 2 the x in
    // place 3 is not reached; with 3 it is.
    EXPECT_TRUE(AllEntriesAreDigits(list, 2));
    EXPECT_FALSE(AllEntriesAreDigits(list, 3));
}

// Digits and empty cells in any mixture, a short column and a wholly empty one are all taken as
// counts. The expected value is the 7 already in the data set, not the 1 or 22 in the cells.
TEST(StructuralDescriptions, ColumnsOfDigitsKeepTheCountsOfTheFile) {
    DescriptionTest t;
    DataSet d = MakeData({"*Coda", "Max", "Dep"}, kOneForm);
    t.Run(d, {{"1", "", "22"}, {"0", "1"}, {}});
    for (long k = 1; k <= 3; ++k) {
        EXPECT_EQ(t.sd.NumberOfDescriptions(k), 0) << k;
        EXPECT_EQ(t.sd.ComputedWinnerViolations(1, k), 7) << k;
        EXPECT_EQ(t.sd.ComputedRivalViolations(1, 2, k), 7) << k;
    }
    EXPECT_TRUE(t.test.UI.Boxes.empty());
}

// One cell that is not all digits decides for the whole column, so the plain 2 beside it becomes a
// pattern as well. The point in 1.5 and the minus in -1 are enough, although both texts are
// numbers.
TEST(StructuralDescriptions, AnyOtherCellMakesTheColumnAList) {
    DescriptionTest t;
    DataSet d = MakeData({"*A", "*B"}, kOneForm);
    // Prepare is enough here, since the lists are filled before any counting.
    t.Prepare(d, {{"1.5", "2", "-1"}, {"2", "a"}});
    ASSERT_EQ(t.sd.NumberOfDescriptions(1), 3);
    EXPECT_EQ(t.sd.StructuralDescription(1, 1), "1.5");
    EXPECT_EQ(t.sd.StructuralDescription(1, 3), "-1");
    ASSERT_EQ(t.sd.NumberOfMarkednessDescriptions(2), 2);
    EXPECT_EQ(t.sd.MarkednessDescription(2, 1), "2");
}

// An empty cell above the first pattern is a gap just as one between two patterns is. Empty cells
// below the last pattern are no gap: the driver test further down has two of them in its first
// column.
TEST(StructuralDescriptions, AGapInADescribedColumnEndsTheProgram) {
    for (const std::vector<std::string>& column :
         {std::vector<std::string>{"", "a"}, std::vector<std::string>{"a", "", "", "b"}}) {
        DescriptionTest t;
        DataSet d = MakeData({"*NC", "*Long name"}, kOneForm);
        t.ExpectFatal(
            [&] {
                // The first column holds a count, so the faulty one is constraint 2 and the
                // message has to pick the right name, in full and not as Abbr2.
                t.Run(d, {{"1"}, column});
            },
            kProblem +
                "For the constraint *Long name, there is a gap in the column of structural descriptions, "
                "which Kestov can't handle." +
                kRestart,
            MsgBoxIcon::Critical);
    }
}

// Headings are matched without regard to letter case and with or without one blank before the
// number. With two blanks, "Group  1" is no heading and lands in list 1 as a pattern. Type 1
// stands for Input with Output and 2 for the group headings; Input followed by Group2 gives 2, and
// headings without patterns leave 0.
TEST(StructuralDescriptions, FaithfulnessPatternsAreSortedUnderTheirHeadings) {
    struct Case {
        std::vector<std::string> items;
        std::vector<std::string> list1, list2;
        long type;
    } cases[] = {
        {{"GROUP 1", "a", "Group2", "<"}, {"a"}, {"<"}, 2},
        {{"input", "a", "e", "OUTPUT", "<"}, {"a", "e"}, {"<"}, 1},
        {{"Input", "a", "Group2", "<"}, {"a"}, {"<"}, 2},
        {{"group1", "Group  1", "group 2", "b"}, {"Group  1"}, {"b"}, 2},
        {{"Input", "Output"}, {}, {}, 0},
    };
    for (const Case& c : cases) {
        DescriptionTest t;
        DataSet d = MakeData({"Ident"}, kOneForm);
        t.Prepare(d, {c.items});
        EXPECT_TRUE(t.sd.IsFaithfulness(1));
        // The sizes are asserted first, so that the loops below do not ask for patterns that are
        // not there.
        ASSERT_EQ(t.sd.NumberOfFaithfulnessDescriptions(1, 1), static_cast<long>(c.list1.size()))
            << c.items[0];
        ASSERT_EQ(t.sd.NumberOfFaithfulnessDescriptions(1, 2), static_cast<long>(c.list2.size()))
            << c.items[0];
        // The pattern's number, from 1, stands between the constraint and the list number.
        for (size_t i = 0; i < c.list1.size(); ++i)
            EXPECT_EQ(t.sd.FaithfulnessDescription(1, static_cast<long>(i) + 1, 1), c.list1[i]);
        for (size_t i = 0; i < c.list2.size(); ++i)
            EXPECT_EQ(t.sd.FaithfulnessDescription(1, static_cast<long>(i) + 1, 2), c.list2[i]);
        EXPECT_EQ(t.sd.FaithfulnessType(1), c.type) << c.items[0];
    }
}

// Headings have a meaning in Faithfulness columns alone. Under a constraint not flagged as one,
// "Input" stays in the list as pattern 1 and is not dropped.
TEST(StructuralDescriptions, AMarkednessListTakesHeadingWordsAsPatterns) {
    DescriptionTest t;
    DataSet d = MakeData({"*Cod"}, kOneForm);
    t.Prepare(d, {{"Input", "a"}});
    ASSERT_EQ(t.sd.NumberOfMarkednessDescriptions(1), 2);
    EXPECT_EQ(t.sd.MarkednessDescription(1, 1), "Input");
    EXPECT_FALSE(t.sd.IsFaithfulness(1));
}

// "Inputs" shows that a heading must match as a whole, not just at its start. It is therefore a
// pattern with no list to go to, even though a real heading follows it. This message quotes the
// abbreviation, where others quote the full name.
TEST(StructuralDescriptions, AFaithfulnessPatternBeforeAnyHeadingEndsTheProgram) {
    DescriptionTest t;
    DataSet d = MakeData({"Max", "Dep"}, kOneForm);
    // The first constraint's heading does not carry over to the second.
    t.ExpectFatal(
        [&] {
            t.Run(d, {{"input", "a", "output", "<"}, {"Inputs", "input", "b"}});
        },
        kProblem +
            "You've included in the structural description file an entry for a Faithfulness constraint.  In "
            "all such entries, each list of violation strings must be preceded by either Group1, Group2, "
            "Input, or Output.  But for the constraint Abbr2, the string \n\nInputs\n\n is not preceded by "
            "any of these four. \n\n" +
            kExitAndChange,
        MsgBoxIcon::Exclamation);
}

// A list that was left empty is reported in the terms of the heading used: input and output, or
// first and second group. The constraint stands in place 2 behind one without descriptions, so the
// name has to come from the right index.
TEST(StructuralDescriptions, AFaithfulnessConstraintNeedsBothLists) {
    struct Case {
        std::vector<std::string> items;
        std::string ending;
    } cases[] = {
        {{"input", "a"}, ", that lists structural descriptions only for the input, not the output."},
        {{"group1", "a"},
         ", that lists structural descriptions only for the first, not the second group of sounds involved."},
        {{"output", "a"}, ", that lists structural descriptions only for the output, not the input."},
        {{"group2", "a"},
         ", that lists structural descriptions only for the second, not the first group of sounds involved."},
    };
    for (const Case& c : cases) {
        DescriptionTest t;
        DataSet d = MakeData({"*X", "Max-IO"}, kOneForm);
        // Prepare stays outside ExpectFatal, so an end of the program during the preparation would
        // fail the test and not pass for the expected one.
        t.Prepare(d, {{}, c.items});
        t.ExpectFatal([&] { t.sd.CheckStructuralDescriptions(); },
                      kProblem + "You've got a Faithfulness constraint, Max-IO" + c.ending + kRestart,
                      MsgBoxIcon::Critical);
    }
}

// Lengths are counted in places: \vowt has 2, ab has 2 and < has 1. The message pairs the input
// pattern with the first one that differs from it, so ab is passed over.
TEST(StructuralDescriptions, FaithfulnessPatternsMustHaveOneLength) {
    DescriptionTest t;
    DataSet d = MakeData({"Ident"}, kOneForm);
    t.Prepare(d, {{"input", "\\vowt", "output", "ab", "<"}});
    t.ExpectFatal(
        [&] { t.sd.CheckStructuralDescriptions(); },
        kProblem +
            "The strings used in formalizing Faithfulness constraints must all be the same length. But for "
            "the constraint\n\n   Ident\n\nI've found a difference in length between the following two "
            "strings:\n\n   \\vowt   <" +
            kRestart,
        MsgBoxIcon::Critical);
}

TEST(StructuralDescriptions, ARepeatedItemInAListEndsTheProgram) {
    {
        DescriptionTest t;
        DataSet d = MakeData({"*Cluster"}, kOneForm);
        // The equal items are the first and the fourth, so comparing neighbours would not find
        // them. AB between them is a different item.
        t.Prepare(d, {{"ab", "AB", "pt", "ab"}});
        t.ExpectFatal(
            [&] { t.sd.CheckStructuralDescriptions(); },
            kProblem +
                "The constraint\n\n   *Cluster\n\nincludes a repeated item in its list of cases.  This will "
                "cause single violations to be counted multiple times.\n\nThe repeated item is:\n\n   ab" +
                kRestart,
            MsgBoxIcon::Critical);
    }
    {
        DescriptionTest t;
        DataSet d = MakeData({"*Cluster"}, kOneForm);
        t.Prepare(d, {{"ab", "AB"}});
        t.sd.CheckStructuralDescriptions();  // letter case makes two items
        EXPECT_TRUE(t.test.UI.Boxes.empty());
    }
}

// The item is first in one list and second in the other, so items must be compared across
// positions. Every pattern here is one place long and neither list repeats an item, which keeps
// the other checks quiet.
TEST(StructuralDescriptions, AnItemInBothListsEndsTheProgram) {
    DescriptionTest t;
    DataSet d = MakeData({"Ident"}, kOneForm);
    t.Prepare(d, {{"group1", "\\vow", "group2", "\\con", "\\vow"}});
    t.ExpectFatal(
        [&] { t.sd.CheckStructuralDescriptions(); },
        kProblem +
            "The Faithfulness constraint\n\n   Ident\n\nincludes an identical item in both of its lists.  "
            "For "
            "this item, it therefore will penalize Faithfulness.\n\n(If you truly want to use a constraint "
            "that does this, please enter the violations by hand in the input file.  Kestov is designed to "
            "treat such cases as errors, in order to protect the user.)\n\nThe repeated item is:\n\n   "
            "\\vow" +
            kRestart,
        MsgBoxIcon::Critical);
}

TEST(StructuralDescriptions, WithFaithfulnessDescribedEveryCandidateIsAsLongAsItsInput) {
    {
        DescriptionTest t;
        // The winner has 2 characters against 3 in the input. There are no rivals, so the message
        // can concern the winner alone.
        DataSet d = MakeData({"Max"}, {{"pat", "pa", {}}});
        t.ExpectFatal(
            [&] {
                t.Run(d, {{"input", "\\vow", "output", "<"}});
            },
            kProblem +
                "You've included a structural description file that assesses Faithfulness violations.  For "
                "this to work, all candidates must have the same length as the input form.  But the "
                "following input form:  \n\npat\n\nis not the same length as its surface form:  \n\npa\n\n" +
                kExitAndChange,
            MsgBoxIcon::Exclamation);
    }
    {
        DescriptionTest t;
        // Winner and first rival have the right length, so the test of the rivals has to go on to
        // the second, which has 2 characters instead of 3. Its message is worded differently from
        // the winner's.
        DataSet d = MakeData({"Max"}, {{"pat", "pa<", {"pat", "pa"}}});
        t.ExpectFatal(
            [&] {
                t.Run(d, {{"input", "\\vow", "output", "<"}});
            },
            kProblem +
                "You've included a structural description file that assesses Faithfulness violations.  For "
                "this to work, all candidates must have the same length as the input form.  But the "
                "following rival candidate:  \n\n    pa\n\nis not the same length as its input form:  "
                "\n\n    pat\n\n\n" +
                kExitAndChange,
            MsgBoxIcon::Exclamation);
    }
    {
        // Only markedness described: lengths are not tested.
        DescriptionTest t;
        // Max has a column of digits, so no Faithfulness constraint is described and the short
        // candidates are accepted. The results 0 and 7 then tell a computed column from a kept
        // one.
        DataSet d = MakeData({"*Coda", "Max"}, {{"pat", "pa", {"p"}}});
        t.Run(d, {{"t]"}, {"1", "0"}});
        EXPECT_TRUE(t.test.UI.Boxes.empty());
        EXPECT_EQ(t.sd.ComputedWinnerViolations(1, 1), 0);
        EXPECT_EQ(t.sd.ComputedWinnerViolations(1, 2), 7);
    }
    {
        // Characters are counted, not bytes.
        DescriptionTest t;
        t.WriteClass("vow", "a\nə\n");
        // The ə takes two bytes in UTF-8, so the input has 4 bytes and the winner 3, but both have
        // 3 characters. The winner loses the ə, a member of the class, and gets 1; the rival loses
        // the t, which is not a member, and gets 0.
        DataSet d = MakeData({"Max"}, {{"pət", "p<t", {"pə<"}}});
        t.Run(d, {{"input", "\\vow", "output", "<"}});
        EXPECT_TRUE(t.test.UI.Boxes.empty());
        EXPECT_EQ(t.sd.ComputedWinnerViolations(1, 1), 1);
        EXPECT_EQ(t.sd.ComputedRivalViolations(1, 1, 1), 0);
    }
}

// The file name is the three letters after the backslash with .txt added, looked for in the folder
// given to the object.
TEST(StructuralDescriptions, AMissingNaturalClassFileEndsTheProgram) {
    DescriptionTest t;
    DataSet d = MakeData({"*Lab"}, kOneForm);
    t.ExpectFatal(
        [&] { t.Run(d, {{"\\lab"}}); },
        "Sorry, but I've found a problem.  Your input file requires that the directory \n\n    " + t.folder +
            "\n\ncontain a natural-class file (list of sounds) named\n\n    lab.txt\n\nBut I can't find this "
            "file.  Please install or create this file, or change your input file, before proceeding "
            "further.",
        MsgBoxIcon::Critical);
}

TEST(StructuralDescriptions, AClassNameThatWouldLeaveTheFolderIsNotFound) {
    DescriptionTest t;
    // The file really exists below the class folder, so the refusal must come from the slash in
    // the name and not from a failed search on disk.
    std::filesystem::create_directories(t.folder + "a");
    t.WriteClass("a/b", "p\n");
    DataSet d = MakeData({"*Odd"}, kOneForm);
    t.test.UI.Answer(MsgBoxResult::OK);
    EXPECT_THROW(t.Run(d, {{"\\a/b"}}), ProgramEnded);
    ASSERT_EQ(t.test.UI.Boxes.size(), 1u);
    EXPECT_NE(t.test.UI.Boxes[0].Text.find("named\n\n    a/b.txt"), std::string::npos);
}

// The items have four characters each and differ in where the backslash stands, which leaves two,
// one or no characters after it. The message quotes the entire entry, not just the part from the
// backslash on.
TEST(StructuralDescriptions, ABackslashNeedsThreeCharactersAfterIt) {
    for (const std::string item : {"x\\ab", "xy\\a", "xyz\\"}) {
        DescriptionTest t;
        DataSet d = MakeData({"*Z"}, kOneForm);
        t.ExpectFatal(
            [&] { t.Run(d, {{item}}); },
            kProblem +
                "Back slashes in input files must precede three-letter sequences designating file names for "
                "natural class files.\n\nBut in your input file, this is not so for the entry:\n\n    " +
                item + kRestart,
            MsgBoxIcon::Critical);
    }
}

TEST(StructuralDescriptions, NaturalClassesAreGatheredOnceInOrderAndReadAsTheyStand) {
    DescriptionTest t;
    // Four lines give four members: ab, an empty one, x without its carriage return, and y with
    // its leading blank. The final line end does not add a fifth.
    t.WriteClass("odd", "ab\n\nx\r\n y\n");
    DataSet d = MakeData({"*A", "*B", "Ident"}, kOneForm);
    // Classes are numbered by first appearance, constraint by constraint and from left to right in
    // a pattern: con and vow from *A, then odd. The later con and vow add nothing.
    t.Prepare(d, {{"\\con\\vow"}, {"\\odd", "\\con"}, {"input", "\\vow", "output", "<"}});
    ASSERT_EQ(t.sd.NumberOfNaturalClasses(), 3);
    EXPECT_EQ(t.sd.NaturalClassName(1), "con");
    EXPECT_EQ(t.sd.NaturalClassName(2), "vow");
    EXPECT_EQ(t.sd.NaturalClassName(3), "odd");
    ASSERT_EQ(t.sd.NaturalClassSize(3), 4);
    // The member's number comes first and the class's number second.
    EXPECT_EQ(t.sd.NaturalClassMember(1, 3), "ab");
    EXPECT_EQ(t.sd.NaturalClassMember(2, 3), "");
    EXPECT_EQ(t.sd.NaturalClassMember(3, 3), "x");
    EXPECT_EQ(t.sd.NaturalClassMember(4, 3), " y");
    // A member of two characters, an empty one or one with a blank never matches.
    EXPECT_FALSE(t.sd.DescriptionMatches("\\odd", "a"));
    EXPECT_FALSE(t.sd.DescriptionMatches("\\odd", "y"));
    // Patterns are matched place by place, so a class needs a member of exactly one character. In
    // the next two lines ta fits \con\vow, since t is in con and a in vow, but at does not.
    EXPECT_TRUE(t.sd.DescriptionMatches("\\odd", "x"));
    EXPECT_TRUE(t.sd.DescriptionMatches("\\con\\vow", "ta"));
    EXPECT_FALSE(t.sd.DescriptionMatches("\\con\\vow", "at"));
}

// The members m0 to m299 have two characters or more and match no single place. The count of 1
// thus depends on the very last line, q, having been read as member 301.
TEST(StructuralDescriptions, ALongClassFileKeepsAllItsMembers) {
    DescriptionTest t;
    std::string lines;
    for (int i = 0; i < 300; ++i) lines += "m" + std::to_string(i) + "\n";
    lines += "q\n";
    t.WriteClass("big", lines);
    DataSet d = MakeData({"*Q"}, {{"aqa", "aqa", {}}});
    t.Run(d, {{"\\big"}});
    EXPECT_EQ(t.sd.NaturalClassSize(1), 301);
    EXPECT_EQ(t.sd.ComputedWinnerViolations(1, 1), 1);
}

// A file without bytes gives no members, not one empty member, and is accepted without a message.
TEST(StructuralDescriptions, AnEmptyClassFileMatchesNothing) {
    DescriptionTest t;
    t.WriteClass("non", "");
    DataSet d = MakeData({"*N"}, kOneForm);
    t.Run(d, {{"\\non"}});
    EXPECT_EQ(t.sd.NaturalClassSize(1), 0);
    EXPECT_EQ(t.sd.ComputedWinnerViolations(1, 1), 0);
}

// The candidate is matched without its null symbols and between brackets that mark its edges: a<b
// becomes [ab], and an empty candidate becomes []. Starting places may overlap, so aa is found
// twice in aaa. Each pattern counts for itself: in pa the final a matches both a and \vow, which
// makes 2. A pattern longer than the bracketed candidate, such as patak] against [pat], gives 0.
TEST(StructuralDescriptions, MarkednessCounts) {
    struct Case {
        std::vector<std::string> patterns;
        std::string candidate;
        long violations;
    } cases[] = {
        {{"]"}, "pat", 1},         {{"]"}, "", 1},          {{"[\\con"}, "pat", 1},
        {{"[\\con"}, "at", 0},     {{"aa"}, "aaa", 2},      {{"a<"}, "a<", 0},
        {{"<"}, "p<t", 0},         {{"ab"}, "a<b", 1},      {{"patak]"}, "pat", 0},
        {{"a", "\\vow"}, "pa", 2}, {{"\\vow]"}, "pata", 1}, {{"[pat]"}, "pat", 1},
    };
    for (const Case& c : cases) {
        DescriptionTest t;
        // The input x differs in length from most candidates, which is allowed while nothing but
        // markedness is described.
        DataSet d = MakeData({"*M"}, {{"x", c.candidate, {}}});
        t.Run(d, {c.patterns});
        EXPECT_EQ(t.sd.ComputedWinnerViolations(1, 1), c.violations)
            << c.patterns[0] << " in " << c.candidate;
    }
}

// Input and candidate are compared at the same place. From p<ta to pat<, place 2 goes from < to a
// and place 4 from a to <. Under Input and Output just the second change fits, giving 1; under the
// group headings both directions fit, giving 2. Headings without patterns give 0 and not the kept
// 7, so such a column still counts as described.
TEST(StructuralDescriptions, FaithfulnessCounts) {
    struct Case {
        std::vector<std::string> items;
        std::string input, candidate;
        long violations;
    } cases[] = {
        // Deletion of a vowel counts under Input/Output; insertion does not.
        {{"input", "\\vow", "output", "<"}, "pata", "p<ta", 1},
        {{"input", "\\vow", "output", "<"}, "pat<", "pata", 0},
        {{"input", "\\vow", "output", "<"}, "p<ta", "pat<", 1},
        // A group constraint counts both.
        {{"group1", "\\vow", "group2", "<"}, "pat<", "pata", 1},
        {{"group1", "\\vow", "group2", "<"}, "p<ta", "pat<", 2},
        // Several output patterns at one place each count.
        {{"input", "t", "output", "d", "<"}, "tat", "da<", 2},
        // Headings alone: nothing to count.
        {{"Input", "Output"}, "pata", "p<t<", 0},
    };
    for (const Case& c : cases) {
        DescriptionTest t;
        DataSet d = MakeData({"Ident"}, {{c.input, c.candidate, {}}});
        t.Run(d, {c.items});
        EXPECT_EQ(t.sd.ComputedWinnerViolations(1, 1), c.violations) << c.input << " -> " << c.candidate;
    }
}

TEST(StructuralDescriptions, TheDriverReplacesOnlyTheDescribedColumnsAndLeavesTheDataSetAlone) {
    DescriptionTest t;
    DataSet d = MakeData({"*Coda", "Max", "*Pr"}, {{"pata", "pata", {"pat<", "p<ta"}}, {"ti", "ti", {"t<"}}});
    // In the first column \con] looks for a final consonant: pat< is read as [pat] and gets 1,
    // while p<ta becomes [pta] and gets 0. The second column counts lost vowels, and the third
    // consists of digits and is therefore kept.
    t.Run(d, {{"\\con]", "", ""}, {"input", "\\vow", "output", "<"}, {"3", "1", "0", "2"}});
    // *Coda
    EXPECT_EQ(t.sd.ComputedWinnerViolations(1, 1), 0);
    EXPECT_EQ(t.sd.ComputedRivalViolations(1, 1, 1), 1);
    EXPECT_EQ(t.sd.ComputedRivalViolations(1, 2, 1), 0);
    EXPECT_EQ(t.sd.ComputedRivalViolations(2, 1, 1), 1);
    // Max
    EXPECT_EQ(t.sd.ComputedWinnerViolations(1, 2), 0);
    EXPECT_EQ(t.sd.ComputedRivalViolations(1, 1, 2), 1);
    EXPECT_EQ(t.sd.ComputedRivalViolations(1, 2, 2), 1);
    EXPECT_EQ(t.sd.ComputedWinnerViolations(2, 2), 0);
    EXPECT_EQ(t.sd.ComputedRivalViolations(2, 1, 2), 1);
    // *Pr keeps the file's counts.
    EXPECT_EQ(t.sd.ComputedWinnerViolations(2, 3), 7);
    EXPECT_EQ(t.sd.ComputedRivalViolations(1, 2, 3), 7);
    // No brackets are left in the data set.
    EXPECT_EQ(d.InputForm(1), "pata");
    EXPECT_EQ(d.Winner(2), "ti");
    EXPECT_EQ(d.Rival(1, 1), "pat<");
    // The computed count for this place is 0, but the data set still holds 7: results go to arrays
    // of the object's own.
    EXPECT_EQ(d.WinnerViolations(1, 1), 7);
}

// The first run leaves two classes and a list for constraint 1. After the second run, vow has to
// be class 1 and constraint 1 has to be back to no patterns and the count from its data set, so
// both lists and classes start afresh with each call.
TEST(StructuralDescriptions, ASecondCallKeepsNothingOfTheFirst) {
    DescriptionTest t;
    t.WriteClass("lab", "p\n");
    DataSet first = MakeData({"*A"}, kOneForm);
    t.Run(first, {{"\\lab", "\\con"}});
    EXPECT_EQ(t.sd.NumberOfNaturalClasses(), 2);
    DataSet second = MakeData({"*A", "*B"}, kOneForm);
    t.Run(second, {{"1"}, {"\\vow"}});
    EXPECT_EQ(t.sd.NumberOfNaturalClasses(), 1);
    EXPECT_EQ(t.sd.NaturalClassName(1), "vow");
    EXPECT_EQ(t.sd.NumberOfDescriptions(1), 0);
    EXPECT_EQ(t.sd.ComputedWinnerViolations(1, 1), 7);
    EXPECT_EQ(t.sd.ComputedWinnerViolations(1, 2), 1);
}

TEST(StructuralDescriptions, OverlappingBackslashesCountNothingAndReadNothingOutside) {
    // "\\abc" names the classes "\ab" and "abc" and has no length of its own (5 characters less 6).
    DescriptionTest t;
    t.WriteClass("\\ab", "a\n");
    t.WriteClass("abc", "c\n");
    // The candidates contain a and c, members of the two classes, so a match at either class would
    // show up as a count above 0.
    DataSet d = MakeData({"*W"}, {{"ac", "ac", {"c"}}});
    t.Run(d, {{"\\\\abc"}});
    EXPECT_EQ(t.sd.NumberOfNaturalClasses(), 2);
    EXPECT_EQ(t.sd.ComputedWinnerViolations(1, 1), 0);
    EXPECT_EQ(t.sd.ComputedRivalViolations(1, 1, 1), 0);
    EXPECT_FALSE(t.sd.DescriptionMatches("\\\\abc", ""));
}

// Classes are looked up among those gathered by the last run, not on disk: con.txt exists in the
// folder, but no pattern asked for it. The program ends here through EndProgram and not
// RunExitCommand, which is why ExpectFatal does not serve.
TEST(StructuralDescriptions, AClassNameNotGatheredEndsTheProgramAtOnce) {
    DescriptionTest t;
    DataSet d = MakeData({"*A"}, kOneForm);
    t.Run(d, {{"\\vow"}});
    t.test.UI.Answer(MsgBoxResult::OK);
    EXPECT_THROW(t.sd.DescriptionMatches("\\con", "p"), ProgramEnded);
    ASSERT_EQ(t.test.UI.Boxes.size(), 1u);
    EXPECT_EQ(t.test.UI.Boxes[0].Text,
              "Bug in program, can't find a natural class filename.  Contact help@example.org");
    EXPECT_EQ(t.test.UI.Boxes[0].Icon, MsgBoxIcon::Critical);
    EXPECT_EQ(t.test.UI.Events, std::vector<std::string>{"EndProgram"});
}

}  // namespace
}  // namespace kestov::testing
