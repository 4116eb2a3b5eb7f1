// The grammar test of both gradual learners and its section.
#include "learners/gradual/GrammarTest.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "data/KestovState.h"
#include "data/TabDelimitedInputFile.h"
#include "data/TextHelpers.h"
#include "learners/LearnerFormatting.h"
#include "learners/gradual/ConstraintRanking.h"
#include "learners/gradual/EvaluationTables.h"
#include "learners/gradual/GLALearningCore.h"
#include "learners/gradual/GaussianNoise.h"
#include "learners/gradual/GradualLearnerData.h"
#include "learners/gradual/NoisyHarmonicGrammarLearningCore.h"
#include "learners/gradual/OrderTally.h"
#include "platform/NumberFormat.h"
#include "platform/TextEncoding.h"
#include "results/IPAToPlainText.h"
#include "results/PrintTable.h"
#include "results/ResultFiles.h"

namespace kestov {

namespace {

void Line(FileChannels& files, long number, const std::string& text = {}) {
    if (number > 0) files.PrintLine(static_cast<int>(number), text);
}

std::string Digits(long n) { return std::to_string(n); }

void PrintMatchup(KestovState& state, GradualLearner& l, const Array2<long>& count,
                  const Array2<double>& target) {
    FileChannels& files = state.Files();
    const bool gla = l.IsGLA();
    const long doc = l.DocFile, tmp = l.TmpFile;
    const long tabbed =
        l.TabbedOutputFile > 0 && files.IsOpen(static_cast<int>(l.TabbedOutputFile)) ? l.TabbedOutputFile : 0;

    long W = 0;
    for (long f = 1; f <= l.NumberOfForms; ++f) {
        W = std::max(W, CharLength(l.InputForm(f)));
        for (long c = 0; c <= l.NumberOfRivals(f); ++c)
            W = std::max(W, CharLength(IPAToPlainText(state, l.Rival(f, c))) + 3);
    }

    Line(files, doc);
    Line(files, doc, "\\ks");
    if (gla) Line(files, tmp);
    PrintLevel1Header(state, l.DocFile, l.TmpFile, l.HTMFile, "Matchup to Input Frequencies");
    if (gla)
        Line(files, tabbed,
             "Input#\tInput\tCand#\tCand\tFreq. from input file\tLearning tokens\tOutput of grammar "
             "test\tTarget "
             "proportion\tPredicted proportion");

    for (long f = 1; f <= l.NumberOfForms; ++f) {
        if (f > 1) {
            Line(files, doc, "\\ks");
            if (gla) Line(files, tmp);
        }
        Line(files, doc, "\\ts5");
        if (!gla) Line(files, tmp);
        const std::string& input = l.InputForm(f);
        Line(files, doc,
             "/" + state.SymbolTag1 + input + state.SymbolTag2 +
                 "/\tInput Frequencies\tGenerated Frequencies\tInput Number (exact)\tGenerated Number");
        Line(files, tmp,
             "   /" + IPAToPlainText(state, input) + "/ " + Blanks(W - CharLength(input) - 3) +
                 "Input Fr. Gen Fr.  Input #     Gen. #");
        const long R = l.NumberOfRivals(f);
        Array2<std::string> table(5, R + 2);
        table(1, 1) = gla ? "/" + IPAToPlainText(state, input) + "/" : input;
        table(2, 1) = "Input Frequencies";
        table(3, 1) = "Generated Frequencies";
        table(4, 1) = "Input Number (exact)";
        table(5, 1) = "Generated Number";
        for (long c = 0; c <= R; ++c) {
            const std::string& rival = l.Rival(f, c);
            const std::string targetText = ThreeDecPlaces(target(f, c));
            const std::string generatedText = ThreeDecPlaces(l.GeneratedProportion(f, c));
            const long tokens = l.LearningTokens(f, c);
            Line(files, doc,
                 state.SymbolTag1 + rival + state.SymbolTag2 + "\t" + targetText + "\t" + generatedText +
                     "\t" + Digits(tokens) + "\t" + Digits(count(f, c)));
            Line(files, tmp,
                 "   " + IPAToPlainText(state, rival) + Blanks(W + 2 - CharLength(rival)) + targetText +
                     "   " + generatedText + "   " + Int8(static_cast<double>(tokens)) + "   " +
                     Int8(static_cast<double>(count(f, c))));
            if (gla) {
                Line(files, tabbed,
                     PrintForm(f) + "\t" + input + "\t" + PrintForm(c) + "\t" + rival + "\t" +
                         PrintForm(l.Frequency(f, c)) + "\t" + PrintForm(tokens) + "\t" +
                         PrintForm(count(f, c)) + "\t" + PrintForm(target(f, c)) + "\t" +
                         PrintForm(l.GeneratedProportion(f, c)));
            } else {
                Line(files, tabbed,
                     PrintForm(f) + "\t" + input + "\t" + PrintForm(c) + "\t" + rival + "\t" +
                         PrintForm(tokens) + "\t" + PrintForm(count(f, c)));
            }
            table(1, c + 2) = rival;
            table(2, c + 2) = targetText;
            table(3, c + 2) = generatedText;
            table(4, c + 2) = Digits(tokens);
            table(5, c + 2) = Digits(count(f, c));
        }
        if (l.HTMFile > 0) PrintHTMLTable(state, table, l.HTMFile, true, false, true, true);
        Line(files, doc, "\\te\\ke");
    }
    if (!gla && tabbed > 0) {
        Line(files, tabbed);
        WriteTabDelimitedInputFile(files, static_cast<int>(tabbed), false, l.NumberOfConstraints,
                                   l.ConstraintName, l.Abbrev, l.NumberOfForms, l.InputForm, l.Winner,
                                   l.WinnerFrequency, l.WinnerViolations, l.NumberOfRivals, l.Rival,
                                   l.RivalFrequency, l.RivalViolations);
    }
    if (tabbed > 0) files.Close(static_cast<int>(tabbed));
    l.TabbedOutputFile = 0;
}

double TestGrammar(KestovState& state, GradualLearner& l, const Array1<double>* rankingValue,
                   bool ShouldIPrint, long CyclesToTest) {
    const long F = l.NumberOfForms, R = l.MaximumNumberOfRivals, N = l.NumberOfConstraints;
    const bool gla = l.IsGLA();
    l.GeneratedProportion.ReDim(F, R);
    Array2<long> count(F, R);
    Array2<double> target(F, R);
    l.NumberOfCandidatesTested = 0;
    for (long f = 1; f <= F; ++f) l.NumberOfCandidatesTested += l.NumberOfRivals(f) + 1;
    if (ShouldIPrint) {
        l.Display().ClearProgressWindow();
        l.Display().PrintToProgressWindow("Testing the grammar...");
    }
    if (!l.LearningInProgress) return 0;

    Random& random = state.Outside.TheRandom;
    EvaluationTables tables(l);
    std::optional<NoisyEvaluation> evaluation;
    if (!gla) evaluation.emplace(l, tables);
    std::vector<double> point(static_cast<size_t>(N) + 1);
    std::vector<long> order(static_cast<size_t>(N) + 1);
    // The constraints found active in this test; once all are, the search for them stops.
    std::vector<char> active(static_cast<size_t>(N) + 1, 0);
    long activeFound = 0;
    // GLA: every form's output under one constraint order, `times` times over. The constraints that
    // decide against a rival are active, however often the order came.
    auto evaluateOrder = [&](const long* ranking, long times) {
        for (long f = 1; f <= F; ++f) {
            const long c = activeFound < N ? tables.StrictDominationWinner(f, ranking, active.data())
                                           : tables.StrictDominationWinner(f, ranking);
            count(f, c) += times;
        }
        if (activeFound < N) activeFound = std::count(active.begin() + 1, active.end(), 1);
    };
    // The orders drawn are tallied and each evaluated once, when the tally fills and at the end;
    // without a tally (too many constraints) each trial evaluates its own.
    std::optional<OrderTally> tally;
    if (gla && OrderTally::Tallies(N)) tally.emplace(N, 4096);
    std::vector<long> tallied(static_cast<size_t>(N) + 1);
    auto evaluateTally = [&]() {
        for (size_t o = 0; o < tally->Orders(); ++o) {
            const long times = tally->Order(o, tallied.data());
            evaluateOrder(tallied.data(), times);
        }
        tally->Clear();
    };
    // The test yields once its counter has passed YieldAfter: every YieldAfter + 1 trials.
    constexpr long YieldAfter = 500;
    long mark = 500, yieldCounter = 0;
    // GLA: the test trials up to the next yield draw their noise at once, in their order.
    std::vector<double> deviates;
    long drawn = 0, taken = 0;
    // Noisy HG: where the evaluations take few deviates each, too few for their logarithms to overlap,
    // their noise and the uniform numbers that break ties are drawn from a GaussianStream, which
    // works out the points of many numbers of the generator at once. Else the evaluations from the
    // current one up to the next yield (at most about MostDeviatesAhead deviates) draw their noise at
    // once as runs one after the other; where an evaluation ends in a tie, the draws after its run are
    // taken back, so that the uniform number that breaks the tie comes next, and the evaluations after
    // it draw anew. A form that has had a tie may have more (candidates that differ only where the
    // noisy weights are set back to 0), so the draws ahead end with its evaluation.
    constexpr std::size_t MostDeviatesAhead = 4096;
    GaussianRunsAhead ahead;
    std::vector<std::size_t> runs;
    std::size_t run = 0, deviatesPerCycle = 0;
    std::vector<char> hasTied(static_cast<size_t>(F) + 1, 0);
    std::optional<GaussianStream> stream;
    std::vector<std::size_t> deviatesOfForm(static_cast<size_t>(F) + 1);
    std::vector<double> noise;
    std::vector<char> fourAtOnce(static_cast<size_t>(F) + 1, 0);
    if (!gla) {
        for (long f = 1; f <= F; ++f) {
            deviatesPerCycle += deviatesOfForm[static_cast<size_t>(f)] = evaluation->DeviatesOf(l, f);
            fourAtOnce[static_cast<size_t>(f)] = evaluation->FourAtOnce(l, f);
        }
        noise.resize(*std::max_element(deviatesOfForm.begin(), deviatesOfForm.end()));
        constexpr std::size_t FewDeviates = 16;
        if (deviatesPerCycle < FewDeviates * static_cast<std::size_t>(F)) stream.emplace(random, l);
    }
    for (long t = 1; t <= CyclesToTest; ++t) {
        if (ShouldIPrint && (gla ? t == mark : t > mark)) {
            l.Display().ClearProgressWindow();
            l.Display().PrintToProgressWindow("Completed" + PrintForm(t) + "test trials /" +
                                              PrintForm(CyclesToTest));
            mark += 500;
        }
        if (gla) {
            if (taken == drawn) {
                drawn = std::min(YieldAfter + 1 - yieldCounter, CyclesToTest - t + 1);
                taken = 0;
                deviates.resize(static_cast<size_t>(drawn * N));
                Gaussians(random, l, deviates.data(), deviates.size());
            }
            const double* deviate = deviates.data() + taken++ * N;
            for (long k = 1; k <= N; ++k) point[k] = (*rankingValue)(k) + deviate[k - 1];
            RankConstraints(N, point.data(), order.data());
            if (!tally)
                evaluateOrder(order.data(), 1);
            else if (tally->Add(order.data()))
                evaluateTally();
        } else if (!stream) {
            for (long f = 1; f <= F; ++f) {
                if (run == runs.size()) {
                    // This cycle's evaluations from form f on, then whole cycles up to the next yield.
                    const long cycles = std::min(YieldAfter + 1 - yieldCounter, CyclesToTest - t + 1);
                    const long more =
                        std::min<long>(cycles - 1, static_cast<long>(MostDeviatesAhead / deviatesPerCycle));
                    runs.clear();
                    bool last = false;
                    for (long c = 0; c <= more && !last; ++c)
                        for (long g = c == 0 ? f : 1; g <= F && !last; ++g) {
                            runs.push_back(deviatesOfForm[static_cast<size_t>(g)]);
                            last = hasTied[static_cast<size_t>(g)];
                        }
                    ahead.Draw(random, l, runs.data(), runs.size());
                    run = 0;
                }
                long c = evaluation->Evaluate(l, f, ahead.Run(run));
                if (evaluation->Tied()) {
                    hasTied[static_cast<size_t>(f)] = 1;
                    ahead.KeepThrough(random, l, run);
                    c = evaluation->TiedCandidate(SingleRandom(random));
                    runs.clear();
                    run = 0;
                } else {
                    run += 1;
                }
                count(f, c) += 1;
            }
        } else {
            for (long f = 1; f <= F; ++f) {
                const double* deviates =
                    stream->Gaussians(deviatesOfForm[static_cast<size_t>(f)], noise.data());
                long c = fourAtOnce[static_cast<size_t>(f)] ? evaluation->EvaluateFour(l, f, deviates)
                                                            : evaluation->Evaluate(l, f, deviates);
                if (evaluation->Tied()) c = evaluation->TiedCandidate(stream->SingleRandom());
                count(f, c) += 1;
            }
        }
        if (yieldCounter < YieldAfter) {
            yieldCounter += 1;
        } else {
            if (stream) stream->Release();
            state.UI().DoEvents();
            yieldCounter = 0;
        }
    }
    if (tally) evaluateTally();
    if (stream) stream->Release();
    if (gla)
        for (long k = 1; k <= N; ++k)
            if (active[static_cast<size_t>(k)]) l.Active(k) = true;

    for (long f = 1; f <= F; ++f) {
        long S = 0;
        for (long c = 0; c <= l.NumberOfRivals(f); ++c) S += count(f, c);
        // Without a test trial there is nothing to divide: the proportions stay 0.
        if (S > 0)
            for (long c = 0; c <= l.NumberOfRivals(f); ++c)
                l.GeneratedProportion(f, c) = static_cast<double>(count(f, c)) / static_cast<double>(S);
        double T = 0;
        for (long c = 0; c <= l.NumberOfRivals(f); ++c) T += l.Frequency(f, c);
        if (T > 0)
            for (long c = 0; c <= l.NumberOfRivals(f); ++c) target(f, c) = l.Frequency(f, c) / T;
    }
    double error = 0;
    for (long f = 1; f <= F; ++f)
        for (long c = 0; c <= l.NumberOfRivals(f); ++c) {
            const double difference = target(f, c) - l.GeneratedProportion(f, c);
            error += difference * difference;
        }
    if (ShouldIPrint) PrintMatchup(state, l, count, target);
    return error;
}

}  // namespace

double GLATestGrammar(KestovState& state, GradualLearner& learner, const Array1<double>& RankingValue,
                      bool ShouldIPrint, long CyclesToTest) {
    return TestGrammar(state, learner, &RankingValue, ShouldIPrint, CyclesToTest);
}

double NHGTestGrammar(KestovState& state, GradualLearner& learner, bool ShouldIPrint, long CyclesToTest) {
    return TestGrammar(state, learner, nullptr, ShouldIPrint, CyclesToTest);
}

}  // namespace kestov
