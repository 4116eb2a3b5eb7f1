#!/usr/bin/env python3
"""Kestov's gradual learners against Praat's, side by side: for every grammar, PAIRS pairs of runs
(Kestov, then Praat), each pinned to one core, and the ratio of the medians (Praat's time over
Kestov's: above 1, Kestov is faster). See README.md.

    compare.py BENCH_PROGRAM GRAMMAR_FOLDER [--core 14] [--pairs 5] [--trials N] [--program] [SHAPE ...]

--trials sets the trials of every run instead of the rule below; --program adds the learners as a
user runs them (Kestov's GLAProgram and NoisyHGProgram, Praat's program.praat).
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
# Trials of one learning run and cycles of one grammar test, fewer on the large grammars so that a
# Praat run stays within seconds.
def trials(shape):
    constraints, _, candidates = (int(n) for n in shape.split("x"))
    return 40000 if constraints >= 100 else 100000 if constraints >= 50 or candidates >= 64 else 400000


def cycles(shape):
    return 10000 if shape == "9x36x4" else 1000


# The times to test the grammar in the program path: the program's own setting.
PROGRAM_CYCLES = 2000


def kestov(program, folder, core, learner, shape, runs, with_program):
    env = dict(os.environ, KESTOV_PEER_GRAMMARS=folder, KESTOV_PEER_TRIALS=str(runs),
               KESTOV_PEER_TEST_CYCLES=str(cycles(shape)))
    kinds = [learner, learner + "GrammarTest"] + ([learner + "Program"] if with_program else [])
    names = "^(%s)/%s(/manual_time)?$" % ("|".join(kinds), shape)
    out = subprocess.run(["taskset", "-c", str(core), program, "--benchmark_filter=" + names,
                          "--benchmark_format=json"], env=env, check=True, capture_output=True, text=True)
    benchmarks = json.loads(out.stdout)["benchmarks"]
    failed = [b["name"] + ": " + b.get("error_message", "") for b in benchmarks if b.get("error_occurred")]
    if failed:
        raise SystemExit("; ".join(failed))
    times = {b["name"].split("/")[0]: b["real_time"] / 1000 for b in benchmarks}
    return tuple(times[kind] for kind in kinds)


def praat(folder, core, learner, shape, runs, with_program):
    strategy = "OptimalityTheory" if learner == "GLA" else "HarmonicGrammar"
    base = os.path.join(folder, shape)
    out = subprocess.run(["taskset", "-c", str(core), "praat", "--run", os.path.join(HERE, "learn.praat"),
                          base, strategy, str(runs), str(cycles(shape))],
                         check=True, capture_output=True, text=True)
    times = tuple(float(t) for t in out.stdout.split())
    if with_program:
        results = tempfile.mkdtemp(prefix="praat-results-")
        try:
            out = subprocess.run(["taskset", "-c", str(core), "praat", "--run",
                                  os.path.join(HERE, "program.praat"), base, strategy, str(runs),
                                  str(PROGRAM_CYCLES), results], check=True, capture_output=True, text=True)
        finally:
            shutil.rmtree(results, ignore_errors=True)
        times += (float(out.stdout),)
    return times


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("folder")
    parser.add_argument("shapes", nargs="*")
    parser.add_argument("--core", type=int, default=14)
    parser.add_argument("--pairs", type=int, default=5)
    parser.add_argument("--trials", type=int)
    parser.add_argument("--program", dest="with_program", action="store_true")
    a = parser.parse_intermixed_args()
    folder = os.path.abspath(a.folder)
    shapes = a.shapes or sorted({n.split(".")[0] for n in os.listdir(folder) if n.endswith(".OTGrammar.txt")},
                                key=lambda s: [int(n) for n in s.split("x")])
    columns = ["GLA", "GLA test"] + (["GLA program"] if a.with_program else []) + \
              ["Noisy HG", "Noisy HG test"] + (["Noisy HG program"] if a.with_program else [])
    print("| grammar | trials | %s |" % " | ".join(columns))
    print("|---|---|%s" % ("---|" * len(columns)))
    for shape in shapes:
        runs = a.trials or trials(shape)
        cells = []
        for learner in ("GLA", "NoisyHG"):
            k, p = [], []
            for _ in range(a.pairs):
                k.append(kestov(a.program, folder, a.core, learner, shape, runs, a.with_program))
                p.append(praat(folder, a.core, learner, shape, runs, a.with_program))
            for i in range(len(k[0])):
                mk, mp = statistics.median(t[i] for t in k), statistics.median(t[i] for t in p)
                cells.append("%.1fx (%.3f s / %.3f s)" % (mp / mk, mk, mp))
        print("| %s | %d, test %d | %s |" % (shape, runs, cycles(shape), " | ".join(cells)), flush=True)


if __name__ == "__main__":
    main()
