// What a seeded learning run and its grammar test give, pinned to the last bit: the learned ranking
// values or weights, the learning tokens, the Noisy HG counters, the generated proportions and the
// error, the active constraints, the cached deviate and the next number of the generator. A change
// in what the learners draw, in which order, or in how they compute, shows here.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "data/CurrentFile.h"
#include "learners/gradual/GLALearningCore.h"
#include "learners/gradual/GradualLearnerTestSupport.h"
#include "learners/gradual/GrammarTest.h"
#include "learners/gradual/LearnerPreparation.h"
#include "learners/gradual/NoisyHarmonicGrammarLearningCore.h"

namespace kestov::testing::gradual {
namespace {

// Trains the learners on small built-in grammars from fixed seeds and compares a text of what they
// leave behind with a pinned one. In each test the fixture's Grammar builds and prepares a
// learner, the case's Options then set its switches, LearnAndTest seeds the generator, learns and
// tests, and Fingerprint writes the resulting state as text. Learning and testing share one stream
// of random numbers, so one draw more or less moves all that follows. Doubles are written with 17
// significant digits, enough to tell any two different values apart.
std::string Exact(double x) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", x);
    return text;
}

// Four stages of 500 trials; the Faithfulness constraints learn at half the plasticity.
void FourStages(GradualLearner& l, double noiseMark, double noiseFaith) {
    l.NumberOfLearningStages = 4;
    // The arrays need their four places before the loop below writes to them.
    for (auto* a : {&l.StagePlastMark, &l.StagePlastFaith, &l.StageNoiseMark, &l.StageNoiseFaith})
        a->ReDim(4);
    l.StageTrials.ReDim(4);
    // Each stage learns at a tenth of the rate before it: 2, 0.2, 0.02, 0.002, and for
    // Faithfulness 1, 0.1, 0.01, 0.001. The stages count from 1 and this array from 0, hence s -
    // 1.
    const double plasticity[] = {2, 0.2, 0.02, 0.002};
    for (long s = 1; s <= 4; ++s) {
        l.StageTrials(s) = 500;
        l.StagePlastMark(s) = plasticity[s - 1];
        l.StagePlastFaith(s) = plasticity[s - 1] / 2;
        l.StageNoiseMark(s) = noiseMark;
        l.StageNoiseFaith(s) = noiseFaith;
    }
    // The sum of the stages, 4 times 500; it has to change together with StageTrials.
    l.TotalLearningCycles = 2000;
}

// Appends a blank and the item.
void Add(std::string& text, const std::string& item) {
    text += ' ';
    text += item;
}

// "values" and the learned values.
std::string ValuesLine(GradualLearner& l) {
    std::string text = "values";
    for (long k = 1; k <= l.NumberOfConstraints; ++k) Add(text, Exact(l.Values()(k)));
    return text;
}

// The lines after the tokens and proportions: the error, the active constraints or the Noisy HG
// counters, the cache and the generator's next number.
std::string EndingLines(GradualLearner& l, double error, Random& random) {
    // The text starts with a line break because the callers' text ends without one; the last line
    // has none either, and the pinned texts follow this.
    std::string text = "\nerror";
    Add(text, Exact(error));
    if (l.IsGLA()) {
        text += "\nactive ";
        // One digit for each constraint in the order of their numbers, without blanks: 011111 says
        // that only the first of six is inactive.
        for (long k = 1; k <= l.NumberOfConstraints; ++k) text += l.Active(k) ? '1' : '0';
    } else {
        text += "\ncounters";
        // The order is fixed by the pinned texts: "counters 52472 3474 38351 2485" means 52472
        // chances of a negative weight, 3474 negative weights, 38351 comparisons and 2485 ties.
        for (long n : {l.NegativeWeightChances, l.NegativeWeightCount, l.NumberOfComparisons, l.NumberOfTies})
            Add(text, std::to_string(n));
    }
    text += "\ncache";
    Add(text, l.GaussianCacheFull ? "1" : "0");
    // The value is written even when the flag is 0. It is then a deviate that has already been
    // used, and it still shows whether the last pair drawn was the same.
    Add(text, Exact(l.GaussianCacheValue));
    text += "\nnext";
    // Next takes a number from the generator, so this must stay the last use of it: a second
    // fingerprint of the same run would end in another number. The number shows a change in how
    // many draws the run made, even where the learned values happen to agree.
    Add(text, Exact(random.Next()));
    return text;
}

// An FNV-1a digest of the bytes of many values, written as 16 hexadecimal digits.
class Digest {
  public:
    // Reads the bytes of the value as they lie in memory, so it suits plain numbers, not types
    // with padding or pointers. The width counts: the same number held in a wider type gives
    // another digest. So does -0.0 in place of 0.0, though the two compare equal.
    template <typename T>
    void Mix(const T& value) {
        // FNV-1a mixes the byte in first and multiplies afterwards; the other order would be a
        // different hash. The product wraps at 64 bits, which is well defined for unsigned
        // numbers.
        for (size_t i = 0; i < sizeof value; ++i)
            value_ = (value_ ^ reinterpret_cast<const unsigned char*>(&value)[i]) * 1099511628211ULL;
    }
    // Every candidate's learning tokens and generated proportion, form by form.
    void MixTokensAndProportions(GradualLearner& l) {
        // Candidates count from 0, so a form has NumberOfRivals + 1 of them. The tokens and the
        // proportion of a candidate go in side by side, and the pinned digests depend on that
        // order.
        for (long f = 1; f <= l.NumberOfForms; ++f)
            for (long c = 0; c <= l.NumberOfRivals(f); ++c) {
                Mix(l.LearningTokens(f, c));
                Mix(l.GeneratedProportion(f, c));
            }
    }
    std::string Text() const {
        char text[24];
        // Leading zeros are kept, so the text has 16 digits for every value; with the closing zero
        // byte it needs 17 of the 24 places.
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value_));
        return text;
    }

  private:
    // The usual start value of 64-bit FNV-1a. An object cannot be reset, so every fingerprint
    // makes its own.
    std::uint64_t value_ = 14695981039346656037ULL;
};

