// The user choices file: its bytes, the round trip of every setting, the reader's tolerance and
// messages, the writer's failures, and restoring the default settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/NumberFormat.h"
#include "results/IPAToPlainText.h"
#include "settings/UserChoices.h"
#include "support/SettingsFilesTestSupport.h"

namespace kestov::testing {
namespace {

namespace fs = std::filesystem;

// Exercises the reading, writing and restoring of a settings text file in which a key line is
// followed by its value line. A test prepares a KestovState or the file's bytes, calls
// SaveUserChoices, ReadKestovIni or RestoreDefaultSettings, and compares the state, the bytes on
// disk, and the boxes and events that the test UI recorded. For the round trip, Configure fills
// the kept settings and Snapshot turns them into lines that can be compared. Answers to message
// boxes are queued before the call, in the order in which the boxes will appear.
[[maybe_unused]] const char* const AlgorithmNames[] = {"optConstraintDemotion", "optFaithfulnessLow",
                                                       "optCDZentorOlbrin",     "optGLA",
                                                       "optMaximumEntropy",     "optNoisyHarmonicGrammar"};

// Every setting the file keeps, as "name=value" lines, so a failing comparison names the setting.
std::vector<std::string> Snapshot(const KestovState& s) {
    const MainWindowOptions& o = s.Options;
    const UserSettings& u = s.Settings;
    // Returns a std::string because a string literal cannot be joined to a plain char pointer with
    // +.
    auto b = [](bool v) { return std::string(v ? "true" : "false"); };
    return {
        "FileName=" + s.File.FileName,
        "FileSuffix=" + s.File.FileSuffix,
        "InputFilePath=" + s.File.InputFilePath,
        "OutputFolder=" + s.File.OutputFolder,
        "optConstraintDemotion=" + b(o.optConstraintDemotion),
        "optFaithfulnessLow=" + b(o.optFaithfulnessLow),
        "optCDZentorOlbrin=" + b(o.optCDZentorOlbrin),
        "optGLA=" + b(o.optGLA),
        "optMaximumEntropy=" + b(o.optMaximumEntropy),
        "optNoisyHarmonicGrammar=" + b(o.optNoisyHarmonicGrammar),
        "chkDiagnosticTableaux=" + b(o.chkDiagnosticTableaux),
        "chkArguerOn=" + b(o.chkArguerOn),
        "chkMostInformativeBasis=" + b(o.chkMostInformativeBasis),
        "chkDetailedArguments=" + b(o.chkDetailedArguments),
        "chkMiniTableaux=" + b(o.chkMiniTableaux),
        "mnuIncludeRankingInFTResults=" + b(o.mnuIncludeRankingInFTResults),
        "mnuIncludeTableaux=" + b(o.mnuIncludeTableaux),
        "optSwitchAll=" + b(o.optSwitchAll),
        "optSwitchSomeAxes=" + b(o.optSwitchSomeAxes),
        "optNeverSwitchAxes=" + b(o.optNeverSwitchAxes),
        "mnuSortCandidatesByHarmony=" + b(o.mnuSortCandidatesByHarmony),
        "ViewerChoice=" + s.ViewerChoice,
        "SymbolTag1=" + s.SymbolTag1,
        "SymbolTag2=" + s.SymbolTag2,
        "mnuDeleteTmpFiles=" + b(o.mnuDeleteTmpFiles),
        "mnuFTSumFile=" + b(o.mnuFTSumFile),
        "mnuCompactFTFile=" + b(o.mnuCompactFTFile),
        "mnuSmallCaps=" + b(o.mnuSmallCaps),
        "SmallCapsTag1=" + s.SmallCapsTag1,
        "SmallCapsTag2=" + s.SmallCapsTag2,
        "NumberOfCycles=" + NumberText(static_cast<double>(u.NumberOfCycles)),
        "InitialPlasticity=" + NumberText(u.InitialPlasticity),
        "FinalPlasticity=" + NumberText(u.FinalPlasticity),
        "CyclesToTest=" + NumberText(static_cast<double>(u.CyclesToTest)),
        "IncludeTableauxInGLAOutput=" + b(u.IncludeTableauxInGLAOutput),
        "ExactProportions=" + b(u.ExactProportions),
        "UseMagriUpdateRule=" + b(u.UseMagriUpdateRule),
        "LateNoise=" + b(u.LateNoise),
        "NegativeWeightsOK=" + b(u.NegativeWeightsOK),
        "NoiseAppliesToTableauCells=" + b(u.NoiseAppliesToTableauCells),
        "NoiseForZeroCells=" + b(u.NoiseForZeroCells),
        "NoiseIsAddedAfterMultiplication=" + b(u.NoiseIsAddedAfterMultiplication),
        "ReportingFrequency=" + NumberText(static_cast<double>(u.ReportingFrequency)),
        "HTMLShadingColor=" + s.HTMLShadingColor,
        "SupportContact=" + s.SupportContact,
    };
}

// Configuration `i` of every kept setting: each choice and each switch differs from its neighbours'.
void Configure(KestovState& s, int i) {
    MainWindowOptions& o = s.Options;
    UserSettings& u = s.Settings;
    int bit = 0;
    // Gives alternating values by the parity of i plus the number of earlier calls. With i = 3 the
    // first call sees 3 and gives false, the second sees 4 and gives true. With i = 4 the same two
    // calls give true and false, so a switch flips between neighbours.
    auto next = [&] { return ((i + bit++) % 2) == 0; };
    s.File.FileName = "Lomongo" + std::to_string(i);
    s.File.FileSuffix = i % 2 ? ".txt" : ".in";
    s.File.InputFilePath = "/data/my files/set " + std::to_string(i) + "/";
    // The file has no row for the output folder. The reader rebuilds it from path and name, so the
    // value here must follow the same pattern: for i = 1 it is /data/my files/set
    // 1/FilesForLomongo1/.
    s.File.OutputFolder = s.File.InputFilePath + "FilesFor" + s.File.FileName + "/";
    bool* algorithms[] = {&o.optConstraintDemotion, &o.optFaithfulnessLow,
                          &o.optCDZentorOlbrin,     &o.optGLA,
                          &o.optMaximumEntropy,     &o.optNoisyHarmonicGrammar};
    // Exactly one algorithm is on, as with option buttons. For i = 8 it is index 2,
    // optCDZentorOlbrin.
    for (int a = 0; a < 6; ++a) *algorithms[a] = a == i % 6;
    // The three axis choices exclude one another as well, so the remainder of i by 3 turns on one
    // of them.
    o.optSwitchAll = i % 3 == 0;
    o.optSwitchSomeAxes = i % 3 == 1;
    o.optNeverSwitchAxes = i % 3 == 2;
    for (bool* flag :
         {&o.chkDiagnosticTableaux, &o.chkArguerOn, &o.chkMostInformativeBasis, &o.chkDetailedArguments,
          &o.chkMiniTableaux, &o.mnuIncludeRankingInFTResults, &o.mnuIncludeTableaux,
          &o.mnuSortCandidatesByHarmony, &o.mnuDeleteTmpFiles, &o.mnuFTSumFile, &o.mnuCompactFTFile,
          &u.IncludeTableauxInGLAOutput, &u.ExactProportions, &u.UseMagriUpdateRule, &u.LateNoise,
          &u.NegativeWeightsOK, &u.NoiseAppliesToTableauCells, &u.NoiseForZeroCells,
          &u.NoiseIsAddedAfterMultiplication})
        *flag = next();
    // This is the twentieth call of next, after the nineteen flags above. For i = 0 it sees 19 and
    // gives false; for i = 1 it sees 20 and gives true.
    o.mnuSmallCaps = next();
    // The file holds one yes/no row for small caps and no row for the tags. They must agree with
    // the switch, or the snapshot after reading would differ from the one written.
    s.SmallCapsTag1 = o.mnuSmallCaps ? "\\cs" : "";
    s.SmallCapsTag2 = o.mnuSmallCaps ? "\\ce" : "";
    // These four names come back from the file as they went in. Others, such as
    // PrepareForPrinting, are written as internal and return as InternalViewer, so they would
    // break the comparison.
    const char* viewers[] = {"PCWrite", "User specified", "WebPage", "InternalViewer"};
    s.ViewerChoice = viewers[i % 4];
    // Both tags are set or both are empty, because the single font row, IPA or normal, has to
    // stand for the pair.
    s.SymbolTag1 = i % 2 ? "\\ss" : "";
    s.SymbolTag2 = i % 2 ? "\\se" : "";
    u.NumberOfCycles = 100000 + i;
    u.InitialPlasticity = i % 2 ? 2.5 : 0.25;
    // The negative fraction checks that a sign and a value below one both survive the trip through
    // text.
    u.FinalPlasticity = i % 2 ? 0.001 : -0.5;
    u.CyclesToTest = 2000 * (i + 1);
    u.ReportingFrequency = 37 * (i + 1);
    s.HTMLShadingColor = i % 2 ? "C0C0C0" : "FFEE99";
    s.SupportContact = "Support desk " + std::to_string(i) + " <support@example.org>";
}

// Twelve is the smallest count divisible by 6, 4, 3 and 2, the cycle lengths in Configure. The
// loop therefore meets each algorithm twice, each viewer three times and each axis choice four
// times.
TEST(UserChoicesFile, RoundTripGivesBackEverySetting) {
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE("configuration " + std::to_string(i));
        SettingsFilesFixture writer;
        Configure(writer.T.State, i);
        SaveUserChoices(writer.T.State);

        SettingsFilesFixture reader;
        // The reader starts from the next configuration, so an equal snapshot can come only from
        // the values in the file.
        Configure(reader.T.State, i + 1);
        // Reading the choices names another input file, so a flag that says the input was digested
        // has to be cleared. It starts as true here to make that visible.
        reader.T.State.File.InputFileDigested = true;
        // The two fixtures have separate folders, so the file must be carried over. With these
        // arguments copy_file throws if the target already exists, so the reader's folder must not
        // hold a choices file yet.
        fs::copy_file(writer.Working("KestovRememberUserChoices.txt"),
                      reader.Working("KestovRememberUserChoices.txt"));
        ReadKestovIni(reader.T.State);

        EXPECT_EQ(Snapshot(reader.T.State), Snapshot(writer.T.State));
        EXPECT_FALSE(reader.T.State.File.InputFileDigested);
        EXPECT_TRUE(reader.T.UI.Boxes.empty());
    }
}

// Pins the file byte for byte: the order of the rows, the exact wording of the keys, CR LF after
// each line and the spelling of the values. A change to a key here also affects whether existing
// files can be read.
TEST(UserChoicesFile, WritesThePairsInOrderWithCrLf) {
    SettingsFilesFixture f;
    KestovState& s = f.T.State;
    s.File.FileName = "French";
    s.File.FileSuffix = ".txt";
    s.File.InputFilePath = "/home/ann/data/";
    // Resetting the options first gives the switches that are not named below their default
    // values, on which several "no" rows in the expected text depend.
    s.Options = MainWindowOptions{};
    // The defaults have optConstraintDemotion and optNeverSwitchAxes on. Each has to be turned off
    // by hand where another choice of its group is wanted, since plain assignment runs no handler
    // that would do it.
    s.Options.optConstraintDemotion = false;
    s.Options.optGLA = true;
    s.Options.chkDiagnosticTableaux = true;
    s.Options.chkMiniTableaux = true;
    s.Options.mnuIncludeRankingInFTResults = true;
    s.Options.optNeverSwitchAxes = false;
    s.Options.optSwitchSomeAxes = true;
    s.Options.mnuSmallCaps = true;
    s.ViewerChoice = "User specified";
    // A filled SymbolTag1 is what the test sets for the phonetic font; the expected row for it is
    // IPA, not the tag itself.
    s.SymbolTag1 = "\\ss";
    s.Settings.NumberOfCycles = 100000;
    s.Settings.InitialPlasticity = 2;
    s.Settings.FinalPlasticity = 0.001;
    s.Settings.CyclesToTest = 2000;
    s.Settings.UseMagriUpdateRule = true;
    // A negative count shows that the minus sign takes the place of the leading blank: 2000 is
    // written as " 2000 " but -5 as "-5 ".
    s.Settings.ReportingFrequency = -5;
    s.HTMLShadingColor = "D3D3D3";
    s.SupportContact = "Ann <ann@example.org>";
    SaveUserChoices(s);

    // Numbers end in a blank, start with a blank unless negative, and have no zero before the
    // decimal point, so 0.001 becomes " .001 ". Text and yes/no values are written without such
    // padding.
    const std::string expected =
        "Last file read:  Name  (e.g. French)\r\nFrench\r\n"
        "Last file read:  suffix (.txt/.in)\r\n.txt\r\n"
        "Last file read:  path (e.g. c:\\program files\\kestov\\)\r\n/home/ann/data/\r\n"
        "last ranking algorithm used (constraint demotion/low faith/gla):\r\nGLA\r\n"
        "Diagnostics if ranking fails (yes/no):\r\nyes\r\n"
        "Ranking argumentation(yes/no):\r\nno\r\n"
        "Use Most Informative Basis (yes/no):\r\nno\r\n"
        "Show details of argumentation (yes/no):\r\nno\r\n"
        "Include illustrative minitableaux (yes/no):\r\nyes\r\n"
        "Include rankings in factorial typology printout (yes/no):\r\nyes\r\n"
        "Include tableaux in factorial typology printout (yes/no):\r\nno\r\n"
        "Switch axes for all crowded tableaux (all/where needed/never):\r\nwhere needed\r\n"
        "sort candidates in tableaux by harmony\r\nno\r\n"
        "Word processor for examining results (pcwrite/internal/custom):\r\ncustom\r\n"
        "Font for printing candidates (normal/IPA):\r\nIPA\r\n"
        "Delete .tmp files on exit (yes/no):\r\nno\r\n"
        "Include summary file for factorial typology (yes/no):\r\nno\r\n"
        "Compact file for factorial typology, collapsing neutralized outputs (yes/no):\r\nno\r\n"
        "Constraint names in small caps (yes/no):\r\nyes\r\n"
        "Times to go through forms\r\n 100000 \r\n"
        "Initial plasticity\r\n 2 \r\n"
        "Final plasticity\r\n .001 \r\n"
        "Number of times to test grammar\r\n 2000 \r\n"
        "Include Tableaux in GLA Output (yes/no)\r\nno\r\n"
        "Input forms to GLA in exact proportion to their frequency (yes/no)\r\nno\r\n"
        "Use the Magri update rule\r\nyes\r\n"
        "For NHG, add noise to candidates\r\nno\r\n"
        "For NHG, negative weights ok\r\nno\r\n"
        "For NHG, apply noise to cells, not constraints\r\nno\r\n"
        "For NHG, apply noise to cells without violations\r\nno\r\n"
        "For NHG, apply noise after multiplication by violations\r\nno\r\n"
        "Frequency at which learning state should be reported\r\n-5 \r\n"
        "shading color for html output (use normal html color codes, i.e. six-digit "
        "hexadecimal)\r\nD3D3D3\r\n"
        "Support contact for program errors (name and e-mail address):\r\nAnn <ann@example.org>\r\n";
    EXPECT_EQ(ReadBytes(f.Working("KestovRememberUserChoices.txt")), expected);
}

// Several states share one word. BCD stands both for optCDZentorOlbrin and for no algorithm at
// all, and internal stands for InternalViewer, PrepareForPrinting, Shell execute and an empty
// name. Index 3 and the custom viewer are absent because the byte test above covers them.
TEST(UserChoicesFile, AlgorithmAndViewerAreWrittenAsTheirFixedWords) {
    struct Case {
        int algorithm;  // index into AlgorithmNames, -1 for none chosen
        std::string viewer;
        std::string algorithmLine, viewerLine;
    };
    const Case cases[] = {
        {0, "", "Constraint demotion", "internal"},
        {1, "PrepareForPrinting", "Low faith", "internal"},
        {2, "Shell execute", "BCD", "internal"},
        {4, "WebPage", "Maximum entropy", "WebPage"},
        {5, "PCWrite", "noisy harmonic grammar", "pcwrite"},
        {-1, "InternalViewer", "BCD", "internal"},
    };
    for (const Case& c : cases) {
        SettingsFilesFixture f;
        MainWindowOptions& o = f.T.State.Options;
        bool* algorithms[] = {&o.optConstraintDemotion, &o.optFaithfulnessLow,
                              &o.optCDZentorOlbrin,     &o.optGLA,
                              &o.optMaximumEntropy,     &o.optNoisyHarmonicGrammar};
        // With -1 no index matches, so all six buttons end up off.
        for (int a = 0; a < 6; ++a) *algorithms[a] = a == c.algorithm;
        f.T.State.ViewerChoice = c.viewer;
        SaveUserChoices(f.T.State);
        std::string bytes = ReadBytes(f.Working("KestovRememberUserChoices.txt"));
        // Searching for the end of the key together with the value and its CR LF pins the whole
        // value line. Looking for the word alone could find it inside a key.
        EXPECT_NE(bytes.find("(constraint demotion/low faith/gla):\r\n" + c.algorithmLine + "\r\n"),
                  std::string::npos)
            << c.algorithmLine;
        EXPECT_NE(bytes.find("(pcwrite/internal/custom):\r\n" + c.viewerLine + "\r\n"), std::string::npos)
            << c.viewer;
    }
}

// The writer reduces both names to internal, so the original one cannot be recovered on reading.
TEST(UserChoicesFile, PrepareForPrintingOrNoViewerComesBackAsInternalViewer) {
    for (const char* viewer : {"PrepareForPrinting", ""}) {
        SettingsFilesFixture f;
        f.T.State.ViewerChoice = viewer;
        SaveUserChoices(f.T.State);
        // A different viewer is put in force before reading; otherwise the old value could be
        // mistaken for a result of the read.
        f.T.State.ViewerChoice = "WebPage";
        ReadKestovIni(f.T.State);
        EXPECT_EQ(f.T.State.ViewerChoice, "InternalViewer");
    }
}

// Case and outer blanks are ignored in keys and in the yes/no value: "   Yes   " counts as yes.
// The number row likewise accepts blanks around 250.
TEST(UserChoicesFile, KeysAreMatchedAfterTrimmingAndLowerCasing) {
    SettingsFilesFixture f;
    f.T.State.Options.chkDiagnosticTableaux = false;
    WriteBytes(f.Working("KestovRememberUserChoices.txt"),
               "   DIAGNOSTICS IF RANKING FAILS (YES/NO):   \r\n   Yes   \r\n"
               "TIMES TO GO THROUGH FORMS\r\n   250   \r\n");
    ReadKestovIni(f.T.State);
    EXPECT_TRUE(f.T.State.Options.chkDiagnosticTableaux);
    EXPECT_EQ(f.T.State.Settings.NumberOfCycles, 250);
    // A check box is set through the UI and leaves an event, while a number goes straight into the
    // settings. The exact list thus also shows that the count row caused no event.
    EXPECT_EQ(f.T.UI.Events, std::vector<std::string>{"SetOption chkDiagnosticTableaux true"});
}

// One value line after one key, and what it does to the setting that starts as `before`.
struct ValueCase {
    std::string key, value;
    // Reads the setting under test out of the state as a bool, so that one loop can check rows
    // that are stored in quite different places.
    std::function<bool(const KestovState&)> setting;
    bool before, after;
};

// Rows differ in how strict they are. A case with the same value before and after shows that the
// line was ignored, provided the opposite value would have been possible.
TEST(UserChoicesFile, ValueLinesChangeASettingOnlyWhenTheyAreAcceptedValues) {
    auto sortMark = [](const KestovState& s) { return s.Options.mnuSortCandidatesByHarmony; };
    auto deleteMark = [](const KestovState& s) { return s.Options.mnuDeleteTmpFiles; };
    // The phonetic font counts as on when both tags are set; a single tag would make the check
    // fail.
    auto ipa = [](const KestovState& s) { return s.SymbolTag1 == "\\ss" && s.SymbolTag2 == "\\se"; };
    auto tableaux = [](const KestovState& s) { return s.Settings.IncludeTableauxInGLAOutput; };
    auto arguer = [](const KestovState& s) { return s.Options.chkArguerOn; };
    const std::string sortKey = "sort candidates in tableaux by harmony";
    const std::string deleteKey = "Delete .tmp files on exit (yes/no):";
    const std::string fontKey = "Font for printing candidates (normal/IPA):";
    const std::string glaKey = "Include Tableaux in GLA Output (yes/no)";
    const std::string arguerKey = "Ranking argumentation(yes/no):";
    // In the sort row, a word other than no turns the mark on, so "maybe" gives true. The delete
    // row keeps its state on "maybe". The font row is compared exactly: " IPA" and "ipa" do not
    // turn it on, and "Normal" does not turn it off. The GLA row takes "yes,no" as yes, while the
    // argumentation row ignores "yes please" and an empty line.
    const ValueCase cases[] = {
        {sortKey, "maybe", sortMark, false, true},
        {sortKey, "  NO ", sortMark, true, false},
        {sortKey, "yes", sortMark, false, true},
        {deleteKey, "maybe", deleteMark, false, false},
        {deleteKey, "maybe", deleteMark, true, true},
        {deleteKey, " YES", deleteMark, false, true},
        {fontKey, "IPA", ipa, false, true},
        {fontKey, " IPA", ipa, false, false},
        {fontKey, "ipa", ipa, false, false},
        {fontKey, "normal", ipa, true, false},
        {fontKey, "Normal", ipa, true, true},
        {glaKey, "yes,no", tableaux, false, true},
        {glaKey, "  No  ", tableaux, true, false},
        {glaKey, "perhaps", tableaux, true, true},
        {arguerKey, "yes please", arguer, false, false},
        {arguerKey, "", arguer, true, true},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.key + " / [" + c.value + "]");
        SettingsFilesFixture f;
        KestovState& s = f.T.State;
        // The settings under test all get the same starting value, which saves a setter per case.
        // The file holds one pair, so just the setting of that row is compared afterwards.
        s.Options.mnuSortCandidatesByHarmony = s.Options.mnuDeleteTmpFiles = c.before;
        s.Settings.IncludeTableauxInGLAOutput = s.Options.chkArguerOn = c.before;
        s.SymbolTag1 = c.before ? "\\ss" : "";
        s.SymbolTag2 = c.before ? "\\se" : "";
        WriteBytes(f.Working("KestovRememberUserChoices.txt"), c.key + "\r\n" + c.value + "\r\n");
        ReadKestovIni(s);
        EXPECT_EQ(c.setting(s), c.after);
        EXPECT_TRUE(f.T.UI.Boxes.empty());
    }
}

