// The Platform commands: the exact line each one writes and how each reply
// kind is read, in the forms the library's units call with their guard, and
// the public members as a program calls them.
#include "platform.h"

#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "error.h"
#include "gobjects.h"
#include "gtimer.h"
#include "gwindow.h"
#include "private/link/linklock.h"
#include "private/platformlink.h"
#include "support/error_of.h"
#include "support/expected_lines.h"
#include "vector.h"

namespace {

using expected::expectLine;
using expected::expectLines;
using expected::expectWindowCreation;
using expected::id;
using expected::runScenario;

// Stand-ins named only by their address; no peer is created for them.
char soundBytes[1];
// A command names an object by its address in quotes, so a fixed address lets the expected lines
// spell out "0x1f40". No object lives there, so the pointer must never be dereferenced.
GObject* const OBJ = reinterpret_cast<GObject*>(0x1f40);
// Differs from OBJ so that swapped arguments would show in the commands that name two objects,
// such as GCompound.add and GBufferedImage.scale.
GObject* const TARGET = reinterpret_cast<GObject*>(0x2a80);

// What errorOf is told to return when nothing is thrown. StatusReplies needs a text of its own for
// this, because an empty reply raises an error whose message is itself empty, and "" could not
// tell the two apart.
const char* const NO_FAILURE = "(no failure)";

// Each scenario takes the guard of its turn on the link, as a library call
// does, and passes it to the commands it makes in the forms that take it.

TEST(Commands, ObjectAndShapeCommandsWithoutReply) {
    // The reply list is empty because none of these commands reads an answer; one that began to
    // wait for a reply would find none prepared.
    runScenario({}, [] {
        LinkGuard hold;
        const double NaN = std::numeric_limits<double>::quiet_NaN();
        // Pairs one call with the exact line it has to write. The calls capture hold and NaN by
        // reference, so both are declared before the table and outlive it.
        struct Case { std::function<void(PlatformLink*)> act; std::string line; };
        // Real arguments are written with six significant digits, without trailing zeros and with
        // an exponent where that is shorter: 1.0 / 3.0 becomes 0.333333, 1234567 becomes
        // 1.23457e+06 and 800.0 becomes 800. Pixel positions for fillRegion and setRGB are cut
        // towards zero instead, so 10.9 gives 10 and -2.9 gives -2. In quoted texts a double quote
        // goes out as \042, a line break as \n and a backslash doubled, whereas setColor sends its
        // backslash as it stands. A null object is written as "0x0".
        const Case cases[] = {
            {[&](PlatformLink* p) { p->deleteGObject(hold, OBJ); }, "GObject.delete(\"0x1f40\")"},
            {[&](PlatformLink* p) { p->add(hold, OBJ, TARGET); }, "GCompound.add(\"0x1f40\", \"0x2a80\")"},
            {[&](PlatformLink* p) { p->remove(hold, OBJ); }, "GObject.remove(\"0x1f40\")"},
            {[&](PlatformLink* p) { p->sendForward(hold, OBJ); }, "GObject.sendForward(\"0x1f40\")"},
            {[&](PlatformLink* p) { p->sendToFront(hold, OBJ); }, "GObject.sendToFront(\"0x1f40\")"},
            {[&](PlatformLink* p) { p->sendBackward(hold, OBJ); }, "GObject.sendBackward(\"0x1f40\")"},
            {[&](PlatformLink* p) { p->sendToBack(hold, OBJ); }, "GObject.sendToBack(\"0x1f40\")"},
            {[&](PlatformLink* p) { p->setVisible(hold, OBJ, false); }, "GObject.setVisible(\"0x1f40\", false)"},
            {[&](PlatformLink* p) { p->setColor(hold, OBJ, ""); }, "GObject.setColor(\"0x1f40\", \"\")"},
            {[&](PlatformLink* p) { p->setColor(hold, OBJ, "a\\b"); }, "GObject.setColor(\"0x1f40\", \"a\\b\")"},
            {[&](PlatformLink* p) { p->scale(hold, OBJ, 1.0 / 3.0, -2.5); }, "GObject.scale(\"0x1f40\", 0.333333, -2.5)"},
            {[&](PlatformLink* p) { p->rotate(hold, OBJ, 1e7); }, "GObject.rotate(\"0x1f40\", 1e+07)"},
            {[&](PlatformLink* p) { p->setLineWidth(hold, OBJ, 0.00001); }, "GObject.setLineWidth(\"0x1f40\", 1e-05)"},
            {[&](PlatformLink* p) { p->setLocation(hold, OBJ, 1234567, 0.1); },
             "GObject.setLocation(\"0x1f40\", 1.23457e+06, 0.1)"},
            {[&](PlatformLink* p) { p->setSize(hold, OBJ, 800.0, 600.0); }, "GObject.setSize(\"0x1f40\", 800, 600)"},
            {[&](PlatformLink* p) { p->setFrameRectangle(hold, OBJ, 1, 2, 3, 4); },
             "GArc.setFrameRectangle(\"0x1f40\", 1, 2, 3, 4)"},
            {[&](PlatformLink* p) { p->setFilled(hold, OBJ, true); }, "GObject.setFilled(\"0x1f40\", true)"},
            {[&](PlatformLink* p) { p->setFillColor(hold, OBJ, "#FF0000"); },
             "GObject.setFillColor(\"0x1f40\", \"#FF0000\")"},
            {[&](PlatformLink* p) { p->createGRect(hold, OBJ, 100, 50); }, "GRect.create(\"0x1f40\", 100, 50)"},
            {[&](PlatformLink* p) { p->createGRoundRect(hold, OBJ, 100, 50, 10); },
             "GRoundRect.create(\"0x1f40\", 100, 50, 10)"},
            {[&](PlatformLink* p) { p->createG3DRect(hold, OBJ, 100, 50, true); },
             "G3DRect.create(\"0x1f40\", 100, 50, true)"},
            {[&](PlatformLink* p) { p->setRaised(hold, OBJ, false); }, "G3DRect.setRaised(\"0x1f40\", false)"},
            {[&](PlatformLink* p) { p->createGOval(hold, OBJ, 3, 4); }, "GOval.create(\"0x1f40\", 3, 4)"},
            {[&](PlatformLink* p) { p->createGArc(hold, OBJ, 100, 50, 0, 270); },
             "GArc.create(\"0x1f40\", 100, 50, 0, 270)"},
            {[&](PlatformLink* p) { p->setStartAngle(hold, OBJ, -45); }, "GArc.setStartAngle(\"0x1f40\", -45)"},
            {[&](PlatformLink* p) { p->setSweepAngle(hold, OBJ, 360); }, "GArc.setSweepAngle(\"0x1f40\", 360)"},
            {[&](PlatformLink* p) { p->createGLine(hold, OBJ, 10, 20, 110, 20); },
             "GLine.create(\"0x1f40\", 10, 20, 110, 20)"},
            {[&](PlatformLink* p) { p->setStartPoint(hold, OBJ, 1, 2); }, "GLine.setStartPoint(\"0x1f40\", 1, 2)"},
            {[&](PlatformLink* p) { p->setEndPoint(hold, OBJ, 3, 4); }, "GLine.setEndPoint(\"0x1f40\", 3, 4)"},
            {[&](PlatformLink* p) { p->createGPolygon(hold, OBJ); }, "GPolygon.create(\"0x1f40\")"},
            {[&](PlatformLink* p) { p->addVertex(hold, OBJ, -1, 0.5); }, "GPolygon.addVertex(\"0x1f40\", -1, 0.5)"},
            // Label texts go out raw at creation but quoted when changed.
            {[&](PlatformLink* p) { p->createGLabel(hold, OBJ, "a\\b\tc"); }, "GLabel.create(\"0x1f40\", \"a\\b\tc\")"},
            {[&](PlatformLink* p) { p->setLabel(hold, OBJ, "a\\b\tc"); }, "GLabel.setLabel(\"0x1f40\", \"a\\\\b\\tc\")"},
            {[&](PlatformLink* p) { p->setLabel(hold, OBJ, "Hi 42"); }, "GLabel.setLabel(\"0x1f40\", \"Hi 42\")"},
            {[&](PlatformLink* p) { p->setFont(hold, OBJ, "Dialog-13"); }, "GLabel.setFont(\"0x1f40\", \"Dialog-13\")"},
            {[&](PlatformLink* p) { p->createGCompound(hold, OBJ); }, "GCompound.create(\"0x1f40\")"},
            {[&](PlatformLink* p) { p->setActionCommand(hold, OBJ, "go \"now\""); },
             "GInteractor.setActionCommand(\"0x1f40\", \"go \\042now\\042\")"},
            {[&](PlatformLink* p) { p->gbutton_setEnabled(hold, OBJ, false); }, "GButton.setEnabled(\"0x1f40\", false)"},
            {[&](PlatformLink* p) { p->setSelected(hold, OBJ, true); }, "GCheckBox.setSelected(\"0x1f40\", true)"},
            {[&](PlatformLink* p) { p->setValue(hold, OBJ, -5); }, "GSlider.setValue(\"0x1f40\", -5)"},
            {[&](PlatformLink* p) { p->setText(hold, OBJ, "line\nbreak"); },
             "GTextField.setText(\"0x1f40\", \"line\\nbreak\")"},
            {[&](PlatformLink* p) { p->addItem(hold, OBJ, ""); }, "GChooser.addItem(\"0x1f40\", \"\")"},
            {[&](PlatformLink* p) { p->setSelectedItem(hold, OBJ, "b"); }, "GChooser.setSelectedItem(\"0x1f40\", \"b\")"},
            {[&](PlatformLink* p) { p->gtextarea_create(hold, OBJ, 123.456789, 200); },
             "GTextArea.create(\"0x1f40\", 123.457, 200)"},
            {[&](PlatformLink* p) { p->gtextarea_setText(hold, OBJ, "x\"y"); },
             "GTextArea.setText(\"0x1f40\", \"x\\042y\")"},
            {[&](PlatformLink* p) { p->gtextarea_setFont(hold, OBJ, "Mono-12"); },
             "GTextArea.setFont(\"0x1f40\", \"Mono-12\")"},
            {[&](PlatformLink* p) { p->gtextarea_setEditable(hold, OBJ, false); },
             "GTextArea.setEditable(\"0x1f40\", false)"},
            {[&](PlatformLink* p) { p->gtextarea_setBackgroundColor(hold, OBJ, ""); },
             "GTextArea.setBackgroundColor(\"0x1f40\", \"\")"},
            {[&](PlatformLink* p) { p->gbufferedimage_fill(hold, OBJ, 16777215); },
             "GBufferedImage.fill(\"0x1f40\", 16777215)"},
            {[&](PlatformLink* p) { p->gbufferedimage_fillRegion(hold, OBJ, 1.5, 2.5, 3.5, 4.5, 255); },
             "GBufferedImage.fillRegion(\"0x1f40\", 1, 2, 3, 4, 255)"},
            {[&](PlatformLink* p) { p->gbufferedimage_setRGB(hold, OBJ, 10.9, -2.9, 16711680); },
             "GBufferedImage.setRGB(\"0x1f40\", 10, -2, 16711680)"},
            {[&](PlatformLink* p) { p->gbufferedimage_resize(hold, OBJ, 300, 150, true); },
             "GBufferedImage.resize(\"0x1f40\", 300, 150, true)"},
            // Out of range and NaN sizes: clamped to the int range, NaN as 0.
            {[&](PlatformLink* p) { p->gbufferedimage_resize(hold, OBJ, 1e12, NaN, false); },
             "GBufferedImage.resize(\"0x1f40\", 2147483647, 0, false)"},
            {[&](PlatformLink* p) { p->gbufferedimage_setRGB(hold, OBJ, -1e300, 0, 0); },
             "GBufferedImage.setRGB(\"0x1f40\", -2147483648, 0, 0)"},
            {[&](PlatformLink* p) { p->deleteGObject(hold, nullptr); }, "GObject.delete(\"0x0\")"},
        };
        // Checking right after each call ties a wrong line to the command that wrote it, instead
        // of to the table as a whole.
        for (const auto& c : cases) {
            c.act(getPlatformLink());
            expectLine(c.line);
        }
    });
}

// The four replies go, in order, to the first createSound, the two pauses and the second
// createSound. Deleting and playing a sound read no reply; if either did, the later commands would
// get the wrong answers.
TEST(Commands, SoundAndTimerCommands) {
    runScenario({"ok", "ok", "ok", "no such file"}, [] {
        PlatformLink* pp = getPlatformLink();
        LinkGuard hold;
        Sound* sound = reinterpret_cast<Sound*>(soundBytes);
        // Unlike OBJ, the buffer has no address known in advance, so the expected lines are put
        // together from its id at run time.
        const std::string sid = id(soundBytes);
        pp->deleteSound(hold, sound);
        pp->playSound(hold, sound);
        // The file name goes out raw: its single backslash is still single in the expected line,
        // while gbufferedimage_load doubles the one in its path.
        pp->createSound(hold, sound, "a b\\c.wav");
        pp->pause(hold, 1000);
        pp->pause(hold, 0.5);
        // Any reply to createSound but "ok" is raised as an error with the reply as its message.
        // The command has been written by then, so its line is still among those expected below.
        EXPECT_EQ(errorOf([&] { pp->createSound(hold, sound, "x"); }), "no such file");
        GTimer timer(250);
        // A copied timer stands for the same timer as its source. Two GTimer objects exist here,
        // yet a single GTimer.create line is expected, with the start made through the copy and
        // the stop through the original.
        GTimer copy = timer;
        copy.start();
        timer.stop();
        expectLines({"Sound.delete(" + sid + ")", "Sound.play(" + sid + ")",
                     "Sound.create(" + sid + ", \"a b\\c.wav\")", "GTimer.pause(1000)",
                     "GTimer.pause(0.5)", "Sound.create(" + sid + ", \"x\")",
                     "GTimer.create(${ID}, 250)", "GTimer.startTimer(${ID})",
                     "GTimer.stopTimer(${ID})"});
        // The timer is given up when this lambda ends, after the last check, and that writes one
        // more line, GTimer.deleteTimer, as the Members test shows. Without this call the line
        // would be left over unexpected.
        expected::ignoreLaterLines();
    });
}

TEST(Commands, WindowCommandsNameTheWindowData) {
    // The single "ok" answers the creation of the window. The seven commands that follow read no
    // reply.
    runScenario({"ok"}, [] {
        PlatformLink* pp = getPlatformLink();
        LinkGuard hold;
        GWindow gw(10, 10);
        // Copying a GWindow opens no second window: both objects refer to the same window data.
        // Commands made through the copy and through the original must therefore name the same
        // window, ${W1}.
        GWindow copy = gw;
        expectWindowCreation(1, "10, 10", true);
        pp->requestFocus(hold, copy);
        pp->setRegionAlignment(hold, copy, "NORTH", "CENTER");
        pp->addToRegion(hold, copy, OBJ, "SOUTH");
        pp->removeFromRegion(hold, gw, OBJ, "SOUTH");
        pp->setVisible(hold, gw, true);
        // An empty title is still sent, as a pair of quotes, and not left out of the command.
        pp->setWindowTitle(hold, gw, "");
        pp->draw(hold, gw, OBJ);
        expectLines({"GWindow.requestFocus(${W1})",
                     "GWindow.setRegionAlignment(${W1}, \"NORTH\", \"CENTER\")",
                     "GWindow.addToRegion(${W1}, \"0x1f40\", \"SOUTH\")",
                     "GWindow.removeFromRegion(${W1}, \"0x1f40\", \"SOUTH\")",
                     "GWindow.setVisible(${W1}, true)", "GWindow.setTitle(${W1}, \"\")",
                     "GWindow.draw(${W1}, \"0x1f40\")"});
    });
}

// Success is the exact reply "ok" and nothing else. Another case, a trailing carriage return or an
// empty reply counts as a failure, and the reply itself, unchanged, becomes the error message.
TEST(Commands, StatusReplies) {
    struct Case { std::string reply; std::string failure; };
    // Static, so that the lambda given to runScenario can use the table without capturing it. The
    // other reply tables here are static for the same reason.
    static const Case cases[] = {
        {"ok", NO_FAILURE}, {"", ""}, {"OK", "OK"}, {"ok\r", "ok\r"}, {"nope", "nope"},
    };
    std::vector<std::string> replies;
    // One reply per case, queued in table order, because the loop below consumes them in that
    // order.
    for (const auto& c : cases) replies.push_back(c.reply);
    runScenario(replies, [] {
        LinkGuard hold;
        for (const auto& c : cases) {
            // Saving stands in for the commands that answer with a status. The second argument is
            // what errorOf yields when the save succeeds, which is what the "ok" case lists as its
            // failure.
            EXPECT_EQ(errorOf([&] { getPlatformLink()->gbufferedimage_save(hold, OBJ, "out \"1\".png"); },
                              NO_FAILURE),
                      c.failure)
                << "reply '" << c.reply << "'";
            // The line is the same whatever the reply, since it is written before the reply is
            // read. The quotes in the file name come out as \042, so out "1".png is sent as out
            // \0421\042.png.
            expectLine("GBufferedImage.save(\"0x1f40\", \"out \\0421\\042.png\")");
        }
    });
}

// A number may have blanks around it and may use an exponent: " 12.5 " reads as 12.5 and "-3e2" as
// -300. An empty reply or trailing letters, as in "12px", raise the error of stringToReal with the
// reply in parentheses.
TEST(Commands, RealReplies) {
    struct Case { std::string reply; double value; std::string failure; };
    static const Case cases[] = {
        {"12", 12.0, ""}, {" 12.5 ", 12.5, ""}, {"-3e2", -300.0, ""},
        {"", 0, "stringToReal: Illegal floating-point format ()"},
        {"12px", 0, "stringToReal: Illegal floating-point format (12px)"},
    };
    std::vector<std::string> replies;
    for (const auto& c : cases) {
        // Queued twice because the ascent and the descent each read a reply of their own.
        replies.push_back(c.reply);
        replies.push_back(c.reply);
    }
    runScenario(replies, [] {
        PlatformLink* pp = getPlatformLink();
        LinkGuard hold;
        for (const auto& c : cases) {
            // Both queries are held as functions of one type, so the same checks run on each. They
            // run in this order, the order of the lines expected afterwards.
            std::function<double()> asks[] = {[&] { return pp->getFontAscent(hold, OBJ); },
                                               [&] { return pp->getFontDescent(hold, OBJ); }};
            for (const auto& ask : asks) {
                // An empty failure text marks a case that must succeed; the value column has no
                // meaning for the others.
                if (c.failure.empty()) {
                    EXPECT_EQ(ask(), c.value) << "reply '" << c.reply << "'";
                } else {
                    EXPECT_EQ(errorOf(ask), c.failure) << "reply '" << c.reply << "'";
                }
            }
            // Both lines are due even for a refused reply, because the failure arises only in
            // reading the answer.
            expectLines({"GLabel.getFontAscent(\"0x1f40\")", "GLabel.getFontDescent(\"0x1f40\")"});
        }
    });
}

TEST(Commands, IntegerAndTextReplies) {
    static const std::string texts[] = {"", "  padded  ", "SGVsbG8=", "quote\"d"};
    // The first two replies are for the two getValue calls, one good and one refused. After them
    // each text is queued five times, once for each of the five text queries in the loop, which
    // makes 22 replies in all. A query added to the loop needs the inner count raised with it.
    std::vector<std::string> replies{"42", "4x"};
    for (const auto& text : texts) {
        for (int i = 0; i < 5; i++) replies.push_back(text);
    }
    runScenario(replies, [] {
        PlatformLink* pp = getPlatformLink();
        LinkGuard hold;
        EXPECT_EQ(pp->getValue(hold, OBJ), 42);
        EXPECT_EQ(errorOf([&] { return pp->getValue(hold, OBJ); }),
                  "stringToInteger: Illegal integer format (4x)");
        expectLines({"GSlider.getValue(\"0x1f40\")", "GSlider.getValue(\"0x1f40\")"});
        // Text replies come back exactly as received: blanks are not trimmed, a quote is not
        // treated as an escape, and an empty reply is an empty text, not an error.
        for (const auto& text : texts) {
            EXPECT_EQ(pp->getText(hold, OBJ), text);
            EXPECT_EQ(pp->getSelectedItem(hold, OBJ), text);
            EXPECT_EQ(pp->gtextarea_getText(hold, OBJ), text);
            // The path is escaped on its way out: a\b.png is written with two backslashes. The
            // reply is handed back as plain text, with no decoding at this level.
            EXPECT_EQ(pp->gbufferedimage_load(hold, OBJ, "a\\b.png"), text);
            EXPECT_EQ(pp->gbufferedimage_scale(hold, OBJ, TARGET, 50, 25), text);
            expectLines({"GTextField.getText(\"0x1f40\")", "GChooser.getSelectedItem(\"0x1f40\")",
                         "GTextArea.getText(\"0x1f40\")",
                         "GBufferedImage.load(\"0x1f40\", \"a\\\\b.png\")",
                         "GBufferedImage.scale(\"0x1f40\", \"0x2a80\", 50, 25)"});
        }
    });
}

// Only the exact reply "true" counts as true. Everything else in the table, even "True" or "true "
// with a blank, reads as false without an error, unlike the status replies, where an unknown text
// is raised.
TEST(Commands, TrueTestReplies) {
    struct Case { std::string reply; bool value; };
    static const Case cases[] = {{"true", true}, {"True", false}, {"true ", false}, {"1", false},
                                 {"", false}, {"false", false}};
    std::vector<std::string> replies;
    for (const auto& c : cases) {
        // Once for isSelected and once for contains.
        replies.push_back(c.reply);
        replies.push_back(c.reply);
    }
    runScenario(replies, [] {
        PlatformLink* pp = getPlatformLink();
        LinkGuard hold;
        for (const auto& c : cases) {
            EXPECT_EQ(pp->isSelected(hold, OBJ), c.value) << "reply '" << c.reply << "'";
            EXPECT_EQ(pp->contains(hold, OBJ, 10, 20.5), c.value) << "reply '" << c.reply << "'";
            expectLines({"GCheckBox.isSelected(\"0x1f40\")", "GObject.contains(\"0x1f40\", 10, 20.5)"});
        }
    });
}

TEST(Commands, DimensionReplies) {
    // The label and interactor sizes parse any reply; the image creator
    // first wants it to begin exactly with "GDimension(".
    struct Case { std::string reply; bool prefixed; GDimension size; std::string failure; };
    // The prefixed column says whether the reply starts with the exact text createGImage asks for.
    // A leading blank makes it false, though the two size queries still read 640 by 480 from that
    // reply. Text after the closing parenthesis is ignored, so "GDimension(120,30) and more" gives
    // 120 by 30, and a negative width is accepted as it stands.
    static const Case cases[] = {
        {"GDimension(640, 480)", true, GDimension(640, 480), ""},
        {"GDimension(120,30) and more", true, GDimension(120, 30), ""},
        {"GDimension(-1, 2.5)", true, GDimension(-1, 2.5), ""},
        {" GDimension(640, 480)", false, GDimension(640, 480), ""},
        {"GRectangle(1, 2)", false, GDimension(), "GRectangle"},
        {"GDimension(1, x)", true, GDimension(), "stringToReal: Illegal floating-point format (x)"},
    };
    std::vector<std::string> replies;
    for (const auto& c : cases) {
        // Three replies per case: one for each of the two unchecked size queries and one for the
        // image creator.
        for (int i = 0; i < 3; i++) replies.push_back(c.reply);
    }
    runScenario(replies, [] {
        PlatformLink* pp = getPlatformLink();
        LinkGuard hold;
        for (const auto& c : cases) {
            std::function<GDimension()> unchecked[] = {[&] { return pp->getGLabelSize(hold, OBJ); },
                                                       [&] { return pp->getSize(hold, OBJ); }};
            for (const auto& ask : unchecked) {
                if (c.failure.empty()) {
                    EXPECT_EQ(ask(), c.size) << c.reply;
                } else {
                    std::string failure = errorOf(ask);
                    // A partial match, because the GRectangle case lists just the word that the
                    // message has to contain and not the whole message.
                    EXPECT_NE(failure.find(c.failure), std::string::npos) << c.reply << ": " << failure;
                }
            }
            std::function<GDimension()> image = [&] { return pp->createGImage(hold, OBJ, ""); };
            // The prefix is tested before any number is parsed. The reply "GRectangle(1, 2)"
            // therefore fails here with createGImage's own message, which carries the full reply,
            // while the size queries above fail with a different one.
            if (!c.prefixed) {
                EXPECT_EQ(errorOf(image), "createGImage: unexpected result: " + c.reply);
            } else if (c.failure.empty()) {
                EXPECT_EQ(image(), c.size) << c.reply;
            } else {
                // With the prefix in place, a bad number such as x is reported by stringToReal,
                // and its message has to match in full.
                EXPECT_EQ(errorOf(image), c.failure) << c.reply;
            }
            expectLines({"GLabel.getGLabelSize(\"0x1f40\")", "GInteractor.getSize(\"0x1f40\")",
                         "GImage.create(\"0x1f40\", \"\")"});
        }
    });
}

TEST(Commands, RectangleReplies) {
    struct Case { std::string reply; GRectangle bounds; std::string failure; };
    // The reply must begin exactly with "GRectangle(", so a blank in front of the name or before
    // the parenthesis is refused, and the message repeats the whole reply. For an empty reply the
    // message ends after the colon and blank. Past the prefix, blanks after commas are optional,
    // exponents are read, so 1e3 is 1000, and text after the closing parenthesis is ignored.
    static const Case cases[] = {
        {"GRectangle(10, 20, 30, 40)", GRectangle(10, 20, 30, 40), ""},
        {"GRectangle(10,20,30,40)", GRectangle(10, 20, 30, 40), ""},
        {"GRectangle(-10, 1e3, -3, 4) tail", GRectangle(-10, 1000, -3, 4), ""},
        {" GRectangle(1, 2, 3, 4)", GRectangle(), "getBounds: unexpected result:  GRectangle(1, 2, 3, 4)"},
        {"GRectangle (1, 2, 3, 4)", GRectangle(), "getBounds: unexpected result: GRectangle (1, 2, 3, 4)"},
        {"", GRectangle(), "getBounds: unexpected result: "},
        {"GRectangle(1, 2, 3, y)", GRectangle(), "stringToReal: Illegal floating-point format (y)"},
    };
    std::vector<std::string> replies;
    for (const auto& c : cases) replies.push_back(c.reply);
    runScenario(replies, [] {
        LinkGuard hold;
        for (const auto& c : cases) {
            std::function<GRectangle()> ask = [&] { return getPlatformLink()->getBounds(hold, OBJ); };
            if (c.failure.empty()) {
                EXPECT_EQ(ask(), c.bounds) << c.reply;
            } else {
                // Compared in full, so the leading blank of a refused reply must survive in the
                // message, giving two blanks after the colon.
                EXPECT_EQ(errorOf(ask), c.failure) << c.reply;
            }
            expectLine("GObject.getBounds(\"0x1f40\")");
        }
    });
}

TEST(Commands, ShortRectangleReplyFailsInTheScanner) {
    // The prefix is right, so parsing starts and reads three numbers; it then meets the closing
    // parenthesis where the comma before the fourth number should be.
    runScenario({"GRectangle(1, 2, 3)"}, [] {
        LinkGuard hold;
        std::string failure = errorOf([&] { return getPlatformLink()->getBounds(hold, OBJ); });
        // The scanner names the token it found where "," was expected.
        EXPECT_EQ("TokenScanner: Found \")\" when expecting \",\"", failure);
        expectLine("GObject.getBounds(\"0x1f40\")");
    });
}

TEST(Commands, OptionPanesUseABareCommaAndAnOptionalParent) {
    // In order, the replies go to the window, the confirm, input and message dialogs, the three
    // option dialogs, the confirm dialog that fails and the last input dialog.
    runScenario({"ok", "0", "typed", "whatever it says", "2", "2", "2", "yes", " typed "}, [] {
        PlatformLink* pp = getPlatformLink();
        LinkGuard hold;
        GWindow parent(10, 10);
        expectWindowCreation(1, "10, 10", true);
        // A null parent is written as an empty pair of quotes in the last place. The line break in
        // the message goes out as \n and the quotes in the title as \042.
        EXPECT_EQ(pp->goptionpane_showConfirmDialog(hold, "Sure?\n", "T \"1\"", 1, nullptr), 0);
        EXPECT_EQ(pp->goptionpane_showInputDialog(hold, "m", "t", &parent), "typed");
        // The message dialog does read a reply but takes no notice of what it says. Were it left
        // unread, the first option dialog would receive "whatever it says" in place of "2".
        pp->goptionpane_showMessageDialog(hold, "m", "t", -1, &parent);
        expectLines({"GOptionPane.showConfirmDialog(\"Sure?\\n\",\"T \\0421\\042\",1,\"\")",
                     "GOptionPane.showInputDialog(\"m\",\"t\",${W1})",
                     "GOptionPane.showMessageDialog(\"m\",\"t\",-1,${W1})"});

        struct Case { std::vector<std::string> options; std::string list; };
        // Options are written as a list in braces, each one quoted and escaped, with a comma and a
        // blank between them, unlike the bare commas between the arguments. An empty vector still
        // gives "{}".
        const Case cases[] = {
            {{}, "{}"}, {{"one"}, "{\"one\"}"}, {{"a", "b\"", "c"}, "{\"a\", \"b\\042\", \"c\"}"},
        };
        for (const auto& c : cases) {
            Vector<std::string> options;
            for (const auto& option : c.options) options.add(option);
            EXPECT_EQ(pp->goptionpane_showOptionDialog(hold, "m", "t", options, "b", nullptr), 2) << c.list;
            expectLine("GOptionPane.showOptionDialog(\"m\",\"t\"," + c.list + ",\"b\",\"\")");
        }
        // The confirm dialog's answer has to be an integer, so "yes" is refused with the error of
        // stringToInteger.
        EXPECT_EQ(errorOf([&] { return pp->goptionpane_showConfirmDialog(hold, "m", "t", 0, &parent); }),
                  "stringToInteger: Illegal integer format (yes)");
        // The typed text keeps its blanks at both ends.
        EXPECT_EQ(pp->goptionpane_showInputDialog(hold, "m", "t", nullptr), " typed ");
        expectLines({"GOptionPane.showConfirmDialog(\"m\",\"t\",0,${W1})",
                     "GOptionPane.showInputDialog(\"m\",\"t\",\"\")"});
    });
}

TEST(Commands, FileChooserStartsInAFolderWithATrailingSeparatorAndBlank) {
    struct Case { std::string path; std::string sent; };
    // One reply for each path in the table below. The table can only be built inside the scenario,
    // where the current directory is known, so this count has to be changed by hand when a case is
    // added or removed.
    std::vector<std::string> replies(7, "chosen.txt");
    runScenario(replies, [] {
        PlatformLink* pp = getPlatformLink();
        LinkGuard hold;
        // The scenario runs in a fresh folder of its own.
        const std::string dir = pp->getCurrentDirectory();
        const std::string file = dir + "/a \"b\".txt";
        // The temporary stream closes at the end of this statement, so the file exists before the
        // first dialog is asked for.
        std::ofstream(file) << "x";
        // An empty path and "." both become the current directory. A folder gets a separator,
        // unless it already ends in one, and then a blank: dir and dir + "/" both send dir + "/ ",
        // and "/" sends "/ ". A path to a file, or to nothing at all, gets just the blank.
        const Case cases[] = {
            {"", dir + "/ "},
            {".", dir + "/ "},
            {dir, dir + "/ "},
            {dir + "/", dir + "/ "},
            {"/", "/ "},
            {file, dir + "/a \\042b\\042.txt "},
            {dir + "/missing", dir + "/missing "},
        };
        for (const auto& c : cases) {
            EXPECT_EQ(pp->openFileDialog(hold, "Open File", "load", c.path, "*.txt"), "chosen.txt")
                << "path '" << c.path << "'";
            // The sent column holds the path as it appears in the line, with the quotes in the
            // file name already written as \042.
            expectLine("File.openFileDialog(\"Open File\", \"load\", \"" + c.sent + "\", \"*.txt\")");
        }
    });
}

// A program that includes platform.h calls the members with the arguments
// they declare and no guard: each takes its own turn on the link, writes
// its one line and reads its own reply.
TEST(Members, AProgramCallsThemAsDeclaredWithoutAGuard) {
    // In order, the replies answer the window's creation, the pause, the screen width, the bounds,
    // the selection and the two dialogs. The other members called here read none.
    runScenario({"ok", "ok", "1280", "GRectangle(1, 2, 3, 4)", "true", "Ada", "1"}, [] {
        Platform* platform = getPlatform();
        GWindow gw(100, 50);
        expectWindowCreation(1, "100, 50", true);
        platform->pause(10.0);
        platform->clear(gw);
        platform->setVisible(gw, false);
        platform->setWindowTitle(gw, "Mine");
        platform->setLocation(OBJ, 1.0, 2.0);
        // The same member name serves windows and objects; the argument's type decides between
        // GWindow.setVisible above and GObject.setVisible here.
        platform->setVisible(OBJ, true);
        EXPECT_EQ(platform->getScreenWidth(), 1280.0);
        EXPECT_EQ(platform->getBounds(OBJ), GRectangle(1, 2, 3, 4));
        EXPECT_TRUE(platform->isSelected(OBJ));
        platform->clearConsole();
        platform->setConsoleFont("Monospaced-14");
        platform->setConsoleSize(400, 300.5);
        expectLines({"GTimer.pause(10)", "GWindow.clear(${W1})", "GWindow.setVisible(${W1}, false)",
                     "GWindow.setTitle(${W1}, \"Mine\")", "GObject.setLocation(\"0x1f40\", 1, 2)",
                     "GObject.setVisible(\"0x1f40\", true)", "GWindow.getScreenWidth()",
                     "GObject.getBounds(\"0x1f40\")", "GCheckBox.isSelected(\"0x1f40\")",
                     "QVRConsole.clear()", "QVRConsole.setFont(\"Monospaced-14\")",
                     "QVRConsole.setSize(400, 300.5)"});
        {
            // The inner block ends the timer's life before the lines are checked, so the
            // GTimer.deleteTimer line that its destruction writes can be expected along with the
            // other three.
            GTimer timer(250);
            platform->startTimer(timer);
            platform->stopTimer(timer);
        }
        expectLines({"GTimer.create(${ID}, 250)", "GTimer.startTimer(${ID})", "GTimer.stopTimer(${ID})",
                     "GTimer.deleteTimer(${ID})"});
        EXPECT_EQ(platform->goptionpane_showInputDialog("Name?", "", nullptr), "Ada");
        // With a parent given, the last argument is the window's id where the input dialog above
        // has empty quotes, and the reply "1" comes back as the integer 1.
        EXPECT_EQ(platform->goptionpane_showConfirmDialog("Sure?", "Quit", 0, &gw), 1);
        expectLines({"GOptionPane.showInputDialog(\"Name?\",\"\",\"\")",
                     "GOptionPane.showConfirmDialog(\"Sure?\",\"Quit\",0,${W1})"});
    });
}

}  // namespace
