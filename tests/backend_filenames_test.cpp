/*
 * File names and saved files, end to end: a program built with the library
 * (backend_filenames_program.cpp) names files in other languages under a
 * UTF-8 locale and under "C", and tvk.jar opens, creates and reports exactly
 * the files named, checked on disk byte for byte; a picture that cannot be
 * saved leaves the old file as it was and says why, and only regular files
 * are read or written. The back end's own handling of name bytes is checked
 * through the command lines themselves.
 */
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <set>

#include "support/backend_driver.h"
#include "support/running_program.h"

using namespace backend_driver;

namespace {

// The names in the folder, byte for byte.
std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return names;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.insert(name);
    }
    closedir(dir);
    return names;
}

// Runs the shell script, bash under the wrapper given ("" for none), and gives its status.
int runScript(const TempFolder& dir, const std::string& script, const std::string& wrapper = "") {
    writeWholeFile(dir.file("run.sh"), "set -e\n" + script);
    int status = std::system((wrapper + " bash '" + dir.file("run.sh") + "'").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

#ifdef TVK_FILENAMES_PROGRAM
// The words that run the program in the folder with only these locale settings,
// its output, error text and status going to out.txt, err.txt and status.txt
// in the test's folder; the script goes on either way.
std::string programRun(const TempFolder& dir, const std::string& folder, const std::string& settings,
                       const std::string& arguments = "") {
    std::string unset;
    for (const char* name : {"LANG", "LC_ALL", "LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_COLLATE", "LC_MONETARY",
                             "LC_MESSAGES", "LC_PAPER", "LC_NAME", "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT",
                             "LC_IDENTIFICATION"}) {
        unset += std::string("-u ") + name + " ";
    }
    return "(cd '" + folder + "' && env " + unset + settings + " '" TVK_FILENAMES_PROGRAM
           "' " + arguments + " </dev/null >'" + dir.file("out.txt") + "' 2>'" + dir.file("err.txt") + "') && echo 0 >'" +
           dir.file("status.txt") + "' || echo $? >'" + dir.file("status.txt") + "'\n";
}
#endif

// A WAV file of a few silent samples: 8-bit mono at 8000 per second.
std::string silentWav() {
    auto le = [](uint32_t value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
        return out;
    };
    std::string samples(800, char(0x80));
    return "RIFF" + le(36 + samples.size(), 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) +
           le(8000, 4) + le(1, 2) + le(8, 2) + "data" + le(samples.size(), 4) + samples;
}

// A PNG of 4 by 3 at the path, written by the back end under a plain ASCII name first.
void writeSmallPicture(const TempFolder& dir, const std::string& path) {
    auto r = runCommands("GBufferedImage.create(\"0x5\", 0, 0, 4, 3, 255)\n"
                         "GBufferedImage.save(\"0x5\", \"" + dir.file("plain.png") + "\")\n");
    ASSERT_EQ(splitLines(r.out), (std::vector<std::string>{"result:ok"})) << r.err;
    ASSERT_EQ(std::rename(dir.file("plain.png").c_str(), path.c_str()), 0);
}

// The names the program uses, as bytes.
const std::string UNIE = "uni\xC3\xA9.png";                      // unié.png
const std::string CAFE_PNG = "caf\xC3\xA9.png";                  // café.png
const std::string CAFE_WAV = "caf\xC3\xA9.wav";                  // café.wav
const std::string GREEK_CJK = "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC-"
                              "\xE6\xBC\xA2\xE5\xAD\x97.png";    // Ελληνικά-漢字.png
const std::string NOT_UTF8 = "caf\xE9.png";                       // café.png in ISO-8859-1

TEST(BackendFileNames, ABackEndThatCannotHoldANameRefusesItRatherThanOpenAnotherFile) {
    // Started under "C" (the library never starts it so), the JVM's character
    // set is ASCII, where a plain java.io.File puts "?" for each byte of "é".
    TempFolder dir;
    writeSmallPicture(dir, dir.file("caf??.png"));
    std::string name = dir.file(CAFE_PNG);
    std::string refused = ": the back end's character set (ANSI_X3.4-1968) cannot hold the name";
    auto r = runCommands("GImage.create(\"0x6\", \"" + name + "\")\n"
                         "GBufferedImage.create(\"0x5\", 0, 0, 1, 1, 0)\n"
                         "GBufferedImage.load(\"0x5\", \"" + name + "\")\n"
                         "GBufferedImage.save(\"0x5\", \"" + name + "\")\n"
                         "Sound.create(\"0x7\", \"" + name + "\")\n",
                         {"LC_ALL=C"});
    EXPECT_EQ(splitLines(r.out), (std::vector<std::string>{
        "error:Cannot read the image file " + name + refused,
        "error:Cannot read the image file " + name + refused,
        "result:Cannot save the image file " + name + refused,
        "result:Cannot read the sound file " + name + refused,
    })) << r.err;
    EXPECT_EQ(namesIn(dir.path), (std::set<std::string>{"caf??.png"}));
}

// Only regular files are opened, to read and to write: opening a named pipe
// waits for a peer that may never come, a device never ends or swallows the
// picture, and a folder holds no picture. Each is refused before anything is
// opened, with what it is, and the save leaves nothing beside it. A load
// follows a symbolic link to what it names; a save replaces the link itself
// with the picture, leaving what it named as it was.
TEST(BackendFileNames, OnlyRegularFilesAreReadOrWritten) {
    TempFolder dir;
    ASSERT_EQ(mkfifo(dir.file("pipe.png").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(dir.file("folder.png").c_str(), 0755), 0);
    ASSERT_EQ(symlink("pipe.png", dir.file("link.png").c_str()), 0);
    struct Case {
        std::string name;
        std::string why;
        std::string saved;
    };
    const std::string pipe = "it is a named pipe, not a regular file";
    const std::string device = "it is a character device, not a regular file";
    const std::string folder = "it is a folder, not a file";
    const std::vector<Case> cases = {
        {dir.file("pipe.png"), pipe, "Cannot save the image file " + dir.file("pipe.png") + ": " + pipe},
        {"/dev/null", device, "Cannot save the image file /dev/null: " + device},
        {dir.file("folder.png"), folder, "Cannot save the image file " + dir.file("folder.png") + ": " + folder},
        {dir.file("link.png"), pipe, "ok"},
    };
    for (const Case& c : cases) {
        auto r = runCommands("GImage.create(\"0x6\", \"" + c.name + "\")\n"
                             "GBufferedImage.create(\"0x5\", 0, 0, 1, 1, 0)\n"
                             "GBufferedImage.load(\"0x5\", \"" + c.name + "\")\n"
                             "Sound.create(\"0x7\", \"" + c.name + "\")\n"
                             "GBufferedImage.save(\"0x5\", \"" + c.name + "\")\n");
        EXPECT_FALSE(r.timedOut) << c.name;
        EXPECT_EQ(splitLines(r.out), (std::vector<std::string>{
            "error:Cannot read the image file " + c.name + ": " + c.why,
            "error:Cannot read the image file " + c.name + ": " + c.why,
            "result:Cannot read the sound file " + c.name + ": " + c.why,
            "result:" + c.saved,
        })) << r.err;
    }
    EXPECT_EQ(namesIn(dir.path), (std::set<std::string>{"pipe.png", "folder.png", "link.png"}));
    EXPECT_EQ(namesIn(dir.file("folder.png")), std::set<std::string>{});
    struct stat named, link;
    ASSERT_EQ(lstat(dir.file("pipe.png").c_str(), &named), 0);
    ASSERT_EQ(lstat(dir.file("link.png").c_str(), &link), 0);
    EXPECT_TRUE(S_ISFIFO(named.st_mode)) << "the pipe the link named was replaced";
    EXPECT_TRUE(S_ISREG(link.st_mode)) << "the link was not replaced by the picture";
}

#ifdef TVK_FILENAMES_PROGRAM
TEST(BackendFileNames, NamesInAnyLanguageReachExactlyTheFilesNamedUnderEveryLocale) {
    // The settings the program runs with: none at all is the "C" locale too.
    const std::vector<std::string> locales = {"LANG=C.UTF-8", "LANG=C", "LC_ALL=C", "LANG=C.UTF-8 LC_ALL=C", ""};
    for (const std::string& locale : locales) {
        TempFolder dir;
        std::string work = dir.file("work");
        ASSERT_EQ(mkdir(work.c_str(), 0755), 0) << "with " << locale;
        writeSmallPicture(dir, work + "/" + CAFE_PNG);
        writeWholeFile(work + "/" + CAFE_WAV, silentWav());

        ASSERT_EQ(runScript(dir, programRun(dir, work, locale)), 0) << "with " << locale;
        EXPECT_EQ(readWholeFile(dir.file("status.txt")), "0\n") << "with " << locale;
        EXPECT_EQ(splitLines(readWholeFile(dir.file("out.txt"))), (std::vector<std::string>{
            UNIE + ": loaded back 3 by 2, 0 pixels differ",
            GREEK_CJK + ": loaded back 3 by 2, 0 pixels differ",
            "GImage " + CAFE_PNG + ": 4 by 3",
            "load " + CAFE_PNG + ": 4 by 3",
            "Sound " + CAFE_WAV + ": ok",
            NOT_UTF8 + ": Cannot save the image file " + NOT_UTF8 + ": the name is not valid UTF-8",
        })) << "with " << locale << "\n" << readWholeFile(dir.file("err.txt"));
        EXPECT_EQ(namesIn(work), (std::set<std::string>{CAFE_PNG, CAFE_WAV, UNIE, GREEK_CJK})) << "with " << locale;
    }
}

// The old file, what the save says, and that nothing else is left in the folder.
void expectOldFileKept(const TempFolder& dir, const std::string& folder, const std::string& message) {
    EXPECT_EQ(splitLines(readWholeFile(dir.file("out.txt"))), (std::vector<std::string>{"save: " + message}))
        << readWholeFile(dir.file("err.txt"));
    std::string now = readWholeFile(folder + "/old.png");
    EXPECT_TRUE(now == "the old picture") << "the old file now holds " << now.size() << " bytes";
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"old.png"})) << "a temporary file was left";
}

