/*
 * filelib_dialog_test.cpp: the open and save file dialogs of the file unit,
 * run against the scripted back end, one process per scenario.
 */
#include <functional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "error.h"
#include "filelib.h"
#include "support/error_of.h"
#include "support/scripted_backend.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

struct DialogCase {
    std::string call;                       // names the case in failures
    std::function<std::string()> show;      // runs in the child
    std::string title, mode;
    bool underFolder;                       // the sent path begins with the current folder
    std::string sentPath;                   // the sent path, after that folder when underFolder
    std::string filter;
};

// The line the dialog sends: title quoted, mode and filter raw, the path
// quoted and always ending in one blank.
std::string dialogLine(const DialogCase& c, const std::string& folder) {
    std::string path = (c.underFolder ? folder : "") + c.sentPath;
    return "File.openFileDialog(\"" + c.title + "\", \"" + c.mode + "\", \"" + path + "\", \"" +
           c.filter + "\")";
}

TEST(FileDialogs, EachFormSendsItsTitleModePathAndFilter) {
    const DialogCase cases[] = {
        {"openFileDialog()", [] { return openFileDialog(); }, "Open File", "load", true, "/ ", ""},
        {"openFileDialog(title)", [] { return openFileDialog("Pick"); }, "Pick", "load", true, "/ ", ""},
        {"openFileDialog(title, ~ path, filter)",
         [] { return openFileDialog("Read", "~/docs", "*.txt"); }, "Read", "load", true, "/home/docs/ ", "*.txt"},
        {"saveFileDialog()", [] { return saveFileDialog(); }, "Save file", "save", true, "/ ", ""},
        {"saveFileDialog(title)", [] { return saveFileDialog("Keep"); }, "Keep", "save", true, "/ ", ""},
        {"saveFileDialog(title, backslash path, filter)",
         [] { return saveFileDialog("Store", "home\\new.txt", "*.txt"); }, "Store", "save", false,
         "home/new.txt ", "*.txt"},
    };
    for (const auto& c : cases) {
        scripted::Scenario scenario;
        scripted::Outcome out = scenario
            .script({"await", "send result:/chosen/file.txt"})
            .run([&c] {
                createDirectory("home/docs");
                // Paths are sent absolute from the current folder, which is
                // the scenario's folder; report it so the test can compare.
                scripted::report(getCurrentDirectory());
                scripted::report(c.show());
                return 0;
            });
        ASSERT_EQ(0, out.status) << c.call << "\n" << out.stderrText;
        std::vector<std::string> shown = splitLines(out.stdoutText);
        ASSERT_EQ(shown.size(), 2u) << c.call << "\n" << out.stdoutText;
        EXPECT_EQ(shown[1], "/chosen/file.txt") << c.call;
        EXPECT_THAT(out.received, ElementsAre(dialogLine(c, shown[0]))) << c.call;
    }
}

TEST(FileDialogs, UnknownUserFailsBeforeAnythingIsSent) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.run([] {
        for (auto show : {+[] { openFileDialog("T", "~nosuchuser/x", ""); },
                          +[] { saveFileDialog("T", "~nosuchuser", ""); }}) {
            scripted::report(errorOf(show, "no error"));
        }
        return 0;
    });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_EQ(out.stdoutText, "expandPathname: No such user\nexpandPathname: No such user\n");
    EXPECT_THAT(out.received, IsEmpty());
}

}  // namespace