// The seeded run: four stages (the token list made first when the data are presented in exact
// proportions), then the grammar test of `cycles` trials; its error.
double LearnAndTest(TestState& T, GradualLearner& l, long tokens, double noiseMark, double noiseFaith,
                    long reportingFrequency, std::uint64_t seed, long cycles) {
    // The list repeats each datum as often as its frequency says, so its length must be the sum of
    // the grammar's frequencies, which the caller gives as tokens. It must exist before learning
    // starts.
    if (l.Controls.mnuExactProportions) {
        FormDataPresentationArray(T.State, l);
        EXPECT_EQ(l.DataPresentationCount, tokens);
    }
    FourStages(l, noiseMark, noiseFaith);
    T.State.Settings.ReportingFrequency = reportingFrequency;
    // Seeding comes right before learning, so nothing done during the preparation can shift the
    // draws. The generator is not seeded again for the grammar test: the test goes on where
    // learning stopped, and its error therefore also depends on how many numbers learning used.
    T.TheRandom.Seed(seed);
    // The cores are called directly here, so the test raises this flag itself.
    l.LearningInProgress = true;
    if (l.IsGLA()) {
        GLACore(T.State, l);
        // The GLA test is handed the ranking values it is to use, here the ones just learned; the
        // Noisy HG test below takes no such argument.
        return GLATestGrammar(T.State, l, l.RankingValue, false, cycles);
    }
    NoisyHarmonicGrammarCore(T.State, l);
    return NHGTestGrammar(T.State, l, false, cycles);
}

struct SeededCase {
    const char* Name;
    LearnerKind Kind;
    // A plain function pointer, which a lambda without captures converts to. That keeps a case a
    // simple constant, but a lambda in the table cannot capture anything.
    void (*Options)(GradualLearnerControls&);
    double NoiseMark, NoiseFaith;  // GLA only
    // The whole fingerprint, compared as one string, so a difference in any line fails the case.
    const char* Expected;
};

// A case is shown by its name in test lists and failure messages.
void PrintTo(const SeededCase& c, std::ostream* out) { *out << c.Name; }

