// Tests of the flat OpenDocument reader and of the LibreOffice spreadsheet reader.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/FlatOdsReader.h"
#include "platform/RunTimeError.h"
#include "platform/Spreadsheet.h"
#include "support/TestState.h"

// POSIX leaves it to the program to declare this variable; the last test hands it to posix_spawn
// so that the child gets the same environment.
extern char** environ;

namespace kestov::testing {
namespace {

// The document element is opened here and left open, so whatever is appended must close it, except
// where a test wants broken XML. The text starts right after the opening parenthesis because an
// XML declaration must be the very first thing in a document.
const std::string kHead =
    R"xml(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" xmlns:config="urn:oasis:names:tc:opendocument:xmlns:config:1.0" xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
)xml";

// A workbook of two sheets; the second is active. Its cells show repetitions, the kinds of
// values, formatted text, a comment, and fonts set through styles.
const std::string kTwoSheets =
    kHead +
    R"xml(<office:settings><config:config-item-set config:name="ooo:view-settings"><config:config-item-map-indexed config:name="Views"><config:config-item-map-entry><config:config-item config:name="ActiveTable" config:type="string">Data</config:config-item></config:config-item-map-entry></config:config-item-map-indexed></config:config-item-set></office:settings>
<office:font-face-decls>
 <style:font-face style:name="SILDoulos IPA93" svg:font-family="&apos;SILDoulos IPA93&apos;"/>
 <style:font-face style:name="Liberation Sans" svg:font-family="&apos;Liberation Sans&apos;"/>
 <style:font-face style:name="Sans1" svg:font-family="Gentium"/>
</office:font-face-decls>
<office:styles>
 <style:default-style style:family="table-cell"><style:text-properties style:font-name="Liberation Sans"/></style:default-style>
 <style:style style:name="Default" style:family="table-cell"/>
 <style:style style:name="Phonetic" style:family="table-cell" style:parent-style-name="Default"><style:text-properties style:font-name="SILDoulos IPA93"/></style:style>
</office:styles>
<office:automatic-styles>
 <style:style style:name="ce1" style:family="table-cell" style:parent-style-name="Phonetic"/>
 <style:style style:name="ce2" style:family="table-cell" style:parent-style-name="Default"><style:text-properties fo:font-family="Charis SIL"/></style:style>
 <style:style style:name="ce3" style:family="table-cell" style:parent-style-name="Default"><style:text-properties style:font-name="Sans1"/></style:style>
</office:automatic-styles>
<office:body><office:spreadsheet>
<table:table table:name="Notes"><table:table-row><table:table-cell office:value-type="string"><text:p>not this one</text:p></table:table-cell></table:table-row></table:table>
<table:table table:name="Data">
 <table:table-column table:number-columns-repeated="2" table:default-cell-style-name="ce3"/>
 <table:table-column table:number-columns-repeated="16382"/>
 <table:table-row>
  <table:table-cell table:number-columns-repeated="3"/>
  <table:table-cell office:value-type="string"><text:p>*No<text:span>Coda</text:span></text:p></table:table-cell>
  <table:table-cell office:value-type="string"><text:p>Max &amp; Dep</text:p><office:annotation><text:p>a comment</text:p></office:annotation></table:table-cell>
  <table:table-cell table:number-columns-repeated="16379"/>
 </table:table-row>
 <table:table-row table:number-rows-repeated="2">
  <table:table-cell office:value-type="string" table:number-columns-repeated="2"><text:p>x</text:p></table:table-cell>
  <table:covered-table-cell/>
  <table:table-cell office:value-type="float" office:value="0.5"><text:p>0,50</text:p></table:table-cell>
 </table:table-row>
 <table:table-row>
  <table:table-cell table:style-name="ce1" office:value-type="string"><text:p>pa<text:s text:c="2"/>t<text:tab/>a</text:p><text:p>b<text:line-break/>c<text:s/></text:p></table:table-cell>
  <table:table-cell table:style-name="ce2" table:formula="of:=SUM([.D2:.D3];[$Notes.A1])" office:value-type="float" office:value="1"><text:p>1</text:p></table:table-cell>
  <table:table-cell office:value-type="boolean" office:boolean-value="true"><text:p>TRUE</text:p></table:table-cell>
  <table:table-cell office:value-type="percentage" office:value="0.25"><text:p>25%</text:p></table:table-cell>
  <table:table-cell office:value-type="date" office:date-value="2020-01-02"><text:p>01/02/20</text:p></table:table-cell>
 </table:table-row>
 <table:table-row table:number-rows-repeated="1048570"><table:table-cell table:number-columns-repeated="16384"/></table:table-row>
 <table:table-row><table:table-cell office:value-type="string"><text:p>last</text:p></table:table-cell></table:table-row>
</table:table>
</office:spreadsheet></office:body></office:document>)xml";

