// Structural descriptions: violation counts computed from the lists of patterns that a spreadsheet
// input file may hold in a constraint's column instead of counts. A pattern is a sequence of
// literal characters and natural-class references (a backslash and a three-character class name,
// whose members are listed in NatClasses/<name>.txt); "<" marks insertion and deletion, "[" and "]"
// the edges of a form. Markedness constraints count matches in the candidate; faithfulness
// constraints count aligned matches in input and candidate under the headings Input/Output
// (one direction) or Group1/Group2 (both directions). Every fault in the lists ends the program.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/DataSet.h"
#include "data/KestovArray.h"

namespace kestov {

class UserInterface;

// True when every character is one of "0" to "9"; True for the empty text.
bool IsAllDigits(std::string_view text);
// True when IsAllDigits holds for list(1 .. count).
bool AllEntriesAreDigits(const Array1<std::string>& list, long count);
// True when every character is a digit or ".", with at most one "."; True for "" and ".".
bool IsUnsignedDecimalOrEmpty(std::string_view text);
// The length of a pattern in segments: its characters less 3 for every backslash.
long DescriptionLength(std::string_view pattern);
// `text` with every null symbol "<" deleted.
std::string RemoveNullSymbols(std::string_view text);

class StructuralDescriptions {
  public:
    // `naturalClassFolder` is the folder of the natural-class files, with its trailing separator.
    StructuralDescriptions(UserInterface& ui, std::string naturalClassFolder, std::string supportContact);

    // The driver: takes the data set (winners already chosen) and the constraint columns' cells
    // (constraint, row 1 .. rows) and leaves the counts in ComputedWinnerViolations and
    // ComputedRivalViolations: copies of the data set's counts whose described columns are
    // replaced by computed ones. The data set is not changed. Any fault ends the program.
    void ComputeViolationsFromStructuralDescriptions(const DataSet& data,
                                                     const Array2<std::string>& StructuralDescriptionCell,
                                                     long NumberOfStructuralDescriptionRows);

    // The driver's steps, in its order.
    // Copies the constraints, forms, rivals and counts, and empties every list and class table.
    void TakeTheDataSet(const DataSet& data, const Array2<std::string>& StructuralDescriptionCell,
                        long NumberOfStructuralDescriptionRows);
    // Builds each constraint's list from its column; a gap in a described column ends the program.
    void CollectStructuralDescriptions();
    // Gathers the class names the lists refer to and reads their files; ends the program on a
    // backslash without a three-character name after it, or on a missing file.
    void ReadNaturalClassFiles();
    // Marks the constraints whose full names make them faithfulness constraints.
    void SetFaithfulnessFlags();
    // Copies markedness lists; sorts faithfulness patterns under their headings and sets the
    // type; ends the program on a faithfulness pattern before any heading.
    void SortFaithfulnessDescriptions();
    // With a faithfulness constraint described, every candidate must be as long as its input;
    // ends the program on the first that is not.
    void CheckCandidateLengths(const Array1<std::string>& InputForm, const Array1<std::string>& Winner,
                               const Array2<std::string>& Rival, const Array1<long>& NumberOfRivals);
    // The four tests on the sorted lists; ends the program on the first failure.
    void CheckStructuralDescriptions();
    // Fills the described columns of the result arrays.
    void AssessStructuralDescriptionViolations(const Array1<std::string>& InputForm,
                                               const Array1<std::string>& Winner,
                                               const Array1<long>& NumberOfRivals);

    // The fatal message about the input file; ends the program through the Exit command.
    [[noreturn]] void ReportStructuralDescriptionError(const std::string& text);

    // The number (from 1) of the class of that name; a name not gathered ends the program at once.
    long NaturalClassIndex(const std::string& name);
    // Whether the pattern matches the piece, segment by segment from the piece's first character.
    bool DescriptionMatches(std::string_view pattern, std::string_view piece);
    // Matches of the constraint's patterns 1 .. count in the candidate without its null symbols.
    long CountMarkednessViolations(const std::string& candidate, long constraint, long count);
    // List 1 patterns matched in the input, each paired with the list 2 patterns matched in the
    // candidate at the same position.
    long CountInputOutputViolations(const std::string& input, const std::string& candidate, long constraint);
    // The input-output count in both directions: list 1 on the input and list 2 on the candidate,
    // then list 1 on the candidate and list 2 on the input.
    long CountGroupViolations(const std::string& input, const std::string& candidate, long constraint);

    // The results, with the data set's bounds: (form, constraint) and (form, rival, constraint).
    Array2<long> ComputedWinnerViolations;
    Array3<long> ComputedRivalViolations;

    // The lists, by constraint from 1 and item from 1.
    long NumberOfDescriptions(long constraint) const;
    const std::string& StructuralDescription(long constraint, long item) const;
    const std::string& MarkednessDescription(long constraint, long item) const;
    long NumberOfMarkednessDescriptions(long constraint) const;
    const std::string& FaithfulnessDescription(long constraint, long item, int list) const;
    long NumberOfFaithfulnessDescriptions(long constraint, int list) const;
    long FaithfulnessType(long constraint) const;
    bool IsFaithfulness(long constraint) const;

    // The natural classes, by class from 1.
    long NumberOfNaturalClasses() const { return static_cast<long>(naturalClassName_.size()) - 1; }
    const std::string& NaturalClassName(long naturalClass) const;
    long NaturalClassSize(long naturalClass) const;
    const std::string& NaturalClassMember(long member, long naturalClass) const;

  private:
    struct ConstraintLists {
        std::vector<std::string> Items;            // StructuralDescription, headings included
        std::vector<std::string> Markedness;       // MarkednessDescription
        std::vector<std::string> Faithfulness[3];  // FaithfulnessDescription, lists 1 and 2
        long Type = 0;                             // FaithfulnessType
        bool Faithful = false;                     // the faithfulness flag
    };

    const ConstraintLists& Lists(long constraint) const;
    bool MatchesAt(const std::u32string& pattern, const std::u32string& text, long start, long length);
    long AlignedCount(const std::u32string& first, const std::u32string& second, long positions,
                      long constraint);

    UserInterface& ui_;
    std::string naturalClassFolder_;
    std::string supportContact_;

    // The unit's copies of the data set.
    long numberOfConstraints_ = 0;
    Array1<std::string> constraintName_, abbrev_;
    long numberOfForms_ = 0;
    Array2<std::string> rival_;
    const Array2<std::string>* cells_ = nullptr;
    long rows_ = 0;

    std::vector<ConstraintLists> lists_;                           // index 0 unused
    std::vector<std::string> naturalClassName_;                    // index 0 unused
    std::vector<std::vector<std::u32string>> naturalClassMember_;  // index 0 unused
    std::vector<std::vector<std::string>> naturalClassMemberText_;
    std::map<std::string, long> naturalClassNumber_;
};

}  // namespace kestov
