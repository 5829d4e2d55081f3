/*
 * backendlaunch.cpp: the back end's command line and environment, the new
 * process, and how its failure to start reaches the program.
 */
#include "private/link/backendlaunch.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>  // the limit on open files, named when the launch meets it
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "private/link/backendlink.h"
#include "private/link/backendlocale.h"  // the back end's UTF-8 character type
#include "private/link/backendnotices.h" // the notices heard outside the line protocol
#include "private/link/displaycheck.h"   // whether the display takes windows
#include "private/link/linkstate.h" // the program name
#include "strlib.h"

extern char** environ;

// The tvk.jar of the installation this program was built against, defined
// in the program itself by the source that find_package(tvk) adds to it
// (cmake/tvkConfig.cmake.in), so it names the prefix the package was found
// in, wherever that was installed or moved to. Null in a program built
// without the package.
extern "C" const char tvkPackageBackendJar[] __attribute__((weak));

namespace {

const char* const EXEC_FAILED = "Could not exec tvk.jar";
const char* const JAVA_NOT_FOUND =
    "java was not found on the search path; on Debian, install it with: sudo apt-get install default-jre";
const char* const JAR_NAME = "tvk.jar";
// The build makes it beside the jar: the classes a back end loads at start,
// already parsed and checked, which the JVM maps instead of loading again.
const char* const ARCHIVE_NAME = "tvk.jsa";

// Set by the launch, read by the handlers of a program's abnormal end (a
// plain flag: a signal handler may read it).
bool consoleWindowShown = false;

// The value of an environment variable, "" when it is unset.
std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? "" : value;
}

// A regular file this process may use as access() asks (R_OK, X_OK).
bool isRegularFile(const std::string& path, int mode) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), mode) == 0;
}

// The folder that holds the running program ("" when the system cannot say).
std::string programFolder() {
    std::string path(4096, '\0');
    ssize_t n = ::readlink("/proc/self/exe", &path[0], path.size());
    if (n <= 0 || static_cast<size_t>(n) >= path.size()) return "";
    path.resize(n);
    return path.substr(0, path.rfind('/') + 1);
}

// Where the library installs its back end: the package's own place for a
// program built through find_package(tvk), else the place this library was
// configured with.
std::string installedJar() {
    if (tvkPackageBackendJar != nullptr) return tvkPackageBackendJar;
#ifdef TVK_INSTALLED_JAR
    return TVK_INSTALLED_JAR;
#else
    return "";
#endif
}

// The back end the program runs: the tvk.jar beside the program itself
// (the build puts one there), then the one installed with the library, and
// only when neither exists the one in the current folder, named as the
// bare "tvk.jar". A tvk.jar lying in whatever folder the program is run
// from (an unpacked assignment, /tmp) is never taken over the program's own.
// With none at all, the program ends with one line naming where it looked.
std::string findBackendJar() {
    std::vector<std::string> places;
    std::string folder = programFolder();
    if (!folder.empty()) places.push_back(folder + JAR_NAME);
    std::string installed = installedJar();
    if (!installed.empty()) places.push_back(installed);
    for (const std::string& place : places) {
        if (isRegularFile(place, R_OK)) return place;
    }
    if (isRegularFile(JAR_NAME, R_OK)) return JAR_NAME;
    std::string looked;
    for (const std::string& place : places) looked += place + ", ";
    linkFailed("The back end tvk.jar was not found: looked for " + looked
               + "and tvk.jar in the current folder");
}

// The class-data archive beside the jar, or "" when there is none.
std::string archiveBeside(const std::string& jar) {
    std::string archive = jar.substr(0, jar.rfind('/') + 1) + ARCHIVE_NAME;
    return isRegularFile(archive, R_OK) ? archive : "";
}

// Whether the system can back memory with huge pages when asked (Linux's
// transparent huge pages): where it cannot, the JVM would warn on standard
// error at every start rather than go without them.
bool hugePagesOnRequest() {
#ifdef __linux__
    return ::access("/sys/kernel/mm/transparent_hugepage/enabled", F_OK) == 0;
#else
    return false;
#endif
}

