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

// Input that never ends a line (a program run with < /dev/zero) must not
// make the back end grow without bound: a line longer than a mebibyte is
// handed over in pieces of that size, and what follows it stays a line.
TEST(BackendConsole, AnOverlongInputLineArrivesInPiecesOfAMebibyte) {
    const size_t piece = size_t(1) << 20;
    Launch launch;
    launch.consoleFds = true;
    launch.consoleInput = std::string(2 * piece + 5, 'x') + "\nshort\n";
    BackendProcess backend(launch);
    const std::vector<size_t> lengths = {piece, piece, 5};
    for (size_t i = 0; i < lengths.size(); ++i) {
        backend.send("QVRConsole.getLine()\n");
        backend.deliver();
        std::string reply = backend.readLine();
        EXPECT_EQ(reply, "result:" + std::string(lengths[i], 'x')) << "piece " << i << " of " << reply.size() << " bytes";
    }
    backend.send("QVRConsole.getLine()\n");
    backend.deliver();
    EXPECT_EQ(backend.readLine(), "result:short");
    auto r = backend.finish();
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
    EXPECT_EQ(readWholeFile(file), "before\nafter\n");
}

}  // namespace
