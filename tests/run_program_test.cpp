/*
 * run_program_test.cpp: a student's program built as the README says, by
 * scripts/run-program.sh and by tvk_add_program in a CMake project of the
 * student's own against this build's library, and then run off screen.
 * The student's own code is compiled with warnings, which TVK_WARNINGS=OFF
 * turns off; the library's headers never give one. run-program.sh builds a
 * program of several source files, the arguments after them the program's,
 * and run again it builds again exactly what a change reaches.
 *
 * The test's folder has a blank in its name, as a student's folder may.
 */
#include <filesystem>
#include <functional>
#include <optional>
#include <set>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/program_folders.h"
#include "support/split_lines.h"
#include "support/temp_folder.h"

#if !defined(TVK_SOURCE_DIR) || !defined(TVK_BUILD_DIR)
#error "TVK_SOURCE_DIR and TVK_BUILD_DIR are set by tests/CMakeLists.txt"
#endif

namespace {

// A hang guard: a program's first build also makes the class-data archive of its copy of tvk.jar.
const double BUILD_SECONDS = 600;

const std::string RUN_PROGRAM = std::string(TVK_SOURCE_DIR) + "/scripts/run-program.sh";

const std::string PARENTHESES_WARNING =
    "warning: suggest parentheses around assignment used as truth value [-Wparentheses]";

// Line 4 assigns where it means to compare.
const std::string ASSIGNMENT_AS_CONDITION = R"(#include <iostream>
int Main() {
    int total = 0;
    if (total = 3) std::cout << "total " << total << std::endl;
    return 0;
}
)";

struct CommandRun {
    int status = -1;
    std::string out, err;
};

size_t countOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) count++;
    return count;
}

// Every public header of the library, and the macro one of them gives, used
// in the student's own code.
std::string everyHeader() {
    std::set<std::string> headers;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(TVK_SOURCE_DIR) + "/library")) {
        if (entry.path().extension() == ".h") headers.insert(entry.path().filename().string());
    }
    std::string text = "#include <iostream>\n";
    for (const std::string& header : headers) text += "#include \"" + header + "\"\n";
    return text + R"(
int Main() {
    Lock lock;
    Vector<int> squares;
    synchronized (lock) {
        for (int i = 1; i <= 3; i++) squares.add(i * i);
    }
    std::cout << "squares";
    for (int square : squares) std::cout << " " << square;
    std::cout << std::endl;
    return 0;
}
)";
}

class RunProgram : public ::testing::Test {
protected:
    void TearDown() override { removeProgramFolders(TVK_BUILD_DIR, folder.path); }

    // Runs a command in the test's folder (or a folder in it), off screen,
    // with nothing to read, against this build's library.
    CommandRun run(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {},
                   const std::string& in = "") const {
        ChildSetup setup;
        setup.folder = in.empty() ? folder.path : folder.file(in);
        setup.descriptors = {{0, Descriptor::readFile("/dev/null")},
                             {1, Descriptor::fromChild()},
                             {2, Descriptor::fromChild()}};
        setup.environment = {"-DISPLAY", "-TVK_WARNINGS", "TVK_HEADLESS=1", "TVK_BUILD_DIR=" TVK_BUILD_DIR};
        setup.environment.insert(setup.environment.end(), environment.begin(), environment.end());
        ChildProcess child(setup, argv);
        child.drain(BUILD_SECONDS);
        CommandRun r;
        r.status = child.waitOrKill(10);
        r.out = child.received(1);
        r.err = child.received(2);
        return r;
    }

    CommandRun runProgram(const std::vector<std::string>& arguments,
                          const std::vector<std::string>& environment = {}) const {
        std::vector<std::string> argv = {"/bin/bash", RUN_PROGRAM};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return run(argv, environment);
    }