// GoogleTest makes a new fixture object for every case, so no cached deviate, counter or token
// count passes from one case to the next.
class SeededLearningTest : public GradualLearnerTest, public ::testing::WithParamInterface<SeededCase> {
  protected:
    // Five constraints, three of them Faithfulness; four forms, one with two candidates of identical
    // violations; whole frequencies, so the data can also be presented in exact proportions.
    GradualLearner& Grammar(LearnerKind kind) {
        // In the form plat, pa and pa' both violate Max twice, so no weighting can tell them apart
        // without noise of their own. In the pinned GLA runs the first of them takes the whole
        // share (0.272 and 0), while the Noisy HG runs divide it (0.1295 and 0.136 with noise by
        // constraint).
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
        // The flag decides which constraints get the Faithfulness plasticity and noise of
        // FourStages. It is worked out from the name, so renaming a constraint here can change the
        // pinned results.
        for (long k = 1; k <= l.NumberOfConstraints; ++k)
            l.Faithfulness(k) = FaithfulnessConstraint(l.ConstraintName(k));
        // The winner joins the candidates first, so that the thresholds made next cover it as
        // well. These steps run before the case sets its options, so they see the switches as Make
        // leaves them.
        InstallWinnerAsRival(l);
        FrequencyThresholds(l);
        EXPECT_TRUE(SetStartingValues(State(), l));
        return l;
    }
    // Everything the run and its test leave behind, one kind of value per line.
    std::string Fingerprint(GradualLearner& l, double error) {
        std::string text = ValuesLine(l) + "\ntokens";
        // Tokens and proportions are written form by form: 4, 5, 2 and 4 candidates give 15
        // numbers on each of the two lines.
        for (long f = 1; f <= l.NumberOfForms; ++f)
            for (long c = 0; c <= l.NumberOfRivals(f); ++c) Add(text, std::to_string(l.LearningTokens(f, c)));
        text += "\nproportions";
        for (long f = 1; f <= l.NumberOfForms; ++f)
            for (long c = 0; c <= l.NumberOfRivals(f); ++c) Add(text, Exact(l.GeneratedProportion(f, c)));
        // EndingLines comes last because it draws from the generator.
        return text + EndingLines(l, error, T.TheRandom);
    }
};

TEST_P(SeededLearningTest, LearnsAndTestsTheSameGrammarForTheSameSeed) {
    const SeededCase& c = GetParam();
    GradualLearner& l = Grammar(c.Kind);
    c.Options(l.Controls);
    // 11 is the sum of the frequencies: 4 for pat, 4 for plat, 1 for ta and 2 for bad. With 2000
    // test trials every proportion is a multiple of 0.0005; 0.411 stands for 822 trials.
    const double error = LearnAndTest(T, l, 11, c.NoiseMark, c.NoiseFaith, 200, 20170117, 2000);
    EXPECT_EQ(Fingerprint(l, error), c.Expected);
}

// The token counts show how data were presented. In exact proportions the 11 data fill 181 full
// rounds of the 2000 trials, 1991 tokens, with 9 over: pa, of frequency 3, gets 3 times 181 and 3
// more, 546. Drawn at random, as in the first case, it gets 533. Both GLA cases end with the same
// cache and next number, so these options do not change how much is drawn.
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
         // With negative weights allowed, three of the five pinned weights end below 0; in the
         // other Noisy HG cases of this table all stay above it. The pinned number of ties is 0,
         // against 219 for noise by cell alone.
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

// GoogleTest builds the test's name from this text, so the names must be unique within the table
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Learners, SeededLearningTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<SeededCase>& info) { return info.param.Name; });

// The same runs on wide forms: 10, 20 and 70 candidates (more than one word of bits), with numbers of
// violations up to 6, two pairs of candidates alike. The tokens and proportions are pinned by
// their sums and a digest of their bits.
struct WideCase {
    const char* Name;
    LearnerKind Kind;
    // There are no noise fields: every wide case runs with the 2 and 1.5 written in the test
    // itself.
    void (*Options)(GradualLearnerControls&);
    const char* Expected;
};

// GoogleTest finds this function through the namespace of WideCase, so it must stay beside the
// type; without it, a failure would show the raw bytes of the struct.
void PrintTo(const WideCase& c, std::ostream* out) { *out << c.Name; }

