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

// One call of the scenario, and the lines the scripted back end answers it with.
struct Call {
    const char* name;
    std::vector<std::string> replies;
    std::function<void(Platform*, GWindow&, GTimer&)> act;
};

std::vector<Call> everyCall() {
    Sound* sound = reinterpret_cast<Sound*>(soundBytes);
    Vector<std::string> options;
    options.add("a");
    return {
        {"clearConsole", {}, [](Platform* p, GWindow&, GTimer&) { p->clearConsole(); }},
        {"setConsoleFont", {}, [](Platform* p, GWindow&, GTimer&) { p->setConsoleFont("Monospaced-20"); }},
        {"setConsoleLocation", {}, [](Platform* p, GWindow&, GTimer&) { p->setConsoleLocation(1, 2); }},
        {"setConsoleSize", {}, [](Platform* p, GWindow&, GTimer&) { p->setConsoleSize(3, 4); }},
        {"cout", {}, [](Platform*, GWindow&, GTimer&) { std::cout << "x" << std::endl; }},
        {"cerr", {}, [](Platform*, GWindow&, GTimer&) { std::cerr << "e"; }},
        {"cin", {"result:typed"},
         [](Platform*, GWindow&, GTimer&) {
             std::string line;
             std::getline(std::cin, line);
         }},
        {"getNextEvent", {ACK}, [](Platform* p, GWindow&, GTimer&) { p->getNextEvent(1023); }},
        // An event for no known source is queued all the same, and ends the wait.
        {"waitForEvent", {"event:timerTicked(\"0x1\", 5)", ACK},
         [](Platform* p, GWindow&, GTimer&) { p->waitForEvent(64); }},
        {"requestFocus", {}, [](Platform* p, GWindow& w, GTimer&) { p->requestFocus(w); }},
        {"clear", {}, [](Platform* p, GWindow& w, GTimer&) { p->clear(w); }},
        {"repaint", {}, [](Platform* p, GWindow& w, GTimer&) { p->repaint(w); }},
        {"setVisible window", {}, [](Platform* p, GWindow& w, GTimer&) { p->setVisible(w, true); }},
        {"setWindowTitle", {}, [](Platform* p, GWindow& w, GTimer&) { p->setWindowTitle(w, "t"); }},
        {"getCanvasWidth", {"result:10"}, [](Platform* p, GWindow& w, GTimer&) { p->getCanvasWidth(w); }},
        {"getCanvasHeight", {"result:10"}, [](Platform* p, GWindow& w, GTimer&) { p->getCanvasHeight(w); }},
        {"getScreenWidth", {"result:10"}, [](Platform* p, GWindow&, GTimer&) { p->getScreenWidth(); }},
        {"getScreenHeight", {"result:10"}, [](Platform* p, GWindow&, GTimer&) { p->getScreenHeight(); }},
        {"setRegionAlignment", {},
         [](Platform* p, GWindow& w, GTimer&) { p->setRegionAlignment(w, "NORTH", "CENTER"); }},
        {"addToRegion", {}, [](Platform* p, GWindow& w, GTimer&) { p->addToRegion(w, OBJ, "SOUTH"); }},
        {"removeFromRegion", {}, [](Platform* p, GWindow& w, GTimer&) { p->removeFromRegion(w, OBJ, "SOUTH"); }},
        {"draw", {}, [](Platform* p, GWindow& w, GTimer&) { p->draw(w, OBJ); }},
        {"deleteGObject", {}, [](Platform* p, GWindow&, GTimer&) { p->deleteGObject(OBJ); }},
        {"add", {}, [](Platform* p, GWindow&, GTimer&) { p->add(OBJ, TARGET); }},
        {"remove", {}, [](Platform* p, GWindow&, GTimer&) { p->remove(OBJ); }},
        {"sendForward", {}, [](Platform* p, GWindow&, GTimer&) { p->sendForward(OBJ); }},
        {"sendToFront", {}, [](Platform* p, GWindow&, GTimer&) { p->sendToFront(OBJ); }},
        {"sendBackward", {}, [](Platform* p, GWindow&, GTimer&) { p->sendBackward(OBJ); }},
        {"sendToBack", {}, [](Platform* p, GWindow&, GTimer&) { p->sendToBack(OBJ); }},
        {"setVisible object", {}, [](Platform* p, GWindow&, GTimer&) { p->setVisible(OBJ, false); }},
        {"setColor", {}, [](Platform* p, GWindow&, GTimer&) { p->setColor(OBJ, "RED"); }},
        {"scale", {}, [](Platform* p, GWindow&, GTimer&) { p->scale(OBJ, 2, 3); }},
        {"rotate", {}, [](Platform* p, GWindow&, GTimer&) { p->rotate(OBJ, 45); }},
        {"contains", {"result:true"}, [](Platform* p, GWindow&, GTimer&) { p->contains(OBJ, 1, 2); }},
        {"getBounds", {"result:GRectangle(1, 2, 3, 4)"}, [](Platform* p, GWindow&, GTimer&) { p->getBounds(OBJ); }},
        {"setLineWidth", {}, [](Platform* p, GWindow&, GTimer&) { p->setLineWidth(OBJ, 2); }},
        {"setLocation", {}, [](Platform* p, GWindow&, GTimer&) { p->setLocation(OBJ, 1, 2); }},
        {"setSize", {}, [](Platform* p, GWindow&, GTimer&) { p->setSize(OBJ, 3, 4); }},
        {"setFrameRectangle", {}, [](Platform* p, GWindow&, GTimer&) { p->setFrameRectangle(OBJ, 1, 2, 3, 4); }},
        {"setFilled", {}, [](Platform* p, GWindow&, GTimer&) { p->setFilled(OBJ, true); }},
        {"setFillColor", {}, [](Platform* p, GWindow&, GTimer&) { p->setFillColor(OBJ, "BLUE"); }},
        {"createGRect", {}, [](Platform* p, GWindow&, GTimer&) { p->createGRect(OBJ, 1, 2); }},
        {"createGRoundRect", {}, [](Platform* p, GWindow&, GTimer&) { p->createGRoundRect(OBJ, 1, 2, 3); }},
        {"createG3DRect", {}, [](Platform* p, GWindow&, GTimer&) { p->createG3DRect(OBJ, 1, 2, true); }},
        {"setRaised", {}, [](Platform* p, GWindow&, GTimer&) { p->setRaised(OBJ, false); }},
        {"createGOval", {}, [](Platform* p, GWindow&, GTimer&) { p->createGOval(OBJ, 1, 2); }},
        {"createGArc", {}, [](Platform* p, GWindow&, GTimer&) { p->createGArc(OBJ, 1, 2, 3, 4); }},
        {"setStartAngle", {}, [](Platform* p, GWindow&, GTimer&) { p->setStartAngle(OBJ, 5); }},
        {"setSweepAngle", {}, [](Platform* p, GWindow&, GTimer&) { p->setSweepAngle(OBJ, 6); }},
        {"createGLine", {}, [](Platform* p, GWindow&, GTimer&) { p->createGLine(OBJ, 1, 2, 3, 4); }},
        {"setStartPoint", {}, [](Platform* p, GWindow&, GTimer&) { p->setStartPoint(OBJ, 1, 2); }},
        {"setEndPoint", {}, [](Platform* p, GWindow&, GTimer&) { p->setEndPoint(OBJ, 3, 4); }},
        {"createGPolygon", {}, [](Platform* p, GWindow&, GTimer&) { p->createGPolygon(OBJ); }},
        {"addVertex", {}, [](Platform* p, GWindow&, GTimer&) { p->addVertex(OBJ, 1, 2); }},
        {"createGImage", {"result:GDimension(1, 2)"},
         [](Platform* p, GWindow&, GTimer&) { p->createGImage(OBJ, "a.png"); }},
        {"createGLabel", {}, [](Platform* p, GWindow&, GTimer&) { p->createGLabel(OBJ, "l"); }},
        {"setFont", {}, [](Platform* p, GWindow&, GTimer&) { p->setFont(OBJ, "Dialog-13"); }},
        {"setLabel", {}, [](Platform* p, GWindow&, GTimer&) { p->setLabel(OBJ, "l"); }},
        {"getFontAscent", {"result:1"}, [](Platform* p, GWindow&, GTimer&) { p->getFontAscent(OBJ); }},
        {"getFontDescent", {"result:1"}, [](Platform* p, GWindow&, GTimer&) { p->getFontDescent(OBJ); }},
        {"getGLabelSize", {"result:GDimension(1, 2)"},
         [](Platform* p, GWindow&, GTimer&) { p->getGLabelSize(OBJ); }},
        {"pause", {"result:ok"}, [](Platform* p, GWindow&, GTimer&) { p->pause(1); }},
        {"startTimer", {}, [](Platform* p, GWindow&, GTimer& t) { p->startTimer(t); }},
        {"stopTimer", {}, [](Platform* p, GWindow&, GTimer& t) { p->stopTimer(t); }},
        {"deleteTimer", {}, [](Platform* p, GWindow&, GTimer& t) { p->deleteTimer(t); }},
        {"createSound", {"result:ok"}, [sound](Platform* p, GWindow&, GTimer&) { p->createSound(sound, "a.wav"); }},
        {"playSound", {}, [sound](Platform* p, GWindow&, GTimer&) { p->playSound(sound); }},
        {"deleteSound", {}, [sound](Platform* p, GWindow&, GTimer&) { p->deleteSound(sound); }},
        {"createGButton", {}, [](Platform* p, GWindow&, GTimer&) { p->createGButton(OBJ, "b"); }},
        {"createGCheckBox", {}, [](Platform* p, GWindow&, GTimer&) { p->createGCheckBox(OBJ, "c"); }},
        {"createGSlider", {}, [](Platform* p, GWindow&, GTimer&) { p->createGSlider(OBJ, 0, 10, 5); }},
        {"createGTextField", {}, [](Platform* p, GWindow&, GTimer&) { p->createGTextField(OBJ, 10); }},
        {"createGChooser", {}, [](Platform* p, GWindow&, GTimer&) { p->createGChooser(OBJ); }},
        {"setActionCommand", {}, [](Platform* p, GWindow&, GTimer&) { p->setActionCommand(OBJ, "go"); }},
        {"getSize", {"result:GDimension(1, 2)"}, [](Platform* p, GWindow&, GTimer&) { p->getSize(OBJ); }},
        {"gbutton_setEnabled", {}, [](Platform* p, GWindow&, GTimer&) { p->gbutton_setEnabled(OBJ, true); }},
        {"isSelected", {"result:true"}, [](Platform* p, GWindow&, GTimer&) { p->isSelected(OBJ); }},
        {"setSelected", {}, [](Platform* p, GWindow&, GTimer&) { p->setSelected(OBJ, true); }},
        {"getValue", {"result:3"}, [](Platform* p, GWindow&, GTimer&) { p->getValue(OBJ); }},
        {"setValue", {}, [](Platform* p, GWindow&, GTimer&) { p->setValue(OBJ, 3); }},
        {"getText", {"result:t"}, [](Platform* p, GWindow&, GTimer&) { p->getText(OBJ); }},
        {"setText", {}, [](Platform* p, GWindow&, GTimer&) { p->setText(OBJ, "t"); }},
        {"addItem", {}, [](Platform* p, GWindow&, GTimer&) { p->addItem(OBJ, "i"); }},
        {"getSelectedItem", {"result:i"}, [](Platform* p, GWindow&, GTimer&) { p->getSelectedItem(OBJ); }},
        {"setSelectedItem", {}, [](Platform* p, GWindow&, GTimer&) { p->setSelectedItem(OBJ, "i"); }},
        {"createGCompound", {}, [](Platform* p, GWindow&, GTimer&) { p->createGCompound(OBJ); }},
        {"gtextarea_create", {}, [](Platform* p, GWindow&, GTimer&) { p->gtextarea_create(OBJ, 1, 2); }},
        {"gtextarea_setText", {}, [](Platform* p, GWindow&, GTimer&) { p->gtextarea_setText(OBJ, "t"); }},
        {"gtextarea_getText", {"result:dA=="}, [](Platform* p, GWindow&, GTimer&) { p->gtextarea_getText(OBJ); }},
        {"gtextarea_setFont", {}, [](Platform* p, GWindow&, GTimer&) { p->gtextarea_setFont(OBJ, "Mono-12"); }},
        {"gtextarea_setEditable", {}, [](Platform* p, GWindow&, GTimer&) { p->gtextarea_setEditable(OBJ, true); }},
        {"gtextarea_setBackgroundColor", {},
         [](Platform* p, GWindow&, GTimer&) { p->gtextarea_setBackgroundColor(OBJ, "WHITE"); }},
        {"gbufferedimage_constructor", {},
         [](Platform* p, GWindow&, GTimer&) { p->gbufferedimage_constructor(OBJ, 0, 0, 2, 2, 0); }},
        {"gbufferedimage_fill", {}, [](Platform* p, GWindow&, GTimer&) { p->gbufferedimage_fill(OBJ, 255); }},
        {"gbufferedimage_fillRegion", {},
         [](Platform* p, GWindow&, GTimer&) { p->gbufferedimage_fillRegion(OBJ, 0, 0, 1, 1, 255); }},
        {"gbufferedimage_load", {"result:eA=="},
         [](Platform* p, GWindow&, GTimer&) { p->gbufferedimage_load(OBJ, "a.png"); }},
        {"gbufferedimage_resize", {},
         [](Platform* p, GWindow&, GTimer&) { p->gbufferedimage_resize(OBJ, 3, 3, true); }},
        {"gbufferedimage_save", {"result:ok"},
         [](Platform* p, GWindow&, GTimer&) { p->gbufferedimage_save(OBJ, "a.png"); }},
        {"gbufferedimage_scale", {"result:eA=="},
         [](Platform* p, GWindow&, GTimer&) { p->gbufferedimage_scale(OBJ, TARGET, 1, 1); }},
        {"gbufferedimage_setRGB", {},
         [](Platform* p, GWindow&, GTimer&) { p->gbufferedimage_setRGB(OBJ, 0, 0, 255); }},
        // The dialogs with a parent window and without.
        {"goptionpane_showConfirmDialog", {"result:0"},
         [](Platform* p, GWindow& w, GTimer&) { p->goptionpane_showConfirmDialog("m", "t", 0, &w); }},
        {"goptionpane_showInputDialog", {"result:in"},
         [](Platform* p, GWindow&, GTimer&) { p->goptionpane_showInputDialog("m", "t", nullptr); }},
        {"goptionpane_showMessageDialog", {"result:ok"},
         [](Platform* p, GWindow& w, GTimer&) { p->goptionpane_showMessageDialog("m", "t", 1, &w); }},
        {"goptionpane_showOptionDialog", {"result:0"},
         [options](Platform* p, GWindow&, GTimer&) {
             p->goptionpane_showOptionDialog("m", "t", options, "a", nullptr);
         }},
        {"openFileDialog", {"result:a.txt"},
         [](Platform* p, GWindow&, GTimer&) { p->openFileDialog("Open", "load", "", "*.txt"); }},
        {"close", {}, [](Platform* p, GWindow& w, GTimer&) { p->close(w); }},
        {"deleteGWindow", {}, [](Platform* p, GWindow& w, GTimer&) { p->deleteGWindow(w); }},
        {"exitGraphics", {}, [](Platform* p, GWindow&, GTimer&) { p->exitGraphics(); }},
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
        Platform* p = getPlatform();
        for (const Call& call : everyCall()) {
            try {
                call.act(p, window, timer);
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