// Rows and columns count from 1, and repeated ones take up as many places as they stand for. Row 1
// is followed by one row element for rows 2 and 3, then row 4, then 1048570 empty rows up to
// 1048574, which puts "last" in row 1048575. Places outside the sheet, 0 and negative ones
// included, read as empty text.
TEST(SpreadsheetFlatOds, ReadsTheCellsOfTheActiveSheet) {
    FlatOdsDocument doc = ReadFlatOds(kTwoSheets);
    // The checks below use the active sheet through a pointer, so the test stops here if the
    // sheets were not read.
    ASSERT_EQ(doc.Tables.size(), 2u);
    // The settings name Data as the active table although Notes comes first, so taking the first
    // sheet would fail here.
    EXPECT_EQ(doc.ActiveSheet()->Name, "Data");
    struct Case {
        long row, column;
        std::string text;
    } cases[] = {
        {1, 1, ""},
        {1, 4, "*NoCoda"},
        {1, 5, "Max & Dep"},  // the comment is no part of the cell
        {1, 6, ""},
        {2, 1, "x"},
        {3, 2, "x"},
        {3, 3, ""},
        {2, 4, "0.5"},  // a number as its value, not as shown
        {4, 1, "pa  t\ta\nb\nc "},
        {4, 2, "=SUM(D2:D3,Notes!A1)"},
        {4, 3, "TRUE"},
        {4, 4, "0.25"},
        {4, 5, "01/02/20"},
        {5, 1, ""},
        {1048574, 1, ""},
        {1048575, 1, "last"},
        {1048576, 1, ""},
        {5000000, 99999, ""},
        {0, 0, ""},
        {-1, 3, ""},
    };
    // The row and column are printed with a failure, since many cases expect the same empty text.
    for (const Case& c : cases) EXPECT_EQ(doc.CellText(c.row, c.column), c.text) << c.row << "," << c.column;
}

// The search goes from the cell's own style through its parents; a cell without a style takes the
// default style of its column, and after that the default cell style.
TEST(SpreadsheetFlatOds, FontsComeThroughTheCellStyleTheColumnAndTheDefaults) {
    FlatOdsDocument doc = ReadFlatOds(kTwoSheets);
    // The cell's style ce1 sets no font itself; its parent Phonetic does.
    EXPECT_EQ(doc.FontNameOfCell(4, 1), "SILDoulos IPA93");  // through its parent style
    EXPECT_EQ(doc.FontNameOfCell(4, 2), "Charis SIL");       // a family named directly
    // This cell names no style, and the first two columns default to ce3. That style names the
    // font face Sans1, whose declared family is Gentium, so the face name must be looked up and
    // not returned as it is.
    EXPECT_EQ(doc.FontNameOfCell(2, 1), "Gentium");          // the column's default style
    // Column 3 has no default style, so the font comes from the default style of the table-cell
    // family.
    EXPECT_EQ(doc.FontNameOfCell(4, 3), "Liberation Sans");  // the default cell style
    // This place lies in the repeated empty cells, which have no style either, and still gets the
    // default font.
    EXPECT_EQ(doc.FontNameOfCell(900, 900), "Liberation Sans");
}