    // Builds name.cpp as a CMake project of the student's own would, with
    // the cmake settings given, and runs it: what the student sees of both.
    CommandRun runProject(const std::string& name, const std::string& settings) const {
        std::string project = name + "-project";
        std::filesystem::create_directory(folder.file(project));
        writeWholeFile(folder.file(project + "/CMakeLists.txt"),
                       "cmake_minimum_required(VERSION 3.25)\n"
                       "project(" + name + " CXX)\n"
                       "find_package(tvk REQUIRED)\n"
                       "tvk_add_program(" + name + " ../" + name + ".cpp)\n");
        return run({"/bin/bash", "-c",
                    "cmake -S . -B build -Dtvk_DIR='" TVK_BUILD_DIR "' " + settings + " >/dev/null"
                    " && cmake --build build >/dev/null && ./build/" + name},
                   {}, project);
    }

    // Replaces the first occurrence of from in the test folder's file.
    void edit(const std::string& name, const std::string& from, const std::string& to) const {
        std::string text = readWholeFile(folder.file(name));
        text.replace(text.find(from), from.size(), to);
        writeWholeFile(folder.file(name), text);
    }

    TempFolder folder{"tvk run program"};
};

TEST_F(RunProgram, WarnsAboutTheStudentsOwnCodeUnlessTurnedOff) {
    struct Case {
        const char* what;
        const char* name;
        std::string source;
        bool warningsOff;
        std::string out;
        bool warns;         // of the assignment at line 4, and of nothing else
    };
    const Case cases[] = {
        {"an assignment as a condition", "assigns", ASSIGNMENT_AS_CONDITION, false, "total 3\n", true},
        {"the same, warnings turned off", "quietly", ASSIGNMENT_AS_CONDITION, true, "total 3\n", false},
        {"every public header included", "headers", everyHeader(), false, "squares 1 4 9\n", false},
    };
    for (const Case& c : cases) writeWholeFile(folder.file(std::string(c.name) + ".cpp"), c.source);
    for (bool script : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(script ? "run-program.sh: " : "CMake project: ") + c.what);
            std::string file = std::string(c.name) + ".cpp";
            CommandRun r = script ? runProgram({file}, c.warningsOff ? std::vector<std::string>{"TVK_WARNINGS=OFF"}
                                                                     : std::vector<std::string>{})
                                  : runProject(c.name, c.warningsOff ? "-DTVK_WARNINGS=OFF" : "");
            EXPECT_EQ(0, r.status) << r.err;
            EXPECT_EQ(c.out, r.out);
            if (c.warns) {
                EXPECT_EQ(1u, countOf(r.err, "warning:")) << r.err;
                EXPECT_NE(std::string::npos, r.err.find(file + ":4:15: " + PARENTHESES_WARNING)) << r.err;
            } else {
                EXPECT_EQ("", r.err);
            }
        }
    }
}

// A program of three files: main.cpp prints its own name and arguments and
// calls triple() of triple.cpp, declared in triple.h.
const std::string TRIPLE_H = R"(#ifndef TRIPLE_H
#define TRIPLE_H
int triple(int n);
#endif
)";
const std::string TRIPLE_CPP = R"(#include "triple.h"
int triple(int n) { return 3 * n; }
)";
const std::string MAIN_CPP = R"(#include <iostream>
#include <string>
#include "startup.h"
#include "triple.h"
int Main() {
    std::string path = getArguments()[0];
    std::cout << path.substr(path.rfind('/') + 1) << ":";
    for (int i = 1; i < getArgumentCount(); i++) std::cout << " [" << getArguments()[i] << "]";
    std::cout << " triple " << triple(getArgumentCount() - 1) << std::endl;
    return 0;
}
)";

TEST_F(RunProgram, BuildsAProgramOfItsLeadingSourceFilesAndGivesItTheRest) {
    writeWholeFile(folder.file("triple.h"), TRIPLE_H);
    writeWholeFile(folder.file("triple.cpp"), TRIPLE_CPP);
    writeWholeFile(folder.file("main.cpp"), MAIN_CPP);
    struct Case {
        std::vector<std::string> arguments;
        std::string out;
    };
    const Case cases[] = {
        {{"main.cpp", "triple.cpp"}, "main: triple 0\n"},
        {{"main.cpp", "triple.cpp", "7", "x.cpp"}, "main: [7] [x.cpp] triple 6\n"},
        {{"main.cpp", "triple.cpp", "--", "data.cpp", "--"}, "main: [data.cpp] [--] triple 6\n"},
        {{"main.cpp", "triple.cpp", "7", "--", "8"}, "main: [7] [--] [8] triple 9\n"},
        {{"main.cpp", "triple.cpp", "--"}, "main: triple 0\n"},
        {{"triple.cpp", "main.cpp", "a b"}, "triple: [a b] triple 3\n"},
    };
    for (const Case& c : cases) {
        std::string command;
        for (const std::string& argument : c.arguments) command += " '" + argument + "'";
        SCOPED_TRACE("run-program.sh" + command);
        CommandRun r = runProgram(c.arguments);
        EXPECT_EQ(0, r.status) << r.err;
        EXPECT_EQ(c.out, r.out);
        EXPECT_EQ("", r.err);
    }
}

