// The Fusional Reduction search: from an ERC set to a basis (the Skeletal Basis or the Most
// Informative Basis) that carries all its ranking information, with the reasoning of every node of
// the search written to the result files when details are asked for; and the ERC operations it uses.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "arguments/Fred.h"

namespace kestov {

// One node of the search over `CurrentSet` (path "1" and constraint 0 at the top): fuses the set,
// retains the fusion in unit.Basis unless its residue makes it redundant, then searches the residue
// of every usable column depth first, skipping sets already searched in this run. A fusion without
// "W" (or without "L") is appended to the basis, sets unit.RankingFailed and ends the whole search.
void FusionalReduction(KestovState& state, FredUnit& unit, const std::vector<Erc>& CurrentSet,
                       const std::string& SearchPath, long BasedOnConstraint);

// The whole search over the initial ERC set, as the top node of FusionalReduction ("1", 0) would
// do it, and the same basis in the same order, but in a time that does not grow with every order in
// which the residues can be taken. With details on, the nodes write their reasoning as
// FusionalReduction does until the details reach unit.DetailLimit characters; then a paragraph
// says they were cut and why, and the basis is found without them.
void SearchForBasis(KestovState& state, FredUnit& unit, const std::vector<Erc>& ErcSet);

// True for a consistent set of ERCs that each hold a "W" and an "L" (of NumberOfConstraints
// letters): the sets BasisOfConsistentErcs takes.
bool IsReducibleByGroups(const std::vector<Erc>& ErcSet, long NumberOfConstraints);

// The basis the search finds for a consistent set of ERCs that each hold a "W" and an "L", in the
// order the search finds it, from the reduced residues remembered by their ERCs and the groups of
// ERCs that share no constraint; std::nullopt for any other set (the search itself must then run).
std::optional<std::vector<Erc>> BasisOfConsistentErcs(const std::vector<Erc>& ErcSet,
                                                      long NumberOfConstraints, bool SkeletalBasis);

// The fusion: "L" where some ERC has "L", else "W" where some has "W", else "e". All "e" for an
// empty set (of `length` letters).
Erc FuseErcSet(const std::vector<Erc>& CurrentSet, long length);

// The fusion of the total information-loss residue (the ERCs with "e" in a usable column), or the
// empty string when there are none; with details on it lists those ERCs.
Erc FuseTotalResidue(KestovState& state, FredUnit& unit, const std::vector<Erc>& CurrentSet);

// True when the fusion must not enter the basis given the residue's fusion; with details on it
// writes its reasoning.
bool FusionIsEntailed(KestovState& state, FredUnit& unit, const Erc& ResidueFusion, const Erc& Fusion);

// `Fusion` with "e" wherever `ResidueFusion` has "L"; `Fusion` itself when the residue is empty.
Erc TakeSkeleton(const Erc& Fusion, const Erc& ResidueFusion);

// True when `Weaker` follows from `Stronger`: "W" faces "W", "e" faces "e" or "W", "L" anything.
bool ErcEntails(const Erc& Stronger, const Erc& Weaker);

// True, after recording it, when `SetKey` was not yet searched in this run; False when it was.
bool ErcSetIsNovel(FredUnit& unit, const std::string& SetKey);

long CountWs(const Erc& erc);
long CountLs(const Erc& erc);

// "Skeletal Basis" or "Most Informative Basis".
std::string NameOfBasis(const FredUnit& unit);

// True when column k (from 1) of the set has no "L", at least one "W" and at least one "e".
bool IsUsableColumn(const std::vector<Erc>& CurrentSet, long k);

}  // namespace kestov