// A file without the font row leaves the phonetic font as the program starts it: off, so that
// transcriptions reach the draft output file as they stand.
TEST(UserChoicesFile, WithoutTheFontRowThePhoneticFontIsOff) {
    SettingsFilesFixture f;
    KestovState& s = f.T.State;
    WriteBytes(f.Working("KestovRememberUserChoices.txt"), "Ranking argumentation(yes/no):\r\nyes\r\n");
    ReadKestovIni(s);
    EXPECT_EQ(s.SymbolTag1, "");
    EXPECT_EQ(s.SymbolTag2, "");
    // With empty tags the conversion must hand the text back unchanged, including characters such
    // as < and & and a lone digit.
    EXPECT_EQ(IPAToPlainText(s, "a<b&c"), "a<b&c");
    EXPECT_EQ(IPAToPlainText(s, "0"), "0");
    EXPECT_TRUE(f.T.UI.Boxes.empty());
}

TEST(UserChoicesFile, UnknownLinesAreSkippedAndAKeyTakesTheNextLineAsItsValue) {
    SettingsFilesFixture f;
    KestovState& s = f.T.State;
    s.Options.chkArguerOn = false;
    s.Options.chkMiniTableaux = false;
    s.Options.chkDetailedArguments = false;
    WriteBytes(f.Working("KestovRememberUserChoices.txt"),
               "a comment line\r\n"
               "Ranking argumentation(yes/no):\r\n"
               "Include illustrative minitableaux (yes/no):\r\n"  // taken as the value: no change
               "yes\r\n"                                          // then no key: skipped
               "Show details of argumentation (yes/no):\r\n"
               "yes\r\n");
    ReadKestovIni(s);
    EXPECT_FALSE(s.Options.chkArguerOn);
    EXPECT_FALSE(s.Options.chkMiniTableaux);
    // Skipping the stray "yes" puts the reader back on a key line, so this last pair applies. A
    // reader that went through the file strictly two lines at a time would lose it.
    EXPECT_TRUE(s.Options.chkDetailedArguments);
}

