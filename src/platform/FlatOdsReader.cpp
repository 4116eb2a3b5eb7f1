// A small XML reader for flat OpenDocument spreadsheets: just enough of XML (tags, attributes,
// text, entities, comments, CDATA) to take out the tables, cells, cell styles and font faces.
#include "platform/FlatOdsReader.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "platform/RunTimeError.h"
#include "platform/Spreadsheet.h"
#include "platform/TextEncoding.h"

namespace kestov {

namespace {

// Turns the XML of a flat spreadsheet into tables of cell runs and answers questions about them. A
// scanner hands out tags and texts one at a time; a builder keeps the stack of open elements, with
// flags and depths telling what it is inside, and fills the document as elements end. Repeated
// rows, columns and cells stay single runs with a first index and a count, in ascending order, so
// lookups can search them by halving. Lookups use the active sheet, and fonts are found by
// following a style to its parents. Malformed XML ends the reading with an error.
[[noreturn]] void Malformed(const std::string& what) {
    throw RunTimeError(ErrorNumber::ApplicationDefined,
                       "The spreadsheet program's copy of the workbook could not be read (" + what + ").");
}

struct XmlAttribute {
    // A view into the XML text, valid only as long as that text; the value is a copy because
    // decoding may change it.
    std::string_view Name;
    std::string Value;
};

// Decodes the character and entity references of a text or an attribute value.
std::string DecodeEntities(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            out += raw[i];
            continue;
        }
        size_t semicolon = raw.find(';', i);
        // An ampersand with no semicolon within 12 characters is taken as a plain character, and
        // decoding goes on right behind it.
        if (semicolon == std::string_view::npos || semicolon - i > 12) {
            out += raw[i];
            continue;
        }
        std::string_view entity = raw.substr(i + 1, semicolon - i - 1);
        if (entity == "lt")
            out += '<';
        else if (entity == "gt")
            out += '>';
        else if (entity == "amp")
            out += '&';
        else if (entity == "quot")
            out += '"';
        else if (entity == "apos")
            out += '\'';
        else if (!entity.empty() && entity[0] == '#') {
            std::string digits(entity.substr(1));
            int base = 10;
            // For "&#x41;" the digits are "x41": the x selects base 16 and is removed, and "41"
            // gives 65, the letter A. "&#65;" gives the same in base 10.
            if (!digits.empty() && (digits[0] == 'x' || digits[0] == 'X')) {
                base = 16;
                digits.erase(0, 1);
            }
            char* end = nullptr;
            unsigned long code = digits.empty() ? 0 : std::strtoul(digits.c_str(), &end, base);
            // A reference that is not wholly a number, or is outside 1 to 0x10FFFF, stays in the
            // text as written. A minus sign is accepted by strtoul but wraps to a huge value,
            // which the upper limit catches.
            if (digits.empty() || *end != '\0' || code == 0 || code > 0x10FFFF) {
                out.append(raw.substr(i, semicolon - i + 1));
            } else {
                out += Utf8FromCodePoint(static_cast<char32_t>(code));
            }
        } else {
            out.append(raw.substr(i, semicolon - i + 1));
        }
        i = semicolon;
    }
    return out;
}

// Walks the XML as a stream of start tags, end tags and texts. A self-closing tag gives a start
// tag followed by its end tag.
class XmlScanner {
  public:
    enum class Kind { StartTag, EndTag, Text, End };

    explicit XmlScanner(std::string_view xml) : xml_(xml) {}

