/*
 * The back end's buffered images: their pixels, the payloads that carry
 * them back, and saving, loading and scaling them.
 */
#include "support/backend_driver.h"

using namespace backend_driver;

namespace {

TEST(BackendBufferedImages, PixelPayloadIsWidthHeightAndOneColourPerPixel) {
    // A 3 by 2 image: background blue, one red pixel, a green region clipped at the edge.
    auto r = runCommands("GBufferedImage.create(\"0x5\", 0, 0, 3, 2, 255)\n"
                         "GBufferedImage.setRGB(\"0x5\", 1, 0, 16711680)\n"
                         "GBufferedImage.fillRegion(\"0x5\", 2, 1, 5, 5, 65280)\n"
                         "GBufferedImage.setRGB(\"0x5\", 7, 7, 0)\n"
                         "GBufferedImage.scale(\"0x5\", \"0x5\", 3, 2)\n");
    auto replies = splitLines(r.out);
    ASSERT_EQ(replies.size(), 1u) << r.out << r.err;
    ASSERT_EQ(replies[0].rfind("result:", 0), 0u);
    EXPECT_EQ(Base64::decode(replies[0].substr(7)),
              "3\n2\n#0000FF\n#FF0000\n#0000FF\n#0000FF\n#0000FF\n#00FF00\n");
    EXPECT_EQ(replies[0].find('\n'), std::string::npos);
}

TEST(BackendBufferedImages, SavedPicturesLoadBackAndScale) {
    TempFolder dir;
    std::string saved = dir.file("saved.png");
    auto r = runCommands("GBufferedImage.create(\"0x5\", 0, 0, 4, 2, 16777215)\n"
                         "GBufferedImage.fillRegion(\"0x5\", 0, 0, 2, 2, 16711680)\n"
                         "GBufferedImage.save(\"0x5\", \"" + saved + "\")\n"
                         "GBufferedImage.save(\"0x5\", \"" + dir.file("no/such/folder/x.png") + "\")\n"
                         "GImage.create(\"0x6\", \"" + saved + "\")\n"
                         "GImage.create(\"0x7\", \"" + dir.file("missing.png") + "\")\n"
                         "GBufferedImage.create(\"0x8\", 0, 0, 1, 1, 0)\n"
                         "GBufferedImage.scale(\"0x5\", \"0x8\", 2, 1)\n");
    auto replies = splitLines(r.out);
    ASSERT_EQ(replies.size(), 5u) << r.out;
    EXPECT_EQ(replies[0], "result:ok");
    EXPECT_EQ(replies[1].rfind("result:", 0), 0u);
    EXPECT_NE(replies[1], "result:ok") << "saving into a missing folder must fail";
    EXPECT_EQ(replies[2], "result:GDimension(4, 2)");
    EXPECT_EQ(replies[3].rfind("error:", 0), 0u) << replies[3];
    EXPECT_EQ(Base64::decode(replies[4].substr(7)), "2\n1\n#FF0000\n#FFFFFF\n");
    Picture p = readPicture(saved);
    EXPECT_EQ(p.pixels, (std::vector<uint32_t>{RED, RED, WHITE, WHITE, RED, RED, WHITE, WHITE}));

    // The saved file drawn as an image, its top-left corner at (10, 20), twice its size.
    Picture drawn = pictureOf("GImage.create(\"0x6\", \"" + saved + "\")\nGObject.setLocation(\"0x6\", 10, 20)\n"
                              "GObject.setSize(\"0x6\", 8, 4)\nGObject.setColor(\"0x6\", \"blue\")\n"
                              "GRect.create(\"0x7\", 200, 100)\nGObject.setFilled(\"0x7\", true)\n"
                              "GObject.setColor(\"0x7\", \"blue\")\nGWindow.draw(\"0x1\", \"0x7\")\n"
                              "GWindow.draw(\"0x1\", \"0x6\")\n");
    ASSERT_EQ(drawn.pixels.size(), 200u * 100u);
    EXPECT_EQ(hex(drawn.at(10, 20)), hex(RED));
    EXPECT_EQ(hex(drawn.at(13, 23)), hex(RED));
    EXPECT_EQ(hex(drawn.at(14, 20)), hex(WHITE));
    EXPECT_EQ(hex(drawn.at(17, 23)), hex(WHITE));
    EXPECT_EQ(hex(drawn.at(18, 20)), hex(BLUE));
    EXPECT_EQ(hex(drawn.at(10, 24)), hex(BLUE));
}

}  // namespace
