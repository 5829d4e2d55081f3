/*
 * temp_folder.h: a fresh empty folder under /tmp for one test, removed with
 * everything in it when the test is done.
 *
 *     TempFolder folder;
 *     writeFile(folder.file("words.txt"), "cat\n");
 */
#ifndef _temp_folder_h
#define _temp_folder_h

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

class TempFolder {
public:
    // The folder is /tmp/<name>-XXXXXX, the X's unique.
    explicit TempFolder(const std::string& name = "tvk-test") : path(makeFolder(name)) {
    }

    ~TempFolder() {
        if (kept) return;
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The path of a file in the folder.
    std::string file(const std::string& name) const {
        return path + "/" + name;
    }

    // Leaves the folder in place, for looking at it after the test.
    void keep() {
        kept = true;
    }

    const std::string path;

private:
    static std::string makeFolder(const std::string& name) {
        std::string pattern = "/tmp/" + name + "-XXXXXX";
        if (mkdtemp(&pattern[0]) == nullptr) throw std::runtime_error("cannot make " + pattern);
        return pattern;
    }

    bool kept = false;
};

#endif // _temp_folder_h