// A count beyond what its row holds (a Long) is a bad value like any other: the row keeps the value in
// force, no message is shown, and the rows after it are read.
TEST(UserChoicesFile, ACountBeyondItsRowIsABadValueAndTheOtherRowsAreRead) {
    // A Long here spans -2147483648 to 2147483647. The first value lies above that range, the
    // second one below its lower end, and the third is a valid number far too large for an
    // integer, so conversion has to check the range first.
    for (const char* count : {"3000000000", "-2147483649", "1e300"}) {
        SCOPED_TRACE(count);
        SettingsFilesFixture f;
        KestovState& s = f.T.State;
        s.Settings.NumberOfCycles = 1000;
        s.Settings.CyclesToTest = 2000;
        s.Settings.ReportingFrequency = 300;
        // The plasticity rows stand after the bad counts, one in the middle and one at the end.
        // They would keep their old values if a bad count stopped the reading.
        WriteBytes(f.Working("KestovRememberUserChoices.txt"),
                   std::string("Times to go through forms\r\n") + count +
                       "\r\n"
                       "Initial plasticity\r\n2.5\r\n"
                       "Number of times to test grammar\r\n" +
                       count +
                       "\r\n"
                       "Frequency at which learning state should be reported\r\n" +
                       count +
                       "\r\n"
                       "Final plasticity\r\n0.25\r\n");
        ReadKestovIni(s);
        EXPECT_TRUE(f.T.UI.Boxes.empty());
        EXPECT_EQ(s.Settings.NumberOfCycles, 1000);
        EXPECT_EQ(s.Settings.CyclesToTest, 2000);
        EXPECT_EQ(s.Settings.ReportingFrequency, 300);
        EXPECT_EQ(s.Settings.InitialPlasticity, 2.5);
        EXPECT_EQ(s.Settings.FinalPlasticity, 0.25);
    }
}

