# Times Praat on one grammar of bench/peers/make-grammars.py as a user of the program runs it: the
# OTGrammar and PairDistribution read, the decision strategy set, the rankings reset to 100 (GLA) or
# 0 (Noisy HG), a learning run with Kestov's default schedule (4 stages of trials/4, plasticity 2 to
# 0.002 by tenths, evaluation noise 2, "Symmetric all"), the output distributions of `cycles`
# evaluations of every input, and the learned grammar and the distributions written to text files in
# `results`; all of it once with `trials` trials and once with 4, so that what does not grow with the
# trials is taken out. Prints: seconds with `trials` trials less seconds with 4.
#     praat --run program.praat FOLDER/9x36x4 OptimalityTheory 400000 2000 /tmp/praat-results
form Program
    sentence base /tmp/9x36x4
    word strategy OptimalityTheory
    natural trials 400000
    natural cycles 2000
    sentence results /tmp/praat-results
endform
createFolder: results$

procedure run: .trials
    stopwatch
    .grammar = Read from file: base$ + ".OTGrammar.txt"
    .distribution = Read from file: base$ + ".PairDistribution.txt"
    selectObject: .grammar
    Set decision strategy: strategy$
    if strategy$ = "OptimalityTheory"
        Reset all rankings: 100
    else
        Reset all rankings: 0
    endif
    selectObject: .grammar, .distribution
    Learn: 2, "Symmetric all", 2, .trials / 4, 0.1, 4, 0.1, "no", 1
    selectObject: .grammar
    .outputs = To output Distributions: cycles, 2
    selectObject: .grammar
    Save as text file: results$ + "/grammar.OTGrammar.txt"
    selectObject: .outputs
    Save as text file: results$ + "/outputs.Distributions.txt"
    .seconds = stopwatch
    removeObject: .grammar, .distribution, .outputs
endproc

@run: 4
few = run.seconds
@run: trials
writeInfoLine: fixed$ (run.seconds - few, 4)
