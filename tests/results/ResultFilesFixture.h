// A test state with the three result files open on numbered channels in a temporary folder, and
// byte-exact reading of what was written to them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/TestState.h"

namespace kestov::testing {

class ResultFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        T.UseFile("Sample.txt");
        Files().OpenForOutput(TmpFile, T.Folder.Path() + "draft.txt");
        Files().OpenForOutput(DocFile, T.Folder.Path() + "quality.txt");
        Files().OpenForOutput(HTMFile, T.Folder.Path() + "html.htm");
    }

    FileChannels& Files() { return T.Files; }
    KestovState& State() { return T.State; }

    // Closes the three files (once) and returns what each holds.
    std::string Draft() { return Contents(TmpFile, "draft.txt"); }
    std::string Quality() { return Contents(DocFile, "quality.txt"); }
    std::string Html() { return Contents(HTMFile, "html.htm"); }

    std::string Contents(long number, const std::string& name) {
        if (Files().IsOpen(number)) Files().Close(number);
        return ReadBytes(T.Folder.Path() + name);
    }

    TestState T;
    const long TmpFile = 1, DocFile = 2, HTMFile = 3;
};

}  // namespace kestov::testing