// The folder is built at the moment the path row is read, when the name is still "Old". FullPath
// gives the new name because it reflects the fields as they stand after the last row.
// SaveUserChoices writes the name first, so files it produced do not show this difference.
TEST(UserChoicesFile, PathBeforeNameBuildsTheOutputFolderFromThePreviousName) {
    SettingsFilesFixture f;
    KestovState& s = f.T.State;
    s.File.FileName = "Old";
    WriteBytes(f.Working("KestovRememberUserChoices.txt"),
               "Last file read:  path (e.g. c:\\program files\\kestov\\)\r\n/data/\r\n"
               "Last file read:  Name  (e.g. French)\r\nNew\r\n"
               "Last file read:  suffix (.txt/.in)\r\n.txt\r\n");
    ReadKestovIni(s);
    EXPECT_EQ(s.File.FullPath(), "/data/New.txt");
    EXPECT_EQ(s.File.OutputFolder, "/data/FilesForOld/");
}

TEST(UserChoicesFile, AppliesOptionButtonsAndCheckBoxesThroughTheirHandlers) {
    SettingsFilesFixture f;
    KestovState& s = f.T.State;
    // Starting with another button on shows that choosing BCD also turns off the rest of its
    // group, which the file has no row for.
    s.Options.optConstraintDemotion = true;
    s.Options.optGLA = false;
    WriteBytes(f.Working("KestovRememberUserChoices.txt"),
               "last ranking algorithm used (constraint demotion/low faith/gla):\r\n  BCD \r\n"
               "Ranking argumentation(yes/no):\r\nno\r\n"
               "Switch axes for all crowded tableaux (all/where needed/never):\r\nNever\r\n"
               "Include summary file for factorial typology (yes/no):\r\nno\r\n"
               "Compact file for factorial typology, collapsing neutralized outputs (yes/no):\r\nyes\r\n"
               "Constraint names in small caps (yes/no):\r\nyes\r\n");
    ReadKestovIni(s);
    EXPECT_TRUE(s.Options.optCDZentorOlbrin);
    EXPECT_FALSE(s.Options.optConstraintDemotion);
    EXPECT_TRUE(s.Options.optNeverSwitchAxes);
    EXPECT_FALSE(s.Options.optSwitchAll || s.Options.optSwitchSomeAxes);
    // The small caps row says just yes; the two tags are set as a consequence of it.
    EXPECT_EQ(s.SmallCapsTag1, "\\cs");
    EXPECT_EQ(s.SmallCapsTag2, "\\ce");
    // Events follow the order of the rows, and a row's own change comes before the menu changes it
    // causes. mnuSepFacType appears twice: the summary row hides it, then the compact row shows it
    // again, so the later event decides. Swapping those two rows or their handlers would change
    // the outcome.
    const std::vector<std::string> expected = {
        "SetOption optCDZentorOlbrin true",
        "SetMenuVisible mnuSpecificBCD true",
        "SetOption chkArguerOn false",
        "SetOption optNeverSwitchAxes true",
        "SetMenuChecked mnuFTSumFile false",
        "SetMenuVisible mnuViewCompactFactorialTypologySummaryFile false",
        "SetMenuVisible mnuSepFacType false",
        "SetMenuChecked mnuCompactFTFile true",
        "SetMenuVisible mnuViewCompactFileCollapsingNeutralizedOutputs true",
        "SetMenuVisible mnuSepFacType true",
        "SetMenuChecked mnuSmallCaps true",
    };
    EXPECT_EQ(f.T.UI.Events, expected);
}

