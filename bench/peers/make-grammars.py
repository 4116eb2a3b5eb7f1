#!/usr/bin/env python3
"""Writes the grammars of the side-by-side measure against Praat into one folder, each grammar three
times over from one draw: NAME.txt (a Kestov tab-delimited input file), NAME.OTGrammar.txt and
NAME.PairDistribution.txt (Praat's text files). NAME is constraints x inputs x candidates, e.g. 9x36x4.
The law is the one of bench/GradualLearningBench: violations 0 to 2; the winner ("w") has a frequency
of 1 to 10, each rival one of 1 with probability 0.3, else 0.

    make-grammars.py FOLDER [--heard-only] [SHAPE ...]   (SHAPE as 20x36x16; without shapes, the measured set)

--heard-only leaves the pairs of weight 0 out of the PairDistribution: the learning data are the same
(neither learner ever draws them), but Praat's time grows with the number of pairs it holds.
"""
import os
import random
import sys

SHAPES = ["9x36x4", "12x62x247", "20x36x4", "20x36x16", "20x36x64", "20x36x250", "33x36x4", "33x36x16",
          "50x36x4", "50x36x16", "64x36x4", "64x36x16", "100x36x4", "100x36x16"]


def draw(constraints, inputs, candidates, generator):
    tableaus = []
    for f in range(1, inputs + 1):
        rows = [("w", 1 + generator.randrange(10), [generator.randrange(3) for _ in range(constraints)])]
        for r in range(1, candidates):
            frequency = 1 if generator.random() < 0.3 else 0
            rows.append(("r%d" % r, frequency, [generator.randrange(3) for _ in range(constraints)]))
        tableaus.append(("i%d" % f, rows))
    return tableaus


def write_kestov(path, constraints, tableaus):
    with open(path, "w", newline="") as out:
        names = "".join("\tC%d" % k for k in range(1, constraints + 1))
        out.write("\t\t" + names + "\r\n\t\t" + names + "\r\n")
        for form, rows in tableaus:
            for j, (candidate, frequency, violations) in enumerate(rows):
                out.write((form if j == 0 else "") + "\t" + candidate + "\t" + str(frequency))
                out.write("".join("\t%d" % v for v in violations) + "\r\n")


def write_praat(grammar_path, distribution_path, constraints, tableaus, heard_only):
    with open(grammar_path, "w") as out:
        out.write('File type = "ooTextFile"\nObject class = "OTGrammar 2"\n\n<OptimalityTheory>\n0 ! leak\n')
        out.write("%d constraints\n" % constraints)
        for k in range(1, constraints + 1):
            out.write('constraint [%d]: "C%d" 100.0 100.0 1 ! C%d\n' % (k, k, k))
        out.write("\n0 fixed rankings\n\n%d tableaus\n" % len(tableaus))
        for f, (form, rows) in enumerate(tableaus, 1):
            out.write('input [%d]: "%s" %d\n' % (f, form, len(rows)))
            for c, (candidate, _, violations) in enumerate(rows, 1):
                out.write('\tcandidate [%d]: "%s" %s\n' % (c, candidate, " ".join(map(str, violations))))
    pairs = [(form, candidate, frequency) for form, rows in tableaus for candidate, frequency, _ in rows
             if frequency > 0 or not heard_only]
    with open(distribution_path, "w") as out:
        out.write('File type = "ooTextFile"\nObject class = "PairDistribution"\n\n')
        out.write("pairs: size = %d\n" % len(pairs))
        for k, (form, candidate, frequency) in enumerate(pairs, 1):
            out.write('pairs [%d]:\n    string1 = "%s"\n    string2 = "%s"\n    weight = %d\n'
                      % (k, form, candidate, frequency))


def main():
    heard_only = "--heard-only" in sys.argv
    arguments = [a for a in sys.argv[1:] if a != "--heard-only"]
    if not arguments:
        sys.exit(__doc__)
    folder = arguments[0]
    os.makedirs(folder, exist_ok=True)
    for shape in arguments[1:] or SHAPES:
        constraints, inputs, candidates = (int(n) for n in shape.split("x"))
        tableaus = draw(constraints, inputs, candidates, random.Random(shape))
        base = os.path.join(folder, shape)
        write_kestov(base + ".txt", constraints, tableaus)
        write_praat(base + ".OTGrammar.txt", base + ".PairDistribution.txt", constraints, tableaus, heard_only)


if __name__ == "__main__":
    main()
