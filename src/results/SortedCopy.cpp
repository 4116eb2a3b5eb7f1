// The sorted copy of the input file, written by the tab-delimited writer.
#include "results/SortedCopy.h"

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
    const int fileNumber = files.FreeFile();
    files.OpenForOutput(fileNumber, state.File.OutputFolder + state.File.FileName + "Sorted.txt");
    try {
        WriteTabDelimitedInputFile(files, fileNumber, false, NumberOfConstraints, TableauConstraintName,
                                   TableauAbbrev, NumberOfForms, InputForm, Winner, WinnerFrequency,
                                   TableauWinnerViolations, NumberOfRivals, TableauRival, RivalFrequency,
                                   TableauRivalViolations);
    } catch (...) {
        // The channel is not left open behind a failed write; the error goes to the run's handler.
        files.Close(fileNumber);
        throw;
    }
    files.Close(fileNumber);
}

}  // namespace kestov