// An unknown word must leave the group as it was, not clear it, since a group with no button on is
// a state of its own.
TEST(UserChoicesFile, AnUnknownAlgorithmOrAxisWordChangesNothing) {
    SettingsFilesFixture f;
    KestovState& s = f.T.State;
    s.Options = MainWindowOptions{};
    WriteBytes(f.Working("KestovRememberUserChoices.txt"),
               "last ranking algorithm used (constraint demotion/low faith/gla):\r\nOptimality\r\n"
               "Switch axes for all crowded tableaux (all/where needed/never):\r\nsometimes\r\n");
    ReadKestovIni(s);
    EXPECT_TRUE(s.Options.optConstraintDemotion);
    EXPECT_TRUE(s.Options.optNeverSwitchAxes);
    // An empty list shows that no handler ran at all, not even one that set the same value again.
    EXPECT_TRUE(f.T.UI.Events.empty());
}

// The seed is first copied into the working folder and then read from there, so the next start
// finds a file of its own.
TEST(UserChoicesFile, MissingFileIsCopiedFromTheSeedInTheProgramFolderAndApplied) {
    SettingsFilesFixture f;
    WriteBytes(f.InProgramFolder("KestovRememberUserChoices.txt"), "Initial plasticity\r\n 3.5 \r\n");
    ReadKestovIni(f.T.State);
    EXPECT_TRUE(FileExists(f.Working("KestovRememberUserChoices.txt")));
    EXPECT_EQ(f.T.State.Settings.InitialPlasticity, 3.5);
    EXPECT_TRUE(f.T.UI.Boxes.empty());
}

