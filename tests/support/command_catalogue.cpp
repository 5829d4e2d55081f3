/*
 * command_catalogue.cpp: reading the catalogue of wire commands.
 */
#include "support/command_catalogue.h"

#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "support/split_lines.h"
#include "support/temp_folder.h"

#ifndef TVK_COMMAND_CATALOGUE
#error "TVK_COMMAND_CATALOGUE (the catalogue's path) is set where the test support library is built"
#endif

namespace {

// Turns the catalogue file into checked entries: commandCatalogue goes line by line, parseEntry
// splits a line into columns and checks them against these two word sets, and commandTextOf gives
// the key by which samples are matched and repeats found. A faulty line becomes a test failure and
// is left out, while the lines after it are still read.
const std::set<std::string> REPLY_KINDS = {"none", "status", "real", "integer", "text",
                                           "true-test", "dimension", "rectangle", "events"};
const std::set<std::string> WAITS_WORDS = {"-", "waits", "ends"};

std::string trimmed(const std::string& text) {
    size_t begin = text.find_first_not_of(' ');
    size_t end = text.find_last_not_of(' ');
    return begin == std::string::npos ? "" : text.substr(begin, end - begin + 1);
}

// The entry of one line, or why it is none ("" when it is one).
std::string parseEntry(const std::string& line, CatalogueCommand& entry) {
    std::istringstream words(line);
    words >> entry.reply >> entry.waits;
    if (REPLY_KINDS.count(entry.reply) == 0) return "no reply kind of the catalogue's";
    if (WAITS_WORDS.count(entry.waits) == 0) return "neither \"-\", \"waits\" nor \"ends\" in the second column";
    std::string rest;
    std::getline(words, rest);
    // The shape ends at the first ")", so it cannot hold a nested pair; everything after that,
    // later parentheses included, belongs to the sample.
    size_t shapeEnd = rest.find(')');
    if (shapeEnd == std::string::npos) return "no shape ending at \")\"";
    entry.shape = trimmed(rest.substr(0, shapeEnd + 1));
    entry.sample = trimmed(rest.substr(shapeEnd + 1));
    if (entry.shape.find('(') == std::string::npos) return "no \"(\" in the shape";
    // Searching back from position 0 tests only the start: for the shape "GWindow.create(id)" the
    // sample must begin with "GWindow.create(".
    if (entry.sample.rfind(entry.command(), 0) != 0) return "a sample of another command";
    return "";
}

}  // namespace

std::string commandTextOf(const std::string& line) {
    // Without a "(", find gives npos, and npos + 1 wraps to 0, so the result is "" and not the
    // whole line.
    return line.substr(0, line.find('(') + 1);
}

std::string CatalogueCommand::command() const {
    return commandTextOf(shape);
}

bool CatalogueCommand::answers() const {
    return reply != "none";
}

std::vector<CatalogueCommand> commandCatalogue() {
    std::vector<CatalogueCommand> entries;
    std::set<std::string> commands;
    std::vector<std::string> lines = splitLines(readWholeFile(TVK_COMMAND_CATALOGUE));
    for (size_t i = 0; i < lines.size(); i++) {
        if (lines[i].empty() || lines[i][0] == '#') continue;
        CatalogueCommand entry;
        std::string fault = parseEntry(lines[i], entry);
        // The insert runs only for a well-formed entry, so a faulty line does not claim its
        // command and a later correct one is still accepted.
        if (fault.empty() && !commands.insert(entry.command()).second) fault = "a command listed before";
        if (!fault.empty()) {
            ADD_FAILURE() << TVK_COMMAND_CATALOGUE << ":" << i + 1 << ": " << fault << ": " << lines[i];
            continue;
        }
        entries.push_back(entry);
    }
    EXPECT_FALSE(entries.empty()) << "no command in " << TVK_COMMAND_CATALOGUE;
    return entries;
}