// The JVM options that make the back end start sooner: the client compiler
// alone, on one thread (a short run compiles little, and more threads only
// take processors from the program), and the serial collector suit a
// short-lived program of one busy thread; the class-data archives are mapped
// where they were made to be, when that place is free, rather than anywhere
// and then patched page by page; huge pages for the heap spare the many page
// faults of a window's first canvas. The archive is used when the JVM
// accepts it; one made by another JVM, or for a jar since rebuilt or moved,
// is passed over without a word (its warnings would land on the reply pipe),
// and the classes load as usual.
void addStartupOptions(std::vector<std::string>& words, const std::string& archive) {
    words.push_back("-XX:TieredStopAtLevel=1");
    words.push_back("-XX:CICompilerCount=1");
    words.push_back("-XX:+UseSerialGC");
    words.push_back("-XX:+UnlockDiagnosticVMOptions");
    words.push_back("-XX:ArchiveRelocationMode=0");
    if (hugePagesOnRequest()) words.push_back("-XX:+UseTransparentHugePages");
    if (archive.empty()) return;
    words.push_back("-XX:SharedArchiveFile=" + archive);
    words.push_back("-Xshare:auto");
    words.push_back("-Xlog:cds*=off");
}

// The feature release of a java (17 for "17.0.15"), from the "release" file
// at the top of the installation it belongs to (<top>/bin/java, links
// followed); 0 when that cannot be told.
int featureReleaseOf(const std::string& java) {
    char real[PATH_MAX];
    if (::realpath(java.c_str(), real) == nullptr) return 0;
    std::string top(real);
    for (int level = 0; level < 2; ++level) {
        size_t slash = top.rfind('/');
        if (slash == std::string::npos) return 0;
        top.resize(slash);
    }
    std::ifstream release(top + "/release");
    const std::string key = "JAVA_VERSION=\"";
    std::string line;
    while (std::getline(release, line)) {
        if (line.compare(0, key.size(), key) == 0) return std::atoi(line.c_str() + key.size());
    }
    return 0;
}

// The feature release of the java that the search path gives, as exec finds
// it (an empty entry is the current folder); 0 when there is none or it cannot be told.
int javaFeatureRelease() {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return 0;
    std::string entries(path);
    for (size_t start = 0; start <= entries.size();) {
        size_t end = entries.find(':', start);
        if (end == std::string::npos) end = entries.size();
        std::string folder = entries.substr(start, end - start);
        std::string java = (folder.empty() ? "." : folder) + "/java";
        if (isRegularFile(java, X_OK)) return featureReleaseOf(java);
        start = end + 1;
    }
    return 0;
}

// The back end sets the numbers of the descriptors it inherits into
// java.io's own objects. Before Java 24 it does so through a JDK class open
// to everyone, and opening java.io instead would cost every start a tenth;
// from 24 on the JVM warns about that class on the program's standard error,
// so such a JVM gets java.io opened.
void addDescriptorAccess(std::vector<std::string>& words) {
    const int firstReleaseWarningOnUnsafe = 24;
    if (javaFeatureRelease() >= firstReleaseWarningOnUnsafe) {
        words.push_back("--add-opens=java.base/java.io=ALL-UNNAMED");
    }
}

// On the display a window manager may destroy a window outright, which the
// window toolkit notices but tells nobody: the back end reads the toolkit's
// own table of its windows to know, and that package is opened to it. Only
// there: opening a package costs every start a little.
void addWindowToolkitAccess(std::vector<std::string>& words) {
    words.push_back("--add-opens=java.desktop/sun.awt.X11=ALL-UNNAMED");
}

// TVK_JAVA_DEBUGGER beginning with "t" (any case), as QVRTRACE is read.
bool debuggerPortWanted() {
    std::string value = variable("TVK_JAVA_DEBUGGER");
    return !value.empty() && std::tolower(static_cast<unsigned char>(value[0])) == 't';
}

// The back end's argument list; argv[0] is "java".
std::vector<std::string> backendWords(const std::string& jar, const std::string& programName,
                                      bool trace, bool onDisplay) {
    std::vector<std::string> words = {"java"};
#ifdef __APPLE__
    words.push_back("-Xdock:name=" + programName);
#endif
    addStartupOptions(words, archiveBeside(jar));
    addDescriptorAccess(words);
    if (onDisplay) addWindowToolkitAccess(words);
    if (trace) {
        // The debugger port lets any local user run code in the back end,
        // so a traced launch opens it only when asked for on its own.
        if (debuggerPortWanted()) {
            words.push_back("-Xdebug");
            words.push_back("-Xrunjdwp:transport=dt_socket,address=8888,server=y,suspend=n");
        }
        words.push_back("-Dcorvanetvk.debug=true");
    }
    words.push_back("-jar");
    words.push_back(jar);
    words.push_back(programName);
    return words;
}

