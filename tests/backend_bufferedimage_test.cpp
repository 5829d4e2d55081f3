/*
 * The back end's buffered images: their pixels, the payloads that carry
 * them back, and saving, loading and scaling them.
 */
#include "base64.h"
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

// The decoded payload of a scale of the image into itself at its own size: its pixels now.
std::string pixelsNow(const std::string& id, int width, int height) {
    return "GBufferedImage.scale(\"" + id + "\", \"" + id + "\", " + std::to_string(width) + ", " +
           std::to_string(height) + ")\n";
}

TEST(BackendBufferedImages, ResizeAgreesWithTheProgramsCopy) {
    // The program's copy: with retain, the shared block stays and new pixels are 0;
    // without it, every pixel takes the background colour given at creation.
    auto r = runCommands("GBufferedImage.create(\"0x5\", 0, 0, 2, 1, 255)\n"
                         "GBufferedImage.setRGB(\"0x5\", 1, 0, 16711680)\n"
                         "GBufferedImage.resize(\"0x5\", 3, 2, true)\n" + pixelsNow("0x5", 3, 2) +
                         "GBufferedImage.resize(\"0x5\", 1, 1, true)\n" + pixelsNow("0x5", 1, 1) +
                         "GBufferedImage.resize(\"0x5\", 2, 1, false)\n" + pixelsNow("0x5", 2, 1));
    auto replies = splitLines(r.out);
    ASSERT_EQ(replies.size(), 3u) << r.out << r.err;
    EXPECT_EQ(Base64::decode(replies[0].substr(7)), "3\n2\n#0000FF\n#FF0000\n#000000\n#000000\n#000000\n#000000\n");
    EXPECT_EQ(Base64::decode(replies[1].substr(7)), "1\n1\n#0000FF\n");
    EXPECT_EQ(Base64::decode(replies[2].substr(7)), "2\n1\n#0000FF\n#0000FF\n");
}

