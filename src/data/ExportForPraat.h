// The export of the data set for the phonetics program Praat: a grammar of the class
// "OTGrammar 2" and a distribution of the class "PairDistribution", both written into the output
// folder; and the exports' error handler.
#pragma once

#include <functional>
#include <string>

namespace kestov {

struct KestovState;

// "Save as Praat file": re-reads the current input file and writes FileName & "ForPraat.OTGrammar.txt"
// and FileName & "ForPraat.PairDistribution.txt" into the output folder (without ".txt" when the
// base name ends in "backup"), then says so. A failed re-read ends the export after the reader's
// own message, writing nothing. Handles its own failures: a file already open (message, retry),
// a read-only file (message, the program ends), anything else (program error, the program ends).
void SaveAsPraat(KestovState& state);

// The error handler of the exports around one step that opens or writes `path`: error 70 shows
// the message about a file already open and tries the step again; error 75 the read-only message,
// then the program ends; any other failure the program-error message, then the program ends.
void RunExportStep(KestovState& state, const std::string& path, const std::function<void()>& step);

}  // namespace kestov