// The variables that the launcher alone sets for the back end: a program's
// own are not passed on.
const char* const LAUNCHER_SETTINGS[] = {"TVK_CONSOLE_FDS=", "TVK_DELIVERY_FD=", "TVK_REPLY_FD=", "TVK_NOTICE_FD=",
                                         "TVK_DISPLAY_UNUSABLE="};

bool isLauncherSetting(const char* entry) {
    for (const char* setting : LAUNCHER_SETTINGS) {
        if (std::strncmp(entry, setting, std::strlen(setting)) == 0) return true;
    }
    return false;
}

// TVK_HEADLESS set to anything but "", "0" or "false" (any case): windows
// are drawn off screen even when a display is there.
bool offScreenAsked() {
    std::string value = variable("TVK_HEADLESS");
    return !value.empty() && value != "0" && !equalsIgnoreCase(value, "false");
}

// The bytes of the user's X authority file, XAUTHORITY or else
// ~/.Xauthority; "" when there is none, or it is no regular file (a pipe put
// there could keep the launch waiting).
std::string authorityFileBytes() {
    std::string file = variable("XAUTHORITY");
    std::string home = variable("HOME");
    if (file.empty() && !home.empty()) file = home + "/.Xauthority";
    if (file.empty() || !isRegularFile(file, R_OK)) return "";
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Why the back end cannot show windows on the display DISPLAY names; ""
// when it can, or when it is not to try (no DISPLAY, or off screen asked
// for). A display that has not answered within the limit is not used.
std::string whyNoWindows() {
    const int displayLimitMillis = 5000;
    std::string display = variable("DISPLAY");
    if (display.empty() || offScreenAsked()) return "";
    return whyDisplayTakesNoWindows(display, authorityFileBytes(), displayLimitMillis);
}

// Whether the back end shows its windows on the display: DISPLAY names one,
// off screen is not asked for, and the display takes windows (whyNot, what
// whyNoWindows answered, is empty).
bool windowsOnDisplay(const std::string& whyNot) {
    return !variable("DISPLAY").empty() && !offScreenAsked() && whyNot.empty();
}

// The program's environment, telling the back end that it reaches the
// program's own terminal through 3 and 4, says on 5 when the program's
// output is delivered (private/link/backendlink.h), replies on 6 and tells
// on 7 of the notices that end a program that reads no line
// (private/link/backendnotices.h), and why its windows cannot show on the
// display when they cannot (whyNot; it then draws them off screen), with a
// UTF-8 character type so that it names files by the
// program's bytes. The texts stay the caller's.
std::vector<char*> backendEnvironment(std::vector<std::string>& entries, const std::string& whyNot) {
    entries.clear();
    for (char** e = environ; *e != nullptr; e++) {
        if (!isLauncherSetting(*e)) entries.push_back(*e);
    }
    entries = withUtf8CharacterType(entries);
    entries.push_back("TVK_CONSOLE_FDS=3,4");
    entries.push_back("TVK_DELIVERY_FD=5");
    entries.push_back("TVK_REPLY_FD=6");
    entries.push_back("TVK_NOTICE_FD=7");
    if (!whyNot.empty()) entries.push_back("TVK_DISPLAY_UNUSABLE=" + whyNot);
    std::vector<char*> envp;
    for (std::string& entry : entries) envp.push_back(&entry[0]);
    envp.push_back(nullptr);
    return envp;
}

// The back end's descriptors (the JVM's own standard streams are 0 to 2):
//   0  the command pipe
//   1  the program's standard error: whatever the JVM writes on its
//      standard output (its log, asked for by options such as
//      _JAVA_OPTIONS=-Xlog:..., or its warnings) reaches the user there,
//      and can never be taken for a reply; no JVM option is needed for
//      that (-XX:+DisplayVMOutputToStderr moved only some of it)
//   2  the program's standard error, shared as it is
//   3  the program's own standard input, 4 its own standard output (the
//      console off screen)
//   5  the delivery pipe, on which it says when the program's output is
//      delivered (TVK_DELIVERY_FD)
//   6  the reply pipe, which nothing but its replies reaches (TVK_REPLY_FD)
//   7  the notice pipe, on which it tells a program that reads no line of
//      the notices that end it (TVK_NOTICE_FD)
const int REPLY_FD = 6;
const int NOTICE_FD = 7;

// Descriptors 0, 1 and 3 to 7 are placed; a source that lies on one of them
// is first copied to the lowest free number from here on, so that the
// launch needs hardly more descriptors than the JVM itself.
const int FIRST_UNPLACED = NOTICE_FD + 1;

// The launch's five pipes: the back end's commands and replies, the one on
// which it says the output is delivered, the one on which it tells of the
// notices that end the program, and the one on which the child
// reports that it could not run java. Each is [read end, write end].
struct LaunchPipes {
    int toBackend[2], fromBackend[2], delivered[2], notices[2], status[2];
};

// In the launched child: reports errno on the status pipe and ends, as a
// failed exec does. Only async-signal-safe calls.
[[noreturn]] void childFailed(int statusFd) {
    int err = errno;
    ssize_t ignored = ::write(statusFd, &err, sizeof err);
    (void) ignored;
    _exit(127);
}

// In the launched child: fd itself when placing cannot overwrite it (it
// lies above the placed ones, or is 2, which stays), else a copy above them
// (closed on exec); -1 when no copy can be made.
int outOfTheWay(int fd) {
    if (fd >= FIRST_UNPLACED || fd == STDERR_FILENO) return fd;
    return fcntl(fd, F_DUPFD_CLOEXEC, FIRST_UNPLACED);
}

// In the launched child: places its descriptors as the list above
// REPLY_FD says, then runs java; never returns. Each source is out of the
// way before any is placed (the status pipe too: it must outlive the
// placing to report a failure), and the ends the program keeps are closed
// first, to leave room for the copies.
[[noreturn]] void runBackend(const LaunchPipes& p, char** argv, char** envp) {
    for (int end : {p.toBackend[1], p.fromBackend[0], p.delivered[0], p.notices[0], p.status[0]}) ::close(end);
    int report = outOfTheWay(p.status[1]);
    if (report < 0) childFailed(p.status[1]);
    const int sources[] = {p.toBackend[0], STDERR_FILENO, STDIN_FILENO, STDOUT_FILENO, p.delivered[1],
                           p.fromBackend[1], p.notices[1]};
    const int targets[] = {0, 1, 3, 4, 5, REPLY_FD, NOTICE_FD};
    const int count = sizeof targets / sizeof targets[0];
    int placed[count];
    for (int i = 0; i < count; i++) {
        placed[i] = outOfTheWay(sources[i]);
        if (placed[i] < 0) childFailed(report);
    }
    for (int i = 0; i < count; i++) {
        if (dup2(placed[i], targets[i]) < 0) childFailed(report);
    }
    execvpe("java", argv, envp);
    childFailed(report);
}

// A program started without a standard stream (./program <&-) must not
// have a pipe land on 0, 1 or 2: the back end would then read its console
// input from its own command pipe. Each closed one is held by /dev/null,
// opened for reading only: a closed input reads as ended at once, and a
// write on a closed output or error still fails ("Bad file descriptor", as
// cat says for it), the back end's too, so console text sent there is known
// to be lost.
void holdClosedStandardStreams() {
    for (int fd = 0; fd <= 2; fd++) {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        int null = ::open("/dev/null", O_RDONLY);
        if (null >= 0 && null != fd) {
            dup2(null, fd);
            ::close(null);
        }
    }
}

// What the launch needs beyond the descriptors the program has open: the
// ten ends of its five pipes, and two more for the copies the child makes
// while it places them. The JVM needs fewer than the launch, once it runs.
const int LAUNCH_DESCRIPTORS = 12;

// The descriptors the program has open below the limit (only a small limit
// makes this matter, so no more than the first 65536 are looked at).
int openDescriptors(rlim_t limit) {
    int count = 0;
    for (rlim_t fd = 0; fd < limit && fd < 65536; fd++) count += fcntl(int(fd), F_GETFD) >= 0;
    return count;
}

// The smallest limit on open files under which the launch succeeds: room
// for the launch's own beside every descriptor the program holds below
// that limit. A descriptor above the current limit (inherited from an
// editor or a CI runner) lies below a higher one, and then counts: the
// limit is raised until it takes in all it counts. It only rises, and
// stops at the first limit that is enough.
rlim_t limitTheLaunchNeeds() {
    rlim_t needed = LAUNCH_DESCRIPTORS;
    while (true) {
        rlim_t withOpen = rlim_t(openDescriptors(needed)) + LAUNCH_DESCRIPTORS;
        if (withOpen <= needed) return needed;
        needed = withOpen;
    }
}

// The limit on open files is too low for the launch: which limit it is, and
// how many descriptors starting the back end needs.
std::string tooFewDescriptors() {
    struct rlimit limit;
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return std::strerror(EMFILE);
    return "the limit on open files (ulimit -n) is " + std::to_string(limit.rlim_cur)
           + ", and starting the back end needs " + std::to_string(limitTheLaunchNeeds());
}

// Why java could not be run: a missing java is named with its remedy, too
// few descriptors with the limit, anything else by the system's text.
std::string execFailureCause(int err) {
    if (err == ENOENT) return JAVA_NOT_FOUND;
    if (err == EMFILE) return tooFewDescriptors();
    return std::strerror(err);
}

// Makes the launch's five pipes, all (closed on exec) or none: on failure,
// those made are closed again and errno says why.
bool makePipes(LaunchPipes& p) {
    int* pairs[] = {p.toBackend, p.fromBackend, p.delivered, p.notices, p.status};
    const int count = int(sizeof pairs / sizeof pairs[0]);
    for (int made = 0; made < count; made++) {
        if (pipe2(pairs[made], O_CLOEXEC) == 0) continue;
        int err = errno;
        while (made-- > 0) {
            ::close(pairs[made][0]);
            ::close(pairs[made][1]);
        }
        errno = err;
        return false;
    }
    return true;
}

// True, with the child's errno in err, when the child could not run java:
// a successful exec closes the status pipe unwritten.
bool childFailedToStart(int statusReadEnd, int& err) {
    ssize_t n;
    do {
        n = ::read(statusReadEnd, &err, sizeof err);
    } while (n < 0 && errno == EINTR);
    ::close(statusReadEnd);
    return n > 0;
}

} // namespace

