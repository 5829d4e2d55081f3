/*
 * temp_folder.cpp: making and removing a test's folder.
 */
#include "support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace {

// Gives a test a uniquely named folder under /tmp, removed with its TempFolder unless kept, and
// reads and writes whole files byte for byte.
std::string makeFolder(const std::string& name) {
    std::string pattern = "/tmp/" + name + "-XXXXXX";
    // mkdtemp replaces the X's in place, so pattern then holds the real path.
    if (mkdtemp(&pattern[0]) == nullptr) throw std::runtime_error("cannot make " + pattern);
    return pattern;
}

}  // namespace

TempFolder::TempFolder(const std::string& name) : path(makeFolder(name)) {
}

TempFolder::~TempFolder() {
    if (kept) return;
    // With an error code, remove_all does not throw file system errors out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::string TempFolder::file(const std::string& name) const {
    return path + "/" + name;
}

void TempFolder::keep() {
    kept = true;
}

// A file that cannot be opened reads as empty text.
std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeWholeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}