    Kind Next() {
        // The second half of a self-closing tag. Name still holds the tag's name, since nothing
        // has been scanned in between.
        if (pendingEnd_) {
            pendingEnd_ = false;
            return Kind::EndTag;
        }
        for (;;) {
            if (pos_ >= xml_.size()) return Kind::End;
            if (xml_[pos_] != '<') {
                size_t lt = xml_.find('<', pos_);
                if (lt == std::string_view::npos) lt = xml_.size();
                Text = DecodeEntities(xml_.substr(pos_, lt - pos_));
                pos_ = lt;
                return Kind::Text;
            }
            // The longer openings are tested before the plain "<!" below, which would end a
            // comment or CDATA section at the first ">" inside it.
            if (xml_.compare(pos_, 4, "<!--") == 0) {
                Skip("-->");
                continue;
            }
            if (xml_.compare(pos_, 9, "<![CDATA[") == 0) {
                size_t end = xml_.find("]]>", pos_ + 9);
                if (end == std::string_view::npos) Malformed("an unfinished CDATA section");
                // CDATA is copied without decoding: "&amp;" in it means these five characters.
                Text = std::string(xml_.substr(pos_ + 9, end - pos_ - 9));
                pos_ = end + 3;
                return Kind::Text;
            }
            if (xml_.compare(pos_, 2, "<?") == 0) {
                Skip("?>");
                continue;
            }
            if (xml_.compare(pos_, 2, "<!") == 0) {
                Skip(">");
                continue;
            }
            if (xml_.compare(pos_, 2, "</") == 0) {
                size_t gt = xml_.find('>', pos_);
                if (gt == std::string_view::npos) Malformed("an unfinished end tag");
                // XML allows white space before the closing bracket, so "</a >" must give the same
                // name as "</a>" for the builder's comparison.
                Name = Trimmed(xml_.substr(pos_ + 2, gt - pos_ - 2));
                pos_ = gt + 1;
                return Kind::EndTag;
            }
            ReadStartTag();
            return Kind::StartTag;
        }
    }

    std::string_view Name;
    std::vector<XmlAttribute> Attributes;
    std::string Text;

    std::string Attribute(std::string_view name) const {
        for (const XmlAttribute& a : Attributes)
            if (a.Name == name) return a.Value;
        // A missing attribute and an empty one look the same to the caller.
        return {};
    }

  private:
    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    static std::string_view Trimmed(std::string_view s) {
        while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
        while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
        return s;
    }

    void Skip(std::string_view terminator) {
        size_t end = xml_.find(terminator, pos_);
        if (end == std::string_view::npos) Malformed("an unfinished comment or declaration");
        pos_ = end + terminator.size();
    }

    void ReadStartTag() {
        Attributes.clear();
        size_t i = pos_ + 1;
        size_t nameStart = i;
        while (i < xml_.size() && !IsSpace(xml_[i]) && xml_[i] != '>' && xml_[i] != '/') ++i;
        // A view into the scanned text and not a copy. The builder keeps such views on its stack,
        // so the XML must outlive the build.
        Name = xml_.substr(nameStart, i - nameStart);
        if (Name.empty()) Malformed("a tag without a name");
        for (;;) {
            while (i < xml_.size() && IsSpace(xml_[i])) ++i;
            if (i >= xml_.size()) Malformed("an unfinished tag");
            if (xml_[i] == '>') {
                pos_ = i + 1;
                return;
            }
            if (xml_[i] == '/') {
                if (i + 1 >= xml_.size() || xml_[i + 1] != '>') Malformed("a stray / in a tag");
                pos_ = i + 2;
                // Next returns the matching end tag on its following call, so the builder treats
                // "<a/>" and "<a></a>" alike.
                pendingEnd_ = true;
                return;
            }
            size_t attributeStart = i;
            while (i < xml_.size() && xml_[i] != '=' && !IsSpace(xml_[i]) && xml_[i] != '>') ++i;
            std::string_view attributeName = xml_.substr(attributeStart, i - attributeStart);
            while (i < xml_.size() && IsSpace(xml_[i])) ++i;
            if (i >= xml_.size() || xml_[i] != '=') Malformed("an attribute without a value");
            ++i;
            while (i < xml_.size() && IsSpace(xml_[i])) ++i;
            if (i >= xml_.size() || (xml_[i] != '"' && xml_[i] != '\''))
                Malformed("an unquoted attribute value");
            char quote = xml_[i];
            // Only the quote character that opened the value ends it, so the other kind may occur
            // inside.
            size_t close = xml_.find(quote, i + 1);
            if (close == std::string_view::npos) Malformed("an unfinished attribute value");
            Attributes.push_back({attributeName, DecodeEntities(xml_.substr(i + 1, close - i - 1))});
            i = close + 1;
        }
    }

    std::string_view xml_;
    size_t pos_ = 0;
    bool pendingEnd_ = false;
};

// A repetition count: a whole number from 1 up, at most `limit`; anything else counts once.
long RepeatCount(const std::string& text, long limit) {
    if (text.empty()) return 1;
    char* end = nullptr;
    // A number too large for long long comes back as its maximum and is then cut to `limit`. "3"
    // gives 3; "0", "-2" and "3x" give 1.
    long long n = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0' || n < 1) return 1;
    return static_cast<long>(std::min<long long>(n, limit));
}