// With 103 candidates a list of all counts would be unwieldy, so this fixture pins sums and a
// digest. The sums tell a reader roughly what changed; the digest catches a change that leaves
// them equal.
class SeededWideLearningTest : public GradualLearnerTest, public ::testing::WithParamInterface<WideCase> {
  protected:
    // Builds a form from two formulas, one for the violations of constraint k by candidate c, one
    // for the frequency of c. Candidate alike + 1 gets the violations of candidate alike but keeps
    // its own name and frequency. A value such as -5 switches this off, as c never reaches -4.
    static LearnerForm WideForm(const std::string& input, long candidates, long (*violation)(long c, long k),
                                double (*frequency)(long c), long alike) {
        LearnerForm form = Form(input, {});
        for (long c = 0; c < candidates; ++c) {
            std::vector<long> violations;
            // The 6 must equal the number of constraint names given to Make in Grammar below.
            for (long k = 1; k <= 6; ++k) violations.push_back(violation(c == alike + 1 ? alike : c, k));
            form.Candidates.push_back(Cand(input + "-" + std::to_string(c), frequency(c), violations));
        }
        return form;
    }
    GradualLearner& Grammar(LearnerKind kind) {
        // The formulas repeat as c grows: in f20 the violations depend only on the remainder of c
        // by 3, in f70 on that by 7. Many candidates thus share a row of violations even apart
        // from the pair set by the last argument.
        GradualLearner& l =
            Make(kind, {"*Coda", "Max", "Dep", "*Complex", "Ident(voi)", "*Lapse"},
                 {WideForm(
                      "f10", 10, [](long c, long k) { return (c * k + c) % 6; },
                      [](long c) { return c == 0   ? 2.0
                                          : c == 7 ? 1.0
                                                   : 0.0; }, -5),
                  WideForm(
                      "f20", 20, [](long c, long k) { return (c * (k + 2) + k) % 3; },
                      [](long c) { return c == 0       ? 4.0
                                          : c % 5 == 0 ? 1.0
                                                       : 0.0; }, 5),
                  WideForm(
                      "f70", 70, [](long c, long k) { return (c * (2 * k + 1) + 3 * k) % 7; },
                      [](long c) { return c == 0       ? 3.0
                                          : c % 9 == 0 ? 2.0
                                                       : 0.0; }, 40),
                  Form("f3", {Cand("a", 2, {0, 1, 0, 0, 0, 0}), Cand("b", 1, {1, 0, 0, 0, 0, 0}),
                              Cand("c", 0, {0, 0, 1, 0, 1, 0})})});
        for (long k = 1; k <= l.NumberOfConstraints; ++k)
            l.Faithfulness(k) = FaithfulnessConstraint(l.ConstraintName(k));
        InstallWinnerAsRival(l);
        FrequencyThresholds(l);
        EXPECT_TRUE(SetStartingValues(State(), l));
        return l;
    }
    std::string Fingerprint(GradualLearner& l, double error) {
        long tokens = 0;
        double proportions = 0;
        for (long f = 1; f <= l.NumberOfForms; ++f) {
            for (long c = 0; c <= l.NumberOfRivals(f); ++c) {
                tokens += l.LearningTokens(f, c);
                // Each of the four forms contributes proportions that add up to 1, so the sum is 4
                // but for rounding. A pinned 3.9999999999999996 reflects the order of these
                // additions, so the loops cannot be reordered freely.
                proportions += l.GeneratedProportion(f, c);
            }
        }
        Digest digest;
        digest.MixTokensAndProportions(l);
        std::string text = ValuesLine(l) + "\ntokens";
        Add(text, std::to_string(tokens));
        // These labels stay on the tokens line, which then reads like "tokens 2000 proportions 4
        // digest ...".
        Add(text, "proportions");
        Add(text, Exact(proportions));
        Add(text, "digest");
        Add(text, digest.Text());
        return text + EndingLines(l, error, T.TheRandom);
    }
};

TEST_P(SeededWideLearningTest, LearnsAndTestsTheSameGrammarForTheSameSeed) {
    const WideCase& c = GetParam();
    GradualLearner& l = Grammar(c.Kind);
    c.Options(l.Controls);
    // 30 is the sum of the frequencies: 3 in f10, 7 in f20 (4 and three times 1), 17 in f70 (3 and
    // seven times 2) and 3 in f3.
    const double error = LearnAndTest(T, l, 30, 2, 1.5, 150, 31415926, 700);
    EXPECT_EQ(Fingerprint(l, error), c.Expected);
}