TEST(BackendFileNames, ASaveThatFailsLeavesTheOldFileAsItWasAndSaysWhy) {
    // The saved picture is about 12 KB: a limit of 8 KB on the files the
    // program writes cuts it short, as a disk that fills up would.
    const std::string WRITES_LIMITED = "ulimit -f 8; ";
    TempFolder dir;
    std::string work = dir.file("work");
    ASSERT_EQ(mkdir(work.c_str(), 0755), 0);
    writeWholeFile(work + "/old.png", "the old picture");
    ASSERT_EQ(runScript(dir, WRITES_LIMITED + programRun(dir, work, "LANG=C", "save old.png")), 0);
    expectOldFileKept(dir, work, "Cannot save the image file old.png: File too large");

    // A folder nobody may write in; root, who may, is run without that power.
    std::string readOnly = dir.file("ro");
    ASSERT_EQ(mkdir(readOnly.c_str(), 0755), 0);
    writeWholeFile(readOnly + "/old.png", "the old picture");
    ASSERT_EQ(chmod(readOnly.c_str(), 0555), 0);
    std::string unprivileged = geteuid() == 0 ? "setpriv --bounding-set=-dac_override,-dac_read_search " : "";
    ASSERT_EQ(runScript(dir, programRun(dir, readOnly, "LANG=C", "save old.png"), unprivileged), 0);
    expectOldFileKept(dir, readOnly, "Cannot save the image file old.png: Permission denied");
    chmod(readOnly.c_str(), 0755);

}

