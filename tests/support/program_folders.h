/*
 * program_folders.h: scripts/run-program.sh builds each program in a folder
 * of its own, programs/<name>-<code>/ in the build folder, which stays
 * there for the next run; a test that runs the script finds the folders of
 * its own source files there, and removes them when it is done.
 *
 *     removeProgramFolders(TVK_BUILD_DIR, folder.path);
 */
#ifndef _program_folders_h
#define _program_folders_h

#include <string>
#include <vector>

// The programs/ folders of the build folder whose project names a source
// file in sourceFolder.
std::vector<std::string> programFolders(const std::string& buildFolder, const std::string& sourceFolder);

// Removes them.
void removeProgramFolders(const std::string& buildFolder, const std::string& sourceFolder);

#endif // _program_folders_h