TEST(UserChoicesFile, MissingFileAndSeedShowTheCautionAndChangeNothing) {
    SettingsFilesFixture f;
    // Seven serves as a mark: if it is still there after the call, no row was applied.
    f.T.State.Settings.InitialPlasticity = 7;
    f.T.UI.Answer(MsgBoxResult::OK);
    ReadKestovIni(f.T.State);
    ASSERT_EQ(f.T.UI.Boxes.size(), 1u);
    EXPECT_EQ(
        f.T.UI.Boxes[0].Text,
        "Caution:  a file, KestovRememberUserChoices.txt, that normally comes with Kestov is missing from "
        "your "
        "Kestov installation.  Kestov will attempt to proceed without this file.\n\nIf you have trouble, it "
        "may "
        "be necessary to reinstall the program.When you click OK, Kestov will continue on this provisional "
        "basis.  Try selecting File, Open, in order to proceed.");
    EXPECT_EQ(f.T.UI.Boxes[0].Icon, MsgBoxIcon::Exclamation);
    EXPECT_EQ(f.T.State.Settings.InitialPlasticity, 7);
    // Going on without settings must not leave an empty file behind, because a later start would
    // take it for the real one.
    EXPECT_FALSE(FileExists(f.Working("KestovRememberUserChoices.txt")));
}

// Here the seed exists but the copy fails, which leads to a different box from the one for a
// missing seed. OK tries the copy again and Cancel ends the loop, so the two queued answers give
// two identical boxes.
TEST(UserChoicesFile, CantFindMessageOffersCancelInsteadOfAskingForever) {
    SettingsFilesFixture f;
    WriteBytes(f.InProgramFolder("KestovRememberUserChoices.txt"), "Initial plasticity\r\n 3.5 \r\n");
    // The user choices file is a link into a folder that does not exist: every copy onto it fails
    // as "file not found".
    fs::create_symlink(f.T.Folder.Path() + "gone/KestovRememberUserChoices.txt",
                       f.Working("KestovRememberUserChoices.txt"));
    f.T.State.Settings.InitialPlasticity = 7;
    f.T.UI.Answer(MsgBoxResult::OK);      // try again: fails again
    f.T.UI.Answer(MsgBoxResult::Cancel);  // give up
    ReadKestovIni(f.T.State);
    ASSERT_EQ(f.T.UI.Boxes.size(), 2u);
    for (const RecordedBox& box : f.T.UI.Boxes) {
        EXPECT_EQ(
            box.Text,
            "I can't find the file KestovRememberUserChoices.txt.  Make sure your installation of Kestov has "
            "this file, then click OK to continue.");
        EXPECT_EQ(box.Buttons, MsgBoxButtons::OKCancel);
        EXPECT_EQ(box.Icon, MsgBoxIcon::Exclamation);
    }
    // After Cancel the seed's 3.5 is not applied either: the reader does not fall back to reading
    // it in the program folder.
    EXPECT_EQ(f.T.State.Settings.InitialPlasticity, 7);
    EXPECT_TRUE(f.T.Files.OpenNumbers().empty());
}

// Text that is not a number stops the reading with a box, unlike a count that is merely out of
// range, which is passed over silently. "12x" fails as a whole and is not cut down to 12.
TEST(UserChoicesFile, ReadingFailuresShowTheProgramErrorAndKeepWhatWasApplied) {
    struct Case {
        // What follows a first row that is good in each case, so the test can tell rows before the
        // failure from rows after it.
        std::string tail;
    };
    const Case cases[] = {
        {"Times to go through forms\r\nmany\r\nFinal plasticity\r\n 9 \r\n"},
        {"Number of times to test grammar\r\n 12x \r\nFinal plasticity\r\n 9 \r\n"},
        {"Final plasticity\r\n"},  // the value line is missing at the end of the file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        SettingsFilesFixture f;
        KestovState& s = f.T.State;
        s.SupportContact = "Ann <ann@example.org>";
        // The first two tails offer 9 for this setting after the bad line. It has to stay 1, which
        // shows that reading stopped there.
        s.Settings.FinalPlasticity = 1;
        WriteBytes(f.Working("KestovRememberUserChoices.txt"), "Initial plasticity\r\n .5 \r\n" + c.tail);
        f.T.UI.Answer(MsgBoxResult::OK);
        // The reader returns normally after the box, so the program goes on with whatever was
        // applied up to that point.
        ReadKestovIni(s);
        ASSERT_EQ(f.T.UI.Boxes.size(), 1u);
        EXPECT_EQ(f.T.UI.Boxes[0].Text,
                  "Program error.  Please notify me at Ann <ann@example.org>, enclosing a copy of your input "
                  "file.  "
                  "Specify location 49820.");
        EXPECT_EQ(f.T.UI.Boxes[0].Icon, MsgBoxIcon::Critical);
        // The row before the failure stays in force; nothing is rolled back.
        EXPECT_EQ(s.Settings.InitialPlasticity, 0.5);
        EXPECT_EQ(s.Settings.FinalPlasticity, 1);
        EXPECT_TRUE(f.T.Files.OpenNumbers().empty());
    }
}

// A numeric value ends at a comma, so "   12, 13" gives 12 and the rest of the line is dropped.
// Exponents are understood: -1.5E-2 is -0.015.
TEST(UserChoicesFile, NumbersAreReadAsOneItem) {
    SettingsFilesFixture f;
    KestovState& s = f.T.State;
    WriteBytes(f.Working("KestovRememberUserChoices.txt"),
               "Times to go through forms\r\n   12, 13\r\n"
               "Initial plasticity\r\n-1.5E-2\r\n"
               "Number of times to test grammar\r\n 2.5 \r\n"
               "Frequency at which learning state should be reported\r\n\r\n");
    // Nine is put in force first, so the 0 below can only come from the blank value line. A blank
    // line is thus a valid zero for a number, whereas a blank yes/no line changes nothing.
    s.Settings.ReportingFrequency = 9;
    ReadKestovIni(s);
    EXPECT_EQ(s.Settings.NumberOfCycles, 12);
    EXPECT_DOUBLE_EQ(s.Settings.InitialPlasticity, -0.015);
    EXPECT_EQ(s.Settings.CyclesToTest, 2);  // a half goes to the even neighbour
    EXPECT_EQ(s.Settings.ReportingFrequency, 0);
    EXPECT_TRUE(f.T.UI.Boxes.empty());
}

