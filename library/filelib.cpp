/*
 * filelib.cpp: path names, opening, search paths, patterns, prompting and
 * whole-file reading. Every file-system query and change except removing
 * and renaming goes through the Platform object's file services.
 */
#include "filelib.h"

namespace {

// Both separators count in path names, so names typed in either style
// are taken apart alike.
bool isSeparator(char ch) {
    return ch == '/' || ch == '\\';
}

// Index of the dot that starts the extension of the last component, or -1.
int extensionDot(const std::string& filename) {
    int dot = -1;
    int n = static_cast<int>(filename.size());
    for (int i = 0; i < n; i++) {
        char ch = filename[i];
        if (ch == '.') {
            dot = i;
        } else if (isSeparator(ch)) {
            dot = -1;
        }
    }
    return dot;
}

// Index of the last separator, or -1.
int lastSeparator(const std::string& filename) {
    for (int i = static_cast<int>(filename.size()) - 1; i >= 0; i--) {
        if (isSeparator(filename[i])) return i;
    }
    return -1;
}

}  // namespace

// ---- Path names ----

std::string getRoot(std::string filename) {
    int dot = extensionDot(filename);
    return dot == -1 ? filename : filename.substr(0, dot);
}

std::string getExtension(std::string filename) {
    int dot = extensionDot(filename);
    return dot == -1 ? "" : filename.substr(dot);
}

std::string getHead(std::string filename) {
    int sep = lastSeparator(filename);
    if (sep == -1) return "";
    if (sep == 0) return "/";
    return filename.substr(0, sep);
}

std::string getTail(std::string filename) {
    int sep = lastSeparator(filename);
    return sep == -1 ? filename : filename.substr(sep + 1);
}

std::string defaultExtension(std::string filename, std::string ext) {
    bool forced = !ext.empty() && ext[0] == '*';
    if (forced) ext.erase(0, 1);
    int dot = extensionDot(filename);
    if (dot == -1) {
        forced = true;
        dot = static_cast<int>(filename.size());
    }
    return forced ? filename.substr(0, dot) + ext : filename;
}