std::string WithoutQuotes(std::string text) {
    // Strips one matching pair, as in "'Some Font'"; the length check keeps a lone quote character
    // from counting as both ends.
    if (text.size() >= 2 && (text.front() == '\'' || text.front() == '"') && text.back() == text.front())
        return text.substr(1, text.size() - 2);
    return text;
}

// Builds the document from the scanner's events.
class FlatOdsBuilder {
  public:
    FlatOdsDocument Build(std::string_view xml) {
        XmlScanner scanner(xml);
        for (;;) {
            XmlScanner::Kind kind = scanner.Next();
            if (kind == XmlScanner::Kind::End) break;
            if (kind == XmlScanner::Kind::StartTag) {
                // Pushed before StartElement and popped after EndElement, so an element sees the
                // same stack size at its start and its end. The depths stored below rely on this
                // to recognise their own end tag.
                stack_.push_back(scanner.Name);
                StartElement(scanner);
            } else if (kind == XmlScanner::Kind::EndTag) {
                if (stack_.empty() || stack_.back() != scanner.Name) Malformed("mismatched tags");
                EndElement(scanner.Name);
                stack_.pop_back();
            } else {
                TextNode(scanner.Text);
            }
        }
        if (!stack_.empty()) Malformed("an unfinished document");
        // The document is moved out and the other fields are not reset, so a builder serves for
        // one document only.
        return std::move(document_);
    }

  private:
    bool Inside(std::string_view name) const {
        // True at any depth, and also for the element just started, which is already on the stack.
        return std::find(stack_.begin(), stack_.end(), name) != stack_.end();
    }

    void StartElement(const XmlScanner& s) {
        const std::string_view name = s.Name;
        // Everything inside a cell goes to CellContentStart, so a table or style nested there
        // cannot disturb the outer table's counters.
        if (inCell_) {
            CellContentStart(s);
            return;
        }
        if (name == "config:config-item" && Inside("office:settings") &&
            s.Attribute("config:name") == "ActiveTable") {
            readingActiveTable_ = true;
            activeTableDepth_ = stack_.size();
            activeTableText_.clear();
        } else if (name == "style:font-face") {
            std::string family = WithoutQuotes(s.Attribute("svg:font-family"));
            std::string faceName = s.Attribute("style:name");
            // A face without a family stands for itself, so a lookup by its name still gives a
            // usable font name.
            document_.FontFaces[faceName] = family.empty() ? faceName : family;
        } else if (name == "style:style" && s.Attribute("style:family") == "table-cell") {
            styleName_ = s.Attribute("style:name");
            styleIsAutomatic_ = Inside("office:automatic-styles");
            inStyle_ = true;
            // Fetching the style also creates its entry. A style without a font of its own is
            // therefore still found later and leads on to its parent.
            FlatOdsDocument::CellStyle& style = CurrentStyle();
            style.Parent = s.Attribute("style:parent-style-name");
        } else if (name == "style:default-style" && s.Attribute("style:family") == "table-cell") {
            inDefaultStyle_ = true;
        } else if (name == "style:text-properties" && (inStyle_ || inDefaultStyle_)) {
            std::string font = s.Attribute("style:font-name");
            // The face name is preferred and the family given directly is the substitute. Both are
            // stored in the same field, because FontNameOfCell returns a name it finds no face for
            // unchanged.
            if (font.empty()) font = WithoutQuotes(s.Attribute("fo:font-family"));
            if (font.empty()) return;
            if (inStyle_)
                CurrentStyle().FontName = font;
            else
                document_.DefaultCellFont = font;
        } else if (name == "table:table" && !inTable_) {
            inTable_ = true;
            document_.Tables.emplace_back();
            document_.Tables.back().Name = s.Attribute("table:name");
            row_ = 1;
            column_ = 1;
        } else if (inTable_ && name == "table:table-column") {
            long n = RepeatCount(s.Attribute("table:number-columns-repeated"), MaximumSheetColumns);
            std::string style = s.Attribute("table:default-cell-style-name");
            // The run is cut at the sheet's edge. With a limit of 10, a run of 5 from column 8
            // keeps 10 - 8 + 1 = 3 columns; one starting beyond 10 is dropped.
            if (!style.empty() && column_ <= MaximumSheetColumns)
                Table().ColumnDefaultStyles.push_back(
                    {column_, std::min(n, MaximumSheetColumns - column_ + 1), std::string(), style});
            // Columns without a default style are not stored but still counted, or the styles
            // after them would land on the wrong columns.
            column_ += n;
        } else if (inTable_ && name == "table:table-row") {
            rowCount_ = RepeatCount(s.Attribute("table:number-rows-repeated"), MaximumSheetRows);
            rowCells_.clear();
            cellColumn_ = 1;
        } else if (inTable_ && (name == "table:table-cell" || name == "table:covered-table-cell")) {
            // Covered cells, hidden under a merged one, are read like others so that the cells
            // after them keep their column numbers.
            inCell_ = true;
            cellDepth_ = stack_.size();
            cellCount_ = RepeatCount(s.Attribute("table:number-columns-repeated"), MaximumSheetColumns);
            cellStyle_ = s.Attribute("table:style-name");
            cellFormula_ = s.Attribute("table:formula");
            cellValueType_ = s.Attribute("office:value-type");
            cellValue_ = s.Attribute("office:value");
            cellBoolean_ = s.Attribute("office:boolean-value");
            // One paragraph list serves all cells in turn, so the previous cell's text must go
            // before the new one is read.
            paragraphs_.clear();
            inParagraph_ = false;
        }
    }

