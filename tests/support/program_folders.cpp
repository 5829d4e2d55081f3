/*
 * program_folders.cpp: the programs/ folders of a test's source files found
 * by the project each holds, which names its sources by their full paths.
 */
#include "support/program_folders.h"

#include <filesystem>

#include "support/temp_folder.h"

std::vector<std::string> programFolders(const std::string& buildFolder, const std::string& sourceFolder) {
    std::vector<std::string> folders;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(buildFolder + "/programs", ignored)) {
        std::string project = readWholeFile(entry.path().string() + "/CMakeLists.txt");
        if (project.find(sourceFolder + "/") != std::string::npos) folders.push_back(entry.path().string());
    }
    return folders;
}

void removeProgramFolders(const std::string& buildFolder, const std::string& sourceFolder) {
    std::error_code ignored;
    for (const std::string& folder : programFolders(buildFolder, sourceFolder)) {
        std::filesystem::remove_all(folder, ignored);
    }
}
