/*
 * command_catalogue_test.cpp: the library holds to the catalogue of wire
 * commands (tests/data/command_catalogue.txt): every line it sends has the
 * shape and reply kind the catalogue gives its command, and it sends every
 * command the catalogue lists.
 *
 * The shapes are those CommandLine describes to its observer while one
 * scenario on the scripted back end makes every Platform call that reaches
 * the back end, and the console's reads and writes. A scan of the library's
 * sources finds any command text that no call of the scenario sent, so a new
 * command cannot escape the check.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "error.h"
#include "gevents.h"
#include "gtimer.h"
#include "gwindow.h"
#include "platform.h"
#include "vector.h"
#include "private/link/commandline.h"
#include "support/command_catalogue.h"
#include "support/scripted_backend.h"

#ifndef TVK_LIBRARY_SOURCES
#error "TVK_LIBRARY_SOURCES (the library's source folder) is set by tests/CMakeLists.txt"
#endif

namespace {

// Stand-ins named only by their address; no peer is created for them.
char soundBytes[1];
GObject* const OBJ = reinterpret_cast<GObject*>(0x1f40);
GObject* const TARGET = reinterpret_cast<GObject*>(0x2a80);

const std::string SHAPE_MARK = "@shape ";
const std::string FAILURE_MARK = "@failed ";
const std::string ACK = "result:___qvr___ack___";

// In the scenario: each line's reply kind and shape, on the program's own output.
void reportShape(const char* reply, const std::string& shape) {
    scripted::report(SHAPE_MARK + reply + " " + shape);
}

// What a call of the scenario is given: the platform, and the window and
// timer it may name. The calls are the Platform's members as a program
// makes them, each in a turn of its own on the link.
struct Held {
    Platform* p;
    GWindow& w;
    GTimer& t;
};

// One call of the scenario, and the lines the scripted back end answers it with.
struct Call {
    const char* name;
    std::vector<std::string> replies;
    std::function<void(Held&)> act;
};

std::vector<Call> everyCall() {
    Sound* sound = reinterpret_cast<Sound*>(soundBytes);
    Vector<std::string> options;
    options.add("a");
    return {
        {"clearConsole", {}, [](Held& h) { h.p->clearConsole(); }},
        {"setConsoleFont", {}, [](Held& h) { h.p->setConsoleFont("Monospaced-20"); }},
        {"setConsoleLocation", {}, [](Held& h) { h.p->setConsoleLocation(1, 2); }},
        {"setConsoleSize", {}, [](Held& h) { h.p->setConsoleSize(3, 4); }},
        {"cout", {}, [](Held&) { std::cout << "x" << std::endl; }},
        {"cerr", {}, [](Held&) { std::cerr << "e"; }},
        {"cin", {"result:typed"},
         [](Held&) {
             std::string line;
             std::getline(std::cin, line);
         }},
        {"getNextEvent", {ACK}, [](Held& h) { h.p->getNextEvent(1023); }},
        // An event for no known source is queued all the same, and ends the wait.
        {"waitForEvent", {"event:timerTicked(\"0x1\", 5)", ACK},
         [](Held& h) { h.p->waitForEvent(64); }},
        {"requestFocus", {}, [](Held& h) { h.p->requestFocus(h.w); }},
        {"clear", {}, [](Held& h) { h.p->clear(h.w); }},
        {"repaint", {}, [](Held& h) { h.p->repaint(h.w); }},
        {"setVisible window", {}, [](Held& h) { h.p->setVisible(h.w, true); }},
        {"setWindowTitle", {}, [](Held& h) { h.p->setWindowTitle(h.w, "t"); }},
        {"getCanvasWidth", {"result:10"}, [](Held& h) { h.p->getCanvasWidth(h.w); }},
        {"getCanvasHeight", {"result:10"}, [](Held& h) { h.p->getCanvasHeight(h.w); }},
        {"getScreenWidth", {"result:10"}, [](Held& h) { h.p->getScreenWidth(); }},
        {"getScreenHeight", {"result:10"}, [](Held& h) { h.p->getScreenHeight(); }},
        {"setRegionAlignment", {},
         [](Held& h) { h.p->setRegionAlignment(h.w, "NORTH", "CENTER"); }},
        {"addToRegion", {}, [](Held& h) { h.p->addToRegion(h.w, OBJ, "SOUTH"); }},
        {"removeFromRegion", {}, [](Held& h) { h.p->removeFromRegion(h.w, OBJ, "SOUTH"); }},
        {"draw", {}, [](Held& h) { h.p->draw(h.w, OBJ); }},
        {"deleteGObject", {}, [](Held& h) { h.p->deleteGObject(OBJ); }},
        {"add", {}, [](Held& h) { h.p->add(OBJ, TARGET); }},
        {"remove", {}, [](Held& h) { h.p->remove(OBJ); }},
        {"sendForward", {}, [](Held& h) { h.p->sendForward(OBJ); }},
        {"sendToFront", {}, [](Held& h) { h.p->sendToFront(OBJ); }},
        {"sendBackward", {}, [](Held& h) { h.p->sendBackward(OBJ); }},
        {"sendToBack", {}, [](Held& h) { h.p->sendToBack(OBJ); }},
        {"setVisible object", {}, [](Held& h) { h.p->setVisible(OBJ, false); }},
        {"setColor", {}, [](Held& h) { h.p->setColor(OBJ, "RED"); }},
        {"scale", {}, [](Held& h) { h.p->scale(OBJ, 2, 3); }},
        {"rotate", {}, [](Held& h) { h.p->rotate(OBJ, 45); }},
        {"contains", {"result:true"}, [](Held& h) { h.p->contains(OBJ, 1, 2); }},
        {"getBounds", {"result:GRectangle(1, 2, 3, 4)"}, [](Held& h) { h.p->getBounds(OBJ); }},
        {"setLineWidth", {}, [](Held& h) { h.p->setLineWidth(OBJ, 2); }},
        {"setLocation", {}, [](Held& h) { h.p->setLocation(OBJ, 1, 2); }},
        {"setSize", {}, [](Held& h) { h.p->setSize(OBJ, 3, 4); }},
        {"setFrameRectangle", {}, [](Held& h) { h.p->setFrameRectangle(OBJ, 1, 2, 3, 4); }},
        {"setFilled", {}, [](Held& h) { h.p->setFilled(OBJ, true); }},
        {"setFillColor", {}, [](Held& h) { h.p->setFillColor(OBJ, "BLUE"); }},
        {"createGRect", {}, [](Held& h) { h.p->createGRect(OBJ, 1, 2); }},
        {"createGRoundRect", {}, [](Held& h) { h.p->createGRoundRect(OBJ, 1, 2, 3); }},
        {"createG3DRect", {}, [](Held& h) { h.p->createG3DRect(OBJ, 1, 2, true); }},
        {"setRaised", {}, [](Held& h) { h.p->setRaised(OBJ, false); }},
        {"createGOval", {}, [](Held& h) { h.p->createGOval(OBJ, 1, 2); }},
        {"createGArc", {}, [](Held& h) { h.p->createGArc(OBJ, 1, 2, 3, 4); }},
        {"setStartAngle", {}, [](Held& h) { h.p->setStartAngle(OBJ, 5); }},
        {"setSweepAngle", {}, [](Held& h) { h.p->setSweepAngle(OBJ, 6); }},
        {"createGLine", {}, [](Held& h) { h.p->createGLine(OBJ, 1, 2, 3, 4); }},
        {"setStartPoint", {}, [](Held& h) { h.p->setStartPoint(OBJ, 1, 2); }},
        {"setEndPoint", {}, [](Held& h) { h.p->setEndPoint(OBJ, 3, 4); }},
        {"createGPolygon", {}, [](Held& h) { h.p->createGPolygon(OBJ); }},
        {"addVertex", {}, [](Held& h) { h.p->addVertex(OBJ, 1, 2); }},
        {"createGImage", {"result:GDimension(1, 2)"},
         [](Held& h) { h.p->createGImage(OBJ, "a.png"); }},
        {"createGLabel", {}, [](Held& h) { h.p->createGLabel(OBJ, "l"); }},
        {"setFont", {}, [](Held& h) { h.p->setFont(OBJ, "Dialog-13"); }},
        {"setLabel", {}, [](Held& h) { h.p->setLabel(OBJ, "l"); }},
        {"getFontAscent", {"result:1"}, [](Held& h) { h.p->getFontAscent(OBJ); }},
        {"getFontDescent", {"result:1"}, [](Held& h) { h.p->getFontDescent(OBJ); }},
        {"getGLabelSize", {"result:GDimension(1, 2)"},
         [](Held& h) { h.p->getGLabelSize(OBJ); }},
        {"pause", {"result:ok"}, [](Held& h) { h.p->pause(1); }},
        {"startTimer", {}, [](Held& h) { h.p->startTimer(h.t); }},
        {"stopTimer", {}, [](Held& h) { h.p->stopTimer(h.t); }},
        {"deleteTimer", {}, [](Held& h) { h.p->deleteTimer(h.t); }},
        {"createSound", {"result:ok"}, [sound](Held& h) { h.p->createSound(sound, "a.wav"); }},
        {"playSound", {}, [sound](Held& h) { h.p->playSound(sound); }},
        {"deleteSound", {}, [sound](Held& h) { h.p->deleteSound(sound); }},
        {"createGButton", {}, [](Held& h) { h.p->createGButton(OBJ, "b"); }},
        {"createGCheckBox", {}, [](Held& h) { h.p->createGCheckBox(OBJ, "c"); }},
        {"createGSlider", {}, [](Held& h) { h.p->createGSlider(OBJ, 0, 10, 5); }},
        {"createGTextField", {}, [](Held& h) { h.p->createGTextField(OBJ, 10); }},
        {"createGChooser", {}, [](Held& h) { h.p->createGChooser(OBJ); }},
        {"setActionCommand", {}, [](Held& h) { h.p->setActionCommand(OBJ, "go"); }},
        {"getSize", {"result:GDimension(1, 2)"}, [](Held& h) { h.p->getSize(OBJ); }},
        {"gbutton_setEnabled", {}, [](Held& h) { h.p->gbutton_setEnabled(OBJ, true); }},
        {"isSelected", {"result:true"}, [](Held& h) { h.p->isSelected(OBJ); }},
        {"setSelected", {}, [](Held& h) { h.p->setSelected(OBJ, true); }},
        {"getValue", {"result:3"}, [](Held& h) { h.p->getValue(OBJ); }},
        {"setValue", {}, [](Held& h) { h.p->setValue(OBJ, 3); }},
        {"getText", {"result:t"}, [](Held& h) { h.p->getText(OBJ); }},
        {"setText", {}, [](Held& h) { h.p->setText(OBJ, "t"); }},
        {"addItem", {}, [](Held& h) { h.p->addItem(OBJ, "i"); }},
        {"getSelectedItem", {"result:i"}, [](Held& h) { h.p->getSelectedItem(OBJ); }},
        {"setSelectedItem", {}, [](Held& h) { h.p->setSelectedItem(OBJ, "i"); }},
        {"createGCompound", {}, [](Held& h) { h.p->createGCompound(OBJ); }},
        {"gtextarea_create", {}, [](Held& h) { h.p->gtextarea_create(OBJ, 1, 2); }},
        {"gtextarea_setText", {}, [](Held& h) { h.p->gtextarea_setText(OBJ, "t"); }},
        {"gtextarea_getText", {"result:dA=="}, [](Held& h) { h.p->gtextarea_getText(OBJ); }},
        {"gtextarea_setFont", {}, [](Held& h) { h.p->gtextarea_setFont(OBJ, "Mono-12"); }},
        {"gtextarea_setEditable", {}, [](Held& h) { h.p->gtextarea_setEditable(OBJ, true); }},
        {"gtextarea_setBackgroundColor", {},
         [](Held& h) { h.p->gtextarea_setBackgroundColor(OBJ, "WHITE"); }},
        {"gbufferedimage_constructor", {},
         [](Held& h) { h.p->gbufferedimage_constructor(OBJ, 0, 0, 2, 2, 0); }},
        {"gbufferedimage_fill", {}, [](Held& h) { h.p->gbufferedimage_fill(OBJ, 255); }},
        {"gbufferedimage_fillRegion", {},
         [](Held& h) { h.p->gbufferedimage_fillRegion(OBJ, 0, 0, 1, 1, 255); }},
        {"gbufferedimage_load", {"result:eA=="},
         [](Held& h) { h.p->gbufferedimage_load(OBJ, "a.png"); }},
        {"gbufferedimage_resize", {},
         [](Held& h) { h.p->gbufferedimage_resize(OBJ, 3, 3, true); }},
        {"gbufferedimage_save", {"result:ok"},
         [](Held& h) { h.p->gbufferedimage_save(OBJ, "a.png"); }},
        {"gbufferedimage_scale", {"result:eA=="},
         [](Held& h) { h.p->gbufferedimage_scale(OBJ, TARGET, 1, 1); }},
        {"gbufferedimage_setRGB", {},
         [](Held& h) { h.p->gbufferedimage_setRGB(OBJ, 0, 0, 255); }},
        // The dialogs with a parent window and without.
        {"goptionpane_showConfirmDialog", {"result:0"},
         [](Held& h) { h.p->goptionpane_showConfirmDialog("m", "t", 0, &h.w); }},
        {"goptionpane_showInputDialog", {"result:in"},
         [](Held& h) { h.p->goptionpane_showInputDialog("m", "t", nullptr); }},
        {"goptionpane_showMessageDialog", {"result:ok"},
         [](Held& h) { h.p->goptionpane_showMessageDialog("m", "t", 1, &h.w); }},
        {"goptionpane_showOptionDialog", {"result:0"},
         [options](Held& h) {
             h.p->goptionpane_showOptionDialog("m", "t", options, "a", nullptr);
         }},
        {"openFileDialog", {"result:a.txt"},
         [](Held& h) { h.p->openFileDialog("Open", "load", "", "*.txt"); }},
        {"close", {}, [](Held& h) { h.p->close(h.w); }},
        {"deleteGWindow", {}, [](Held& h) { h.p->deleteGWindow(h.w); }},
        {"exitGraphics", {}, [](Held& h) { h.p->exitGraphics(); }},
    };
}

// What the library sent in the scenario: each line's reply kind and shape,
// with the calls that failed, and how the scenario ended.
struct Observed {
    std::vector<std::string> shapes;        // "status GWindow.create(id, number, number, id)"
    std::set<std::string> commands;         // "GWindow.create("
    std::vector<std::string> failures;
    int status = -1;
    std::string output;
};

// Runs every call in one scenario: a window and a timer first, for the
// calls that name them (their creations are observed too), then the rest
// in order, the program's end last.
Observed observe() {
    std::vector<std::string> steps{"send result:ok"};      // the window's creation
    for (const Call& call : everyCall()) {
        for (const std::string& reply : call.replies) steps.push_back("send " + reply);
    }
    scripted::Outcome out = scripted::Scenario().script(steps).run([] {
        CommandLine::observeShapes(reportShape);
        GTimer timer(250);
        GWindow window(10, 10);
        for (const Call& call : everyCall()) {
            try {
                Held held{getPlatform(), window, timer};
                call.act(held);
            } catch (const ErrorException& ex) {
                scripted::report(FAILURE_MARK + call.name + ": " + ex.getMessage());
            }
        }
        return 1;   // exitGraphics ends the program with 0 before this
    });
    Observed observed;
    observed.status = out.status;
    observed.output = out.stdoutText + out.stderrText;
    for (const std::string& line : splitLines(out.stdoutText)) {
        if (line.rfind(SHAPE_MARK, 0) == 0) {
            observed.shapes.push_back(line.substr(SHAPE_MARK.size()));
            observed.commands.insert(commandTextOf(line.substr(line.find(' ', SHAPE_MARK.size()) + 1)));
        } else if (line.rfind(FAILURE_MARK, 0) == 0) {
            observed.failures.push_back(line.substr(FAILURE_MARK.size()));
        }
    }
    return observed;
}

const Observed& observed() {
    static const Observed once = observe();
    return once;
}

TEST(CommandCatalogue, EveryCallOfTheScenarioWentOutAndTheProgramEnded) {
    EXPECT_EQ(observed().status, 0) << observed().output;
    EXPECT_GE(observed().shapes.size(), everyCall().size()) << observed().output;
    for (const std::string& failure : observed().failures) ADD_FAILURE() << "the call failed: " << failure;
}

TEST(CommandCatalogue, EveryLineTheLibrarySendsHasTheShapeAndReplyOfItsCommand) {
    std::map<std::string, CatalogueCommand> byCommand;
    for (const CatalogueCommand& c : commandCatalogue()) byCommand[c.command()] = c;
    for (const std::string& sent : observed().shapes) {
        std::string shape = sent.substr(sent.find(' ') + 1);
        auto entry = byCommand.find(commandTextOf(shape));
        if (entry == byCommand.end()) {
            ADD_FAILURE() << "the library sends " << sent << ", a command the catalogue does not list";
            continue;
        }
        EXPECT_EQ(entry->second.reply + " " + entry->second.shape, sent)
            << "the catalogue's reply kind and shape (first) differ from the library's line (second)";
    }
}

TEST(CommandCatalogue, TheLibrarySendsEveryCommandOfTheCatalogue) {
    for (const CatalogueCommand& c : commandCatalogue()) {
        EXPECT_EQ(observed().commands.count(c.command()), 1u)
            << "the catalogue lists " << c.shape << ", which the library never sent";
    }
}

// A command text in a string of the library's sources, "GWindow.create(":
// its sending call must be among the scenario's.
TEST(CommandCatalogue, EveryCommandTextOfTheLibrarysSourcesWasSent) {
    const std::regex commandText("\"([A-Z][A-Za-z0-9]*\\.[A-Za-z][A-Za-z0-9]*\\()");
    int found = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TVK_LIBRARY_SOURCES)) {
        std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator m(source.begin(), source.end(), commandText), end; m != end; ++m) {
            found++;
            EXPECT_EQ(observed().commands.count((*m)[1]), 1u)
                << entry.path().string() << " writes " << (*m)[1]
                << ", which no call of this test sent: add the call that sends it to everyCall()";
        }
    }
    EXPECT_GT(found, 0) << "no command text in " << TVK_LIBRARY_SOURCES;
}

}  // namespace