    // Inside a cell only its paragraphs count (not, say, the text of a comment on the cell).
    void CellContentStart(const XmlScanner& s) {
        const std::string_view name = s.Name;
        if (!inParagraph_) {
            // Only a direct child of the cell counts. The paragraphs of a comment lie one level
            // deeper, inside the comment's element, and are passed over.
            if ((name == "text:p" || name == "text:h") && stack_.size() == cellDepth_ + 1) {
                inParagraph_ = true;
                paragraphDepth_ = stack_.size();
                paragraphs_.emplace_back();
            }
            return;
        }
        if (name == "text:s") {
            // The element stands for a number of blanks, one when no count is given. The cap keeps
            // a huge count from filling memory.
            long spaces = RepeatCount(s.Attribute("text:c"), 10000);
            paragraphs_.back().append(static_cast<size_t>(spaces), ' ');
        } else if (name == "text:tab") {
            paragraphs_.back() += '\t';
        } else if (name == "text:line-break") {
            paragraphs_.back() += '\n';
        }
    }

    void TextNode(const std::string& text) {
        // Text is appended and not assigned, because the scanner may deliver it in pieces, for
        // example around a CDATA section or an inline element.
        if (readingActiveTable_) activeTableText_ += text;
        if (inCell_ && inParagraph_) paragraphs_.back() += text;
    }

    void EndElement(std::string_view name) {
        if (inCell_) {
            // Compared by depth and not by name, so the end of an element nested in the paragraph
            // does not close it.
            if (inParagraph_ && stack_.size() == paragraphDepth_) inParagraph_ = false;
            if (stack_.size() == cellDepth_) EndCell();
            return;
        }
        if (readingActiveTable_ && stack_.size() == activeTableDepth_) {
            readingActiveTable_ = false;
            // The first setting that is not empty wins; later ones are ignored.
            if (document_.ActiveTable.empty()) document_.ActiveTable = activeTableText_;
        } else if (name == "style:style") {
            inStyle_ = false;
        } else if (name == "style:default-style") {
            inDefaultStyle_ = false;
        } else if (inTable_ && name == "table:table-row") {
            // A row without stored cells leaves no entry. The long repeated stretch of empty rows
            // that often fills up a sheet thus costs only the addition to row_ below.
            if (!rowCells_.empty() && row_ <= MaximumSheetRows)
                Table().Rows.push_back(
                    {row_, std::min(rowCount_, MaximumSheetRows - row_ + 1), std::move(rowCells_)});
            rowCells_.clear();
            // Advances by the whole repetition: a row at 4 repeated 3 times is one run covering 4
            // to 6, and the next row is 7.
            row_ += rowCount_;
        } else if (inTable_ && name == "table:table") {
            inTable_ = false;
        }
    }

