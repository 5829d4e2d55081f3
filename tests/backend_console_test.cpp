/*
 * The back end's console commands, served by the program's own streams.
 */
#include "support/backend_driver.h"

using namespace backend_driver;

namespace {

TEST(BackendConsole, UsesTheProgramsOwnStreams) {
    Launch launch;
    launch.consoleFds = true;
    launch.consoleInput = "first answer\n\nlast without newline";
    launch.commands = "QVRConsole.print(\"Name? \",false)\nQVRConsole.getLine()\n"
                      "QVRConsole.print(\"oops\",true)\nQVRConsole.print(\"\",true)\nQVRConsole.println()\n"
                      "QVRConsole.print(\"out again\",false)\nQVRConsole.println()\n"
                      "QVRConsole.getLine()\nQVRConsole.getLine()\nQVRConsole.getLine()\n"
                      "QVRConsole.print(\"bye\",false)\n";
    auto r = runBackend(launch);
    EXPECT_EQ(r.console, "Name? out again\nbye");
    EXPECT_EQ(r.err, "oops\n");
    EXPECT_EQ(splitLines(r.out), (std::vector<std::string>{"result:first answer", "result:", "result:last without newline",
                                                      "event:consoleWindowClosed", "error:Console input ended"}));
    EXPECT_EQ(r.status, 0);
}

TEST(BackendConsole, WithoutDescriptorsTextGoesToStandardErrorAndInputIsAtItsEnd) {
    auto r = runCommands("QVRConsole.print(\"shown\",false)\nQVRConsole.println()\nQVRConsole.getLine()\n");
    EXPECT_EQ(r.err, "shown\n");
    EXPECT_EQ(splitLines(r.out), (std::vector<std::string>{"event:consoleWindowClosed", "error:Console input ended"}));
}

TEST(BackendConsole, OutputToARedirectedFileKeepsWhatIsThere) {
    // The program's standard output is a file it has already written to: the back
    // end must go on at the shared position, not truncate or rewind the file.
    TempFolder dir;
    std::string file = dir.file("out.txt");
    std::string command = "cd '" + dir.path + "' && { printf 'before\\n'; printf '%s\\n' "
                          "'QVRConsole.print(\"after\",false)' 'QVRConsole.println()' | TVK_CONSOLE_FDS=3,4 '" +
                          TVK_JAVA + "' -jar '" + TVK_JAR + "' prog 3</dev/null 4>&1 >/dev/null; } >'" + file + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(readFile(file), "before\nafter\n");
}

}  // namespace