bool consoleIsWindow() {
    return consoleWindowShown;
}

void initPipe(EventLineHandler onEventLine, NoticeHandler onNotice) {
    setEventLineHandler(onEventLine);
    bool trace = openTrace();

    // The display is asked once: its answer decides the back end's words
    // and what it is told.
    std::string whyNot = whyNoWindows();
    bool onDisplay = windowsOnDisplay(whyNot);
    consoleWindowShown = onDisplay && variable("TVK_CONSOLE") != "terminal";

    // Everything the child needs is built before fork: it only calls
    // async-signal-safe functions.
    std::vector<std::string> words = backendWords(findBackendJar(), getProgramName(), trace, onDisplay);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(&w[0]);
    argv.push_back(nullptr);
    std::vector<std::string> environment;
    std::vector<char*> envp = backendEnvironment(environment, whyNot);

    holdClosedStandardStreams();
    LaunchPipes p;
    if (!makePipes(p)) {
        if (errno == EMFILE) linkFailed(std::string(EXEC_FAILED) + ": " + tooFewDescriptors());
        linkFailed("could not create the pipes", errno);
    }
    pid_t pid = fork();
    if (pid < 0) linkFailed("could not start the back end", errno);
    if (pid == 0) runBackend(p, argv.data(), envp.data());

    ::close(p.toBackend[0]);
    ::close(p.fromBackend[1]);
    ::close(p.delivered[1]);
    ::close(p.notices[1]);
    ::close(p.status[1]);
    int err = 0;
    if (childFailedToStart(p.status[0], err)) {
        waitpid(pid, nullptr, 0);
        ::close(p.toBackend[1]);
        ::close(p.fromBackend[0]);
        ::close(p.delivered[0]);
        ::close(p.notices[0]);
        linkFailed(std::string(EXEC_FAILED) + ": " + execFailureCause(err));
    }
    openLink(pid, p.fromBackend[0], p.toBackend[1], p.delivered[0]);
    watchNotices(p.notices[0], onNotice);
}