// The document has no settings and no styles, so both the choice of the sheet and the font must do
// without them.
TEST(SpreadsheetFlatOds, WithoutAnActiveSheetTheFirstIsRead) {
    FlatOdsDocument doc = ReadFlatOds(
        kHead +
        R"xml(<office:body><office:spreadsheet><table:table table:name="One"><table:table-row><table:table-cell office:value-type="string"><text:p>first</text:p></table:table-cell></table:table-row></table:table><table:table table:name="Two"/></office:spreadsheet></office:body></office:document>)xml");
    EXPECT_EQ(doc.CellText(1, 1), "first");
    // With no style to name a font the answer is empty text, not an error.
    EXPECT_EQ(doc.FontNameOfCell(1, 1), "");
    FlatOdsDocument empty =
        ReadFlatOds(kHead + "<office:body><office:spreadsheet/></office:body></office:document>");
    // A workbook without sheets has a null active sheet, so callers must check the pointer before
    // using it; CellText answers with empty text in that state.
    EXPECT_EQ(empty.ActiveSheet(), nullptr);
    EXPECT_EQ(empty.CellText(1, 1), "");
}

TEST(SpreadsheetFlatOds, MalformedXmlIsARunTimeError) {
    // The four texts each break one rule: elements left open at the end, a closing tag that does
    // not match the open element, an attribute value without quotes, and a comment that is never
    // closed.
    for (const std::string& xml : {kHead + "<office:body>", kHead + "<office:body></office:document>",
                                   kHead + "<a b=c/></office:document>", std::string("<a><!-- open")}) {
        try {
            ReadFlatOds(xml);
            // Reached only if nothing was thrown. ADD_FAILURE records the failure without leaving
            // the test, so the other texts are still tried.
            ADD_FAILURE() << xml;
        } catch (const RunTimeError& e) {
            EXPECT_EQ(e.Number(), ErrorNumber::ApplicationDefined);
        }
    }
}

// The of: prefix, the brackets and the dot before a cell name go, as does the $ before a sheet
// name, while the $ signs inside $A$1 stay. Semicolons between arguments become commas.
TEST(SpreadsheetFlatOds, FormulasAreShownAsTheSpreadsheetWritesThem) {
    EXPECT_EQ(ShownFormula("of:=1+1"), "=1+1");
    // The semicolon inside the quoted "a;b" is text and must stay, so the conversion has to keep
    // track of quotes.
    EXPECT_EQ(ShownFormula("of:=IF([.A1]=\"a;b\";1;2)"), "=IF(A1=\"a;b\",1,2)");
    EXPECT_EQ(ShownFormula("of:=[$Sheet2.$A$1]*2"), "=Sheet2!$A$1*2");
    // Text without the prefix comes back unchanged.
    EXPECT_EQ(ShownFormula("=A1"), "=A1");
}

// The program's location when it is on the search path, else "".
std::string OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    // A null pointer must not be made into a string, so an unset PATH is answered here.
    if (path == nullptr) return {};
    std::string paths = path;
    size_t start = 0;
    // The comparison includes the end of the string, so that an empty last entry is seen too: in
    // "/bin:" the second round starts at 5, which is also the size.
    while (start <= paths.size()) {
        size_t colon = paths.find(':', start);
        std::string folder =
            paths.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        // An empty entry in PATH means the current folder.
        std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        // The last entry has no colon after it; without this break, npos + 1 would wrap to 0 and
        // the search would start over for ever.
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return {};
}

// Writes an executable shell script.
std::string Script(const TemporaryFolder& folder, const std::string& name, const std::string& body) {
    std::string path = folder.Path() + name;
    WriteBytes(path, "#!/bin/sh\n" + body + "\n");
    // The reader runs the script as a program, so it needs the execute permission, here for the
    // owner alone.
    chmod(path.c_str(), 0700);
    return path;
}

TEST(SpreadsheetLibreOffice, AMissingProgramIsAClearRunTimeError) {
    TemporaryFolder folder;
    // The workbook has to exist, so that the error can come only from the missing program. Its
    // content does not matter, as nothing gets to read it.
    WriteBytes(folder.Path() + "book.xls", "x");
    LibreOfficeSpreadsheetReader reader("kestov-no-such-spreadsheet-program");
    try {
        reader.Open(folder.Path() + "book.xls");
        // Open must throw. FAIL leaves the test when it does not.
        FAIL();
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.Number(), ErrorNumber::CannotCreateObject);
        // The whole text is compared with the function that makes it, and the two checks below pin
        // the parts a user needs: what is missing and which package to install.
        EXPECT_EQ(e.Description(), SpreadsheetProgramMissingMessage("kestov-no-such-spreadsheet-program"));
        EXPECT_NE(e.Description().find("LibreOffice is needed to read workbooks"), std::string::npos);
        EXPECT_NE(e.Description().find("libreoffice-calc-nogui"), std::string::npos);
    }
}

