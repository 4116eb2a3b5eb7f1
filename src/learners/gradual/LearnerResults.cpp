// The gradual learners' run header, results section and its two side files.
#include "learners/gradual/LearnerResults.h"

#include "data/CurrentFile.h"
#include "data/KestovState.h"
#include "data/TextHelpers.h"
#include "learners/ConstraintOrder.h"
#include "learners/LearnerFiles.h"
#include "learners/LearnerFormatting.h"
#include "platform/NumberFormat.h"
#include "results/HTMLEscape.h"
#include "results/PrintTable.h"
#include "results/ResultFiles.h"
#include "settings/VersionAndFileNames.h"

namespace kestov {

namespace {

// Writes the report parts that frame a learned grammar: the run header, the list of values found,
// and two side files for further use. PrintAHeader chooses the header by the learner's kind, while
// both results functions pass through PrintResults, which differs by kind in column order and
// headings. PrintResults sorts once, fills the three result files, and then writes the tabbed and
// the most recent values files. The tabbed file's number is stored in the learner and the file
// stays open for later output.
const char* FileOwnerOf(LearnerKind kind) {
    return kind == LearnerKind::GLA ? GLAFileOwner : NoisyHarmonicGrammarFileOwner;
}

void PrintGLAHeader(KestovState& state, const GradualLearner& l, const std::string& MyAlgorithmName) {
    const CurrentFile& file = state.File;
    const std::string when = FormattedDate(state) + ", " + FormattedTime(state);
    const std::string title = "Result of Applying " + MyAlgorithmName + " to ";
    // The title is printed in two calls because the HTML file needs the file name escaped, while
    // the other two take it as it is. The value -1 stands in for the files a call is not meant
    // for.
    PrintTitle(state, l.DocFile, l.TmpFile, -1, title + file.FileName + file.FileSuffix);
    PrintTitle(state, -1, -1, l.HTMFile, title + HTMLEscape(file.FileName + file.FileSuffix));
    LearnerLine(state, l.DocFile, "\\cn" + when);
    LearnerLine(state, l.DocFile);
    LearnerLine(state, l.DocFile, std::string("\\cn") + KestovVersionLine());
    LearnerLine(state, l.DocFile);
    PrintParagraph(state, -1, l.TmpFile, l.HTMFile, when);
    PrintParagraph(state, -1, l.TmpFile, l.HTMFile, KestovVersionLine());
    LearnerLine(
        state, l.DocFile,
        "\\hrGLA Results for " + file.FileName + file.FileSuffix + "\t" + FormattedDate(state) + "\t\\pn");
}

void PrintNHGHeader(KestovState& state, const GradualLearner& l, const std::string& MyAlgorithmName) {
    const CurrentFile& file = state.File;
    const std::string title =
        "Result of Applying " + MyAlgorithmName + " to " + file.FileName + file.FileSuffix;
    const std::string when = FormattedDate(state) + ", " + FormattedTime(state);
    // The quality file gets its lines with formatting codes in front. The draft file gets the same
    // title, time and version further down as plain text.
    LearnerLine(state, l.DocFile, "\\ft\\ti" + title);
    LearnerLine(state, l.DocFile);
    LearnerLine(state, l.DocFile, "\\cn" + when);
    LearnerLine(state, l.DocFile);
    LearnerLine(state, l.DocFile, std::string("\\cn") + KestovVersionLine());
    LearnerLine(state, l.DocFile);
    LearnerLine(state, l.TmpFile, title);
    LearnerLine(state, l.TmpFile);
    LearnerLine(state, l.TmpFile, when);
    LearnerLine(state, l.TmpFile);
    LearnerLine(state, l.TmpFile, KestovVersionLine());
    LearnerLine(
        state, l.DocFile,
        "\\hrNHG Results for " + file.FileName + file.FileSuffix + "\t" + FormattedDate(state) + "\t\\pn");
}

// The tabbed output file's first block. A file that an earlier run of this window left open at the
// same place (one cancelled during its grammar test) is closed first, so that it can be replaced.
void WriteTabbedOutputBlock(KestovState& state, GradualLearner& l, const Array1<double>& values,
                            LearnerKind kind) {
    FileChannels& files = state.Files();
    const std::string path = TabbedOutputFilePath(state);
    // All three tests are needed. The stored number may be unset or already closed, and since file
    // numbers can be used again, the path shows whether it still belongs to this file.
    if (l.TabbedOutputFile > 0 && files.IsOpen(static_cast<int>(l.TabbedOutputFile)) &&
        files.PathOf(static_cast<int>(l.TabbedOutputFile)) == path)
        files.Close(static_cast<int>(l.TabbedOutputFile));
    l.TabbedOutputFile = OpenLearnerSideFile(state, path, FileOwnerOf(kind));
    // A number of 0 or less means there is no file to write to. The results already printed stand,
    // and the block is left out.
    if (l.TabbedOutputFile <= 0) return;
    WriteConstraintValueLines(state, l.TabbedOutputFile, l.Abbrev, values, l.NumberOfConstraints);
    if (kind == LearnerKind::GLA) LearnerLine(state, l.TabbedOutputFile);
}

// The most recent values file, one line per constraint. It is closed at once: a later run reads it
// back and writes it anew, which an open copy would block.
void WriteMostRecentValues(KestovState& state, GradualLearner& l, const Array1<double>& values,
                           LearnerKind kind) {
    // The folder is seen to first, since this file may be the first one written there.
    CreateAFolderForOutputFiles(state.File, state.UI(), state.SupportContact);
    const std::string path =
        state.File.OutputFolder + state.File.FileName +
        (kind == LearnerKind::GLA ? "MostRecentRankingValues.txt" : "MostRecentWeights.txt");
    const long number = OpenLearnerSideFile(state, path, FileOwnerOf(kind));
    if (number <= 0) return;
    // These lines go in constraint order, not sorted, because ReadInitialValuesFile assigns line k
    // to constraint k.
    WriteConstraintValueLines(state, number, l.Abbrev, values, l.NumberOfConstraints);
    state.Files().Close(static_cast<int>(number));
}

void PrintResults(KestovState& state, GradualLearner& l, const Array1<double>& values,
                  const std::string& ThingFound, LearnerKind kind) {
    const bool gla = kind == LearnerKind::GLA;
    const long N = l.NumberOfConstraints;
    const long Doc = l.DocFile, Tmp = l.TmpFile, HTM = l.HTMFile;
    // Sorted once, so the quality, draft and HTML lists agree in their order even where values are
    // equal.
    const Array1<long> order = DescendingValueOrder(values, N);

    LearnerLine(state, Doc, "\\ks");
    PrintLevel1Header(state, Doc, Tmp, HTM, ThingFound + " Found");
    LearnerLine(state, Doc, "\\ts2");
    if (!gla) LearnerLine(state, Doc, "Constraints\t" + ThingFound + " Found");
    // The draft column is as wide as the longest abbreviation plus 2. With a longest one of 6
    // characters, names are padded to 8, three blanks follow, and the values start at character
    // 12.
    const long L = LengthOfLongestString(l.Abbrev);
    for (long i = 1; i <= N; ++i) {
        const long k = order(i);
        const std::string value = ThreeDecPlaces(values(k));
        LearnerLine(state, Doc,
                    state.SmallCapsTag1 + l.ConstraintName(k) + state.SmallCapsTag2 + "\t" + value);
        // GLA puts the padded abbreviation first. The other learner puts the value first, padded
        // to 10, and can then print the full constraint name without needing a width for it.
        if (gla)
            LearnerLine(state, Tmp, PadToLength(l.Abbrev(k), L + 2) + "   " + value);
        else
            LearnerLine(state, Tmp, PadToLength(value, 10) + "   " + l.ConstraintName(k));
    }
    LearnerLine(state, Doc, "\\te\\ke");

    // The table is built only when there is an HTML file to receive it.
    if (HTM > 0) {
        const long heading = gla ? 0 : 1;
        // The first index is the column and the second the row. With three constraints GLA has
        // three rows; the other learner has four, and constraint i of the order goes into row i +
        // 1.
        Array2<std::string> table(2, N + heading);
        if (!gla) {
            table(1, 1) = "Constraints";
            table(2, 1) = ThingFound + " Found";
        }
        for (long i = 1; i <= N; ++i) {
            const long k = order(i);
            table(1, i + heading) = l.ConstraintName(k);
            table(2, i + heading) = ThreeDecPlaces(values(k));
        }
        PrintHTMLTable(state, table, HTM, !gla, false, true, true);
    }

    // Both side files receive the unsorted values, so their lines follow the constraint numbers.
    WriteTabbedOutputBlock(state, l, values, kind);
    WriteMostRecentValues(state, l, values, kind);
}

}  // namespace

void PrintAHeader(KestovState& state, const GradualLearner& learner, const std::string& MyAlgorithmName) {
    if (learner.IsGLA())
        PrintGLAHeader(state, learner, MyAlgorithmName);
    else
        PrintNHGHeader(state, learner, MyAlgorithmName);
}

void PrintGLAResults(KestovState& state, GradualLearner& learner, const Array1<double>& RankingValue,
                     const std::string& ThingFound) {
    // The kind is fixed by the function called and not asked of the learner, so callers must use
    // the function that matches their window.
    PrintResults(state, learner, RankingValue, ThingFound, LearnerKind::GLA);
}

void PrintNHGResults(KestovState& state, GradualLearner& learner, const Array1<double>& Weight,
                     const std::string& ThingFound) {
    PrintResults(state, learner, Weight, ThingFound, LearnerKind::NoisyHarmonicGrammar);
}

std::string TabbedOutputFilePath(const KestovState& state) {
    return state.File.OutputFolder + state.File.FileName + "TabbedOutput.txt";
}

}  // namespace kestov