// A leading argument that ends in .cpp but names no file is taken for a
// source file that is missing, and the message says how to give it to the
// program instead.
TEST_F(RunProgram, SaysWhichSourceFileIsMissing) {
    writeWholeFile(folder.file("main.cpp"), MAIN_CPP);
    CommandRun r = runProgram({"main.cpp", "data.cpp"});
    EXPECT_EQ(2, r.status);
    EXPECT_EQ("", r.out);
    EXPECT_EQ("run-program.sh: no file data.cpp (an argument for the program that ends in .cpp goes after --)\n",
              r.err);
}

// Sets a file of the build folder to the time now, as if it had been made
// again, and back when it goes, so that nothing else of the build is made
// again for it.
class TouchedFile {
public:
    explicit TouchedFile(const std::string& path) : path(path), before(std::filesystem::last_write_time(path)) {
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now());
    }
    ~TouchedFile() {
        std::error_code ignored;
        std::filesystem::last_write_time(path, before, ignored);
    }

private:
    const std::string path;
    const std::filesystem::file_time_type before;
};

// Runs again after each change; whether triple.cpp was compiled shows by
// the warning about its unused variable, whether the program was linked
// again by the program file's time. What was not reached by a change is
// not made again, and the re-run does not repeat its warnings.
TEST_F(RunProgram, BuildsAgainExactlyWhatAChangeReaches) {
    writeWholeFile(folder.file("triple.h"), "const int FACTOR = 3;\nint triple(int n);\n");
    writeWholeFile(folder.file("triple.cpp"),
                   "#include \"triple.h\"\nint triple(int n) {\n    int unused;\n    return FACTOR * n;\n}\n");
    writeWholeFile(folder.file("main.cpp"), MAIN_CPP);
    std::optional<TouchedFile> touched;
    auto touch = [&touched](const std::string& file) { touched.emplace(std::string(TVK_BUILD_DIR) + "/" + file); };
    struct Step {
        const char* what;
        std::function<void()> change;
        bool warningsOff;
        const char* out;
        bool warnsOfTriple;     // triple.cpp compiled, with the warnings on
        bool links;
    };
    const Step steps[] = {
        {"the first run, without warnings", [] {}, true, "main: [a] triple 3\n", false, true},
        {"nothing changed", [] {}, true, "main: [a] triple 3\n", false, false},
        {"the warnings turned on", [] {}, false, "main: [a] triple 3\n", true, true},
        {"nothing changed, warnings on", [] {}, false, "main: [a] triple 3\n", false, false},
        {"triple.cpp changed", [&] { edit("triple.cpp", "FACTOR * n", "FACTOR * n + 1"); }, false,
         "main: [a] triple 4\n", true, true},
        {"triple.h, which triple.cpp and main.cpp include, changed", [&] { edit("triple.h", "= 3", "= 5"); },
         false, "main: [a] triple 6\n", true, true},
        {"main.cpp changed", [&] { edit("main.cpp", "\" triple \"", "\" tripled \""); }, false,
         "main: [a] tripled 6\n", false, true},
        {"the library's archive made again", [&] { touch("libtvk_main.a"); }, false, "main: [a] tripled 6\n",
         false, true},
        {"tvk.jar made again", [&] { touch("tvk.jar"); }, false, "main: [a] tripled 6\n", false, true},
    };
    std::filesystem::file_time_type linked;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        CommandRun r = runProgram({"main.cpp", "triple.cpp", "a"},
                                  step.warningsOff ? std::vector<std::string>{"TVK_WARNINGS=OFF"}
                                                   : std::vector<std::string>{});
        EXPECT_EQ(0, r.status) << r.err;
        EXPECT_EQ(step.out, r.out);
        if (step.warnsOfTriple) {
            EXPECT_NE(std::string::npos, r.err.find("triple.cpp:3:9: warning: unused variable")) << r.err;
        } else {
            EXPECT_EQ("", r.err);
        }
        std::vector<std::string> folders = programFolders(TVK_BUILD_DIR, folder.path);
        ASSERT_EQ(1u, folders.size());
        auto time = std::filesystem::last_write_time(folders[0] + "/build/main");
        EXPECT_EQ(step.links, time != linked);
        linked = time;
        touched.reset();    // the shared build's file as it was, before the next step
    }
}

