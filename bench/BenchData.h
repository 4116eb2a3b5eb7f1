// What the benchmark programs share: a user interface that nobody sees, the platform and state a
// core procedure runs on, and the frame of a generated data set (its arrays and constraint names).
#pragma once

#include <cstdlib>
#include <string>

#include "data/DataSet.h"
#include "data/DataSetSizing.h"
#include "data/KestovState.h"
#include "platform/Clock.h"
#include "platform/FileChannels.h"
#include "platform/Random.h"
#include "platform/UserInterface.h"

namespace kestov::bench {

// Shows nothing and answers every message box with `Answer`; the last message is kept, so that a
// benchmark can say why the core refused its generated data. A generated data set never ends the
// program, so ending it is a fault of the benchmark.
class SilentUserInterface : public UserInterface {
  public:
    MsgBoxResult MsgBox(const std::string& text, MsgBoxButtons, MsgBoxIcon, const std::string&) override {
        LastMessage = text;
        return Answer;
    }
    void DoEvents() override {}
    [[noreturn]] void EndProgram() override { std::abort(); }
    void ShowProgress(const std::string&, LabelAlignment, int) override {}
    void EnableComputeButtons(bool) override {}
    void HighlightViewResults(bool) override {}
    void SetMenuChecked(const std::string&, bool) override {}
    void SetMenuVisible(const std::string&, bool) override {}
    void EditCurrentFile() override {}
    [[noreturn]] void RunExitCommand() override { std::abort(); }

    MsgBoxResult Answer = MsgBoxResult::OK;
    std::string LastMessage;
};

// The platform of a benchmark run (the system clock, an unseeded generator) and the state on it.
struct BenchPlatform {
    SilentUserInterface UI;
    FileChannels Files;
    SystemClock TheClock;
    Random TheRandom;
    KestovState State{Platform{UI, Files, TheClock, TheRandom}};
};

// Dimensions `d` for `forms` inputs with room for `rivalSlots` rivals over `constraints`
// constraints, each named and abbreviated "C1", "C2", ...; the generator fills in the rest.
inline void DimensionGeneratedDataSet(DataSet& d, long forms, long rivalSlots, long constraints) {
    DimensionDataSet(d, forms, rivalSlots, constraints);
    // Appended rather than added to a literal, which g++ 12 misreads as an overlapping copy.
    for (long k = 1; k <= constraints; ++k)
        d.ConstraintName(k) = d.Abbrev(k) = std::string("C").append(std::to_string(k));
}

}  // namespace kestov::bench
