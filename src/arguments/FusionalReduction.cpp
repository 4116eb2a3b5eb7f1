// The Fusional Reduction search and its ERC operations.
#include "arguments/FusionalReduction.h"

#include <algorithm>
#include <map>
#include <set>

#include "data/KestovState.h"
#include "results/HTMLEscape.h"

namespace kestov {

namespace {

constexpr long BranchesPerProgressText = 200;

bool HasLetter(const Erc& erc, char letter) { return erc.find(letter) != std::string::npos; }

// Six blanks and the ERC to the draft output file, two tabs and its quality form to the quality file.
void ListErc(KestovState& state, FredUnit& unit, const Erc& erc) {
    fred::DraftLine(state, unit, "      " + erc);
    fred::QualityLine(state, unit, "\t\t" + ConvertErcForDocFile(erc));
}

void ShowSearchProgress(KestovState& state, FredUnit& unit, const std::string& childPath) {
    unit.SearchNodeCounter += 1;
    if (unit.SearchNodeCounter != BranchesPerProgressText) return;
    const std::string lines = "\n\r\n\r";
    state.UI().ShowProgress("Working on ranking arguments." + lines + childPath.substr(2) + lines +
                                "I'll be done before the first digit reaches " +
                                std::to_string(unit.NumberOfConstraints + 1),
                            LabelAlignment::Left, 8);
    state.UI().DoEvents();
    unit.SearchNodeCounter = 0;
}

// The ERCs of the set with "e" in at least one usable column, each once, in set order.
std::vector<Erc> TotalResidue(const std::vector<Erc>& CurrentSet, long NumberOfConstraints) {
    std::vector<bool> marked(CurrentSet.size(), false);
    for (long k = 1; k <= NumberOfConstraints; ++k) {
        if (!IsUsableColumn(CurrentSet, k)) continue;
        for (size_t i = 0; i < CurrentSet.size(); ++i)
            if (CurrentSet[i][static_cast<size_t>(k - 1)] == 'e') marked[i] = true;
    }
    std::vector<Erc> residue;
    for (size_t i = 0; i < CurrentSet.size(); ++i)
        if (marked[i]) residue.push_back(CurrentSet[i]);
    return residue;
}

// Whether a fusion stays out of the basis given its residue's fusion (empty: no residue).
bool FusionStaysOut(const Erc& ResidueFusion, const Erc& Fusion, bool SkeletalBasis) {
    if (ResidueFusion.empty()) return false;
    if (SkeletalBasis) return !HasLetter(TakeSkeleton(Fusion, ResidueFusion), 'L');
    return ErcEntails(ResidueFusion, Fusion);
}

}  // namespace

long CountWs(const Erc& erc) {
    long count = 0;
    for (char letter : erc) count += letter == 'W';
    return count;
}

long CountLs(const Erc& erc) {
    long count = 0;
    for (char letter : erc) count += letter == 'L';
    return count;
}

std::string NameOfBasis(const FredUnit& unit) {
    return unit.SkeletalBasis ? "Skeletal Basis" : "Most Informative Basis";
}

bool IsUsableColumn(const std::vector<Erc>& CurrentSet, long k) {
    const size_t position = static_cast<size_t>(k - 1);
    bool sawW = false, sawE = false;
    for (const Erc& erc : CurrentSet) {
        const char letter = position < erc.size() ? erc[position] : ' ';
        if (letter == 'L') return false;
        if (letter == 'W') sawW = true;
        if (letter == 'e') sawE = true;
    }
    return sawW && sawE;
}

Erc FuseErcSet(const std::vector<Erc>& CurrentSet, long length) {
    Erc fusion(static_cast<size_t>(length), 'e');
    for (const Erc& erc : CurrentSet) {
        for (size_t i = 0; i < fusion.size() && i < erc.size(); ++i) {
            if (erc[i] == 'L')
                fusion[i] = 'L';
            else if (erc[i] == 'W' && fusion[i] != 'L')
                fusion[i] = 'W';
        }
    }
    return fusion;
}

Erc TakeSkeleton(const Erc& Fusion, const Erc& ResidueFusion) {
    if (ResidueFusion.empty()) return Fusion;
    Erc skeleton = Fusion;
    for (size_t i = 0; i < ResidueFusion.size() && i < skeleton.size(); ++i)
        if (ResidueFusion[i] == 'L') skeleton[i] = 'e';
    return skeleton;
}

bool ErcEntails(const Erc& Stronger, const Erc& Weaker) {
    for (size_t i = 0; i < Stronger.size(); ++i) {
        const char weaker = i < Weaker.size() ? Weaker[i] : ' ';
        if (Stronger[i] == 'W' && weaker != 'W') return false;
        if (Stronger[i] == 'e' && weaker != 'e' && weaker != 'W') return false;
    }
    return true;
}

bool ErcSetIsNovel(FredUnit& unit, const std::string& SetKey) {
    return unit.ExploredErcSets.insert(SetKey).second;
}

Erc FuseTotalResidue(KestovState& state, FredUnit& unit, const std::vector<Erc>& CurrentSet) {
    const std::vector<Erc> residue = TotalResidue(CurrentSet, unit.NumberOfConstraints);
    if (unit.ShowDetails) {
        for (const Erc& erc : residue) ListErc(state, unit, erc);
        fred::HTMLErcColumn(state, unit, residue);
    }
    if (residue.empty()) return "";
    return FuseErcSet(residue, unit.NumberOfConstraints);
}

bool FusionIsEntailed(KestovState& state, FredUnit& unit, const Erc& ResidueFusion, const Erc& Fusion) {
    using namespace fred;
    const bool details = unit.ShowDetails;
    const Erc& R = ResidueFusion;
    const Erc& F = Fusion;
    if (details) {
        DraftLine(state, unit);
        QualityLine(state, unit);
    }
    if (R.empty()) return false;

    if (unit.SkeletalBasis) {
        const Erc S = TakeSkeleton(F, R);
        if (details) {
            Paragraph(state, unit, TH, "   Skeletal basis of the fusion:  " + S);
            QualityLine(state, unit, "\tSkeletal basis of the fusion:");
            QualityLine(state, unit, "\t\t" + ConvertErcForDocFile(S));
            QualityLine(state, unit);
        }
        if (HasLetter(S, 'L')) {
            if (details) {
                Paragraph(state, unit, TH,
                          "   " + S + " includes at least one L and thus is not entailed by " + R + ".");
                QualityLine(state, unit,
                            "\t" + ConvertErcForDocFile(S) +
                                " includes at least one L and thus is not entailed by " +
                                ConvertErcForDocFile(R) + ".");
            }
            return false;
        }
        if (details) {
            Paragraph(state, unit, TH,
                      "   " + S + " has no L's, so it cannot be retained in the Skeletal Basis.");
            QualityLine(state, unit,
                        "\t" + S + " has no L's, so it cannot be retained in the Skeletal Basis.");
        }
        return true;
    }

    if (ErcEntails(R, F)) {
        if (details) {
            Paragraph(state, unit, TH,
                      "   " + F + "  is entailed by " + R + " and thus is not a valid conclusion.");
            QualityLine(state, unit,
                        "\t" + F + "  is entailed by " + ConvertErcForDocFile(R) +
                            " and thus is not a valid conclusion.");
        }
        return true;
    }
    if (details) {
        Paragraph(state, unit, TH, "   " + F + " is not entailed by " + R + ".");
        QualityLine(state, unit, "\t" + ConvertErcForDocFile(F) + " is not entailed by " + R + ".");
    }
    return false;
}

void FusionalReduction(KestovState& state, FredUnit& unit, const std::vector<Erc>& CurrentSet,
                       const std::string& SearchPath, long BasedOnConstraint) {
    using namespace fred;
    const bool details = unit.ShowDetails;
    const std::string& name = NameOfBasis(unit);

    // Details past their bound stop the search here; SearchForBasis finds the basis without them.
    if (details && unit.DetailCharacters >= unit.DetailLimit) {
        unit.DetailsCut = true;
        return;
    }
    if (unit.NodesAllowed >= 0 && --unit.NodesAllowed < 0) {
        unit.NodesRanOut = true;
        return;
    }

    // Where the search stands.
    if (details) {
        QualityLine(state, unit);
        Paragraph(state, unit, TQH,
                  "Recursive search has now reached this location in the search tree:  " + SearchPath);
        if (BasedOnConstraint > 0) {
            const std::string k = std::to_string(BasedOnConstraint);
            const std::string& abbrev = unit.Abbrev(BasedOnConstraint);
            Paragraph(state, unit, TH, "Current set of ERCs is based on constraint #" + k + ", " + abbrev,
                      "Current set of ERCs is based on constraint #" + k + ", " + HTMLEscape(abbrev));
            QualityLine(state, unit,
                        "Current set of ERCs is based on constraint #" + state.SmallCapsTag1 + k + ", " +
                            abbrev + state.SmallCapsTag2);
        }
    }

    // The set itself; the top set was listed already as the original set.
    if (details && SearchPath != "1") {
        Paragraph(state, unit, TQH, "Working with the following ERC set:");
        for (const Erc& erc : CurrentSet) ListErc(state, unit, erc);
        HTMLErcColumn(state, unit, CurrentSet);
    }

    Erc F = FuseErcSet(CurrentSet, unit.NumberOfConstraints);
    if (details) {
        DraftLine(state, unit);
        Paragraph(state, unit, TH, "   Fusion of this ERC set is:  " + F);
        QualityLine(state, unit);
        QualityLine(state, unit, "\tFusion of this ERC set is:  ");
        QualityLine(state, unit, "\t\t" + ConvertErcForDocFile(F));
    }

    // An inconsistent set, or one that any ranking satisfies, ends the whole search.
    if (!HasLetter(F, 'W') && HasLetter(F, 'L')) {
        if (details)
            Paragraph(
                state, unit, TQH,
                "   The fused ERC set has at least one L and no W.  PARA   This means that the constraints "
                "cannot be ranked to derive the outputs specified.");
        unit.Basis.push_back(F);
        unit.RankingFailed = true;
        return;
    }
    if (!HasLetter(F, 'L')) {
        Paragraph(
            state, unit, TQH,
            "   The fused ERC set has no L.  PARA   This means that any ranking will work; there are no "
            "ranking arguments here.");
        unit.Basis.push_back(F);
        unit.RankingFailed = true;
        return;
    }

    // The residue and whether the fusion is retained.
    if (details)
        Paragraph(state, unit, TQH, "   The following ERCs form the total information-loss residue:");
    const Erc R = FuseTotalResidue(state, unit, CurrentSet);
    if (details) {
        DraftLine(state, unit);
        QualityLine(state, unit);
        if (!R.empty()) {
            Paragraph(state, unit, TH, "   Fusion of total residue:  " + R);
            QualityLine(state, unit, "\tFusion of total residue:");
            QualityLine(state, unit, "\t\t" + ConvertErcForDocFile(R));
        }
    }
    if (!FusionIsEntailed(state, unit, R, F)) {
        if (details) {
            if (!R.empty()) {
                Paragraph(state, unit, TH, "   Thus it may be retained in the " + name + " of ERCs.");
                QualityLine(state, unit, "\tThus it may be retained in the " + name + " of ERCs.");
            } else {
                Paragraph(state, unit, TH,
                          "   " + F + " has a null residue PARAand thus may be retained in the " + name +
                              " of ERCs.");
                QualityLine(state, unit,
                            "\t" + ConvertErcForDocFile(F) +
                                " has a null residue and thus may be retained in the " + name + " of ERCs.");
            }
        }
        if (unit.SkeletalBasis) F = TakeSkeleton(F, R);
        bool present = false;
        for (const Erc& kept : unit.Basis) present = present || kept == F;
        if (!present) unit.Basis.push_back(F);
    }

    // The residue of every usable column, depth first, in constraint order.
    for (long k = 1; k <= unit.NumberOfConstraints; ++k) {
        if (!IsUsableColumn(CurrentSet, k)) continue;
        const std::string childPath = SearchPath + ", " + std::to_string(k);
        ShowSearchProgress(state, unit, childPath);
        std::vector<Erc> child;
        std::string key;
        for (const Erc& erc : CurrentSet) {
            if (erc[static_cast<size_t>(k - 1)] != 'e') continue;
            child.push_back(erc);
            key += erc;
        }
        if (ErcSetIsNovel(unit, key)) {
            FusionalReduction(state, unit, child, childPath, k);
        } else if (details) {
            if (unit.DetailCharacters >= unit.DetailLimit) unit.DetailsCut = true;
            if (unit.DetailsCut) return;
            Paragraph(state, unit, TQH, "   ([" + childPath + "] not novel so not checked)");
        }
        if (unit.RankingFailed || unit.DetailsCut || unit.NodesRanOut) return;
    }
}

namespace {

// A set of ERCs met by the search, as the ascending positions of its ERCs in the initial set: every
// set the search meets keeps the initial set's order.
using ErcPositions = std::vector<size_t>;

std::vector<Erc> ErcsAt(const std::vector<Erc>& ercs, const ErcPositions& set) {
    std::vector<Erc> chosen;
    chosen.reserve(set.size());
    for (size_t i : set) chosen.push_back(ercs[i]);
    return chosen;
}

bool IsUsableColumnOf(const std::vector<Erc>& ercs, const ErcPositions& set, size_t position) {
    bool sawW = false, sawE = false;
    for (size_t i : set) {
        const char letter = ercs[i][position];
        if (letter == 'L') return false;
        sawW = sawW || letter == 'W';
        sawE = sawE || letter == 'e';
    }
    return sawW && sawE;
}

ErcPositions WithBlankAt(const std::vector<Erc>& ercs, const ErcPositions& set, size_t position) {
    ErcPositions kept;
    for (size_t i : set)
        if (ercs[i][position] == 'e') kept.push_back(i);
    return kept;
}

// The groups of the set that share no constraint that some ERC of the set prefers (two ERCs share
// one when neither has "e" there; a constraint that only ever prefers the rival is never a usable
// column, so it ties nothing together), each in set order, the groups in the order of their first
// ERCs.
std::vector<ErcPositions> IndependentGroups(const std::vector<Erc>& ercs, const ErcPositions& set,
                                            size_t length) {
    std::vector<size_t> parent(set.size());
    for (size_t i = 0; i < set.size(); ++i) parent[i] = i;
    auto root = [&](size_t i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    for (size_t position = 0; position < length; ++position) {
        bool preferred = false;
        for (size_t i : set) preferred = preferred || ercs[i][position] == 'W';
        if (!preferred) continue;
        size_t first = set.size();
        for (size_t i = 0; i < set.size(); ++i) {
            if (ercs[set[i]][position] == 'e') continue;
            if (first == set.size())
                first = i;
            else
                parent[root(i)] = root(first);
        }
    }
    std::vector<ErcPositions> groups;
    std::vector<size_t> groupOfRoot(set.size(), set.size());
    for (size_t i = 0; i < set.size(); ++i) {
        size_t& group = groupOfRoot[root(i)];
        if (group == set.size()) {
            group = groups.size();
            groups.emplace_back();
        }
        groups[group].push_back(set[i]);
    }
    return groups;
}

// True when some ranking satisfies every ERC: constraints with no "L" among the ERCs left, and a
// "W" in one of them, can be ranked next, taking away the ERCs they satisfy.
bool IsConsistentErcSet(const std::vector<Erc>& ercs, size_t length) {
    std::vector<bool> left(ercs.size(), true);
    size_t remaining = ercs.size();
    while (remaining > 0) {
        bool ranked = false;
        for (size_t position = 0; position < length; ++position) {
            bool sawW = false, sawL = false;
            for (size_t i = 0; i < ercs.size(); ++i) {
                if (!left[i]) continue;
                sawW = sawW || ercs[i][position] == 'W';
                sawL = sawL || ercs[i][position] == 'L';
            }
            if (!sawW || sawL) continue;
            for (size_t i = 0; i < ercs.size(); ++i) {
                if (left[i] && ercs[i][position] == 'W') {
                    left[i] = false;
                    --remaining;
                }
            }
            ranked = true;
        }
        if (!ranked) return false;
    }
    return true;
}

// What the search's node over `set` adds to the basis, if anything.
std::optional<Erc> RetainedFusion(const std::vector<Erc>& set, long NumberOfConstraints, bool SkeletalBasis) {
    const Erc F = FuseErcSet(set, NumberOfConstraints);
    const std::vector<Erc> residue = TotalResidue(set, NumberOfConstraints);
    const Erc R = residue.empty() ? Erc() : FuseErcSet(residue, NumberOfConstraints);
    if (FusionStaysOut(R, F, SkeletalBasis)) return std::nullopt;
    return SkeletalBasis ? TakeSkeleton(F, R) : F;
}

// The path by which the search first reaches `target` from the initial set: at every node the
// first usable column at which every ERC of the target has "e". Any such column keeps the target
// within reach (taking ERCs away only removes "L"s from the columns still needed), so the first
// one is the search's first way down.
std::vector<long> FirstPathTo(const std::vector<Erc>& ercs, const ErcPositions& target, size_t length) {
    std::vector<bool> blankInTarget(length, true);
    for (size_t position = 0; position < length; ++position)
        for (size_t i : target) blankInTarget[position] = blankInTarget[position] && ercs[i][position] == 'e';
    ErcPositions current(ercs.size());
    for (size_t i = 0; i < ercs.size(); ++i) current[i] = i;
    std::vector<long> path;
    while (current.size() > target.size()) {
        size_t position = 0;
        while (position < length && !(blankInTarget[position] && IsUsableColumnOf(ercs, current, position)))
            ++position;
        if (position == length) break;  // not reached: cannot happen for a set the search meets
        path.push_back(static_cast<long>(position) + 1);
        current = WithBlankAt(ercs, current, position);
    }
    return path;
}

}  // namespace

bool IsReducibleByGroups(const std::vector<Erc>& ErcSet, long NumberOfConstraints) {
    const size_t length = static_cast<size_t>(std::max(NumberOfConstraints, 0L));
    for (const Erc& erc : ErcSet)
        if (erc.size() != length || !HasLetter(erc, 'W') || !HasLetter(erc, 'L')) return false;
    return !ErcSet.empty() && IsConsistentErcSet(ErcSet, length);
}

std::optional<std::vector<Erc>> BasisOfConsistentErcs(const std::vector<Erc>& ErcSet,
                                                      long NumberOfConstraints, bool SkeletalBasis) {
    if (!IsReducibleByGroups(ErcSet, NumberOfConstraints)) return std::nullopt;
    const size_t length = static_cast<size_t>(NumberOfConstraints);

    // Only a set whose ERCs all share constraints with one another, directly or through others,
    // can add to the basis: in a set of several independent groups every ERC lies in the residue
    // of another group's column (every group of a consistent set has a constraint that its ERCs
    // prefer and none disfavours, where the others have "e"), so the residue's fusion is the
    // set's own and nothing is retained.
    // Such a set is reached on its own by taking away the other groups, and every group of the
    // residue of a usable column is reached so too; each is reduced once, remembered by its ERCs.
    ErcPositions all(ErcSet.size());
    for (size_t i = 0; i < ErcSet.size(); ++i) all[i] = i;
    std::set<ErcPositions> reduced;
    std::vector<ErcPositions> waiting;
    auto remember = [&](const ErcPositions& set) {
        for (ErcPositions& group : IndependentGroups(ErcSet, set, length))
            if (reduced.insert(group).second) waiting.push_back(std::move(group));
    };
    remember(all);

    // The search appends a retained fusion at the first node that retains it, so the basis is
    // ordered by the first path to such a node (a path before its extensions, columns ascending).
    std::map<Erc, std::vector<long>> firstPathOf;
    while (!waiting.empty()) {
        const ErcPositions group = std::move(waiting.back());
        waiting.pop_back();
        if (const std::optional<Erc> kept =
                RetainedFusion(ErcsAt(ErcSet, group), NumberOfConstraints, SkeletalBasis)) {
            std::vector<long> path = FirstPathTo(ErcSet, group, length);
            auto [place, added] = firstPathOf.emplace(*kept, path);
            if (!added && path < place->second) place->second = std::move(path);
        }
        for (size_t position = 0; position < length; ++position)
            if (IsUsableColumnOf(ErcSet, group, position)) remember(WithBlankAt(ErcSet, group, position));
    }

    std::vector<std::pair<std::vector<long>, Erc>> ordered;
    for (auto& [erc, path] : firstPathOf) ordered.emplace_back(std::move(path), erc);
    std::sort(ordered.begin(), ordered.end());
    std::vector<Erc> basis;
    for (auto& entry : ordered) basis.push_back(std::move(entry.second));
    return basis;
}

void SearchForBasis(KestovState& state, FredUnit& unit, const std::vector<Erc>& ErcSet) {
    const bool quickWayApplies = IsReducibleByGroups(ErcSet, unit.NumberOfConstraints);
    auto findTheQuickWay = [&] {
        unit.Basis = *BasisOfConsistentErcs(ErcSet, unit.NumberOfConstraints, unit.SkeletalBasis);
    };
    auto startAfresh = [&] {
        unit.Basis.clear();
        unit.RankingFailed = false;
        unit.ExploredErcSets.clear();
    };

    if (!unit.ShowDetails) {
        // A small search is quickest node by node; one that meets many residues is left for the
        // quick way as soon as that shows.
        if (quickWayApplies)
            unit.NodesAllowed = 200 + 2 * (static_cast<long long>(ErcSet.size()) + unit.NumberOfConstraints);
        FusionalReduction(state, unit, ErcSet, "1", 0);
        unit.NodesAllowed = -1;
        if (!unit.NodesRanOut) return;
        startAfresh();
        findTheQuickWay();
        return;
    }

    FusionalReduction(state, unit, ErcSet, "1", 0);
    if (!unit.DetailsCut) return;
    fred::Paragraph(state, unit, fred::TQH,
                    "The details of the search stop here: they have reached " +
                        std::to_string(unit.DetailLimit) +
                        " characters, more than a report can usefully show.  PARAThe search went on to "
                        "the end without them, and the ranking arguments below are complete.");
    startAfresh();
    if (quickWayApplies) {
        findTheQuickWay();
        return;
    }
    unit.ShowDetails = false;
    FusionalReduction(state, unit, ErcSet, "1", 0);
    unit.ShowDetails = true;
}

}  // namespace kestov