// A save onto a named pipe would wait in its open for a reader, holding the
// program and, after the program is killed, its back end with the program's
// standard output. It is refused at once, and the back end ends with the program.
TEST(BackendFileNames, ASaveOntoANamedPipeIsRefusedAndLeavesNoBackEndBehind) {
    TempFolder dir;
    const std::string pipe = dir.file("pipe.png");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    RunningProgram program(TVK_FILENAMES_PROGRAM, {}, dir, {"save", pipe});
    pid_t backend = program.backend(30);
    ASSERT_GT(backend, 0);
    program.closeInput();
    int status = program.wait(30);
    if (status < 0) {
        ADD_FAILURE() << "the program still waits for its save";
        program.signal(SIGKILL);
    }
    EXPECT_EQ(status, 0) << program.errors();
    EXPECT_EQ(program.output(), "save: Cannot save the image file " + pipe + ": it is a named pipe, not a regular file\n");
    if (!processEnds(backend, 10)) {
        ADD_FAILURE() << "the back end outlived the program";
        kill(backend, SIGKILL);
    }
}

// Replacing a file must not change what writing into it would have done:
// the file keeps its permissions, and one the program may not write stays.
TEST(BackendFileNames, AReplacedFileKeepsItsPermissionsAndOneThatMayNotBeWrittenStays) {
    TempFolder dir;
    std::string work = dir.file("work");
    ASSERT_EQ(mkdir(work.c_str(), 0755), 0);
    std::string unprivileged = geteuid() == 0 ? "setpriv --bounding-set=-dac_override,-dac_read_search " : "";

    writeWholeFile(work + "/old.png", "the old picture");
    ASSERT_EQ(chmod((work + "/old.png").c_str(), 0600), 0);
    ASSERT_EQ(runScript(dir, programRun(dir, work, "LANG=C", "save old.png"), unprivileged), 0);
    EXPECT_EQ(readWholeFile(dir.file("out.txt")), "save: saved\n") << readWholeFile(dir.file("err.txt"));
    EXPECT_EQ(readWholeFile(work + "/old.png").substr(1, 3), "PNG");
    struct stat info;
    ASSERT_EQ(stat((work + "/old.png").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    writeWholeFile(work + "/locked.png", "the old picture");
    ASSERT_EQ(chmod((work + "/locked.png").c_str(), 0444), 0);
    ASSERT_EQ(runScript(dir, programRun(dir, work, "LANG=C", "save locked.png"), unprivileged), 0);
    EXPECT_EQ(readWholeFile(dir.file("out.txt")), "save: Cannot save the image file locked.png: Permission denied\n");
    std::string now = readWholeFile(work + "/locked.png");
    EXPECT_TRUE(now == "the old picture") << "the locked file now holds " << now.size() << " bytes";
}

// A tmpfs of 16 KB, mounted in a mount namespace of the test's own (which
// needs user namespaces when the test does not run as root), holding the
// old picture and a file that fills the rest.
TEST(BackendFileNames, ASaveOntoAFullDiskLeavesTheOldFileAsItWas) {
    if (std::system("unshare -rm true 2>/dev/null") != 0) GTEST_SKIP() << "no mount namespace of our own here";
    TempFolder dir;
    std::string full = dir.file("full");
    ASSERT_EQ(mkdir(full.c_str(), 0755), 0);
    std::string script = "mount -t tmpfs -o size=16k tvk-full '" + full + "'\n"
                         "printf 'the old picture' > '" + full + "/old.png'\n"
                         "head -c 12288 /dev/zero > '" + full + "/filler' || true\n" +
                         programRun(dir, full, "LANG=C", "save old.png") +
                         "cp '" + full + "/old.png' '" + dir.file("old-after.png") + "'\n"
                         "ls -A '" + full + "' > '" + dir.file("names.txt") + "'\n";
    ASSERT_EQ(runScript(dir, script, "unshare -rm"), 0);
    EXPECT_EQ(readWholeFile(dir.file("out.txt")), "save: Cannot save the image file old.png: No space left on device\n")
        << readWholeFile(dir.file("err.txt"));
    std::string now = readWholeFile(dir.file("old-after.png"));
    EXPECT_TRUE(now == "the old picture") << "the old file now holds " << now.size() << " bytes";
    EXPECT_EQ(splitLines(readWholeFile(dir.file("names.txt"))), (std::vector<std::string>{"filler", "old.png"}))
        << "a temporary file was left";
}
#endif

}  // namespace
