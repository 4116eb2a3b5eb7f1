// The approximate tableaux of a learned grammar: constraint order and strata by final value, the
// labels of constraints and candidates, the winner the learned values prefer, and what reaches the
// files.
#include <gtest/gtest.h>

#include "data/CurrentFile.h"
#include "learners/gradual/ApproximateTableaux.h"
#include "learners/gradual/GradualReportsTestSupport.h"
#include "learners/gradual/RankingProbabilities.h"

namespace kestov::testing::gradualreports {
namespace {

std::vector<long> List(const Array1<long>& a) {
    std::vector<long> v;
    for (long i = 1; i <= a.UBound(); ++i) v.push_back(a(i));
    return v;
}

std::vector<std::string> Labels(const Array1<std::string>& a) {
    std::vector<std::string> v;
    for (long i = 1; i <= a.UBound(); ++i) v.push_back(a(i));
    return v;
}

const std::vector<NamedConstraint> ABC = {{"Alpha", "A"}, {"Beta", "B"}, {"Gamma", "C"}};

// Form 1: candidate 2 wins under C >> A >> B; candidates 1 and 3 tie with it on nothing.
// Form 2: the observed winner and candidate 1 have identical violations.
std::vector<LearnerForm> TwoForms() {
    return {Form("pat", {Cand("pat", 3, {1, 0, 1}), Cand("pa", 1, {0, 1, 1}), Cand("pata", 0, {0, 0, 0}),
                         Cand("at", 2, {1, 1, 0})}),
            Form("ta", {Cand("ta", 1, {0, 1, 0}), Cand("tha", 1, {0, 1, 0}), Cand("a", 0, {1, 0, 0})})};
}

class ApproximateTableauxTest : public GradualReportsTest {};

// The edge case of equal values: 5, 5, 7.
TEST_F(ApproximateTableauxTest, EqualValuesOrderStrataAndGLALabels) {
    GradualLearner& l = MakeNamed(LearnerKind::GLA, ABC, TwoForms());
    SetValues(l.RankingValue, {5, 5, 7});
    LookUpProbabilities(l);
    const ApproximateTableauData a = MakeApproximateTableaux(l);
    EXPECT_EQ(List(a.SlotFiller), (std::vector<long>{3, 2, 1}));
    EXPECT_EQ(List(a.Stratum), (std::vector<long>{2, 3, 1}));
    EXPECT_EQ(Labels(a.Tableaux.Abbrev), (std::vector<std::string>{"A", "B (0.5)", "C (0.76)"}));
    EXPECT_EQ(Labels(a.Tableaux.ConstraintName), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
}

TEST_F(ApproximateTableauxTest, GLALabelOfALargeDifference) {
    GradualLearner& l = MakeNamed(LearnerKind::GLA, ABC, TwoForms());
    SetValues(l.RankingValue, {100, 86.5, 86.5});
    LookUpProbabilities(l);
    const ApproximateTableauData a = MakeApproximateTableaux(l);
    EXPECT_EQ(Labels(a.Tableaux.Abbrev), (std::vector<std::string>{"A (>.999999)", "B (0.5)", "C"}));
}

TEST_F(ApproximateTableauxTest, NoisyHGLabelsCarryTheWeight) {
    GradualLearner& l = MakeNamed(LearnerKind::NoisyHarmonicGrammar, ABC, TwoForms());
    SetValues(l.Weight, {12.5, 1234.5678, -3.5});
    const ApproximateTableauData a = MakeApproximateTableaux(l);
    EXPECT_EQ(Labels(a.Tableaux.Abbrev), (std::vector<std::string>{"A (12.5)", "B (1234.568)", "C (-3.5)"}));
    EXPECT_EQ(List(a.SlotFiller), (std::vector<long>{2, 1, 3}));
    EXPECT_EQ(List(a.Stratum), (std::vector<long>{2, 1, 3}));
}

TEST_F(ApproximateTableauxTest, ShortestFormOfAWeight) {
    const std::pair<double, const char*> cases[] = {
        {100, "100"},   {12.5, "12.5"},    {1234.5678, "1234.568"}, {0, "0"},
        {-3.5, "-3.5"}, {0.25, "0.25"},    {-0.25, "-0.25"},        {-0.0001, "0"},
        {2.0004, "2"},  {0.0005, "0.001"}, {1000000, "1000000"}};
    for (const auto& [weight, text] : cases) EXPECT_EQ(ShortWeightText(weight), text) << weight;
}

TEST_F(ApproximateTableauxTest, OneConstraint) {
    const std::vector<LearnerForm> forms = {Form("/a/", {Cand("a", 1, {0}), Cand("b", 0, {1})})};
    GradualLearner& gla = MakeNamed(LearnerKind::GLA, {{"Alpha", "A"}}, forms);
    gla.RankingValue(1) = 100;
    LookUpProbabilities(gla);
    EXPECT_EQ(Labels(MakeApproximateTableaux(gla).Tableaux.Abbrev), (std::vector<std::string>{"A"}));
    GradualLearner& nhg = MakeNamed(LearnerKind::NoisyHarmonicGrammar, {{"Alpha", "A"}}, forms);
    nhg.Weight(1) = 4;
    EXPECT_EQ(Labels(MakeApproximateTableaux(nhg).Tableaux.Abbrev), (std::vector<std::string>{"A (4)"}));
}

// A constraint far below the others still gets the last stratum of its own, so its column prints
// last and not in front of every other one.
TEST_F(ApproximateTableauxTest, VeryLowValueStillGetsItsOwnStratum) {
    Array1<double> values(3);
    SetValues(values, {-2000000, 3, -1000000});
    EXPECT_EQ(List(ApproximateStrata(values, 3)), (std::vector<long>{3, 1, 2}));
    SetValues(values, {4, 4, 4});
    EXPECT_EQ(List(ApproximateStrata(values, 3)), (std::vector<long>{1, 2, 3}));
}

TEST_F(ApproximateTableauxTest, GeneratedWinnerAndCandidateRows) {
    GradualLearner& l = MakeNamed(LearnerKind::NoisyHarmonicGrammar, ABC, TwoForms());
    SetValues(l.Weight, {5, 1, 7});  // C >> A >> B
    l.GeneratedProportion(1, 0) = 0.25;
    l.GeneratedProportion(1, 1) = 0;
    l.GeneratedProportion(1, 2) = 0.6254;
    l.GeneratedProportion(1, 3) = 0.1246;
    l.GeneratedProportion(2, 0) = 0;
    l.GeneratedProportion(2, 1) = 0.5;
    l.GeneratedProportion(2, 2) = 0.5;
    const DataSet d = MakeApproximateTableaux(l).Tableaux;

    // Form 1: pata (no violations) wins; the observed winner pat leads the other rows.
    EXPECT_EQ(d.Winner(1), "pata (0.625)");
    EXPECT_EQ(d.WinnerFrequency(1), 0);
    EXPECT_EQ(d.NumberOfRivals(1), 3);
    EXPECT_EQ(d.Rival(1, 1), "pat (0.250)");
    EXPECT_EQ(d.Rival(1, 2), "pa");
    EXPECT_EQ(d.Rival(1, 3), "at (0.125)");
    EXPECT_EQ(d.RivalFrequency(1, 1), 3);
    EXPECT_EQ(d.RivalFrequency(1, 3), 2);
    for (long k = 1; k <= 3; ++k) EXPECT_EQ(d.WinnerViolations(1, k), 0);
    EXPECT_EQ((std::vector<long>{d.RivalViolations(1, 1, 1), d.RivalViolations(1, 1, 2),
                                 d.RivalViolations(1, 1, 3)}),
              (std::vector<long>{1, 0, 1}));
    EXPECT_EQ((std::vector<long>{d.RivalViolations(1, 3, 1), d.RivalViolations(1, 3, 2),
                                 d.RivalViolations(1, 3, 3)}),
              (std::vector<long>{1, 1, 0}));

    // Form 2: ta and tha have identical violations; the lower-numbered ta is the winner, plain
    // because the test never generated it.
    EXPECT_EQ(d.Winner(2), "ta");
    EXPECT_EQ(d.Rival(2, 1), "tha (0.500)");
    EXPECT_EQ(d.Rival(2, 2), "a (0.500)");
    EXPECT_EQ(d.InputForm(2), "ta");
}

// The winner row holds the candidate the learned grammar prefers: in the GLA window the one strict
// domination picks in the order of the ranking values, in the Noisy HG window the one of lowest
// harmony (the weighted sum of its violations), the lower-numbered one among equal harmonies.
TEST_F(ApproximateTableauxTest, TheWinnerRowHoldsTheCandidateTheLearnedValuesPrefer) {
    struct Case {
        LearnerKind kind;
        std::vector<double> values;
        std::string winner, firstRival;
    };
    // A violates C1, B (the observed winner) violates C2 and C3.
    const std::vector<Case> cases = {
        {LearnerKind::NoisyHarmonicGrammar, {3, 2, 2}, "A (0.700)", "B (0.296)"},   // harmony 3 < 4
        {LearnerKind::NoisyHarmonicGrammar, {3, 1, 1}, "B (0.296)", "A (0.700)"},   // harmony 2 < 3
        {LearnerKind::NoisyHarmonicGrammar, {4, 2, 2}, "B (0.296)", "A (0.700)"},   // 4 = 4: B comes first
        {LearnerKind::NoisyHarmonicGrammar, {3, 2, -2}, "B (0.296)", "A (0.700)"},  // harmony 0 < 3
        {LearnerKind::GLA, {3, 2, 2}, "B (0.296)", "A (0.700)"},                    // C1 is ranked highest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + " " + std::to_string(c.values[1]));
        GradualLearner& l = MakeNamed(
            c.kind, {{"One", "C1"}, {"Two", "C2"}, {"Three", "C3"}},
            {Form("in", {Cand("B", 3, {0, 1, 1}), Cand("A", 7, {1, 0, 0}), Cand("Z", 0, {1, 1, 1})})});
        SetValues(l.Values(), c.values);
        l.GeneratedProportion(1, 0) = 0.296;
        l.GeneratedProportion(1, 1) = 0.7;
        l.GeneratedProportion(1, 2) = 0.004;
        if (c.kind == LearnerKind::GLA) LookUpProbabilities(l);
        const DataSet d = MakeApproximateTableaux(l).Tableaux;
        EXPECT_EQ(d.Winner(1), c.winner);
        EXPECT_EQ(d.Rival(1, 1), c.firstRival);
        EXPECT_EQ(d.Rival(1, 2), "Z (0.004)");
        // The winner row carries the winner's own violations.
        EXPECT_EQ(d.WinnerViolations(1, 1), c.winner[0] == 'A' ? 1 : 0);
    }
}

class ApproximateTableauxPrintingTest : public ApproximateTableauxTest {
  protected:
    GradualLearner& Learner(LearnerKind kind) {
        GradualLearner& l = MakeNamed(kind, ABC, TwoForms());
        SetValues(l.Values(), {5, 1, 7});
        l.GeneratedProportion(1, 2) = 1;
        l.GeneratedProportion(2, 0) = 0.75;
        l.GeneratedProportion(2, 1) = 0.25;
        if (kind == LearnerKind::GLA) l.Active(1) = true;
        // The phonetic font is off, so the draft shows the names as they are.
        State().SymbolTag1 = State().SymbolTag2 = "";
        OpenResultFilesFor(l);
        return l;
    }
};

// Columns in descending order of weight, each head with its weight; the generated winner first
// with the printer's winner mark; no preamble.
TEST_F(ApproximateTableauxPrintingTest, NoisyHGTableaux) {
    State().AlgorithmName = "Noisy Harmonic Grammar";
    GradualLearner& l = Learner(LearnerKind::NoisyHarmonicGrammar);
    l.Controls.mnuIncludeTableaux = true;
    PrepareApproximateTableaux(State(), l);
    EXPECT_EQ(Draft(), CrLf({"", "/pat/: ", "              C (7)|A (5)|B (1)",
                             ">pata (1.000)      |     |     ", " pat           1   | 1   |     ",
                             " pa            1   |     | 1   ", " at                | 1   | 1   ", "", "",
                             "/ta/: ", "             C (7)|A (5)|B (1)", ">ta (0.750)       |     | 1   ",
                             " tha (0.250)      |     | 1   ", " a                | 1   |     ", ""}));
    EXPECT_EQ(State().Results.SectionCounter, 0);
}

// With the phonetic font on, the transcriptions go to plain text in the draft file, but the generated
// proportions after them keep their digits ("0" would otherwise become "~").
TEST_F(ApproximateTableauxPrintingTest, ProportionLabelsAreNotTranscriptions) {
    State().AlgorithmName = "Noisy Harmonic Grammar";
    GradualLearner& l = Learner(LearnerKind::NoisyHarmonicGrammar);
    l.Controls.mnuIncludeTableaux = true;
    State().SymbolTag1 = "\\ss";
    State().SymbolTag2 = "\\se";
    PrepareApproximateTableaux(State(), l);
    EXPECT_NE(Draft().find(">pata (1.000)"), std::string::npos);
    EXPECT_NE(Draft().find(" tha (0.250)"), std::string::npos);
    EXPECT_FALSE(State().CandidateNamesCarryLabels);
}

// The GLA tableaux open with the printer's preamble and show no winner mark; the pairwise ranking
// probabilities and the active constraints follow.
TEST_F(ApproximateTableauxPrintingTest, GLATableauxThenPairwiseProbabilitiesAndActiveConstraints) {
    State().AlgorithmName = "GLA";
    GradualLearner& l = Learner(LearnerKind::GLA);
    l.Controls.mnuIncludeTableaux = true;
    PrepareApproximateTableaux(State(), l);
    const std::string draft = Draft();
    const size_t preamble = draft.find("1. Tableaux");
    const size_t heads = draft.find("C (0.76)|A (0.921)|B");
    const size_t winner = draft.find("\r\npata (1.000) ");
    const size_t active = draft.find("Active Constraints");
    ASSERT_NE(preamble, std::string::npos);
    EXPECT_NE(draft.find("The following are approximate tableaux for this ranking."), std::string::npos);
    ASSERT_NE(heads, std::string::npos);
    ASSERT_NE(winner, std::string::npos);
    ASSERT_NE(active, std::string::npos);
    EXPECT_LT(preamble, heads);
    EXPECT_LT(winner, active);
    EXPECT_EQ(draft.find(">pata"), std::string::npos);
    EXPECT_TRUE(FileExists(Out("Hasse.txt")));
}

TEST_F(ApproximateTableauxPrintingTest, WithoutTheMenuItemOnlyTheGLASectionsAfterTheTableaux) {
    for (LearnerKind kind : {LearnerKind::GLA, LearnerKind::NoisyHarmonicGrammar}) {
        State().AlgorithmName = kind == LearnerKind::GLA ? "GLA" : "Noisy Harmonic Grammar";
        GradualLearner& l = Learner(kind);
        l.Controls.mnuIncludeTableaux = false;
        PrepareApproximateTableaux(State(), l);
        const std::string draft = Draft();
        EXPECT_EQ(draft.find("Tableaux"), std::string::npos);
        EXPECT_EQ(draft.find("pata"), std::string::npos);
        EXPECT_EQ(draft.find("Active Constraints") != std::string::npos, kind == LearnerKind::GLA);
        Files().CloseAll();
    }
}

// The learners' tableaux never write the sorted copy of the input file, whose frequencies and
// candidates would no longer line up.
TEST_F(ApproximateTableauxPrintingTest, NoSortedCopyOfTheInputFile) {
    State().AlgorithmName = "Noisy Harmonic Grammar";
    State().Options.mnuSaveAsTxtSortedByRank = true;
    GradualLearner& l = Learner(LearnerKind::NoisyHarmonicGrammar);
    l.Controls.mnuIncludeTableaux = true;
    PrepareApproximateTableaux(State(), l);
    EXPECT_NE(Draft().find(">pata"), std::string::npos);
    EXPECT_FALSE(FileExists(Out("Sorted.txt")));
}

}  // namespace
}  // namespace kestov::testing::gradualreports
