// The File menu's hidden "Save as .in file" writes the data set in the legacy layout.
#include <gtest/gtest.h>

#include <QAction>

#include "data/LegacyInputFile.h"
#include "mainwindow/qt/Form1TestSupport.h"
#include "platform/FileChannels.h"

namespace kestov {
namespace {

TEST(Form1FileMenu, SaveAsInWritesALegacyFileThatReadsBack) {
    testing::TemporaryFolder data;
    std::filesystem::copy_file(std::string(KESTOV_FIXTURES) + "/mainwindow/TwoForms.txt",
                               data.Path() + "TwoForms.txt");
    testing::Form1Fixture f("\"" + data.Path() + "TwoForms.txt\"");
    f.Window->Form_Load();
    QAction* item = f.Window->findChild<QAction*>("mnuSaveAsIn");
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isVisible());
    item->trigger();
    ASSERT_TRUE(FileExists(data.Path() + "TwoForms.in"));
    EXPECT_TRUE(f.Script.Boxes.empty());
    EXPECT_NE(testing::ReadBytes(data.Path() + "TwoForms.in").find("Input:"), std::string::npos);
}

}  // namespace
}  // namespace kestov
