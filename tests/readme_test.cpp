/*
 * readme_test.cpp: the README's "Your first program", taken from the
 * README's own text so that the two cannot drift apart, and run as it
 * shows, off screen.
 *
 * In that section an indented block whose first line is a comment naming a
 * file ("// clicks.cpp", "# clicks.txt", "# CMakeLists.txt") is that file;
 * every other block is commands, which bash runs in a folder holding all
 * the files. In the commands "<this folder>/build" stands for the build
 * folder under test, "<this folder>" for the source folder and "<prefix>"
 * for a folder of the test's own. A C++ example that no command names is
 * built and run as the section says every example is: by run-program.sh.
 */
#include <map>
#include <regex>
#include <sstream>

#include "support/backend_driver.h"
#include "support/no_start_up.h"
#include "support/program_folders.h"

#if !defined(TVK_SOURCE_DIR) || !defined(TVK_BUILD_DIR)
#error "TVK_SOURCE_DIR and TVK_BUILD_DIR are set by tests/readme.cmake"
#endif

using namespace backend_driver;

namespace {

const std::string SECTION = "## Your first program";
const std::string RUN_PROGRAM = "scripts/run-program.sh ";

// The section's text, from its heading to the next heading of its level.
std::string sectionText() {
    std::string readme = readWholeFile(std::string(TVK_SOURCE_DIR) + "/README.md");
    size_t start = readme.find(SECTION + "\n");
    if (start == std::string::npos) return "";
    size_t end = readme.find("\n## ", start + SECTION.size());
    return readme.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

struct Section {
    std::map<std::string, std::string> files;   // name -> text
    std::vector<std::string> commands;          // each block, in order
};

// The indented blocks of the text: runs of lines indented by four blanks
// (blank lines inside them included) that follow a blank line.
std::vector<std::string> indentedBlocks(const std::string& text) {
    std::vector<std::string> blocks;
    std::istringstream in(text);
    std::string line, block;
    bool inBlock = false, afterBlank = true;
    auto finish = [&] {
        while (block.size() >= 2 && block.compare(block.size() - 2, 2, "\n\n") == 0) block.pop_back();
        if (inBlock) blocks.push_back(block);
        block.clear();
        inBlock = false;
    };
    while (std::getline(in, line)) {
        bool blank = line.find_first_not_of(' ') == std::string::npos;
        if (line.rfind("    ", 0) == 0 && !blank && (inBlock || afterBlank)) {
            inBlock = true;
            block += line.substr(4) + "\n";
        } else if (blank && inBlock) {
            block += "\n";
        } else {
            finish();
        }
        afterBlank = blank;
    }
    finish();
    return blocks;
}

Section parseSection(const std::string& text) {
    static const std::regex fileNameLine(R"(^(//|#) ([A-Za-z0-9_]+\.[A-Za-z]+)\n)");
    Section section;
    for (const std::string& block : indentedBlocks(text)) {
        std::smatch m;
        if (std::regex_search(block, m, fileNameLine)) {
            section.files[m[2]] = block;
        } else {
            section.commands.push_back(block);
        }
    }
    return section;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

struct CommandRun {
    int status = -1;
    std::string out, err;
};

// The section's files in a folder of their own, where its commands run.
class ReadmeExamples : public ::testing::Test {
protected:
    void SetUp() override {
        section = parseSection(sectionText());
        for (const auto& [name, text] : section.files) writeWholeFile(folder.file(name), text);
    }

    // run-program.sh keeps each program's build folder in the build folder;
    // those of this test's files go with the test.
    void TearDown() override { removeProgramFolders(TVK_BUILD_DIR, folder.path); }

    // The command block that builds and runs the source file, or the way
    // the section gives for every example.
    std::string commandFor(const std::string& source) const {
        for (const std::string& command : section.commands) {
            if (command.find(RUN_PROGRAM + source) != std::string::npos) return command;
        }
        return "bash <this folder>/" + RUN_PROGRAM + source + "\n";
    }

    // Runs a command block as written, but for its placeholders, off screen
    // and with the library built in the build folder under test.
    CommandRun run(const std::string& command, const std::string& input = "") const {
        std::string script = replaceAll(command, "<this folder>/build", TVK_BUILD_DIR);
        script = replaceAll(script, "<this folder>", TVK_SOURCE_DIR);
        script = replaceAll(script, "<prefix>", prefix.path);
        writeWholeFile(folder.file("command.sh"), script);
        writeWholeFile(folder.file("input.txt"), input);
        std::string line = "cd '" + folder.path + "' && env -u DISPLAY TVK_HEADLESS=1 TVK_BUILD_DIR='" TVK_BUILD_DIR
                           "' bash command.sh < input.txt > out.txt 2> err.txt";
        int status = std::system(line.c_str());
        CommandRun r;
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = readWholeFile(folder.file("out.txt"));
        r.err = readWholeFile(folder.file("err.txt"));
        return r;
    }

    TempFolder folder{"tvk-readme"};
    TempFolder prefix{"tvk-readme-prefix"};
    Section section;
};

TEST_F(ReadmeExamples, EveryBlockIsAFileOrCommandsTheTestsRun) {
    for (const char* name : {"hello.cpp", "total.cpp", "count.cpp", "triple.cpp", "triple.h", "stars.cpp",
                             "words.cpp", "square.cpp", "clicks.cpp", "clicks.txt", "buttons.cpp", "buttons.txt",
                             "CMakeLists.txt"}) {
        EXPECT_EQ(1u, section.files.count(name)) << name << " is not in the README's " << SECTION;
    }
    // Each command block builds an example or belongs to the CMake project;
    // a block of any other kind would go untried.
    for (const std::string& command : section.commands) {
        bool example = command.find(RUN_PROGRAM) != std::string::npos;
        bool project = command.rfind("cmake ", 0) == 0;
        EXPECT_TRUE(example || project) << "a command no test runs:\n" << command;
    }
}

// Every C++ example: what it is given, what it prints and, for a window,
// pixels of its picture, which is the window as it was when it closed. The
// window examples run off screen, their user played by their scripts.
struct Example {
    const char* source;
    const char* input;
    const char* out;
    const char* picture;        // "" for a console example
    std::vector<Probe> probes;
    const char* warning = "";   // the one warning of its build, as the section quotes it; "" for none
};

const Example EXAMPLES[] = {
    {"hello.cpp", "", "hello, world\n", "", {}},
    {"count.cpp", "", "42\n", "", {}},    // with triple.cpp, as its command says
    {"stars.cpp", "many\n5\n", "How many stars? Illegal integer format. Try again.\nHow many stars? *****\n", "", {}},
    {"words.cpp", "", "cat 1\ndog 1\nsaw 1\nthe 2\n", "", {}},
    {"square.cpp", "", "", "square-1.png",
     {{150, 100, BLUE, "the square's middle"}, {50, 50, WHITE, "left of the square"}}},
    {"clicks.cpp", "", "", "clicks-1.png",
     {{300, 200, RED, "the dot, moved to the last click"},
      {100, 80, WHITE, "the first click, where the dot no longer is"},
      {20, 20, WHITE, "where the dot began"}}},
    {"buttons.cpp", "", "the ball is red\nthe ball is blue\n", "buttons-1.png",
     {{150, 100, BLUE, "the ball, coloured by the last button"},
      {150, 30, WHITE, "above the ball"},
      {3, 205, REGION, "the strip of buttons below the canvas"}}},
    {"total.cpp", "", "total is 3\n", "", {},
     "total.cpp:7:15: warning: suggest parentheses around assignment used as truth value [-Wparentheses]"},
};

// Names the example in the test's name and in its failures.
void PrintTo(const Example& e, std::ostream* os) {
    *os << e.source;
}

class ReadmeExample : public ReadmeExamples, public ::testing::WithParamInterface<Example> {};

TEST_P(ReadmeExample, BuildsRunsAndDoesWhatTheReadmeSays) {
    const Example& e = GetParam();
    CommandRun r = run(commandFor(e.source), e.input);
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ(e.out, r.out);
    if (*e.warning == '\0') {
        EXPECT_EQ("", r.err);
    } else {
        std::string quoted = std::regex_replace(sectionText(), std::regex("\\s+"), " ");
        EXPECT_NE(std::string::npos, quoted.find("\"" + std::string(e.warning) + "\"")) << "not quoted in the README";
        // After the file's full path, and the only warning.
        EXPECT_NE(std::string::npos, r.err.find("/" + std::string(e.warning) + "\n")) << r.err;
        EXPECT_EQ(r.err.find("warning:"), r.err.rfind("warning:")) << r.err;
    }
    if (*e.picture != '\0') expectPixels(readPicture(folder.file(e.picture)), e.probes);
}

INSTANTIATE_TEST_SUITE_P(Readme, ReadmeExample, ::testing::ValuesIn(EXAMPLES),
                         [](const ::testing::TestParamInfo<Example>& info) {
                             std::string name = info.param.source;
                             return name.substr(0, name.find('.'));
                         });

// The CMake project's commands in the section's order: install the library,
// then build the project of hello.cpp and CMakeLists.txt and run it.
TEST_F(ReadmeExamples, TheCMakeProjectBuildsAgainstTheInstalledLibraryAndRuns) {
    std::vector<std::string> project;
    for (const std::string& command : section.commands) {
        if (command.rfind("cmake ", 0) == 0) project.push_back(command);
    }
    ASSERT_EQ(2u, project.size()) << "the install, then the project's build and run";
    CommandRun install = run(project[0]);
    ASSERT_EQ(0, install.status) << install.out << install.err;
    CommandRun build = run(project[1]);
    EXPECT_EQ(0, build.status) << build.err;
    EXPECT_EQ("", build.err);
    EXPECT_NE(std::string::npos, build.out.find("[100%] Built target hello\n")) << build.out;
    EXPECT_EQ(build.out.size() - std::string("hello, world\n").size(), build.out.rfind("hello, world\n"))
        << build.out;
}

// What the section says a program with its own main is told is what it is told.
TEST(Readme, TheMessagesForAProgramWithItsOwnMainAndAGlobalWindowAreQuotedAsTheyAre) {
    std::string text = std::regex_replace(sectionText(), std::regex("\\s+"), " ");
    for (const std::string& message : {OWN_MAIN_MESSAGE, "GWindow::constructor: " + BEFORE_MAIN_MESSAGE}) {
        EXPECT_NE(std::string::npos, text.find("\"" + message + "\"")) << message;
    }
}

} // namespace