// The token sum is 2000 in every case, one for each learning trial. Where negative weights are not
// allowed, a weight can end at exactly 0, as the first two of NoisyHGByConstraint do; with them
// allowed, the second ends at -0.114 instead.
const WideCase WideCases[] = {
    {"GLA", LearnerKind::GLA, [](GradualLearnerControls&) {},
     "values 30.191999999999904 54.756000000000206 61.196000000000275 49.869999999999735 56.089000000000112 "
     "55.193999999999846\n"
     "tokens 2000 proportions 3.9999999999999996 digest a3a64269148b2e51\n"
     "error 1.8240938948128274\n"
     "active 011111\n"
     "cache 0 -0.6722575877267063\n"
     "next 0.45170830993116273"},
    {"GLAMagriExactProportions", LearnerKind::GLA,
     [](GradualLearnerControls& b) { b.mnuMagri = b.mnuExactProportions = true; },
     "values 13.198000005960496 13.789834025204314 47.784333373069906 -25.310999999999666 15.747334025204042 "
     "15.306666752100014\n"
     "tokens 2000 proportions 4 digest 6f7c0e538b940fab\n"
     "error 1.0909170240645278\n"
     "active 111011\n"
     "cache 0 -2.5878125898448037\n"
     "next 0.18084196446840528"},
    {"NoisyHGByConstraint", LearnerKind::NoisyHarmonicGrammar, [](GradualLearnerControls&) {},
     "values 0 0 0.5699999999999994 0.051999999999999991 0.32300000000000068 0.27199999999999969\n"
     "tokens 2000 proportions 3.9999999999999978 digest 9da8b0ca64efb1cb\n"
     "error 0.84753479117137032\n"
     "counters 35506 12181 165320 26561\n"
     "cache 0 0.91179812408945782\n"
     "next 0.80803600358980487"},
    {"NoisyHGByConstraintNegativeOK", LearnerKind::NoisyHarmonicGrammar,
     [](GradualLearnerControls& b) { b.chkNegativeWeightsOK = true; },
     "values 0.072000000000002867 -0.11400000000000046 1.1900000000000011 0.28200000000000136 "
     "0.46699999999999953 0.33799999999999975\n"
     "tokens 2000 proportions 3.9999999999999987 digest c836cb0cfb0c893a\n"
     "error 0.83730309849429985\n"
     "counters 35485 13309 165165 23855\n"
     "cache 0 0.19305717843266265\n"
     "next 0.92386799658710628"},
    {"NoisyHGByCell", LearnerKind::NoisyHarmonicGrammar,
     [](GradualLearnerControls& b) { b.chkNoiseAppliesToTableauCells = true; },
     "values 0.068000000000000005 0.0060000000000000001 0.65199999999999969 0.024000000000000007 "
     "0.51000000000000023 0.53600000000000059\n"
     "tokens 2000 proportions 3.9999999999999973 digest 92edc01fc48b30dd\n"
     "error 0.84442810849830152\n"
     "counters 823698 262804 162639 1444\n"
     "cache 0 1.8451193293475134\n"
     "next 0.65007309553040649"},
    {"NoisyHGByCellAfterMultiplication", LearnerKind::NoisyHarmonicGrammar,
     [](GradualLearnerControls& b) {
         // Noise by cell gives far more chances of a negative weight than noise by constraint: the
         // first counter is 1000456 here and 35506 in NoisyHGByConstraint.
         b.chkNoiseAppliesToTableauCells = b.chkNoiseIsAddedAfterMultiplication = true;
     },

     "values 0.033999999999999857 0 0.11400000000000002 0 0.11799999999999997 0.11800000000000008\n"
     "tokens 2000 proportions 3.9999999999999991 digest 61d6b3f1fe48ad85\n"
     "error 0.83533815251590904\n"
     "counters 1000456 291758 165607 1804\n"
     "cache 1 -0.19868981044724907\n"
     "next 0.90992385891290772"},
    {"NoisyHGByConstraintAfterMultiplicationZeroCells", LearnerKind::NoisyHarmonicGrammar,
     [](GradualLearnerControls& b) { b.chkNoiseIsAddedAfterMultiplication = b.chkNoiseForZeroCells = true; },

     "values 0.016 0 0.0060000000000000227 0.0040000000000000036 0.0049999999999999958 0.016\n"
     "tokens 2000 proportions 3.9999999999999969 digest 28ed93a52197f445\n"
     "error 0.76066100165556449\n"
     "counters 993733 410618 164526 31222\n"
     "cache 0 -1.3543040936482649\n"
     "next 0.73020815632228397"},
    {"NoisyHGLateNoise", LearnerKind::NoisyHarmonicGrammar,
     [](GradualLearnerControls& b) { b.chkLateNoise = true; },
     "values 0.022000000000000013 0 0.24499999999999994 0.014000000000000002 0.058999999999999955 0.014\n"
     "tokens 2000 proportions 4.0000000000000009 digest 730707dc85ffe748\n"
     "error 0.99452182598529626\n"
     "counters 35459 13376 163777 0\n"
     "cache 1 -0.40820224092138996\n"
     "next 0.19396437530242472"},
};

