/*
 * platform_files.cpp: the Platform's operating-system file services. They
 * keep no state and never talk to the back end.
 */
#include "platform.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "error.h"
#include "private/filenames.h"

namespace {

// Raises prefix followed by the system's text for errnum. Callers save errno
// right after the failing call, before anything else can change it.
[[noreturn]] void raiseSystemError(const std::string& prefix, int errnum) {
    error(prefix + std::strerror(errnum));
}

// The type bits of the entry, following links when follow is true; 0 when
// the entry cannot be examined.
mode_t entryType(const std::string& name, bool follow) {
    if (holdsNul(name)) return 0;
    struct stat info;
    int status = follow ? stat(name.c_str(), &info) : lstat(name.c_str(), &info);
    return status == 0 ? (info.st_mode & S_IFMT) : 0;
}

// Buffer size for the reentrant password look-ups; grown on ERANGE.
size_t passwordBufferSize() {
    long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    return suggested > 0 ? static_cast<size_t>(suggested) : 1024;
}

// The home folder of the password entry that lookUp finds, a call of
// getpwnam_r or getpwuid_r given (entry, buffer, size, result). False when
// there is no entry. The reentrant calls are used because other threads may
// look users up at the same time.
template <typename LookUp>
bool homeFromPasswordEntry(LookUp lookUp, std::string& home) {
    std::vector<char> buffer(passwordBufferSize());
    for (;;) {
        struct passwd entry;
        struct passwd* found = nullptr;
        int status = lookUp(&entry, buffer.data(), buffer.size(), &found);
        if (status == ERANGE && buffer.size() < (size_t(1) << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (status != 0 || found == nullptr || found->pw_dir == nullptr) return false;
        home = found->pw_dir;
        return true;
    }
}

// The home folder that "~" (user empty) or "~user" stands for.
std::string homeFolder(const std::string& user) {
    std::string home;
    if (user.empty()) {
        const char* fromEnvironment = std::getenv("HOME");
        if (fromEnvironment != nullptr) return fromEnvironment;
        auto byUid = [](passwd* entry, char* buffer, size_t size, passwd** found) {
            return getpwuid_r(getuid(), entry, buffer, size, found);
        };
        // Without HOME and without an entry for the current user there is
        // no folder to put in place of "~": fail as for an unknown user.
        if (homeFromPasswordEntry(byUid, home)) return home;
    } else if (!holdsNul(user)) {
        auto byName = [&user](passwd* entry, char* buffer, size_t size, passwd** found) {
            return getpwnam_r(user.c_str(), entry, buffer, size, found);
        };
        if (homeFromPasswordEntry(byName, home)) return home;
    }
    error("expandPathname: No such user");
}

struct DirectoryCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

}  // namespace

bool Platform::fileExists(std::string filename) {
    if (holdsNul(filename)) return false;
    struct stat info;
    return stat(filename.c_str(), &info) == 0;
}

bool Platform::isFile(std::string filename) {
    return entryType(filename, true) == S_IFREG;
}

bool Platform::isSymbolicLink(std::string filename) {
    return entryType(filename, false) == S_IFLNK;
}

bool Platform::isDirectory(std::string filename) {
    return entryType(filename, true) == S_IFDIR;
}

void Platform::setCurrentDirectory(std::string path) {
    if (holdsNul(path)) raiseSystemError("setCurrentDirectory: ", EINVAL);
    if (chdir(path.c_str()) != 0) raiseSystemError("setCurrentDirectory: ", errno);
}

std::string Platform::getCurrentDirectory() {
    char* cwd = getcwd(nullptr, 0);
    if (cwd == nullptr) raiseSystemError("getCurrentDirectory: ", errno);
    std::unique_ptr<char, decltype(&std::free)> owner(cwd, &std::free);
    return std::string(cwd);
}

void Platform::createDirectory(std::string path) {
    if (!path.empty() && path.back() == '/') path.pop_back();
    if (holdsNul(path)) raiseSystemError("createDirectory: ", EINVAL);
    if (mkdir(path.c_str(), 0777) == 0) return;
    int mkdirError = errno;   // isDirectory below calls stat, which may change errno
    if (mkdirError == EEXIST && isDirectory(path)) return;
    raiseSystemError("createDirectory: ", mkdirError);
}

std::string Platform::getDirectoryPathSeparator() {
    return "/";
}

std::string Platform::getSearchPathSeparator() {
    return ":";
}

std::string Platform::expandPathname(std::string filename) {
    if (filename.empty()) return "";
    if (filename[0] == '~') {
        size_t userEnd = filename.find_first_of("/\\", 1);
        if (userEnd == std::string::npos) userEnd = filename.size();
        std::string user = filename.substr(1, userEnd - 1);
        filename = homeFolder(user) + filename.substr(userEnd);
    }
    std::replace(filename.begin(), filename.end(), '\\', '/');
    return filename;
}

void Platform::listDirectory(std::string path, std::vector<std::string>& list) {
    if (path.empty()) path = ".";
    std::unique_ptr<DIR, DirectoryCloser> dir(holdsNul(path) ? nullptr : opendir(path.c_str()));
    if (!dir) error("listDirectory: Can't open " + path);
    std::vector<std::string> names;
    while (struct dirent* entry = readdir(dir.get())) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    // std::string orders byte by byte as unsigned values, a prefix first.
    std::sort(names.begin(), names.end());
    list.swap(names);
}

std::string Platform::os_getLastError() {
    return std::strerror(errno);
}
