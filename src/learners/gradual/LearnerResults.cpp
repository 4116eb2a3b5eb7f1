// The gradual learners' run header, results section and its two side files.
#include "learners/gradual/LearnerResults.h"

#include <utility>
#include <vector>

#include "data/CurrentFile.h"
#include "data/KestovState.h"
#include "data/TextHelpers.h"
#include "learners/LearnerFormatting.h"
#include "platform/NumberFormat.h"
#include "platform/RunTimeError.h"
#include "results/PrintTable.h"
#include "results/ResultFiles.h"

namespace kestov {

const char* const LearnerVersionLine = "Kestov 2.5, release date 1/17/2017";

namespace {

void Line(KestovState& state, long file, const std::string& text = {}) {
    if (file > 0) state.Files().PrintLine(static_cast<int>(file), text);
}

const char* FileOwnerOf(LearnerKind kind) {
    return kind == LearnerKind::GLA ? GLAFileOwner : NoisyHarmonicGrammarFileOwner;
}

// Opens a side file for output on a free number. A file that cannot be opened (another program
// holds it, the folder is read-only) is reported, and 0 is returned so the report goes on without it.
long OpenSideFile(KestovState& state, const std::string& path, LearnerKind kind) {
    FileChannels& files = state.Files();
    try {
        const int number = files.FreeFile();
        files.OpenForOutput(number, path, FileOwnerOf(kind));
        return number;
    } catch (const RunTimeError& error) {
        state.UI().MsgBox("I can't write the file " + path + " (" + error.Description() +
                              ").  Perhaps another program has it open.  The rest of the results are written "
                              "as usual.",
                          MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
        return 0;
    }
}

void PrintGLAHeader(KestovState& state, const GradualLearner& l, const std::string& MyAlgorithmName) {
    const CurrentFile& file = state.File;
    const std::string when = FormattedDate(state) + ", " + FormattedTime(state);
    PrintTitle(state, l.DocFile, l.TmpFile, l.HTMFile,
               "Result of Applying " + MyAlgorithmName + " to " + file.FileName + file.FileSuffix);
    Line(state, l.DocFile, "\\cn" + when);
    Line(state, l.DocFile);
    Line(state, l.DocFile, std::string("\\cn") + LearnerVersionLine);
    Line(state, l.DocFile);
    PrintParagraph(state, -1, l.TmpFile, l.HTMFile, when);
    PrintParagraph(state, -1, l.TmpFile, l.HTMFile, LearnerVersionLine);
    Line(state, l.DocFile,
         "\\hrGLA Results for " + file.FileName + file.FileSuffix + "\t" + FormattedDate(state) + "\t\\pn");
}

void PrintNHGHeader(KestovState& state, const GradualLearner& l, const std::string& MyAlgorithmName) {
    const CurrentFile& file = state.File;
    const std::string title =
        "Result of Applying " + MyAlgorithmName + " to " + file.FileName + file.FileSuffix;
    const std::string when = FormattedDate(state) + ", " + FormattedTime(state);
    Line(state, l.DocFile, "\\ft\\ti" + title);
    Line(state, l.DocFile);
    Line(state, l.DocFile, "\\cn" + when);
    Line(state, l.DocFile);
    Line(state, l.DocFile, std::string("\\cn") + LearnerVersionLine);
    Line(state, l.DocFile);
    Line(state, l.TmpFile, title);
    Line(state, l.TmpFile);
    Line(state, l.TmpFile, when);
    Line(state, l.TmpFile);
    Line(state, l.TmpFile, LearnerVersionLine);
    Line(state, l.DocFile,
         "\\hrNHG Results for " + file.FileName + file.FileSuffix + "\t" + FormattedDate(state) + "\t\\pn");
}

// The tabbed output file's first block. A file that an earlier run of this window left open at the
// same place (one cancelled during its grammar test) is closed first, so that it can be replaced.
void WriteTabbedOutputBlock(KestovState& state, GradualLearner& l, const Array1<double>& values,
                            LearnerKind kind) {
    FileChannels& files = state.Files();
    const std::string path = TabbedOutputFilePath(state);
    if (l.TabbedOutputFile > 0 && files.IsOpen(static_cast<int>(l.TabbedOutputFile)) &&
        files.PathOf(static_cast<int>(l.TabbedOutputFile)) == path)
        files.Close(static_cast<int>(l.TabbedOutputFile));
    l.TabbedOutputFile = OpenSideFile(state, path, kind);
    if (l.TabbedOutputFile <= 0) return;
    for (long k = 1; k <= l.NumberOfConstraints; ++k)
        Line(state, l.TabbedOutputFile, l.Abbrev(k) + "\t" + PrintForm(values(k)));
    if (kind == LearnerKind::GLA) Line(state, l.TabbedOutputFile);
}

// The most recent values file, one line per constraint. It is closed at once: a later run reads it
// back and writes it anew, which an open copy would block.
void WriteMostRecentValues(KestovState& state, GradualLearner& l, const Array1<double>& values,
                           LearnerKind kind) {
    CreateAFolderForOutputFiles(state.File, state.UI(), state.SupportContact);
    const std::string path =
        state.File.OutputFolder + state.File.FileName +
        (kind == LearnerKind::GLA ? "MostRecentRankingValues.txt" : "MostRecentWeights.txt");
    const long number = OpenSideFile(state, path, kind);
    if (number <= 0) return;
    for (long k = 1; k <= l.NumberOfConstraints; ++k)
        Line(state, number, l.Abbrev(k) + "\t" + PrintForm(values(k)));
    state.Files().Close(static_cast<int>(number));
}

void PrintResults(KestovState& state, GradualLearner& l, const Array1<double>& values,
                  const std::string& ThingFound, LearnerKind kind) {
    const bool gla = kind == LearnerKind::GLA;
    const long N = l.NumberOfConstraints;
    const long Doc = l.DocFile, Tmp = l.TmpFile, HTM = l.HTMFile;
    const Array1<long> order = DescendingValueOrder(values, N);

    Line(state, Doc, "\\ks");
    PrintLevel1Header(state, Doc, Tmp, HTM, ThingFound + " Found");
    Line(state, Doc, "\\ts2");
    if (!gla) Line(state, Doc, "Constraints\t" + ThingFound + " Found");
    const long L = LengthOfLongestString(l.Abbrev);
    for (long i = 1; i <= N; ++i) {
        const long k = order(i);
        const std::string value = ThreeDecPlaces(values(k));
        Line(state, Doc, state.SmallCapsTag1 + l.ConstraintName(k) + state.SmallCapsTag2 + "\t" + value);
        if (gla)
            Line(state, Tmp, PadToLength(l.Abbrev(k), L + 2) + "   " + value);
        else
            Line(state, Tmp, PadToLength(value, 10) + "   " + l.ConstraintName(k));
    }
    Line(state, Doc, "\\te\\ke");

    if (HTM > 0) {
        const long heading = gla ? 0 : 1;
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
        PrintHTMLTable(state, table, HTM, !gla, false, true);
    }

    WriteTabbedOutputBlock(state, l, values, kind);
    WriteMostRecentValues(state, l, values, kind);
}

}  // namespace

Array1<long> DescendingValueOrder(const Array1<double>& values, long N) {
    Array1<long> order(N);
    std::vector<double> v(static_cast<size_t>(N) + 1, 0.0);
    for (long i = 1; i <= N; ++i) {
        order(i) = i;
        v[static_cast<size_t>(i)] = values(i);
    }
    for (long i = 1; i <= N; ++i)
        for (long j = 1; j < i; ++j)
            if (v[static_cast<size_t>(j)] < v[static_cast<size_t>(i)]) {
                std::swap(v[static_cast<size_t>(i)], v[static_cast<size_t>(j)]);
                std::swap(order(i), order(j));
            }
    return order;
}

void PrintAHeader(KestovState& state, const GradualLearner& learner, const std::string& MyAlgorithmName) {
    if (learner.IsGLA())
        PrintGLAHeader(state, learner, MyAlgorithmName);
    else
        PrintNHGHeader(state, learner, MyAlgorithmName);
}

void PrintGLAResults(KestovState& state, GradualLearner& learner, const Array1<double>& RankingValue,
                     const std::string& ThingFound) {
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
