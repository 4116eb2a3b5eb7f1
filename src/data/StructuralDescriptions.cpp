// Structural descriptions: collecting the lists from the spreadsheet cells, sorting and checking
// them, the natural classes, and counting violations.
#include "data/StructuralDescriptions.h"

#include <algorithm>

#include "data/CurrentFile.h"
#include "platform/FileChannels.h"
#include "platform/TextEncoding.h"
#include "platform/UserInterface.h"

namespace kestov {

namespace {

const std::string LF = "\n";
const std::string LF2 = "\n\n";

const std::string kProblemInInputFile = "Sorry, but I've found a problem in your input file. ";
const std::string kExitAndChange =
    "Please exit Kestov, and change your input file.  Use the null symbol < to mark locations of insertion "
    "and "
    "deletion.  Then start Kestov and try again.";
// The length checks in CheckCandidateLengths share this text for winners and rivals, so both
// messages give the same reason for the refusal.
const std::string kSameLengthIntro =
    "You've included a structural description file that assesses Faithfulness violations.  For this to work, "
    "all "
    "candidates must have the same length as the input form.  ";

// The code points of a UTF-8 text; a byte that starts no valid sequence stands for itself.
std::u32string CodePoints(std::string_view text) {
    // Each pass below consumes at least one byte and adds one code point, so the result is never
    // longer than the input and the reserved space is enough.
    std::u32string out;
    out.reserve(text.size());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many continuation bytes must follow. A byte from 0x80 to 0xBF
        // fits none of the masks and yields -1, because it cannot begin a sequence.
        const int extra = c < 0x80             ? 0
                          : (c & 0xE0) == 0xC0 ? 1
                          : (c & 0xF0) == 0xE0 ? 2
                          : (c & 0xF8) == 0xF0 ? 3
                                               : -1;
        char32_t code = c;
        // A sequence cut off by the end of the text is refused here, before the loop below could
        // read past the last byte.
        bool valid = extra >= 0 && i + static_cast<size_t>(extra) < n;
        if (valid && extra > 0) {
            // The mask keeps the payload bits of the lead byte: five for one extra byte, four for
            // two, three for three. For the bytes C3 A9 the lead gives 3, and the loop then forms
            // (3 << 6) | 0x29 = 0xE9.
            code = c & (0x3F >> extra);
            for (int k = 1; k <= extra; ++k) {
                const unsigned char next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
                if ((next & 0xC0) != 0x80) {
                    valid = false;
                    break;
                }
                code = (code << 6) | (next & 0x3F);
            }
        }
        if (valid) {
            out += code;
            i += static_cast<size_t>(extra) + 1;
        } else {
            // Just this one byte is consumed, so decoding resumes at the very next byte and a
            // valid sequence after a stray byte is still recognised.
            out += static_cast<char32_t>(c);
            ++i;
        }
    }
    return out;
}

// Turns decoded characters back into the string form used as the key for class names. Gathering
// and matching both build their keys through this function, so the two agree.
std::string Utf8(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) out += Utf8FromCodePoint(c);
    return out;
}

// Lengths are signed on purpose: expressions such as the text length less the pattern length plus
// 1 may fall below 1, which must end a loop at once instead of wrapping to a huge unsigned number.
long LengthOf(const std::u32string& text) { return static_cast<long>(text.size()); }

// The list a heading opens (1 or 2) and the type it gives (1 input-output, 2 group); 0 for a pattern.
int HeadingList(const std::string& item, long& type) {
    // The whole cell must equal a heading, apart from letter case. "INPUT" opens list 1, while
    // "Input " with a trailing space is taken as a pattern.
    const std::string lower = LowerCaseAscii(item);
    // The comma operator sets the type first and then returns the list number, so "Group 1" gives
    // type 2 and list 1.
    if (lower == "group1" || lower == "group 1") return type = 2, 1;
    if (lower == "group2" || lower == "group 2") return type = 2, 2;
    if (lower == "input") return type = 1, 1;
    if (lower == "output") return type = 1, 2;
    // The type is left untouched here, so the caller sets it to 0 beforehand and reads it only
    // when a list number comes back.
    return 0;
}

// The accessors return references, so an item out of range needs an object that outlives the call.
// A temporary string would leave the caller with a dangling reference.
const std::string kEmpty;

}  // namespace

