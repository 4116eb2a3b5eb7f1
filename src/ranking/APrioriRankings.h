// A priori rankings: the square tab-separated file in which the user marks which constraint must
// dominate which, its template and editing, the file made from a ranking's strata, the checked
// read into APrioriRankingsTable with the loop report, and the report section that prints the table.
#pragma once

#include <string>

#include "data/KestovArray.h"
#include "data/KestovState.h"

namespace kestov {

// OutputFolder & FileName & "APriori.txt".
std::string APrioriRankingsFilePath(const KestovState& state);
// OutputFolder & "BadLoopIn" & FileName & "APriori.txt".
std::string APrioriLoopReportPath(const KestovState& state);

// Opens the existing a priori rankings file for editing, or first reads the input file when
// needed, writes the empty template and offers to edit it; then sets the a priori check mark.
// The arguments are the main window's data set, which the read of the input file refills.
void MakeAPrioriRankingsFile(KestovState& state, const long& NumberOfConstraints,
                             const Array1<std::string>& Abbrev);

// Opens the file at Path in the spreadsheet program (by its location, with an argument list),
// else with its associated program; a failure is told to the user.
void EditAPrioriRankingsFile(KestovState& state, const std::string& Path);

// Writes the a priori rankings file from strata: every constraint dominates every constraint of
// a lower stratum. Replaces any earlier file.
void SaveStrataAsAPrioriRankings(KestovState& state, long NumberOfStrata, const Array1<long>& Stratum,
                                 long NumberOfConstraints, const Array1<std::string>& Abbrev);

// Reads and checks the a priori rankings file into APrioriRankingsTable. The table is rebuilt
// from the legacy input file's pairs and this read alone, so a ranking removed from the file is
// no longer in force; after a failed read only the legacy pairs remain. False: the caller goes
// on without a priori rankings (the user has been told why, except after an unexpected error).
// A loop in the rankings ends the program after writing the loop report.
bool ReadAPrioriRankings(KestovState& state, long NumberOfConstraints, const Array1<std::string>& Abbrev);

// Writes the a priori ranking pairs that the legacy input file now read carried as the a priori
// rankings file ("1" in each pair's cell), unless that file exists already: the user's own is never
// replaced. True when the file was written.
bool SaveLegacyPairsAsAPrioriRankingsFile(KestovState& state);

// Constraint Demotion on the table alone; true when the table holds a loop, after writing the
// loop report.
bool FindAPrioriRankingLoop(KestovState& state, const Array2<bool>& APriori, long NumberOfConstraints,
                            const Array1<std::string>& Abbrev);

// Writes the section "A Priori Rankings" with the table to the three result files.
void PrintOutTheAprioriRankings(KestovState& state, long TmpFile, long DocFile, long HTMFile);

// True when the strict ranking of the current run honours the a priori rankings: their check mark
// is on and the ranker is not Biased Constraint Demotion, which never uses them. The ranking report
// and the necessity check go by this, so a run without them does not present them as in force.
bool StrictRankingUsesAPrioriRankings(const KestovState& state);

// The menu item "Use strata obtained in ranking to construct a priori ranking file": turns its
// check mark over, and UseStrataForAPrioriRankingFile with it.
void mnuSaveAPrioriRankings_Click(KestovState& state);

// A newly chosen input file starts with the strata item off, so that a hand-made a priori
// rankings file of that file is never overwritten without the user asking for it.
void ForgetStrataForAPrioriRankingFile(KestovState& state);

}  // namespace kestov