// Outer blanks are removed, while the blank inside the name and the angle brackets stay. The error
// messages insert this text as it stands.
TEST(UserChoicesFile, SupportContactIsASetting) {
    SettingsFilesFixture f;
    KestovState& s = f.T.State;
    WriteBytes(f.Working("KestovRememberUserChoices.txt"),
               "Support contact for program errors (name and e-mail address):\r\n  Bo Phonologist "
               "<bo@example.org>  \r\n");
    ReadKestovIni(s);
    EXPECT_EQ(s.SupportContact, "Bo Phonologist <bo@example.org>");

    // An empty value keeps the contact, so the messages always name someone.
    WriteBytes(f.Working("KestovRememberUserChoices.txt"),
               "Support contact for program errors (name and e-mail address):\r\n   \r\n");
    // The second read works on the same state, so the contact from the first file is the value
    // that has to survive.
    ReadKestovIni(s);
    EXPECT_EQ(s.SupportContact, "Bo Phonologist <bo@example.org>");
}

// The value ends up in the HTML output, so a string that is not six hexadecimal digits must not
// get through.
TEST(UserChoicesFile, OnlyAColourCodeReachesTheStyleSheet) {
    SettingsFilesFixture f;
    KestovState& s = f.T.State;
    const std::string key =
        "shading color for html output (use normal html color codes, i.e. six-digit hexadecimal)\r\n";
    WriteBytes(f.Working("KestovRememberUserChoices.txt"), key + "C0C0C0\r\n");
    ReadKestovIni(s);
    EXPECT_EQ(s.HTMLShadingColor, "C0C0C0");
    // The four values fail for different reasons: text that goes beyond a colour, too few digits,
    // six characters that are not hexadecimal, and nothing at all. In each case the colour from
    // the first read stays.
    for (const char* bad : {"red;} body {display:none", "C0C0", "GGGGGG", ""}) {
        WriteBytes(f.Working("KestovRememberUserChoices.txt"), key + bad + "\r\n");
        ReadKestovIni(s);
        EXPECT_EQ(s.HTMLShadingColor, "C0C0C0") << bad;
    }
}

// A file that is already open ends the program, in contrast to the other save failures below,
// where SaveUserChoices returns.
TEST(UserChoicesSave, FileHeldOpenEndsTheProgramAfterItsMessage) {
    SettingsFilesFixture f;
    const int held = f.T.Files.FreeFile();
    // The file is held through the same file table that the writer uses, which is how the writer's
    // own attempt to open it runs into the conflict.
    f.T.Files.OpenForOutput(held, f.Working("KestovRememberUserChoices.txt"));
    f.T.UI.Answer(MsgBoxResult::OK);
    EXPECT_THROW(SaveUserChoices(f.T.State), ProgramEnded);
    ASSERT_EQ(f.T.UI.Boxes.size(), 1u);
    EXPECT_EQ(f.T.UI.Boxes[0].Text, "Error.  I conjecture that the file " +
                                        f.Working("KestovRememberUserChoices.txt") +
                                        " is already open (i.e. with some othe program).  Please close "
                                        "KestovRememberUserChoices.txt, then run Kestov again.");
    EXPECT_EQ(f.T.UI.Boxes[0].Icon, MsgBoxIcon::Critical);
    // The number held by the test must stay open, and the writer must have given back any number
    // it took for itself.
    EXPECT_EQ(f.T.Files.OpenNumbers(), std::vector<int>{held});
}

// When the working folder refuses the file, the writer switches SafePlace to the per-user folder
// and saves there without a message. The list of recently opened files moves along, so both files
// are found together afterwards.
TEST(UserChoicesSave, UnwritableWorkingFolderMovesToThePerUserFolder) {
    SettingsFilesFixture f;
    KestovState& s = f.T.State;
    // A folder with the file's name makes opening for output fail whatever rights the user running
    // the tests has.
    fs::create_directory(f.Working("KestovRememberUserChoices.txt"));  // cannot be opened for writing
    WriteBytes(f.InProgramFolder("KestovRecentlyOpenedFiles.txt"), "/data/a.txt\r\n");
    s.Settings.NumberOfCycles = 4321;
    SaveUserChoices(s);

    const std::string perUser = f.T.Folder.Path() + "home/kestov";
    EXPECT_EQ(s.SafePlace, perUser);
    EXPECT_TRUE(f.T.UI.Boxes.empty());
    // The count is searched with its blanks, as the writer puts them around a positive number.
    // This shows that the current settings were saved there, not an older copy.
    EXPECT_NE(ReadBytes(perUser + "/KestovRememberUserChoices.txt").find(" 4321 "), std::string::npos);
    EXPECT_EQ(ReadBytes(perUser + "/KestovRecentlyOpenedFiles.txt"), "/data/a.txt\r\n");
}

// SafePlace is already the per-user folder, so there is no further place to move to. The writer
// reports this and returns, and the program can continue without saved settings.
TEST(UserChoicesSave, PerUserFolderThatCannotBeWrittenGivesUpWithItsMessage) {
    SettingsFilesFixture f;
    KestovState& s = f.T.State;
    s.SupportContact = "Ann <ann@example.org>";
    s.SafePlace = f.T.Folder.Path() + "home/kestov";
    // One call creates the per-user folder and, inside it, a folder that blocks the file's name.
    fs::create_directories(s.SafePlace + "/KestovRememberUserChoices.txt");
    f.T.UI.Answer(MsgBoxResult::OK);
    SaveUserChoices(s);
    ASSERT_EQ(f.T.UI.Boxes.size(), 1u);
    EXPECT_EQ(
        f.T.UI.Boxes[0].Text,
        "Sorry, I can't save your previous settings.  Please contact Ann <ann@example.org>, including a copy "
        "of "
        "your input file and specifying error #40822.  Kestov will resume without saving your settings.");
    EXPECT_EQ(f.T.UI.Boxes[0].Icon, MsgBoxIcon::Critical);
    EXPECT_TRUE(f.T.Files.OpenNumbers().empty());
}

