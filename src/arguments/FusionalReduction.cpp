// The Fusional Reduction search and its ERC operations.
#include "arguments/FusionalReduction.h"

#include "data/KestovState.h"
#include "results/HTMLEscape.h"

namespace kestov {

namespace {

constexpr long BranchesPerProgressText = 200;

bool HasLetter(const Erc& erc, char letter) { return erc.find(letter) != std::string::npos; }

// Six blanks and the ERC to the draft output file, two tabs and its quality form to the quality file.
void ListErc(KestovState& state, const FredUnit& unit, const Erc& erc) {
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

Erc FuseTotalResidue(KestovState& state, const FredUnit& unit, const std::vector<Erc>& CurrentSet) {
    std::vector<bool> marked(CurrentSet.size(), false);
    for (long k = 1; k <= unit.NumberOfConstraints; ++k) {
        if (!IsUsableColumn(CurrentSet, k)) continue;
        for (size_t i = 0; i < CurrentSet.size(); ++i)
            if (CurrentSet[i][static_cast<size_t>(k - 1)] == 'e') marked[i] = true;
    }
    std::vector<Erc> residue;
    for (size_t i = 0; i < CurrentSet.size(); ++i)
        if (marked[i]) residue.push_back(CurrentSet[i]);
    if (unit.ShowDetails) {
        for (const Erc& erc : residue) ListErc(state, unit, erc);
        fred::HTMLErcColumn(state, unit, residue);
    }
    if (residue.empty()) return "";
    return FuseErcSet(residue, unit.NumberOfConstraints);
}

bool FusionIsEntailed(KestovState& state, const FredUnit& unit, const Erc& ResidueFusion, const Erc& Fusion) {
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
        if (ErcSetIsNovel(unit, key))
            FusionalReduction(state, unit, child, childPath, k);
        else if (details)
            Paragraph(state, unit, TQH, "   ([" + childPath + "] not novel so not checked)");
        if (unit.RankingFailed) return;
    }
}

}  // namespace kestov