    void EndCell() {
        inCell_ = false;
        std::string text;
        // The formula has precedence over its result. Next comes the stored value of a number, in
        // full precision and not as formatted: a percentage displayed as 50% gives "0.5". Only the
        // remaining types use the displayed paragraphs, joined by line feeds.
        if (!cellFormula_.empty()) {
            text = ShownFormula(cellFormula_);
        } else if ((cellValueType_ == "float" || cellValueType_ == "percentage" ||
                    cellValueType_ == "currency") &&
                   !cellValue_.empty()) {
            text = cellValue_;
        } else if (cellValueType_ == "boolean") {
            text = cellBoolean_ == "true" ? "TRUE" : "FALSE";
        } else {
            for (size_t i = 0; i < paragraphs_.size(); ++i) {
                if (i > 0) text += '\n';
                text += paragraphs_[i];
            }
        }
        // A cell with neither text nor style is not stored, only counted, so CellAt gives nullptr
        // for it. A cell with a style alone is kept for the font lookup.
        if ((!text.empty() || !cellStyle_.empty()) && cellColumn_ <= MaximumSheetColumns)
            rowCells_.push_back(
                {cellColumn_, std::min(cellCount_, MaximumSheetColumns - cellColumn_ + 1), text, cellStyle_});
        cellColumn_ += cellCount_;
    }

    SheetGrid& Table() { return document_.Tables.back(); }
    FlatOdsDocument::CellStyle& CurrentStyle() {
        // Automatic and named styles are kept apart because the same name may occur in both;
        // operator[] makes the entry on first use.
        return styleIsAutomatic_ ? document_.AutomaticStyles[styleName_] : document_.NamedStyles[styleName_];
    }

    FlatOdsDocument document_;
    std::vector<std::string_view> stack_;

    bool readingActiveTable_ = false;
    size_t activeTableDepth_ = 0;
    std::string activeTableText_;

    bool inStyle_ = false, styleIsAutomatic_ = false, inDefaultStyle_ = false;
    std::string styleName_;

    bool inTable_ = false;
    long row_ = 1, column_ = 1, rowCount_ = 1;
    std::vector<SheetGrid::CellRun> rowCells_;
    long cellColumn_ = 1, cellCount_ = 1;

    bool inCell_ = false, inParagraph_ = false;
    size_t cellDepth_ = 0, paragraphDepth_ = 0;
    std::string cellStyle_, cellFormula_, cellValueType_, cellValue_, cellBoolean_;
    std::vector<std::string> paragraphs_;
};

// The run among `runs` (sorted by their first index) that holds `index`.
template <typename Run, typename First, typename Count>
const Run* RunHolding(const std::vector<Run>& runs, long index, First first, Count count) {
    // upper_bound finds the first run starting after `index`, so only the one before it can hold
    // it. With runs 1 to 2 and 5 to 7, index 6 picks the second, as 6 < 5 + 3; index 4 picks the
    // first, fails 4 < 1 + 2 and gives nullptr, being in the gap.
    auto after = std::upper_bound(runs.begin(), runs.end(), index,
                                  [&](long i, const Run& run) { return i < run.*first; });
    if (after == runs.begin()) return nullptr;
    const Run& run = *(after - 1);
    return index < run.*first + run.*count ? &run : nullptr;
}

// A cell reference of an OpenDocument formula, without its brackets, as the spreadsheet shows it:
// ".A1:.B2" gives "A1:B2", "$Sheet2.A1" gives "Sheet2!A1".
std::string ShownReference(std::string_view reference) {
    std::string out;
    size_t start = 0;
    for (;;) {
        size_t colon = reference.find(':', start);
        std::string_view part =
            reference.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start);
        // A leading dot means the formula's own sheet, so only the cell is shown. Each side of a
        // range is handled alone: "$Sheet2.A1:.B2" becomes "Sheet2!A1:B2".
        if (!part.empty() && part.front() == '.') {
            out.append(part.substr(1));
        } else {
            // The last dot separates sheet and cell, since a sheet name may contain dots itself.
            size_t dot = part.rfind('.');
            if (dot == std::string_view::npos) {
                out.append(part);
            } else {
                std::string_view sheet = part.substr(0, dot);
                if (!sheet.empty() && sheet.front() == '$') sheet.remove_prefix(1);
                out.append(sheet);
                out += '!';
                out.append(part.substr(dot + 1));
            }
        }
        if (colon == std::string_view::npos) return out;
        out += ':';
        start = colon + 1;
    }
}

}  // namespace

const SheetGrid::CellRun* SheetGrid::CellAt(long row, long column) const {
    const RowRun* rowRun = RunHolding(Rows, row, &RowRun::FirstRow, &RowRun::Count);
    if (rowRun == nullptr) return nullptr;
    return RunHolding(rowRun->Cells, column, &CellRun::FirstColumn, &CellRun::Count);
}