// The prefix Learners may be used again because the suite differs; the full name of a test holds
// the prefix, the suite and the name of the case.
INSTANTIATE_TEST_SUITE_P(Learners, SeededWideLearningTest, ::testing::ValuesIn(WideCases),
                         [](const ::testing::TestParamInfo<WideCase>& info) { return info.param.Name; });

// The same runs with more constraints than a trial ranks in full: 45 and 70 constraints, eight
// forms of 1 to 6 candidates whose violations are 0 to 2, in each form some constraints equal on
// every candidate and two candidates alike; noise 2, and noise 0, under which equal ranking values
// give equal selection points. The values, tokens and proportions are pinned by a digest of
// their bits.
struct ManyConstraintsCase {
    const char* Name;
    // Decides the whole grammar: the names, the idle constraints and the violations all follow
    // from this number, so two cases with the same number learn from the same data.
    long Constraints;
    void (*Options)(GradualLearnerControls&);
    // Used for Markedness and Faithfulness alike. The struct has no learner kind, as Grammar makes
    // a GLA learner for every case.
    double Noise;
    const char* Expected;
};

void PrintTo(const ManyConstraintsCase& c, std::ostream* out) { *out << c.Name; }

class SeededManyConstraintsLearningTest : public GradualLearnerTest,
                                          public ::testing::WithParamInterface<ManyConstraintsCase> {
  protected:
    GradualLearner& Grammar(long constraints) {
        std::vector<std::string> names;
        // Every third constraint gets a Faithfulness name, 15 of 45 and 23 of 70; the number makes
        // each name unique.
        for (long k = 1; k <= constraints; ++k)
            names.push_back((k % 3 == 0 ? "Ident" : "*C") + std::to_string(k));
        std::vector<LearnerForm> forms;
        // This generator is apart from the one the learner draws from, so the grammar does not
        // depend on the seed of the run. Its raw numbers are cut down with remainders, because the
        // standard fixes the output of the engine but not that of the distributions.
        std::mt19937_64 draw(7);  // its numbers are the same with every library
        for (long f = 1; f <= 8; ++f) {
            LearnerForm form = Form("i" + std::to_string(f), {});
            // Forms 1 to 8 get 3, 4, 5, 6, 2, 3, 4 and 1 candidates. The last form has no rival,
            // so nothing can be learned from it.
            const long candidates = f == 8 ? 1 : 2 + f % 5;
            std::vector<long> idle;  // -1, or the violations of every candidate
            // About one constraint in four becomes idle. Its one number of violations holds for
            // the whole form, so it cannot decide between candidates there. The second draw takes
            // place only when the first makes the constraint idle.
            for (long k = 1; k <= constraints; ++k)
                idle.push_back(draw() % 4 == 0 ? static_cast<long>(draw() % 3) : -1);
            for (long c = 0; c < candidates; ++c) {
                std::vector<long> violations;
                for (long k = 0; k < constraints; ++k) {
                    // Drawn even for an idle constraint, where it is dropped, so each candidate
                    // uses up the same count of numbers. Skipping the draw would shift everything
                    // after it and change the pinned digests.
                    const long v = static_cast<long>(draw() % 3);
                    violations.push_back(idle[static_cast<size_t>(k)] >= 0 ? idle[static_cast<size_t>(k)]
                                                                           : v);
                }
                // The last candidate becomes a double of candidate 1. The test for more than two
                // candidates ensures that candidate 1 is already in the list and is not the last
                // one itself.
                if (c == candidates - 1 && candidates > 2) violations = form.Candidates[1].Violations;
                // Candidate 0 gets 2, 3 or 1 by the form's number, and candidate 2, where there is
                // one, gets 1. Form 1 thus has 2 + 1 = 3 data, form 5 with its two candidates just
                // 3.
                const double frequency = c == 0 ? static_cast<double>(1 + f % 3) : c == 2 ? 1.0 : 0.0;
                form.Candidates.push_back(Cand(form.Input + "-" + std::to_string(c), frequency, violations));
            }
            forms.push_back(form);
        }
        GradualLearner& l = Make(LearnerKind::GLA, names, forms);
        for (long k = 1; k <= l.NumberOfConstraints; ++k)
            l.Faithfulness(k) = FaithfulnessConstraint(l.ConstraintName(k));
        InstallWinnerAsRival(l);
        FrequencyThresholds(l);
        EXPECT_TRUE(SetStartingValues(State(), l));
        return l;
    }
    std::string Fingerprint(GradualLearner& l, double error) {
        Digest digest;
        // The learned values go in before the tokens and proportions; with up to 70 of them they
        // are not listed one by one.
        for (long k = 1; k <= l.NumberOfConstraints; ++k) digest.Mix(l.Values()(k));
        digest.MixTokensAndProportions(l);
        return "digest " + digest.Text() + EndingLines(l, error, T.TheRandom);
    }
};

