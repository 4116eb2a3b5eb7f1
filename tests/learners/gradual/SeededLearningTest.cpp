// What a seeded learning run and its grammar test give, pinned to the last bit: the learned ranking
// values or weights, the learning tokens, the Noisy HG counters, the generated proportions and the
// error, the active constraints, the cached deviate and the next number of the generator. A change
// in what the learners draw, in which order, or in how they compute, shows here.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "data/CurrentFile.h"
#include "learners/gradual/GLALearningCore.h"
#include "learners/gradual/GradualLearnerTestSupport.h"
#include "learners/gradual/GrammarTest.h"
#include "learners/gradual/LearnerPreparation.h"
#include "learners/gradual/NoisyHarmonicGrammarLearningCore.h"

namespace kestov::testing::gradual {
namespace {

std::string Exact(double x) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", x);
    return text;
}

struct SeededCase {
    const char* Name;
    LearnerKind Kind;
    void (*Options)(GradualLearnerControls&);
    double NoiseMark, NoiseFaith;  // GLA only
    const char* Expected;
};

class SeededLearningTest : public GradualLearnerTest, public ::testing::WithParamInterface<SeededCase> {
  protected:
    // Five constraints, three of them Faithfulness; four forms, one with two candidates of identical
    // violations; whole frequencies, so the data can also be presented in exact proportions.
    GradualLearner& Grammar(LearnerKind kind) {
        GradualLearner& l =
            Make(kind, {"*Coda", "Max", "Dep", "*Complex", "Ident(voi)"},
                 {Form("pat", {Cand("pa", 3, {0, 1, 0, 0, 0}), Cand("pat", 1, {1, 0, 0, 0, 0}),
                               Cand("pata", 0, {0, 0, 1, 0, 0}), Cand("pad", 0, {1, 0, 0, 0, 1})}),
                  Form("plat", {Cand("plat", 1, {1, 0, 0, 1, 0}), Cand("pat", 2, {1, 1, 0, 0, 0}),
                                Cand("pla", 1, {0, 1, 0, 1, 0}), Cand("pa", 0, {0, 2, 0, 0, 0}),
                                Cand("pa'", 0, {0, 2, 0, 0, 0})}),
                  Form("ta", {Cand("ta", 1, {0, 0, 0, 0, 0}), Cand("da", 0, {0, 0, 0, 0, 1})}),
                  Form("bad", {Cand("bat", 1, {1, 0, 0, 0, 1}), Cand("bad", 1, {1, 0, 0, 0, 0}),
                               Cand("ba", 0, {0, 1, 0, 0, 0}), Cand("bada", 0, {0, 0, 1, 0, 0})})});
        for (long k = 1; k <= l.NumberOfConstraints; ++k)
            l.Faithfulness(k) = FaithfulnessConstraint(l.ConstraintName(k));
        InstallWinnerAsRival(l);
        FrequencyThresholds(l);
        EXPECT_TRUE(SetStartingValues(State(), l));
        return l;
    }
    // Four stages of 500 trials; the Faithfulness constraints learn at half the plasticity.
    static void Schedule(GradualLearner& l, double noiseMark, double noiseFaith) {
        l.NumberOfLearningStages = 4;
        for (auto* a : {&l.StagePlastMark, &l.StagePlastFaith, &l.StageNoiseMark, &l.StageNoiseFaith})
            a->ReDim(4);
        l.StageTrials.ReDim(4);
        const double plasticity[] = {2, 0.2, 0.02, 0.002};
        for (long s = 1; s <= 4; ++s) {
            l.StageTrials(s) = 500;
            l.StagePlastMark(s) = plasticity[s - 1];
            l.StagePlastFaith(s) = plasticity[s - 1] / 2;
            l.StageNoiseMark(s) = noiseMark;
            l.StageNoiseFaith(s) = noiseFaith;
        }
        l.TotalLearningCycles = 2000;
    }
    // Everything the run and its test leave behind, one kind of value per line.
    std::string Fingerprint(GradualLearner& l, double error) {
        std::string text = "values";
        auto add = [&text](const std::string& item) {
            text += ' ';
            text += item;
        };
        for (long k = 1; k <= l.NumberOfConstraints; ++k) add(Exact(l.Values()(k)));
        text += "\ntokens";
        for (long f = 1; f <= l.NumberOfForms; ++f)
            for (long c = 0; c <= l.NumberOfRivals(f); ++c) add(std::to_string(l.LearningTokens(f, c)));
        text += "\nproportions";
        for (long f = 1; f <= l.NumberOfForms; ++f)
            for (long c = 0; c <= l.NumberOfRivals(f); ++c) add(Exact(l.GeneratedProportion(f, c)));
        text += "\nerror";
        add(Exact(error));
        if (l.IsGLA()) {
            text += "\nactive ";
            for (long k = 1; k <= l.NumberOfConstraints; ++k) text += l.Active(k) ? '1' : '0';
        } else {
            text += "\ncounters";
            for (long n :
                 {l.NegativeWeightChances, l.NegativeWeightCount, l.NumberOfComparisons, l.NumberOfTies})
                add(std::to_string(n));
        }
        text += "\ncache";
        add(l.GaussianCacheFull ? "1" : "0");
        add(Exact(l.GaussianCacheValue));
        text += "\nnext";
        add(Exact(T.TheRandom.Next()));
        return text;
    }
};

TEST_P(SeededLearningTest, LearnsAndTestsTheSameGrammarForTheSameSeed) {
    const SeededCase& c = GetParam();
    GradualLearner& l = Grammar(c.Kind);
    c.Options(l.Controls);
    if (l.Controls.mnuExactProportions) {
        FormDataPresentationArray(State(), l);
        ASSERT_EQ(l.DataPresentationCount, 11);
    }
    Schedule(l, c.NoiseMark, c.NoiseFaith);
    State().Settings.ReportingFrequency = 200;
    T.TheRandom.Seed(20170117);
    l.LearningInProgress = true;
    double error = 0;
    if (l.IsGLA()) {
        GLACore(State(), l);
        error = GLATestGrammar(State(), l, l.RankingValue, false, 2000);
    } else {
        NoisyHarmonicGrammarCore(State(), l);
        error = NHGTestGrammar(State(), l, l.Weight, false, 2000);
    }
    EXPECT_EQ(Fingerprint(l, error), c.Expected);
}

const SeededCase Cases[] = {
    {"GLA", LearnerKind::GLA, [](GradualLearnerControls&) {}, 2, 2,
     "values 92.221999999999895 92.962999999999738 103 92.413999999999902 62.371000000000343\n"
     "tokens 533 169 0 0 187 369 206 0 0 187 0 162 187 0 0\n"
     "proportions 0.41099999999999998 0.58899999999999997 0 0 0.40999999999999998 0.17899999999999999 "
     "0.13900000000000001 0.27200000000000002 0 1 0 0 0.58899999999999997 0.41099999999999998 0\n"
     "error 0.8716299999999999\n"
     "active 11111\n"
     "cache 0 0.91405666483915138\n"
     "next 0.074027012537000836"},
    {"GLAMagriExactProportionsClassNoise", LearnerKind::GLA,
     [](GradualLearnerControls& b) { b.mnuMagri = b.mnuExactProportions = true; }, 2, 1,
     "values 26.220000000000674 27.162499999999305 100 27.833000000000194 49.905000000000129\n"
     "tokens 546 182 0 0 182 363 182 0 0 182 0 181 182 0 0\n"
     "proportions 0.38850000000000001 0.61150000000000004 0 0 0.30549999999999999 0.30599999999999999 "
     "0.070999999999999994 0.3175 0 1 0 0 0.61150000000000004 0.38850000000000001 0\n"
     "error 0.8482925\n"
     "active 11111\n"
     "cache 0 0.91405666483915138\n"
     "next 0.074027012537000836"},
    {"NoisyHGByConstraint", LearnerKind::NoisyHarmonicGrammar, [](GradualLearnerControls&) {}, 0, 0,
     "values 2.3959999999999964 2.9670000000000027 5.2109999999999994 3.2480000000000002 "
     "0.47599999999999965\n"
     "tokens 526 195 0 0 186 394 169 0 0 199 0 184 147 0 0\n"
     "proportions 0.33750000000000002 0.55100000000000005 0.0094999999999999998 0.10199999999999999 "
     "0.33800000000000002 0.31900000000000001 0.077499999999999999 0.1295 0.13600000000000001 "
     "0.83650000000000002 0.16350000000000001 0.098000000000000004 0.5645 0.32800000000000001 "
     "0.0094999999999999998\n"
     "error 0.70368200000000003\n"
     "counters 52472 3474 38351 2485\n"
     "cache 0 -0.46578431645374635\n"
     "next 0.43045069591421747"},
    {"NoisyHGByCell", LearnerKind::NoisyHarmonicGrammar,
     [](GradualLearnerControls& b) { b.chkNoiseAppliesToTableauCells = true; }, 0, 0,
     "values 2.649999999999995 3.1810000000000009 6.0010000000000003 2.9860000000000007 1.4049999999999989\n"
     "tokens 571 190 0 0 185 373 147 0 0 187 0 181 166 0 0\n"
     "proportions 0.32500000000000001 0.54949999999999999 0.0015 0.124 0.26350000000000001 "
     "0.20499999999999999 0.14699999999999999 0.193 0.1915 0.95550000000000002 0.044499999999999998 0.129 "
     "0.56399999999999995 0.30499999999999999 0.002\n"
     "error 0.69616749999999994\n"
     "counters 52008 906 38331 219\n"
     "cache 1 -0.22578983540860884\n"
     "next 0.18628129801544646"},
    {"NoisyHGByCellAfterMultiplicationZeroCellsNegativeOK", LearnerKind::NoisyHarmonicGrammar,
     [](GradualLearnerControls& b) {
         b.chkNoiseAppliesToTableauCells = b.chkNoiseIsAddedAfterMultiplication = true;
         b.chkNoiseForZeroCells = b.chkNegativeWeightsOK = true;
     },
     0, 0,
     "values -2.8979999999999992 -2.2839999999999896 5 -2.5339999999999989 2.154999999999998\n"
     "tokens 580 197 0 0 205 371 153 0 0 166 0 169 159 0 0\n"
     "proportions 0.36199999999999999 0.50549999999999995 0.0015 0.13100000000000001 0.26100000000000001 "
     "0.24099999999999999 0.1845 0.17349999999999999 0.14000000000000001 0.73399999999999999 "
     "0.26600000000000001 0.13550000000000001 0.501 0.36349999999999999 0\n"
     "error 0.76068750000000007\n"
     "counters 194632 110035 38397 0\n"
     "cache 1 -1.1790454118380378\n"
     "next 0.30545270633637089"},
    {"NoisyHGByConstraintAfterMultiplication", LearnerKind::NoisyHarmonicGrammar,
     [](GradualLearnerControls& b) { b.chkNoiseIsAddedAfterMultiplication = true; }, 0, 0,
     "values 2.0859999999999972 2.5189999999999992 6 2.8760000000000034 0.42599999999999982\n"
     "tokens 521 178 0 0 177 388 189 0 0 188 0 199 160 0 0\n"
     "proportions 0.374 0.52800000000000002 0.001 0.097000000000000003 0.30099999999999999 "
     "0.39050000000000001 0.11650000000000001 0.107 0.085000000000000006 0.82250000000000001 "
     "0.17749999999999999 0.095500000000000002 0.52149999999999996 0.38250000000000001 "
     "0.00050000000000000001\n"
     "error 0.652559\n"
     "counters 194395 3204 38378 2342\n"
     "cache 0 1.0881303099808322\n"
     "next 0.5586517065039931"},
    {"NoisyHGLateNoiseExactProportions", LearnerKind::NoisyHarmonicGrammar,
     [](GradualLearnerControls& b) { b.chkLateNoise = b.mnuExactProportions = true; }, 0, 0,
     "values 2.3520000000000016 2.5650000000000053 5.1109999999999998 2.2960000000000007 1.0939999999999988\n"
     "tokens 546 182 0 0 182 362 182 0 0 182 0 182 182 0 0\n"
     "proportions 0.35999999999999999 0.51600000000000001 0.0035000000000000001 0.1205 0.28399999999999997 "
     "0.20250000000000001 0.217 0.14649999999999999 0.14999999999999999 0.78100000000000003 0.219 0.11 "
     "0.48499999999999999 0.40100000000000002 0.0040000000000000001\n"
     "error 0.78116600000000003\n"
     "counters 52682 1775 38362 0\n"
     "cache 0 0.23693471691166462\n"
     "next 0.38021827273421016"},
};

INSTANTIATE_TEST_SUITE_P(Learners, SeededLearningTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<SeededCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace kestov::testing::gradual
