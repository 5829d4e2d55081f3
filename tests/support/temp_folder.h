/*
 * temp_folder.h: a fresh empty folder under /tmp for one test, removed with
 * everything in it when the test is done.
 *
 *     TempFolder folder;
 *     writeFile(folder.file("words.txt"), "cat\n");
 */
#ifndef _temp_folder_h
#define _temp_folder_h

#include <string>

class TempFolder {
public:
    // The folder is /tmp/<name>-XXXXXX, the X's unique.
    explicit TempFolder(const std::string& name = "tvk-test");
    ~TempFolder();

    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The path of a file in the folder.
    std::string file(const std::string& name) const;

    // Leaves the folder in place, for looking at it after the test.
    void keep();

    const std::string path;

private:
    bool kept = false;
};

#endif // _temp_folder_h
