/*
 * The back end's dialogs: cancelled without a script, answered by one.
 */
#include "support/backend_driver.h"

using namespace backend_driver;

namespace {

// The same five commands run twice, so the differing replies come from TVK_SCRIPT alone.
TEST(BackendDialogs, CancelledWithoutAScriptAndAnsweredInOrderWithOne) {
    const std::string dialogs = "GOptionPane.showConfirmDialog(\"Sure?\",\"Select an option\",0,\"\")\n"
                                "GOptionPane.showInputDialog(\"Name?\",\"\",\"0x1\")\n"
                                "GOptionPane.showMessageDialog(\"Hi\\n\",\"Message\",1,\"\")\n"
                                "GOptionPane.showOptionDialog(\"Pick\",\"T\",{\"a\", \"b\"},\"a\",\"\")\n"
                                "File.openFileDialog(\"Open File\", \"load\", \"/tmp/ \", \"*.txt\")\n";
    auto cancelled = runCommands(dialogs);
    // A cancelled dialog still replies, one line per command: -1 where the answer is a number,
    // empty text where it is a string, and ok for the message.
    EXPECT_EQ(splitLines(cancelled.out),
              (std::vector<std::string>{"result:-1", "result:", "result:ok", "result:-1", "result:"}));

    TempFolder dir;
    // Answers are matched by position, so they must follow the order of the commands above; the #
    // line uses up none, and the first dialog gets 0. Spaces inside an answer are kept, as in Ada
    // Lovelace.
    writeWholeFile(dir.file("script"), "# answers for the dialogs, in order\nanswer 0\nanswer Ada Lovelace\n"
                                  "answer ok\nanswer 1\nanswer /tmp/in.txt\n");
    auto answered = runCommands(dialogs, {"TVK_SCRIPT=" + dir.file("script")});
    EXPECT_EQ(splitLines(answered.out), (std::vector<std::string>{"result:0", "result:Ada Lovelace", "result:ok",
                                                             "result:1", "result:/tmp/in.txt"}));
}

}  // namespace