// The test does not skip when LibreOffice is absent, so the missing file has to be reported ahead
// of a missing program.
TEST(SpreadsheetLibreOffice, AMissingWorkbookIsFileNotFound) {
    TemporaryFolder folder;
    LibreOfficeSpreadsheetReader reader;
    try {
        reader.Open(folder.Path() + "none.xls");
        FAIL();
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.Number(), ErrorNumber::FileNotFound);
    }
}

// Small shell scripts stand in for LibreOffice, so both failures can be brought about at will and
// without an installation.
TEST(SpreadsheetLibreOffice, AConversionThatFailsOrHangsIsReported) {
    TemporaryFolder folder;
    WriteBytes(folder.Path() + "book.xls", "x");
    {
        // The script ignores its arguments, prints one line and exits with 3. The printed line
        // must turn up in the error's description, in parentheses after the workbook's path.
        LibreOfficeSpreadsheetReader reader(
            Script(folder, "fails", "echo 'Error: source file could not be loaded'; exit 3"));
        try {
            reader.Open(folder.Path() + "book.xls");
            FAIL();
        } catch (const RunTimeError& e) {
            EXPECT_EQ(e.Number(), ErrorNumber::ApplicationDefined);
            EXPECT_NE(e.Description().find("could not open the workbook " + folder.Path() +
                                           "book.xls (Error: source "
                                           "file could not be loaded)."),
                      std::string::npos)
                << e.Description();
        }
    }
    {
        // The script would sleep for 60 seconds; the second argument, 0.5, sets how long the
        // reader waits, so the test ends soon with the error for an unfinished conversion.
        LibreOfficeSpreadsheetReader reader(Script(folder, "hangs", "sleep 60"), 0.5);
        try {
            reader.Open(folder.Path() + "book.xls");
            FAIL();
        } catch (const RunTimeError& e) {
            EXPECT_EQ(e.Number(), ErrorNumber::ApplicationDefined);
            EXPECT_NE(e.Description().find("did not finish reading the workbook"), std::string::npos);
        }
    }
    // A reader that has opened no workbook throws when asked for a cell and does not answer with
    // empty text.
    EXPECT_THROW(LibreOfficeSpreadsheetReader().CellFormulaText(1, 1), RunTimeError);
}