// A folder that does not exist is treated differently from one that refuses the file: there is no
// move to the per-user folder, and SafePlace keeps its value.
TEST(UserChoicesSave, MissingWorkingFolderShowsTheMessageAndGoesOn) {
    SettingsFilesFixture f;
    f.T.State.SafePlace = f.T.Folder.Path() + "no such folder";
    f.T.UI.Answer(MsgBoxResult::OK);
    SaveUserChoices(f.T.State);
    ASSERT_EQ(f.T.UI.Boxes.size(), 1u);
    // With position 0, rfind can match only at the start of the text, so this checks the opening
    // words and leaves the rest to the test above.
    EXPECT_EQ(f.T.UI.Boxes[0].Text.rfind("Sorry, I can't save your previous settings.", 0), 0u);
    EXPECT_EQ(f.T.State.SafePlace, f.T.Folder.Path() + "no such folder");
}

TEST(UserChoicesRestore, AnswerNoChangesNothing) {
    SettingsFilesFixture f;
    // The defaults and the current file hold different numbers, 2 and 5, so an unwanted copy would
    // show in the bytes.
    WriteBytes(f.InProgramFolder("DefaultSettings.ini"), "Initial plasticity\r\n 2 \r\n");
    WriteBytes(f.Working("KestovRememberUserChoices.txt"), "Initial plasticity\r\n 5 \r\n");
    f.T.UI.Answer(MsgBoxResult::No);
    // False means that nothing was restored. The caller gets the same result for a refusal and for
    // a failed copy.
    EXPECT_FALSE(RestoreDefaultSettings(f.T.State));
    ASSERT_EQ(f.T.UI.Boxes.size(), 1u);
    EXPECT_EQ(f.T.UI.Boxes[0].Text, "Are you sure you want to restore default settings?");
    EXPECT_EQ(f.T.UI.Boxes[0].Buttons, MsgBoxButtons::YesNo);
    EXPECT_EQ(f.T.UI.Boxes[0].Icon, MsgBoxIcon::Exclamation);
    EXPECT_EQ(ReadBytes(f.Working("KestovRememberUserChoices.txt")), "Initial plasticity\r\n 5 \r\n");
}

// The defaults replace the whole file, yet the state changes just where they have a key. File and
// state can therefore differ afterwards, until the next save writes the state out.
TEST(UserChoicesRestore, YesCopiesTheDefaultsOverTheFileAndAppliesThem) {
    SettingsFilesFixture f;
    KestovState& s = f.T.State;
    WriteBytes(f.InProgramFolder("DefaultSettings.ini"), "Initial plasticity\r\n 2 \r\n");
    WriteBytes(f.Working("KestovRememberUserChoices.txt"), "Initial plasticity\r\n 5 \r\n");
    s.Settings.InitialPlasticity = 5;
    s.Settings.FinalPlasticity = 0.25;  // no key in the defaults: kept
    f.T.UI.Answer(MsgBoxResult::Yes);
    EXPECT_TRUE(RestoreDefaultSettings(s));
    EXPECT_EQ(s.Settings.InitialPlasticity, 2);
    EXPECT_EQ(s.Settings.FinalPlasticity, 0.25);
    EXPECT_EQ(ReadBytes(f.Working("KestovRememberUserChoices.txt")), "Initial plasticity\r\n 2 \r\n");
}

// Two answers are needed: Yes for the question and OK for the failure box, which is therefore at
// index 1. The failed copy must leave the existing choices file as it was.
TEST(UserChoicesRestore, MissingDefaultsFileShowsItsMessage) {
    SettingsFilesFixture f;
    WriteBytes(f.Working("KestovRememberUserChoices.txt"), "Initial plasticity\r\n 5 \r\n");
    f.T.UI.Answer(MsgBoxResult::Yes);
    f.T.UI.Answer(MsgBoxResult::OK);
    EXPECT_FALSE(RestoreDefaultSettings(f.T.State));
    ASSERT_EQ(f.T.UI.Boxes.size(), 2u);
    EXPECT_EQ(
        f.T.UI.Boxes[1].Text,
        "I was unable to restore the default settings.  Try going into the Kestov folder and copying the "
        "contents of DefaultSettings.ini into KestovRememberUserChoices.txt.  Sorry for the inconvenience.");
    EXPECT_EQ(f.T.UI.Boxes[1].Icon, MsgBoxIcon::Exclamation);
    EXPECT_EQ(ReadBytes(f.Working("KestovRememberUserChoices.txt")), "Initial plasticity\r\n 5 \r\n");
}

// Runs the reader over the real shipped files, so a misspelt number or a cut-off last row in them
// would show up as a message box.
TEST(UserChoicesShipped, DefaultSettingsAndSeedApplyCleanlyAndKeepTheCurrentFile) {
    for (const char* shipped : {"DefaultSettings.ini", "KestovRememberUserChoices.txt"}) {
        SCOPED_TRACE(shipped);
        TestState t;
        t.State.SafePlace = t.Folder.Path() + "work";
        // The folder has to exist before the copy, since copy_file does not create missing
        // folders.
        fs::create_directories(t.State.SafePlace);
        fs::copy_file(std::string(KESTOV_RESOURCES) + "/" + shipped,
                      t.State.SafePlace + "/KestovRememberUserChoices.txt");
        // The shipped files must not replace the name of the file the user is working on, so a
        // name is set first and expected back.
        t.State.File.FileName = "Mine";
        // Clearing the contact first means that a filled one after the read was supplied by the
        // shipped file.
        t.State.SupportContact.clear();
        ReadKestovIni(t.State);
        EXPECT_TRUE(t.UI.Boxes.empty());
        EXPECT_EQ(t.State.File.FileName, "Mine");
        EXPECT_FALSE(t.State.SupportContact.empty());
        // Form and sign are checked instead of fixed values, so the shipped colour and cycle count
        // can be changed without touching this test.
        EXPECT_EQ(t.State.HTMLShadingColor.size(), 6u);
        EXPECT_GT(t.State.Settings.NumberOfCycles, 0);
    }
}

}  // namespace
}  // namespace kestov::testing
