// The end of the ranking arguments section: the basis read as ranking statements ("A >> { B, C }",
// "At least one of { A, B } >> C"), with the basis itself listed when details are asked for; and
// the illustrative mini-tableaux of the winner-rival pairs that make one-constraint arguments.
#pragma once

#include <string>

#include "arguments/Fred.h"

namespace kestov {

// Writes the final ranking arguments of unit.Basis to the three result files: with details the
// heading, the basis paragraph and the basis in three groups (one "W", several "W", none); always
// "The final rankings obtained are as follows:" and the statements, one-"W" ERCs first.
void PrintFinalRankingArguments(KestovState& state, FredUnit& unit);

// One side of a ranking statement: the abbreviation of the first constraint marked `Letter` when
// `HowMany` is 1; otherwise the braced list of all of them ("{ B, C }" for "L", "At least one of
// { A, B }" for "W").
std::string FormatConstraintList(const FredUnit& unit, const Erc& erc, char Letter, long HowMany);

// The heading "Mini-Tableaux" and one tableau (through the tableau printer) for every winner-rival
// pair with exactly one winner-preferring and at least one loser-preferring constraint, over the
// constraints either candidate violates; a note when there is none.
void PrintIllustrativeMiniTableaux(KestovState& state, FredUnit& unit, const DataSet& data,
                                   const Array1<long>& Stratum, bool RunningFactorialTypology,
                                   long PatternNumber);

}  // namespace kestov