TEST_P(SeededManyConstraintsLearningTest, LearnsAndTestsTheSameGrammarForTheSameSeed) {
    const ManyConstraintsCase& c = GetParam();
    GradualLearner& l = Grammar(c.Constraints);
    c.Options(l.Controls);
    // 23 is the sum of the frequencies over the eight forms: 3, 4, 2, 3, 3, 2, 3 and 3.
    const double error = LearnAndTest(T, l, 23, c.Noise, c.Noise, 150, 27182818, 700);
    EXPECT_EQ(Fingerprint(l, error), c.Expected);
}

// GLA45 and GLA45NoNoise end with the same cached deviate and next number: deviates are drawn even
// when the noise is 0. A shortcut that skipped them would change these lines.
const ManyConstraintsCase ManyConstraintsCases[] = {
    {"GLA45", 45, [](GradualLearnerControls&) {}, 2,
     "digest 9300c91f45e0c290\n"
     "error 0.86716326530612253\n"
     "active 101100010010010100000010110000000000000000010\n"
     "cache 0 -1.011080305189259\n"
     "next 0.26271910284444511"},
    {"GLA45Magri", 45, [](GradualLearnerControls& b) { b.mnuMagri = true; }, 2,
     "digest 7eaa346a0f7b6c3d\n"
     "error 0.89129115646258517\n"
     "active 101100110000010100000010110000000010001000010\n"
     "cache 0 -1.011080305189259\n"
     "next 0.26271910284444511"},
    {"GLA45ExactProportions", 45, [](GradualLearnerControls& b) { b.mnuExactProportions = true; }, 2,
     "digest fea3d7f9f42476f8\n"
     "error 0.8202081632653061\n"
     "active 101100010000010100000010100000000010000000010\n"
     "cache 0 0.081917238487104013\n"
     "next 0.61734287128535392"},
    {"GLA45NoNoise", 45, [](GradualLearnerControls&) {}, 0,
     "digest 5bb80c128844b167\n"
     "error 1.0529265306122448\n"
     "active 101100111000010000000010110000000000000000010\n"
     "cache 0 -1.011080305189259\n"
     "next 0.26271910284444511"},
    {"GLA70", 70, [](GradualLearnerControls&) {}, 2,
     "digest e1d6debcb711f81d\n"
     "error 0.89131156462585037\n"
     "active 0000100000000000101000100100001001111000000000000100100000000110000000\n"
     "cache 0 -1.6597750214047484\n"
     "next 0.88691017870851119"},
    {"GLA70NoNoise", 70, [](GradualLearnerControls&) {}, 0,
     "digest c202cae6f76e0f0a\n"
     "error 0.96947210884353741\n"
     "active 1000111000000000101000000100011001111000000001010100000001010110000000\n"
     "cache 0 -1.6597750214047484\n"
     "next 0.88691017870851119"},
};

INSTANTIATE_TEST_SUITE_P(Learners, SeededManyConstraintsLearningTest,
                         ::testing::ValuesIn(ManyConstraintsCases),
                         [](const ::testing::TestParamInfo<ManyConstraintsCase>& info) {
                             // The name also tells the number of constraints, so a failing case
                             // can be picked out by a test filter.
                             return info.param.Name;
                         });

}  // namespace
}  // namespace kestov::testing::gradual