// One real conversion: a workbook that the test makes with LibreOffice from a flat file of its
// own, under a name with blanks, quotes and shell characters.
TEST(SpreadsheetLibreOffice, ReadsARealWorkbook) {
    const std::string soffice = OnPath("soffice");
    // The other tests of the reader need no LibreOffice; this one cannot run without it.
    if (soffice.empty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    TemporaryFolder folder;
    const std::string source = folder.Path() + "made.fods";
    WriteBytes(
        source,
        kHead +
            R"xml(<office:font-face-decls><style:font-face style:name="SILDoulos IPA93" svg:font-family="&apos;SILDoulos IPA93&apos;"/></office:font-face-decls>
<office:automatic-styles><style:style style:name="ce9" style:family="table-cell" style:parent-style-name="Default"><style:text-properties style:font-name="SILDoulos IPA93"/></style:style></office:automatic-styles>
<office:body><office:spreadsheet><table:table table:name="Sheet1">
<table:table-row><table:table-cell table:number-columns-repeated="3"/><table:table-cell office:value-type="string"><text:p>*Coda</text:p></table:table-cell><table:table-cell office:value-type="string"><text:p>Max</text:p></table:table-cell></table:table-row>
<table:table-row><table:table-cell table:number-columns-repeated="3"/><table:table-cell office:value-type="string"><text:p>NoCoda</text:p></table:table-cell><table:table-cell office:value-type="string"><text:p>M</text:p></table:table-cell></table:table-row>
<table:table-row><table:table-cell table:style-name="ce9" office:value-type="string"><text:p>pat</text:p></table:table-cell><table:table-cell office:value-type="string"><text:p>pa</text:p></table:table-cell><table:table-cell office:value-type="float" office:value="0.5"><text:p>0.5</text:p></table:table-cell><table:table-cell table:formula="of:=1+1" office:value-type="float" office:value="2"><text:p>2</text:p></table:table-cell><table:table-cell office:value-type="string"><text:p>\vow</text:p></table:table-cell></table:table-row>
</table:table></office:spreadsheet></office:body></office:document>)xml");
    // The workbook gets this name only after it has been made, so the test's own conversion works
    // with plain names and the reader alone has to cope with the odd one.
    const std::string workbook = folder.Path() + "my book 'x' \"y\" $(touch z) & -n.xls";
    {
        // A profile of its own keeps this run apart from a LibreOffice the user may have open,
        // which would otherwise take over the request under the shared profile.
        TemporaryFolder profile;
        std::string outdir = folder.Path() + "made";
        pid_t pid = 0;
        std::vector<std::string> args = {
            soffice,        "--headless",
            "--norestore",  "-env:UserInstallation=file://" + profile.Path() + "profile",
            "--convert-to", "xls",
            "--outdir",     outdir,
            source};
        std::vector<char*> argv;
        // The loop variable is a reference because argv keeps pointers into the strings; a copy
        // would be gone after each round. For the same reason args must not change or go away
        // before the program is started.
        for (std::string& a : args) argv.push_back(a.data());
        // The argument list has no length of its own, so a null pointer must mark its end.
        argv.push_back(nullptr);
        // posix_spawn does not search PATH, which is why OnPath worked out the location first. It
        // returns an error number, or 0 when the program was started.
        ASSERT_EQ(posix_spawn(&pid, soffice.c_str(), nullptr, nullptr, argv.data(), environ), 0);
        int status = 0;
        // The converted file can be relied on only once the program has ended. Success is then
        // judged by whether the file is there.
        waitpid(pid, &status, 0);
        ASSERT_TRUE(std::filesystem::exists(outdir + "/made.xls")) << "the test could not make its workbook";
        // The converter names its output after the source, made.xls for made.fods. Moving it out
        // leaves the made folder empty but still in place, which the count at the end includes.
        std::filesystem::rename(outdir + "/made.xls", workbook);
    }

    LibreOfficeSpreadsheetReader reader;
    reader.Open(workbook);
    EXPECT_EQ(reader.CellFormulaText(1, 4), "*Coda");
    EXPECT_EQ(reader.CellFormulaText(2, 5), "M");
    // This cell's style names the phonetic font, so the text has to survive the way through xls
    // and back along with its font, which is checked below.
    EXPECT_EQ(reader.CellFormulaText(3, 1), "pat");
    EXPECT_EQ(reader.CellFormulaText(3, 3), "0.5");
    // A formula cell gives its formula, not its value 2.
    EXPECT_EQ(reader.CellFormulaText(3, 4), "=1+1");
    // The escaped literal stands for one backslash followed by vow, as in the raw string above.
    EXPECT_EQ(reader.CellFormulaText(3, 5), "\\vow");
    // Row 4 lies below the last written row and reads as empty.
    EXPECT_EQ(reader.CellFormulaText(4, 2), "");
    EXPECT_EQ(reader.FontName(3, 1), "SILDoulos IPA93");
    // The source sets no font for this cell, so the test asks only that the neighbour's font has
    // not spread to it.
    EXPECT_NE(reader.FontName(3, 2), "SILDoulos IPA93");
    reader.Close();
    // After Close the cells can no longer be read, just as before the first Open.
    EXPECT_THROW(reader.CellFormulaText(1, 4), RunTimeError);
    // Nothing was left beside the workbook, and its name ran no command.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "z"));
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path())) ++entries;
    // A temporary file that the reader left beside the workbook would raise this count.
    EXPECT_EQ(entries, 3u);  // made.fods, the made/ folder and the workbook
}

}  // namespace
}  // namespace kestov::testing