std::string SheetGrid::ColumnDefaultStyle(long column) const {
    const CellRun* run = RunHolding(ColumnDefaultStyles, column, &CellRun::FirstColumn, &CellRun::Count);
    return run ? run->StyleName : std::string();
}

const SheetGrid* FlatOdsDocument::ActiveSheet() const {
    // When no active table is recorded, or none bears that name, the first sheet stands in;
    // nullptr means that there are no sheets.
    for (const SheetGrid& table : Tables)
        if (!ActiveTable.empty() && table.Name == ActiveTable) return &table;
    return Tables.empty() ? nullptr : &Tables.front();
}

std::string FlatOdsDocument::CellText(long row, long column) const {
    const SheetGrid* sheet = ActiveSheet();
    if (sheet == nullptr) return {};
    const SheetGrid::CellRun* cell = sheet->CellAt(row, column);
    // An empty result covers no sheet, no stored cell and a cell that has only a style.
    return cell ? cell->Text : std::string();
}

std::string FlatOdsDocument::FontNameOfCell(long row, long column) const {
    // Translates a face name to its family; a name without a face is returned as it is.
    auto family = [this](const std::string& font) {
        auto face = FontFaces.find(font);
        return face != FontFaces.end() ? face->second : font;
    };
    const SheetGrid* sheet = ActiveSheet();
    std::string style;
    if (sheet != nullptr) {
        const SheetGrid::CellRun* cell = sheet->CellAt(row, column);
        // The cell's own style comes first; without one, or when the cell was not stored, the
        // column's default style applies.
        style = cell && !cell->StyleName.empty() ? cell->StyleName : sheet->ColumnDefaultStyle(column);
    }
    if (style.empty()) style = "Default";
    std::set<std::string> seen;
    bool automaticAllowed = true;  // a parent is always a named style
    // Climbs from style to parent until one names a font. `seen` ends the climb when a name comes
    // up a second time, so styles that name each other as parents cannot loop for ever.
    while (!style.empty() && seen.insert(style).second) {
        const CellStyle* found = nullptr;
        if (automaticAllowed) {
            auto a = AutomaticStyles.find(style);
            if (a != AutomaticStyles.end()) found = &a->second;
        }
        if (found == nullptr) {
            auto n = NamedStyles.find(style);
            if (n != NamedStyles.end()) found = &n->second;
        }
        // An unknown style ends the search, and the document's default cell font is used.
        if (found == nullptr) break;
        if (!found->FontName.empty()) return family(found->FontName);
        style = found->Parent;
        automaticAllowed = false;
    }
    return family(DefaultCellFont);
}

FlatOdsDocument ReadFlatOds(std::string_view xml) { return FlatOdsBuilder().Build(xml); }

std::string ShownFormula(std::string_view odfFormula) {
    std::string_view f = odfFormula;
    // The namespace prefix of the formula language ("of:", "oooc:").
    size_t colon = f.find(':');
    // The prefix is cut only when lower-case letters alone stand before a colon that precedes the
    // equals sign. "of:=[.A1]" loses "of:"; in "=[.A1:.B2]" the colon comes after the sign and
    // belongs to the range.
    size_t equals = f.find('=');
    if (colon != std::string_view::npos && equals != std::string_view::npos && colon < equals &&
        std::all_of(f.begin(), f.begin() + colon, [](char c) { return c >= 'a' && c <= 'z'; }))
        f.remove_prefix(colon + 1);
    std::string out;
    bool inString = false, inReference = false;
    std::string reference;
    for (char c : f) {
        // Text in quotes is copied untouched, so semicolons and brackets in it survive. A doubled
        // quote inside a string ends it and at once begins it again, which copies both characters.
        if (inString) {
            out += c;
            if (c == '"') inString = false;
        } else if (inReference) {
            if (c == ']') {
                out += ShownReference(reference);
                inReference = false;
            } else {
                reference += c;
            }
        } else if (c == '"') {
            inString = true;
            out += c;
        } else if (c == '[') {
            inReference = true;
            reference.clear();
        } else if (c == ';') {
            // Outside strings and references the semicolon separates arguments:
            // "=SUM([.A1:.B2];3)" becomes "=SUM(A1:B2,3)".
            out += ',';
        } else {
            out += c;
        }
    }
    // A reference that is never closed is put back with its bracket, so no part of the formula is
    // lost.
    if (inReference) out += "[" + reference;
    return out;
}

}  // namespace kestov
