// The legacy input file (".in"): line-labelled items ("Constraint:  ", "Abbreviation:  ",
// "a priori ranking:", "Input:  ", "Winner:  ", "Rival:  ", ...) separated by commas and line
// ends. Its reader fills the data set, the user name and the a priori pairs; its writer saves the
// data set in that layout beside the input file.
#pragma once

namespace kestov {

struct KestovState;

// Reads InputFilePath & FileName & FileSuffix into state.Data, every candidate (winner first) in
// Rival, and fills UserName, APrioriRankingPair and the cells of APrioriRankingsTable they name.
// The arrays must be sized by the pre-scan beforehand. True, with InputFileDigested set, when the
// file was read to its end; False after a message when the file is missing (InputFileDigested
// cleared) or could not be read. A file that breaks the layout ends the program after its message.
bool DigestTraditionalFile(KestovState& state);

// "Save as .in file": makes the output folder and writes the data set as InputFilePath & FileName
// & ".in", replacing a file of that name only once the new one is complete. Reads the current file
// first when its data are not in the arrays (a failed read writes nothing). Data that the layout
// cannot hold (a comma in a name, an empty name, ...) are refused with a message and nothing is
// written. Write failures reach the caller as RunTimeError. True when the file was written.
bool SaveAsLegacyInFile(KestovState& state);

}  // namespace kestov
