/*
 * temp_folder.h: a fresh empty folder under /tmp for one test, removed with
 * everything in it when the test is done; and a whole file read or written
 * in one call.
 *
 *     TempFolder folder;
 *     writeWholeFile(folder.file("words.txt"), "cat\n");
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

// The whole file, as bytes; "" when there is none.
std::string readWholeFile(const std::string& path);
// Makes or empties the file and writes the bytes.
void writeWholeFile(const std::string& path, const std::string& bytes);

#endif // _temp_folder_h
