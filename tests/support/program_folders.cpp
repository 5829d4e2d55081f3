/*
 * program_folders.cpp: the programs/ folders of a test's source files found
 * by the project each holds, which names its sources by their full paths.
 */
#include "support/program_folders.h"

#include <filesystem>

#include "support/temp_folder.h"

void removeProgramFolders(const std::string& buildFolder, const std::string& sourceFolder) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(buildFolder + "/programs", ignored)) {
        std::string project = readWholeFile(entry.path().string() + "/CMakeLists.txt");
        if (project.find(sourceFolder + "/") != std::string::npos) std::filesystem::remove_all(entry.path(), ignored);
    }
}
