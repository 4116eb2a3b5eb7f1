#!/usr/bin/env python3
"""Kestov's gradual learners against Praat's, side by side: for every grammar, PAIRS pairs of runs
(Kestov, then Praat), each pinned to one core, and the ratio of the medians (Praat's time over
Kestov's: above 1, Kestov is faster). See README.md.

    compare.py BENCH_PROGRAM GRAMMAR_FOLDER [--core 14] [--pairs 5] [SHAPE ...]
"""
import argparse
import json
import os
import statistics
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
# Trials of one learning run and cycles of one grammar test, fewer on the large grammars so that a
# Praat run stays within seconds.
def trials(shape):
    constraints, _, candidates = (int(n) for n in shape.split("x"))
    return 40000 if constraints >= 100 else 100000 if constraints >= 50 or candidates >= 64 else 400000


def cycles(shape):
    return 10000 if shape == "9x36x4" else 1000


def kestov(program, folder, core, learner, shape):
    env = dict(os.environ, KESTOV_PEER_GRAMMARS=folder, KESTOV_PEER_TRIALS=str(trials(shape)),
               KESTOV_PEER_TEST_CYCLES=str(cycles(shape)))
    names = "^(%s|%sGrammarTest)/%s$" % (learner, learner, shape)
    out = subprocess.run(["taskset", "-c", str(core), program, "--benchmark_filter=" + names,
                          "--benchmark_format=json"], env=env, check=True, capture_output=True, text=True)
    times = {b["name"].split("/")[0]: b["real_time"] / 1000 for b in json.loads(out.stdout)["benchmarks"]}
    return times[learner], times[learner + "GrammarTest"]


def praat(folder, core, learner, shape):
    strategy = "OptimalityTheory" if learner == "GLA" else "HarmonicGrammar"
    out = subprocess.run(["taskset", "-c", str(core), "praat", "--run", os.path.join(HERE, "learn.praat"),
                          os.path.join(folder, shape), strategy, str(trials(shape)), str(cycles(shape))],
                         check=True, capture_output=True, text=True)
    learning, test = out.stdout.split()
    return float(learning), float(test)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("folder")
    parser.add_argument("shapes", nargs="*")
    parser.add_argument("--core", type=int, default=14)
    parser.add_argument("--pairs", type=int, default=5)
    a = parser.parse_args()
    folder = os.path.abspath(a.folder)
    shapes = a.shapes or sorted({n.split(".")[0] for n in os.listdir(folder) if n.endswith(".OTGrammar.txt")},
                                key=lambda s: [int(n) for n in s.split("x")])
    print("| grammar | trials | GLA | GLA test | Noisy HG | Noisy HG test |")
    print("|---|---|---|---|---|---|")
    for shape in shapes:
        cells = []
        for learner in ("GLA", "NoisyHG"):
            k, p = [], []
            for _ in range(a.pairs):
                k.append(kestov(a.program, folder, a.core, learner, shape))
                p.append(praat(folder, a.core, learner, shape))
            for i in (0, 1):
                mk, mp = statistics.median(t[i] for t in k), statistics.median(t[i] for t in p)
                cells.append("%.1fx (%.3f s / %.3f s)" % (mp / mk, mk, mp))
        print("| %s | %d, test %d | %s |" % (shape, trials(shape), cycles(shape), " | ".join(cells)), flush=True)


if __name__ == "__main__":
    main()
