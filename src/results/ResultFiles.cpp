// The result files of a run and their text primitives.
#include "results/ResultFiles.h"

#include <vector>

#include "data/TextHelpers.h"
#include "results/HTMLEscape.h"
#include "settings/VersionAndFileNames.h"

namespace kestov {

namespace {

// True for an empty string as well. Only the blank character counts, so a piece holding just a tab
// is treated as text.
bool IsBlankAfterTrimming(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

}  // namespace

// Each pass works on what the pass before left. "PAPARARA" loses its inner marker in the first
// pass and becomes "PARA", which the second pass removes. Text without a marker comes back
// unchanged.
std::string RemoveParagraphMarkers(const std::string& Text) {
    std::string text = Text;
    for (int pass = 1; pass <= 10; ++pass) text = ReplaceAll(text, "PARA", "");
    return text;
}

void OpenResultFiles(KestovState& state, const std::string& owner) {
    // Comes before the opens because all three files are created inside this folder.
    CreateAFolderForOutputFiles(state.File, state.UI(), state.SupportContact);
    FileChannels& files = state.Files();
    const std::string& folder = state.File.OutputFolder;
    const std::string& name = state.File.FileName;

    state.Results.TmpFile = files.FreeFile();
    files.OpenDraftForOutput(state.Results.TmpFile, folder + name + "DraftOutput.txt", owner);
    state.Results.SectionCounter = 0;
    // A free number is asked for only after the file before it has been opened, so that the number
    // just used already counts as taken.
    state.Results.DocFile = files.FreeFile();
    files.OpenDraftForOutput(state.Results.DocFile, folder + name + "QualityOutput.txt", owner);
    state.Results.HTMFile = files.FreeFile();
    files.OpenDraftForOutput(state.Results.HTMFile, folder + "ResultsFor" + name + ".htm", owner);
    PrintHTMLHeader(state, state.Results.HTMFile);
}

void CloseResultFiles(KestovState& state) {
    ResultFileNumbers& results = state.Results;
    const long numbers[] = {results.TmpFile, results.DocFile, results.HTMFile};
    // The numbers are cleared before the commit, so state.Results holds no number of a discarded
    // file even when the commit throws. The primitives skip a file number of 0.
    results.TmpFile = results.DocFile = results.HTMFile = 0;
    CommitResultFiles(state.Files(), numbers[0], numbers[1], numbers[2]);
}

void CommitResultFiles(FileChannels& files, long TmpFile, long DocFile, long HTMFile) {
    // The test for a positive number comes first, so IsOpen is never asked about 0 or a negative
    // number.
    auto open = [&](long number) { return number > 0 && files.IsOpen(static_cast<int>(number)); };
    try {
        // The closing tag has to be written while the file is still a draft. If this write fails,
        // all three files are closed without a commit and the error goes on to the caller, so a
        // partial set does not replace the earlier results.
        if (open(HTMFile)) files.PrintLine(static_cast<int>(HTMFile), "</BODY>");
    } catch (...) {
        for (long number : {TmpFile, DocFile, HTMFile})
            if (open(number)) files.CloseQuietly(static_cast<int>(number));
        throw;
    }
    std::vector<int> drafts;
    for (long number : {TmpFile, DocFile, HTMFile})
        if (open(number)) drafts.push_back(static_cast<int>(number));
    // All open files go into one call, because separate commits could leave new and old results
    // side by side. If it throws, the loop below is not reached.
    files.Commit(drafts);
    // Files that are not drafts (a caller's own) are closed as they stand.
    for (int number : drafts)
        if (files.IsOpen(number)) files.Close(number);
}

void PrintLevel1Header(KestovState& state, long DocFile, long TmpFile, long HTMFile,
                       const std::string& Text) {
    FileChannels& files = state.Files();
    // Advanced before use, so the first heading after OpenResultFiles is number 1. The number is
    // printed in the draft and HTML files, while the quality file gets only the "\h1" code and the
    // text.
    state.Results.SectionCounter += 1;
    const std::string number = std::to_string(state.Results.SectionCounter);
    if (TmpFile > 0) {
        files.PrintLine(TmpFile);
        files.PrintLine(TmpFile, number + ". " + Text);
        files.PrintLine(TmpFile);
    }
    if (DocFile > 0) {
        files.PrintLine(DocFile);
        files.PrintLine(DocFile, "\\h1" + Text);
    }
    if (HTMFile > 0) files.PrintLine(HTMFile, "<p><b>" + number + ". " + Text + "</b><p><p>");
}

void PrintTitle(KestovState& state, long DocFile, long TmpFile, long HTMFile, const std::string& Text) {
    FileChannels& files = state.Files();
    if (TmpFile > 0) {
        files.PrintLine(TmpFile, Text);
        files.PrintLine(TmpFile);
    }
    if (DocFile > 0) {
        files.PrintLine(DocFile, "\\ti\\ft" + Text);
        files.PrintLine(DocFile);
    }
    if (HTMFile > 0) files.PrintLine(HTMFile, "<b><big>" + Text + "</big></b><p>");
}

// The draft gets one line for each piece between markers, then an empty line. "aPARAb" gives "a",
// "b" and an empty line, while the other two files get "ab" on one line. The marker leaves no
// blank behind, so a text needs its own blank beside it, as in "by PARAtheir", which becomes "by
// their".
void PrintParagraph(KestovState& state, long DocFile, long TmpFile, long HTMFile, const std::string& Text) {
    FileChannels& files = state.Files();
    if (TmpFile > 0) {
        std::vector<std::string> pieces;
        size_t start = 0;
        while (true) {
            size_t found = Text.find("PARA", start);
            if (found == std::string::npos) break;
            pieces.push_back(Text.substr(start, found - start));
            start = found + 4;
        }
        // The rest after the last marker is added even when it is empty, so there is at least one
        // piece and back() below is valid for an empty text too.
        pieces.push_back(Text.substr(start));
        for (size_t i = 0; i + 1 < pieces.size(); ++i) {
            // Blank pieces, such as the one between two adjacent markers, produce no line.
            if (!IsBlankAfterTrimming(pieces[i])) files.PrintLine(TmpFile, pieces[i]);
        }
        // Printed without a line end. The first PrintLine below ends this line and the second adds
        // the empty one, so a text that ends in a marker is followed by two empty lines.
        if (!IsBlankAfterTrimming(pieces.back())) files.Print(TmpFile, pieces.back());
        files.PrintLine(TmpFile);
        files.PrintLine(TmpFile);
    }
    if (DocFile > 0 || HTMFile > 0) {
        const std::string joined = RemoveParagraphMarkers(Text);
        if (DocFile > 0) files.PrintLine(DocFile, joined);
        if (HTMFile > 0) files.PrintLine(HTMFile, "<p><p>" + joined);
    }
}

void PrintHTMLHeader(KestovState& state, long HTMFile) {
    FileChannels& files = state.Files();
    const std::string& shading = state.HTMLShadingColor;
    files.PrintLine(HTMFile, "<HEAD>");
    // The files are written as UTF-8, so the head says so.
    files.PrintLine(HTMFile, "<meta charset=\"utf-8\">");
    // The file name is escaped because a "&" or "<" in it would otherwise be read as mark-up.
    files.PrintLine(HTMFile, std::string("<title>Kestov ") + KestovVersion + " " +
                                 HTMLEscape(state.File.FileName + state.File.FileSuffix) + "</title>");
    files.PrintLine(HTMFile, "<meta http-equiv=\"Content-Style-Type\" content=\"text/css\">");
    files.PrintLine(HTMFile,
                    "<link rel=\"stylesheet\" type=\"text/css\" media=\"screen\" href=\"base.css\">");
    files.PrintLine(HTMFile, "<style type=\"text/css\">");
    files.PrintLine(HTMFile,
                    ".test {background-color: white; border-style: solid; border-width: 0;}.cl1 "
                    "{border-right-width: thin;}");
    // The shading colour is written into the style rules here, so it must be set before the files
    // are opened. cl4 and cl8 differ only in their background, shaded or white, and so do cl9 and
    // cl10, which have no right border rule.
    files.PrintLine(
        HTMFile, ".cl4 {border-right-width: 2px;border-right-color:gray;background-color: " + shading + ";}");
    files.PrintLine(HTMFile,
                    ".cl8 {border-right-width: 2px;border-right-color:gray;background-color: white;}");
    files.PrintLine(HTMFile, ".cl9 {background-color: " + shading + ";}");
    files.PrintLine(HTMFile, ".cl10 {background-color: white;}");
    files.PrintLine(HTMFile, "</style>");
    files.PrintLine(HTMFile, "</HEAD>");
    files.PrintLine(HTMFile, "<body>");
}

}  // namespace kestov