// The CRC of a PNG chunk (type and body), as the format defines it.
uint32_t pngCrc(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

std::string bigEndian(uint32_t value) {
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

// The start of a PNG file that announces an RGB picture of that size; its pixels are missing.
std::string pngHeaderOnly(uint32_t width, uint32_t height) {
    std::string chunk = "IHDR" + bigEndian(width) + bigEndian(height) + std::string("\x08\x02\x00\x00\x00", 5);
    return "\x89PNG\r\n\x1a\n" + bigEndian(13) + chunk + bigEndian(pngCrc(chunk));
}

TEST(BackendBufferedImages, PicturesTooLargeOrUnreadableAreRefusedWithAnError) {
    // 5000 by 5000 would make a reply of about 270 MB: refused from the file's header alone.
    TempFolder dir;
    writeWholeFile(dir.file("huge.png"), pngHeaderOnly(5000, 5000));
    writeWholeFile(dir.file("text.png"), "plain text\n");
    auto r = runCommands("GBufferedImage.create(\"0x5\", 0, 0, 2, 1, 255)\n"
                         "GBufferedImage.load(\"0x5\", \"" + dir.file("huge.png") + "\")\n"
                         "GBufferedImage.load(\"0x5\", \"" + dir.file("text.png") + "\")\n"
                         "GBufferedImage.load(\"0x5\", \"" + dir.file("missing.png") + "\")\n"
                         "GBufferedImage.load(\"0x5\", \"" + dir.path + "\")\n"
                         "GBufferedImage.scale(\"0x5\", \"0x5\", 5000, 5000)\n"
                         "GBufferedImage.load(\"0x9\", \"" + dir.file("huge.png") + "\")\n" +
                         pixelsNow("0x5", 2, 1));
    auto replies = splitLines(r.out);
    ASSERT_EQ(replies.size(), 7u) << r.out << r.err;
    EXPECT_EQ(replies[0], "error:The image file " + dir.file("huge.png") +
                              " is too large: 5000 by 5000 pixels (at most 16777216)");
    EXPECT_EQ(replies[1], "error:Cannot read the image file " + dir.file("text.png"));
    EXPECT_EQ(replies[2], "error:Cannot read the image file " + dir.file("missing.png"));
    EXPECT_EQ(replies[3], "error:Cannot read the image file " + dir.path + ": it is a folder, not a file");
    EXPECT_EQ(replies[4], "error:Cannot scale an image to 5000 by 5000 pixels (at most 16777216)");
    EXPECT_EQ(replies[5], "error:No such image: 0x9");
    EXPECT_EQ(Base64::decode(replies[6].substr(7)), "2\n1\n#0000FF\n#0000FF\n") << "the refusals changed the image";
}

// A picture of 4000 by 4000 decodes into 48 MB, more than a back end given
// 32 MB has: the file is fine, the back end is short of memory, and says so
// (the JDK's readers wrap the failure in one of their own), failing the run.
TEST(BackendBufferedImages, APictureTheBackEndHasNoMemoryToDecodeIsAFailureNotAnUnreadableFile) {
    TempFolder dir;
    const std::string big = dir.file("big.png");
    auto made = runCommands("GBufferedImage.create(\"0x5\", 0, 0, 4000, 4000, 3368601)\n"
                            "GBufferedImage.save(\"0x5\", \"" + big + "\")\n");
    ASSERT_EQ(made.out, "result:ok\n") << made.err;
    const std::string load = "GBufferedImage.load(\"0x5\", \"" + big + "\")";
    const std::string gimage = "GImage.create(\"0x6\", \"" + big + "\")";
    auto r = runCommands("GBufferedImage.create(\"0x5\", 0, 0, 1, 1, 0)\n" + load + "\n" + gimage + "\n",
                         {"_JAVA_OPTIONS=-Xmx32m"});
    EXPECT_EQ(splitLines(r.out), (std::vector<std::string>{"error:Failed: " + load, "error:Failed: " + gimage}));
    EXPECT_EQ(r.status, 74) << r.err;
    EXPECT_NE(r.err.find(" MB): " + load + " was not carried out, nor will be later commands that need more"),
              std::string::npos) << r.err;
}

TEST(BackendBufferedImages, ScalingToASideOf0GivesAnImageWithoutPixels) {
    auto r = runCommands("GBufferedImage.create(\"0x5\", 0, 0, 2, 1, 255)\n"
                         "GBufferedImage.create(\"0x6\", 0, 0, 1, 1, 0)\n"
                         "GBufferedImage.scale(\"0x5\", \"0x6\", 0, 3)\n"
                         "GBufferedImage.scale(\"0x6\", \"0x6\", 2, 2)\n");
    auto replies = splitLines(r.out);
    ASSERT_EQ(replies.size(), 2u) << r.out << r.err;
    EXPECT_EQ(Base64::decode(replies[0].substr(7)), "0\n3\n");
    // Scaling nothing up gives black pixels.
    EXPECT_EQ(Base64::decode(replies[1].substr(7)), "2\n2\n#000000\n#000000\n#000000\n#000000\n");
}

TEST(BackendBufferedImages, SavedFormatsLoadBackUnchanged) {
    // Lossless formats the JDK writes, picked by the file's extension; an unknown one is written as PNG.
    TempFolder dir;
    const std::vector<std::string> names = {"a.png", "b.bmp", "c.PNG", "d.gif.unknown"};
    std::string commands = "GBufferedImage.create(\"0x5\", 0, 0, 3, 2, 16777215)\n"
                           "GBufferedImage.setRGB(\"0x5\", 0, 0, 16711680)\n"
                           "GBufferedImage.setRGB(\"0x5\", 2, 1, 255)\n";
    for (auto& name : names) commands += "GBufferedImage.save(\"0x5\", \"" + dir.file(name) + "\")\n";
    auto replies = splitLines(runCommands(commands).out);
    ASSERT_EQ(replies.size(), names.size());
    std::vector<std::string> paths;
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(replies[i], "result:ok") << names[i];
        paths.push_back(dir.file(names[i]));
    }
    EXPECT_EQ(readWholeFile(dir.file("d.gif.unknown")).substr(1, 3), "PNG");
    EXPECT_EQ(readWholeFile(dir.file("b.bmp")).substr(0, 2), "BM");
    auto pictures = readPictures(paths);
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(pictures[i].width, 3) << names[i];
        EXPECT_EQ(pictures[i].pixels, (std::vector<uint32_t>{RED, WHITE, WHITE, WHITE, WHITE, BLUE})) << names[i];
    }
}

