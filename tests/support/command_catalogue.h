/*
 * command_catalogue.h: the catalogue of wire commands
 * (tests/data/command_catalogue.txt) as the tests read it: one entry per
 * command, with its reply kind, whether it waits or ends the back end, its
 * shape and a sample line.
 *
 *     for (const CatalogueCommand& c : commandCatalogue()) {
 *         backend.send(c.sample + "\n");
 *         if (c.answers()) ...
 *     }
 */
#ifndef _command_catalogue_h
#define _command_catalogue_h

#include <string>
#include <vector>

struct CatalogueCommand {
    std::string reply;      // none, status, real, integer, text, true-test, dimension, rectangle or events
    std::string waits;      // "waits" (for time, the user or events), "ends" (the back end), or "-"
    std::string shape;      // "GWindow.create(id, number, number, id)"
    std::string sample;     // "GWindow.create(\"0x1\", 800, 600, \"0x2\")"

    // The text the back end finds the command by: up to and including the "(".
    std::string command() const;
    // Whether the program reads a final line (a result or an error) after it.
    bool answers() const;
};

// The commands in the catalogue's order. A line that is not a well-formed
// entry (four columns, a known reply kind and waits word, a sample of its own
// command, no command twice) fails the test that reads it, naming the line.
std::vector<CatalogueCommand> commandCatalogue();

// The command text of a line or shape: up to and including the first "(".
std::string commandTextOf(const std::string& line);

#endif // _command_catalogue_h