// Ninja takes the compiler's dependency files into a log of its own, and
// a program's build folder keeps the generator it was first made with. So
// with CMAKE_GENERATOR=Ninja in the environment, and in a folder that an
// earlier run left to Ninja with none of the program's files among its
// inputs, an edit of a source file or of a header it includes must still
// be built and run; a run with nothing changed links nothing.
TEST_F(RunProgram, BuildsEveryEditWhateverGeneratorTheEnvironmentNames) {
    writeWholeFile(folder.file("triple.h"), "const int FACTOR = 3;\nint triple(int n);\n");
    writeWholeFile(folder.file("triple.cpp"), "#include \"triple.h\"\nint triple(int n) { return FACTOR * n; }\n");
    writeWholeFile(folder.file("main.cpp"), MAIN_CPP);
    auto projectFolder = [this] {
        std::vector<std::string> folders = programFolders(TVK_BUILD_DIR, folder.path);
        return folders.size() == 1 ? folders[0] : std::string();
    };
    // The program's build folder made again by Ninja, and its inputs as
    // Ninja's build would have listed them: the library's parts alone.
    auto leftToNinja = [&] {
        std::string project = projectFolder();
        ASSERT_NE("", project);
        std::filesystem::remove_all(project + "/build");
        CommandRun made = run({"/bin/bash", "-c",
                               "cmake -G Ninja -S '" + project + "' -B '" + project + "/build' -Dtvk_DIR='"
                               TVK_BUILD_DIR "' >/dev/null && cmake --build '" + project + "/build' >/dev/null"});
        ASSERT_EQ(0, made.status) << made.err;
        std::string kept;
        for (const std::string& input : splitLines(readWholeFile(project + "/program-inputs.txt"))) {
            if (input.rfind(TVK_BUILD_DIR "/", 0) == 0) kept += input + "\n";
        }
        writeWholeFile(project + "/program-inputs.txt", kept);
    };
    const std::vector<std::string> ninja = {"CMAKE_GENERATOR=Ninja"};
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> environment;
        const char* out;
        bool links;
    };
    const Step steps[] = {
        {"the first run under Ninja", [] {}, ninja, "main: [a] triple 3\n", true},
        {"main.cpp changed", [&] { edit("main.cpp", "\" triple \"", "\" tripled \""); }, ninja,
         "main: [a] tripled 3\n", true},
        {"triple.h, which both include, changed", [&] { edit("triple.h", "= 3", "= 5"); }, ninja,
         "main: [a] tripled 5\n", true},
        {"nothing changed", [] {}, ninja, "main: [a] tripled 5\n", false},
        {"the folder left to Ninja, then triple.h changed",
         [&] { leftToNinja(); edit("triple.h", "= 5", "= 7"); }, {}, "main: [a] tripled 7\n", true},
        {"nothing changed, without Ninja", [] {}, {}, "main: [a] tripled 7\n", false},
    };
    std::filesystem::file_time_type linked;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        CommandRun r = runProgram({"main.cpp", "triple.cpp", "a"}, step.environment);
        EXPECT_EQ(0, r.status) << r.err;
        EXPECT_EQ(step.out, r.out);
        EXPECT_EQ("", r.err);
        std::string project = projectFolder();
        ASSERT_NE("", project);
        auto time = std::filesystem::last_write_time(project + "/build/main");
        EXPECT_EQ(step.links, time != linked);
        linked = time;
    }
}

} // namespace