// The empty text passes because no character fails the test. CollectStructuralDescriptions relies
// on this to treat blank cells as part of a column of counts.
bool IsAllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Indexing starts at 1, and a count of 0 or less gives True without touching the list. The caller
// must keep the count within the list's bounds.
bool AllEntriesAreDigits(const Array1<std::string>& list, long count) {
    for (long i = 1; i <= count; ++i)
        if (!IsAllDigits(list(i))) return false;
    return true;
}

// Signs, exponents and commas are refused. "1.5" passes, while "1.2.3" fails at its second period.
bool IsUnsignedDecimalOrEmpty(std::string_view text) {
    long periods = 0;
    for (char c : text) {
        if (c == '.') {
            if (++periods > 1) return false;
        } else if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// A class reference takes four characters, the backslash and three of the name, but stands for one
// segment. "a\vowt" has six characters and one backslash, so its length is 6 - 3 = 3. An
// incomplete reference can give a result below 1, which the counting methods skip.
long DescriptionLength(std::string_view pattern) {
    return CharLength(pattern) - 3 * static_cast<long>(std::count(pattern.begin(), pattern.end(), '\\'));
}

// Working byte by byte cannot damage other characters, since in UTF-8 the byte for "<" never
// occurs inside a longer sequence.
std::string RemoveNullSymbols(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != '<') out += c;
    return out;
}

// The user interface is held by reference and must outlive this object. The folder is joined
// directly to the class name later, so it needs its trailing separator.
StructuralDescriptions::StructuralDescriptions(UserInterface& ui, std::string naturalClassFolder,
                                               std::string supportContact)
    : ui_(ui),
      naturalClassFolder_(std::move(naturalClassFolder)),
      supportContact_(std::move(supportContact)) {}

// The order matters. Class names are found in the collected items, sorting needs the faithfulness
// flags, and the length check needs both flags and items. Counting comes last because it depends
// on equal lengths and complete class tables, which the earlier steps establish or else end the
// program.
void StructuralDescriptions::ComputeViolationsFromStructuralDescriptions(
    const DataSet& data, const Array2<std::string>& StructuralDescriptionCell,
    long NumberOfStructuralDescriptionRows) {
    TakeTheDataSet(data, StructuralDescriptionCell, NumberOfStructuralDescriptionRows);
    CollectStructuralDescriptions();
    ReadNaturalClassFiles();
    SetFaithfulnessFlags();
    SortFaithfulnessDescriptions();
    CheckCandidateLengths(data.InputForm, data.Winner, data.Rival, data.NumberOfRivals);
    CheckStructuralDescriptions();
    AssessStructuralDescriptionViolations(data.InputForm, data.Winner, data.NumberOfRivals);
}

void StructuralDescriptions::TakeTheDataSet(const DataSet& data,
                                            const Array2<std::string>& StructuralDescriptionCell,
                                            long NumberOfStructuralDescriptionRows) {
    numberOfConstraints_ = data.NumberOfConstraints;
    constraintName_ = data.ConstraintName;
    abbrev_ = data.Abbrev;
    numberOfForms_ = data.NumberOfForms;
    rival_ = data.Rival;
    // The results begin as copies of the existing counts, and assessment overwrites only the
    // columns that have descriptions. Counts entered by hand in the other columns therefore
    // survive.
    ComputedWinnerViolations = data.WinnerViolations;
    ComputedRivalViolations = data.RivalViolations;
    // Only the address of the cell table is kept, so the caller's table must stay alive until
    // CollectStructuralDescriptions has run.
    cells_ = &StructuralDescriptionCell;
    // Rows and constraints beyond the cell table have no descriptions.
    rows_ = std::min(NumberOfStructuralDescriptionRows, StructuralDescriptionCell.UBound(2));
    // One extra entry lets the constraint number serve directly as the index. Fresh entries also
    // clear the lists, types and flags of an earlier run.
    lists_.assign(static_cast<size_t>(std::max(0L, numberOfConstraints_)) + 1, ConstraintLists{});
    // The unused entry at index 0 makes the first class number 1 and lets NumberOfNaturalClasses
    // subtract one, giving 0 before any name is gathered.
    naturalClassName_.assign(1, std::string());
    naturalClassMember_.assign(1, {});
    naturalClassMemberText_.assign(1, {});
    naturalClassNumber_.clear();
}

void StructuralDescriptions::CollectStructuralDescriptions() {
    const Array2<std::string>& cell = *cells_;
    // Constraints to the right of the cell table have no column to read and keep their empty
    // lists.
    const long describedConstraints = std::min(numberOfConstraints_, cell.UBound(1));
    for (long k = 1; k <= describedConstraints; ++k) {
        std::vector<std::string>& items = lists_[static_cast<size_t>(k)].Items;
        items.clear();
        bool allDigits = true;
        // One cell that is not all digits turns the whole column into descriptions. "1", "0", ""
        // stays a column of counts, while "3", "ab" becomes a list of two items, the "3" included.
        for (long row = 1; row <= rows_ && allDigits; ++row) allDigits = IsAllDigits(cell(k, row));
        if (allDigits) continue;
        for (long row = 1; row <= rows_; ++row) {
            if (cell(k, row).empty()) {
                // Blank cells may only trail the list. "ab", "cd", "" yields two items, whereas
                // "ab", "", "cd" is reported as a gap. A blank first row above a filled one is a
                // gap too.
                for (long later = row + 1; later <= rows_; ++later) {
                    if (!cell(k, later).empty())
                        ReportStructuralDescriptionError(
                            "For the constraint " + constraintName_(k) +
                            ", there is a gap in the column of structural descriptions, "
                            "which Kestov can't handle.");
                }
                break;
            }
            items.push_back(cell(k, row));
        }
    }
}

// Works in two passes: the first gathers each distinct class name from the lists, the second reads
// one file per name. A class used by several constraints is therefore read once.
void StructuralDescriptions::ReadNaturalClassFiles() {
    for (long k = 1; k <= numberOfConstraints_; ++k) {
        for (const std::string& item : lists_[static_cast<size_t>(k)].Items) {
            const std::u32string characters = CodePoints(item);
            const long length = LengthOf(characters);
            for (long p = 1; p <= length; ++p) {
                if (characters[static_cast<size_t>(p - 1)] != U'\\') continue;
                // Three characters must follow the backslash. In a five-character item, one at
                // position 2 is accepted (2 > 2 is false) and one at position 3 is refused. The
                // test must precede the extraction below, which takes those three characters.
                if (p > length - 3)
                    ReportStructuralDescriptionError(
                        "Back slashes in input files must precede three-letter sequences designating file "
                        "names for "
                        "natural class files." +
                        LF2 + "But in your input file, this is not so for the entry:" + LF2 + "    " + item);
                // Position p counts from 1 while the offset counts from 0, so p is already the
                // offset of the character after the backslash.
                std::string name = Utf8(characters.substr(static_cast<size_t>(p), 3));
                if (naturalClassNumber_.count(name) == 0) {
                    naturalClassName_.push_back(name);
                    // The name has just been appended after the unused entry 0, so the size less
                    // one is its number: the first name gets 1. Numbers follow the order of first
                    // appearance.
                    naturalClassNumber_[name] = static_cast<long>(naturalClassName_.size()) - 1;
                }
            }
        }
    }
    // The tables are sized once all names are known, so the same class number indexes the name,
    // its decoded members and its text lines.
    naturalClassMember_.assign(naturalClassName_.size(), {});
    naturalClassMemberText_.assign(naturalClassName_.size(), {});
    for (size_t n = 1; n < naturalClassName_.size(); ++n) {
        const std::string& name = naturalClassName_[n];
        const std::string path = naturalClassFolder_ + name + ".txt";
        // A name holding a separator or a NUL would lead out of the folder: no such class file.
        const bool nameable = name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
        // The name test comes first, so a name that could not be a plain file name is never looked
        // up on disk.
        if (!nameable || !FileExists(path)) {
            ui_.MsgBox(
                "Sorry, but I've found a problem.  Your input file requires that the directory " + LF2 +
                    "    " + naturalClassFolder_ + LF2 +
                    "contain a natural-class file (list of sounds) named" + LF2 + "    " + name + ".txt" +
                    LF2 +
                    "But I can't find this file.  Please install or create this file, or change your input "
                    "file, before proceeding further.",
                MsgBoxButtons::OK, MsgBoxIcon::Critical);
            ui_.RunExitCommand();
        }
        // Every line is a member as it stands; a class may hold any number of them.
        naturalClassMemberText_[n] = ReadTextFileLines(path);
        // Members are kept twice: decoded for matching, and as read for the NaturalClassMember
        // accessor. Both tables keep the file's line order.
        for (const std::string& line : naturalClassMemberText_[n])
            naturalClassMember_[n].push_back(CodePoints(line));
    }
}

// The flag depends on the full constraint name alone, not on whether the column holds
// descriptions. Later steps therefore test both the flag and the item list.
void StructuralDescriptions::SetFaithfulnessFlags() {
    for (long k = 1; k <= numberOfConstraints_; ++k)
        lists_[static_cast<size_t>(k)].Faithful = FaithfulnessConstraint(constraintName_(k));
}

// Reads each faithfulness column from top to bottom, with a heading deciding where the patterns
// after it go. The column Input, a, b, Output, e, i gives list 1 = {a, b}, list 2 = {e, i} and
// type 1.
void StructuralDescriptions::SortFaithfulnessDescriptions() {
    for (long k = 1; k <= numberOfConstraints_; ++k) {
        ConstraintLists& lists = lists_[static_cast<size_t>(k)];
        if (lists.Items.empty()) continue;
        // No headings are looked for in a markedness column, so a cell reading "Input" there is an
        // ordinary pattern.
        if (!lists.Faithful) {
            lists.Markedness = lists.Items;
            continue;
        }
        int currentList = 0;
        long currentType = 0;
        for (const std::string& item : lists.Items) {
            long type = 0;
            if (int list = HeadingList(item, type)) {
                currentList = list;
                currentType = type;
                continue;
            }
            // List 0 means that no heading has been seen yet in this column, so it cannot be told
            // which side of the comparison the pattern belongs to.
            if (currentList == 0) {
                ui_.MsgBox(
                    kProblemInInputFile + LF2 +
                        "You've included in the structural description file an entry for a Faithfulness "
                        "constraint.  In all such entries, each list of violation strings must be preceded "
                        "by "
                        "either Group1, Group2, Input, or Output.  But for the constraint " +
                        abbrev_(k) + ", the string " + LF2 + item + LF2 +
                        " is not preceded by any of these four. " + LF2 + kExitAndChange,
                    MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
                ui_.RunExitCommand();
            }
            lists.Faithfulness[currentList].push_back(item);
            // The type is set only together with a stored pattern. A column made up of headings
            // alone therefore keeps type 0 and two empty lists.
            lists.Type = currentType;
        }
    }
}

// Faithfulness patterns are compared at equal positions in input and candidate, which means
// something only if the two line up. The null symbol takes up a position for this purpose: the
// input "ab<" lines up with the candidate "abc".
void StructuralDescriptions::CheckCandidateLengths(const Array1<std::string>& InputForm,
                                                   const Array1<std::string>& Winner,
                                                   const Array2<std::string>& Rival,
                                                   const Array1<long>& NumberOfRivals) {
    bool anyDescribedFaithfulness = false;
    for (long k = 1; k <= numberOfConstraints_ && !anyDescribedFaithfulness; ++k)
        anyDescribedFaithfulness = IsFaithfulness(k) && NumberOfDescriptions(k) > 0;
    // Markedness counts look at the candidate alone, so without a described faithfulness
    // constraint differing lengths do no harm.
    if (!anyDescribedFaithfulness) return;
    for (long f = 1; f <= numberOfForms_; ++f) {
        const long inputLength = CharLength(InputForm(f));
        if (CharLength(Winner(f)) != inputLength) {
            ui_.MsgBox(kProblemInInputFile + LF2 + kSameLengthIntro + "But the following input form:  " +
                           LF2 + InputForm(f) + LF2 + "is not the same length as its surface form:  " + LF2 +
                           Winner(f) + LF2 + kExitAndChange,
                       MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
            ui_.RunExitCommand();
        }
        for (long r = 1; r <= NumberOfRivals(f); ++r) {
            if (CharLength(Rival(f, r)) != inputLength) {
                ui_.MsgBox(kProblemInInputFile + LF2 + kSameLengthIntro +
                               "But the following rival candidate:  " + LF2 + "    " + Rival(f, r) + LF2 +
                               "is not the same length as its input form:  " + LF2 + "    " + InputForm(f) +
                               LF2 + LF + kExitAndChange,
                           MsgBoxButtons::OK, MsgBoxIcon::Exclamation);
                ui_.RunExitCommand();
            }
        }
    }
}

void StructuralDescriptions::CheckStructuralDescriptions() {
    // 1. A faithfulness constraint needs patterns in both of its lists.
    for (long k = 1; k <= numberOfConstraints_; ++k) {
        const ConstraintLists& lists = lists_[static_cast<size_t>(k)];
        // Type 0 means that no pattern was stored under a heading, so there is no one-sided pair
        // to report.
        if (!lists.Faithful || lists.Type == 0) continue;
        const bool first = !lists.Faithfulness[1].empty(), second = !lists.Faithfulness[2].empty();
        const std::string head = "You've got a Faithfulness constraint, " + constraintName_(k);
        if (first && !second)
            ReportStructuralDescriptionError(
                head + (lists.Type == 1
                            ? ", that lists structural descriptions only for the input, not the output."
                            : ", that lists structural descriptions only for the first, not the second "
                              "group of sounds involved."));
        if (!first && second)
            ReportStructuralDescriptionError(
                head + (lists.Type == 1
                            ? ", that lists structural descriptions only for the output, not the input."
                            : ", that lists structural descriptions only for the second, not the first "
                              "group of sounds involved."));
    }
    // 2. All patterns of a faithfulness constraint are as long as the first of list 1.
    for (long k = 1; k <= numberOfConstraints_; ++k) {
        const ConstraintLists& lists = lists_[static_cast<size_t>(k)];
        if (!lists.Faithful || lists.Items.empty()) continue;
        const std::string firstPattern =
            lists.Faithfulness[1].empty() ? std::string() : lists.Faithfulness[1].front();
        // After the first test, an empty list 1 implies an empty list 2, so the length 0 is then
        // compared with nothing.
        const long length = lists.Faithfulness[1].empty() ? 0 : DescriptionLength(firstPattern);
        for (int list = 1; list <= 2; ++list) {
            for (const std::string& pattern : lists.Faithfulness[list]) {
                // Lengths are compared in segments, not characters: "\vow" and "a" both measure 1
                // and may stand together. AlignedCount uses the length of the list 1 pattern for
                // its list 2 partner and relies on this equality.
                if (DescriptionLength(pattern) != length)
                    ReportStructuralDescriptionError(
                        "The strings used in formalizing Faithfulness constraints must all be the same "
                        "length. "
                        "But for the constraint" +
                        LF2 + "   " + constraintName_(k) + LF2 +
                        "I've found a difference in length between the following two strings:" + LF2 + "   " +
                        firstPattern + "   " + pattern);
            }
        }
    }
    // 3. No pattern twice in one list.
    auto checkRepeats = [this](long k, const std::vector<std::string>& list) {
        // Each pair is compared once, on its exact text. A literal sound and a class that contains
        // it are different patterns here, and a candidate matching both is counted for both.
        for (size_t i = 0; i < list.size(); ++i)
            for (size_t j = i + 1; j < list.size(); ++j)
                if (list[i] == list[j])
                    ReportStructuralDescriptionError("The constraint" + LF2 + "   " + constraintName_(k) +
                                                     LF2 +
                                                     "includes a repeated item in its list of cases.  This "
                                                     "will cause single violations to be "
                                                     "counted multiple times." +
                                                     LF2 + "The repeated item is:" + LF2 + "   " + list[i]);
    };
    for (long k = 1; k <= numberOfConstraints_; ++k) {
        const ConstraintLists& lists = lists_[static_cast<size_t>(k)];
        if (lists.Faithful) {
            checkRepeats(k, lists.Faithfulness[1]);
            checkRepeats(k, lists.Faithfulness[2]);
        } else {
            checkRepeats(k, lists.Markedness);
        }
    }
    // 4. No pattern in both lists of a faithfulness constraint.
    for (long k = 1; k <= numberOfConstraints_; ++k) {
        // As with repeats, the comparison is on exact text, and it needs the sorted lists because
        // the headings are no longer in them.
        const ConstraintLists& lists = lists_[static_cast<size_t>(k)];
        if (!lists.Faithful) continue;
        for (const std::string& first : lists.Faithfulness[1])
            for (const std::string& second : lists.Faithfulness[2])
                if (first == second)
                    ReportStructuralDescriptionError("The Faithfulness constraint" + LF2 + "   " +
                                                     constraintName_(k) + LF2 +
                                                     "includes an identical item in both of its lists.  For "
                                                     "this item, it therefore will penalize "
                                                     "Faithfulness." +
                                                     LF2 +
                                                     "(If you truly want to use a constraint that does this, "
                                                     "please enter the violations by hand "
                                                     "in the input file.  Kestov is designed to treat such "
                                                     "cases as errors, in order to protect "
                                                     "the user.)" +
                                                     LF2 + "The repeated item is:" + LF2 + "   " + first);
    }
}

void StructuralDescriptions::AssessStructuralDescriptionViolations(const Array1<std::string>& InputForm,
                                                                   const Array1<std::string>& Winner,
                                                                   const Array1<long>& NumberOfRivals) {
    // The brackets turn the edges of a form into characters that patterns can match: in "[pata]"
    // the pattern "a]" fits only the final a. Input and candidate are both enclosed, so their
    // positions remain aligned.
    auto enclosed = [](const std::string& form) { return "[" + form + "]"; };
    // Runs one counting function over the winner and the existing rivals of each form, replacing
    // the whole column of constraint k. Rival entries beyond a form's own number of rivals keep
    // their copied values.
    auto eachCandidate = [&](long k, auto count) {
        for (long f = 1; f <= numberOfForms_; ++f) {
            const std::string input = enclosed(InputForm(f));
            ComputedWinnerViolations(f, k) = count(input, enclosed(Winner(f)));
            for (long r = 1; r <= NumberOfRivals(f); ++r)
                ComputedRivalViolations(f, r, k) = count(input, enclosed(rival_(f, r)));
        }
    };
    for (long k = 1; k <= numberOfConstraints_; ++k) {
        const ConstraintLists& lists = lists_[static_cast<size_t>(k)];
        // Without items the column is left alone, which preserves the counts copied from the data
        // set. A column with headings only does have items, so its counts are replaced by 0.
        if (!lists.Faithful || lists.Items.empty()) continue;
        eachCandidate(k, [&](const std::string& input, const std::string& candidate) {
            return lists.Type == 1 ? CountInputOutputViolations(input, candidate, k)
                                   : CountGroupViolations(input, candidate, k);
        });
    }
    for (long k = 1; k <= numberOfConstraints_; ++k) {
        const ConstraintLists& lists = lists_[static_cast<size_t>(k)];
        if (lists.Faithful || lists.Items.empty()) continue;
        // For a markedness constraint the sorted list is a plain copy of the items, so the item
        // count is also the number of patterns.
        const long count = static_cast<long>(lists.Items.size());
        eachCandidate(k, [&](const std::string&, const std::string& candidate) {
            return CountMarkednessViolations(candidate, k, count);
        });
    }
}

// Callers go straight on after this call as if the fault were absent; ReadNaturalClassFiles, for
// one, extracts the class name next. The final throw keeps the promise not to return even if the
// Exit command comes back.
void StructuralDescriptions::ReportStructuralDescriptionError(const std::string& text) {
    ui_.MsgBox(
        kProblemInInputFile + LF2 + text + LF2 +
            "Please exit Kestov and make the needed changes in your input file.  Then restart Kestov and try "
            "again.",
        MsgBoxButtons::OK, MsgBoxIcon::Critical);
    ui_.RunExitCommand();
    throw ProgramEnded{};  // the Exit command does not return
}

long StructuralDescriptions::NaturalClassIndex(const std::string& name) {
    // A lookup with find leaves the map unchanged for an unknown name. The subscript operator
    // would insert it with number 0, the unused entry.
    auto found = naturalClassNumber_.find(name);
    if (found != naturalClassNumber_.end()) return found->second;
    ui_.MsgBox("Bug in program, can't find a natural class filename.  Contact " + supportContact_,
               MsgBoxButtons::OK, MsgBoxIcon::Critical);
    ui_.EndProgram();
    throw ProgramEnded{};  // ending the program does not return
}

// The pattern need not use up the piece: "a" matches the piece "ab", and an empty pattern matches
// any piece.
bool StructuralDescriptions::DescriptionMatches(std::string_view pattern, std::string_view piece) {
    const std::u32string text = CodePoints(piece);
    return MatchesAt(CodePoints(pattern), text, 1, LengthOf(text));
}

// Whether `pattern` matches the `length` characters of `text` from position `start` (from 1). A
// segment that would fall outside that piece or outside the text is no match.
bool StructuralDescriptions::MatchesAt(const std::u32string& pattern, const std::u32string& text, long start,
                                       long length) {
    // The window ends at the nearer of its own last character and the end of the text, so a start
    // close to the end cannot lead to a read outside the text.
    const long end = std::min(start + length - 1, LengthOf(text));
    long s = 0;  // segments matched so far
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Pattern index and text position advance separately, because a class reference takes four
        // pattern characters but one text character. For "\vowt" at start 2 of "[at]", with a in
        // class vow, the reference is tested against position 2 and the t against position 3.
        const long position = start + s;
        if (position > end || position < 1) return false;
        const char32_t character = text[static_cast<size_t>(position - 1)];
        if (pattern[i] == U'\\') {
            // A reference cut short at the end of the pattern counts as no match.
            // DescriptionMatches accepts patterns that never went through the check in
            // ReadNaturalClassFiles.
            if (i + 3 >= pattern.size()) return false;
            const long n = NaturalClassIndex(Utf8(pattern.substr(i + 1, 3)));
            const std::vector<std::u32string>& members = naturalClassMember_[static_cast<size_t>(n)];
            // Only members of exactly one code point can match. Blank lines and longer entries of
            // a class file stay in the table without effect here.
            const bool member = std::any_of(
                members.begin(), members.end(),
                [character](const std::u32string& m) { return m.size() == 1 && m[0] == character; });
            if (!member) return false;
            // Skips the three name characters; the loop's own increment then steps past the
            // backslash.
            i += 3;
        } else if (pattern[i] != character) {
            return false;
        }
        ++s;
    }
    return true;
}

long StructuralDescriptions::CountMarkednessViolations(const std::string& candidate, long constraint,
                                                       long count) {
    // Removing the null symbols first makes the sounds around a deletion neighbours: "[a<t]"
    // becomes "[at]" and matches the pattern "at". A pattern containing "<" itself finds nothing
    // here.
    const std::u32string text = CodePoints(RemoveNullSymbols(candidate));
    const ConstraintLists& lists = Lists(constraint);
    long violations = 0;
    for (long i = 1; i <= count && i <= static_cast<long>(lists.Markedness.size()); ++i) {
        const std::string& pattern = lists.Markedness[static_cast<size_t>(i - 1)];
        const long a = DescriptionLength(pattern);
        if (a < 1) continue;  // a pattern of no segments matches nowhere
        const std::u32string segments = CodePoints(pattern);
        // Every start that leaves room for the pattern is tried, so overlapping matches all count:
        // "aa" in "[aaa]" matches at 2 and 3 and gives two violations. If the pattern is longer
        // than the text, the limit is below 1 and the loop does not run.
        for (long j = 1; j <= LengthOf(text) - a + 1; ++j)
            if (MatchesAt(segments, text, j, a)) ++violations;
    }
    return violations;
}

// Each list 1 pattern matched in `first` at a position, times the list 2 patterns matched in
// `second` at that same position, over positions 1 .. positions less the pattern's length plus 1.
long StructuralDescriptions::AlignedCount(const std::u32string& first, const std::u32string& second,
                                          long positions, long constraint) {
    const ConstraintLists& lists = Lists(constraint);
    std::vector<std::u32string> secondPatterns;
    // The list 2 patterns are decoded once in advance, since they may be tried again at many
    // positions.
    for (const std::string& q : lists.Faithfulness[2]) secondPatterns.push_back(CodePoints(q));
    long violations = 0;
    for (const std::string& p : lists.Faithfulness[1]) {
        const long a = DescriptionLength(p);
        if (a < 1) continue;
        const std::u32string segments = CodePoints(p);
        for (long j = 1; j <= positions - a + 1; ++j) {
            if (!MatchesAt(segments, first, j, a)) continue;
            // Each list 2 pattern that fits adds one violation. With lists {a} and {e, i}, input
            // "[ab]" and candidate "[eb]", position 2 matches a and e, giving 1.
            for (const std::u32string& q : secondPatterns)
                if (MatchesAt(q, second, j, a)) ++violations;
        }
    }
    return violations;
}

// Only the change from list 1 in the input to list 2 in the candidate counts. With lists {a} and
// {e}, a becoming e is one violation and e becoming a is none.
long StructuralDescriptions::CountInputOutputViolations(const std::string& input,
                                                        const std::string& candidate, long constraint) {
    const std::u32string in = CodePoints(input), out = CodePoints(candidate);
    return AlignedCount(in, out, LengthOf(in), constraint);
}

long StructuralDescriptions::CountGroupViolations(const std::string& input, const std::string& candidate,
                                                  long constraint) {
    const std::u32string in = CodePoints(input), out = CodePoints(candidate);
    // The second call swaps the texts and so counts the reverse change: with lists {a} and {e}, e
    // becoming a gives 0 + 1 = 1. The input's length serves both calls because
    // CheckCandidateLengths has made the two forms equally long.
    return AlignedCount(in, out, LengthOf(in), constraint) + AlignedCount(out, in, LengthOf(in), constraint);
}

// The accessors by constraint all go through this range check. A number out of range, 0 included,
// gets an empty set of lists, from which they return 0, False or the empty text.
const StructuralDescriptions::ConstraintLists& StructuralDescriptions::Lists(long constraint) const {
    static const ConstraintLists none;
    if (constraint < 1 || static_cast<size_t>(constraint) >= lists_.size()) return none;
    return lists_[static_cast<size_t>(constraint)];
}

long StructuralDescriptions::NumberOfDescriptions(long constraint) const {
    return static_cast<long>(Lists(constraint).Items.size());
}

// The returned reference points into the stored lists and stays valid only until TakeTheDataSet
// rebuilds them.
const std::string& StructuralDescriptions::StructuralDescription(long constraint, long item) const {
    const auto& items = Lists(constraint).Items;
    return item >= 1 && item <= static_cast<long>(items.size()) ? items[static_cast<size_t>(item - 1)]
                                                                : kEmpty;
}

const std::string& StructuralDescriptions::MarkednessDescription(long constraint, long item) const {
    const auto& items = Lists(constraint).Markedness;
    return item >= 1 && item <= static_cast<long>(items.size()) ? items[static_cast<size_t>(item - 1)]
                                                                : kEmpty;
}

long StructuralDescriptions::NumberOfMarkednessDescriptions(long constraint) const {
    return static_cast<long>(Lists(constraint).Markedness.size());
}

const std::string& StructuralDescriptions::FaithfulnessDescription(long constraint, long item,
                                                                   int list) const {
    // The list number is tested before it is used as an array index. Slot 0 exists but is never
    // filled, so that the numbers 1 and 2 index directly.
    if (list < 1 || list > 2) return kEmpty;
    const auto& items = Lists(constraint).Faithfulness[list];
    return item >= 1 && item <= static_cast<long>(items.size()) ? items[static_cast<size_t>(item - 1)]
                                                                : kEmpty;
}

long StructuralDescriptions::NumberOfFaithfulnessDescriptions(long constraint, int list) const {
    if (list < 1 || list > 2) return 0;
    return static_cast<long>(Lists(constraint).Faithfulness[list].size());
}

// The result is 0 for a markedness constraint, for one without descriptions and for a column of
// headings alone; 1 means input-output and 2 means group.
long StructuralDescriptions::FaithfulnessType(long constraint) const { return Lists(constraint).Type; }

bool StructuralDescriptions::IsFaithfulness(long constraint) const { return Lists(constraint).Faithful; }

const std::string& StructuralDescriptions::NaturalClassName(long naturalClass) const {
    return naturalClass >= 1 && static_cast<size_t>(naturalClass) < naturalClassName_.size()
               ? naturalClassName_[static_cast<size_t>(naturalClass)]
               : kEmpty;
}

// Counts the lines of the class file as read, including those that cannot match a single
// character.
long StructuralDescriptions::NaturalClassSize(long naturalClass) const {
    return naturalClass >= 1 && static_cast<size_t>(naturalClass) < naturalClassMemberText_.size()
               ? static_cast<long>(naturalClassMemberText_[static_cast<size_t>(naturalClass)].size())
               : 0;
}

// The member number comes first and the class number second. The class is checked before its list
// is taken, then the member is checked against that list.
const std::string& StructuralDescriptions::NaturalClassMember(long member, long naturalClass) const {
    if (naturalClass < 1 || static_cast<size_t>(naturalClass) >= naturalClassMemberText_.size())
        return kEmpty;
    const auto& members = naturalClassMemberText_[static_cast<size_t>(naturalClass)];
    return member >= 1 && member <= static_cast<long>(members.size())
               ? members[static_cast<size_t>(member - 1)]
               : kEmpty;
}

}  // namespace kestov