#ifdef TVK_IMAGE_PROGRAM
// The drawn image of backend_image_program.cpp, 40 by 30.
uint32_t drawnPixel(int x, int y) {
    if (x == y + 5) return BLUE;
    if (x < 20) return RED;
    return x >= 30 && y < 10 ? GREEN : WHITE;
}

// Pixels of the picture in the block of w by h at (left, top) that differ from expected(x, y) there.
template <typename Expected>
int wrongPixels(const Picture& p, int left, int top, int w, int h, Expected expected) {
    int wrong = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (p.at(left + x, top + y) != expected(x, y) && wrong++ < 3) {
                ADD_FAILURE() << "pixel (" << left + x << ", " << top + y << ") is " << hex(p.at(left + x, top + y))
                              << ", not " << hex(expected(x, y));
            }
        }
    }
    return wrong;
}

TEST(BackendBufferedImages, ProgramDrawsSavesLoadsBackRescalesAndShowsItsImages) {
    TempFolder dir;
    // Reading the program's output to its end waits for the back end too, which holds it open.
    std::string command = "cd '" + dir.path + "' && TVK_PICTURE_DIR='" + dir.path + "' '" TVK_IMAGE_PROGRAM
                          "' </dev/null 2>err.txt | cat > out.txt";
    int status = std::system(("bash -c \"" + command + "; exit \\${PIPESTATUS[0]}\"").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << readWholeFile(dir.file("err.txt"));
    auto out = splitLines(readWholeFile(dir.file("out.txt")));
    ASSERT_EQ(out.size(), 6u) << readWholeFile(dir.file("out.txt")) << readWholeFile(dir.file("err.txt"));
    EXPECT_EQ(out[0], "loaded 40 by 30, 0 pixels differ");
    EXPECT_EQ(out[1], "rescaled 80 by 60, 0 pixels wrong");
    EXPECT_EQ(out[2], "missing file: GBufferedImage::load: file not found: missing.png");
    EXPECT_EQ(out[3], "not an image: Java backend: Cannot read the image file notanimage.png");
    EXPECT_EQ(out[4], "still 40 by 30, 0 pixels differ") << "a failed load changed the image";
    EXPECT_EQ(out[5].rfind("save into a missing folder: Cannot save the image file no/such/folder/x.png", 0), 0u)
        << out[5];

    // The file itself, read independently of the program.
    Picture saved = readPicture(dir.file("drawn.png"));
    ASSERT_EQ(saved.width, 40);
    ASSERT_EQ(saved.height, 30);
    EXPECT_EQ(wrongPixels(saved, 0, 0, 40, 30, drawnPixel), 0);

    // The window: the drawn image at (10, 20), the loaded copy at (60, 20), the doubled one at (110, 20).
    Picture window = readPicture(dir.file("backend_image_program-1.png"));
    ASSERT_EQ(window.pixels.size(), 200u * 100u);
    EXPECT_EQ(wrongPixels(window, 10, 20, 40, 30, drawnPixel), 0) << "drawn";
    EXPECT_EQ(wrongPixels(window, 60, 20, 40, 30, drawnPixel), 0) << "loaded";
    EXPECT_EQ(wrongPixels(window, 110, 20, 80, 60, [](int x, int y) { return drawnPixel(x / 2, y / 2); }), 0)
        << "doubled";
    auto white = [](int, int) { return WHITE; };
    EXPECT_EQ(wrongPixels(window, 0, 0, 200, 20, white), 0) << "above the images";
    EXPECT_EQ(wrongPixels(window, 50, 20, 10, 30, white), 0) << "between the first two";
}
#endif

}  // namespace
