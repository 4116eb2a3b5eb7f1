# Times Praat on one grammar of bench/peers/make-grammars.py: an OTGrammar learning run with Kestov's
# default schedule (4 stages of trials/4, plasticity 2 to 0.002 by tenths, evaluation noise 2,
# "Symmetric all") from rankings 100 (GLA) or 0 (Noisy HG), then a grammar test of `cycles`
# evaluations of every input. Prints: learning seconds, test seconds.
#     praat --run learn.praat FOLDER/9x36x4 OptimalityTheory 400000 10000
form Learn
    sentence base /tmp/9x36x4
    word strategy OptimalityTheory
    natural trials 400000
    natural cycles 10000
endform
grammar = Read from file: base$ + ".OTGrammar.txt"
distribution = Read from file: base$ + ".PairDistribution.txt"
selectObject: grammar
Set decision strategy: strategy$
if strategy$ = "OptimalityTheory"
    Reset all rankings: 100
else
    Reset all rankings: 0
endif
selectObject: grammar, distribution
stopwatch
Learn: 2, "Symmetric all", 2, trials / 4, 0.1, 4, 0.1, "no", 1
learning = stopwatch
selectObject: grammar
stopwatch
distributions = To output Distributions: cycles, 2
test = stopwatch
writeInfoLine: fixed$ (learning, 4), " ", fixed$ (test, 4)
