// The sorted copy of the input file, written by the tab-delimited writer through a temporary file.
#include "results/SortedCopy.h"

#include "data/FileReplacing.h"
#include "data/TabDelimitedInputFile.h"

namespace kestov {

void SaveSortedCopyOfInputFile(KestovState& state, long NumberOfConstraints,
                               const Array1<std::string>& TableauConstraintName,
                               const Array1<std::string>& TableauAbbrev,
                               const Array1<long>& /*TableauStratum*/, long NumberOfForms,
                               const Array1<std::string>& InputForm, const Array1<std::string>& Winner,
                               const Array2<long>& TableauWinnerViolations,
                               const Array1<long>& NumberOfRivals, const Array2<std::string>& TableauRival,
                               const Array3<long>& TableauRivalViolations,
                               const Array1<double>& WinnerFrequency, const Array2<double>& RivalFrequency) {
    FileChannels& files = state.Files();
    // Through a temporary file and a rename: a write that fails part-way (a full disk) leaves an
    // older copy as it was. Errors still reach the run's handler.
    WriteFileReplacing(
        files, state.File.OutputFolder + state.File.FileName + "Sorted.txt", [&](int fileNumber) {
            WriteTabDelimitedInputFile(files, fileNumber, false, NumberOfConstraints, TableauConstraintName,
                                       TableauAbbrev, NumberOfForms, InputForm, Winner, WinnerFrequency,
                                       TableauWinnerViolations, NumberOfRivals, TableauRival, RivalFrequency,
                                       TableauRivalViolations);
            return true;
        });
}

}  // namespace kestov
