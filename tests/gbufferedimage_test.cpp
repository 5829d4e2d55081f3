// The pixel image on the wire: creation, drawing and resizing line by line,
// the messages of its checks, the pixel payloads of load and rescale (and
// what a bad one leaves behind), save, and the two comparisons.
#include "gbufferedimage.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/resource.h>   // getrusage: the peak memory of the scenario; setrlimit bounds it
#include <unistd.h>         // sysconf: the page size

#include "base64.h"
#include "error.h"
#include "private/link/pixelpayload.h"
#include "support/error_of.h"
#include "support/expected_lines.h"

namespace {

using expected::expectLine;
using expected::expectLines;
using expected::id;
using expected::runScenario;

// A command line naming an image: command(id, args).
std::string line(const std::string& command, const void* image, const std::string& args = "") {
    // An empty args leaves out the comma as well, so a deletion reads "GObject.delete(<id>)" while
    // a fill reads "GBufferedImage.fill(<id>, 16711680)". Colours in args are decimal: 16711680 is
    // 0xFF0000.
    return command + "(" + id(image) + (args.empty() ? "" : ", " + args) + ")";
}

// Takes a plain address, so the tests can also call it after the image itself has been deleted.
std::string deletion(const void* image) {
    return line("GObject.delete", image);
}

// The pixels of an image, row by row.
std::vector<std::vector<int>> pixelsOf(const GBufferedImage& image) {
    // The outer index is the row, so a pixel is read as rows[y][x]. A fractional size is cut to
    // whole pixels: a width of 20.5 gives 20 columns. Reading goes through getRGB, which sends no
    // command, so a call to this adds nothing to the expected lines.
    std::vector<std::vector<int>> rows;
    for (int y = 0; y < int(image.getHeight()); y++) {
        rows.emplace_back();
        for (int x = 0; x < int(image.getWidth()); x++) rows.back().push_back(image.getRGB(x, y));
    }
    return rows;
}

// Height is the outer dimension, to match the shape that pixelsOf returns; the arguments still
// come in the order width, height.
std::vector<std::vector<int>> filled(int width, int height, int rgb) {
    return std::vector<std::vector<int>>(height, std::vector<int>(width, rgb));
}

// The file that load finds in the scenario's folder; the scripted back end
// answers with whatever payload the test gives, whatever the file holds.
const char* const PICTURE = "picture.png";

// load refuses a missing file before it sends anything, so a scenario that loads a picture has to
// call this first. The text is no image; the pixels come from the scripted reply.
void makePictureFile() {
    writeWholeFile(PICTURE, "not read by the library");
}

// ---- Construction ----

TEST(GBufferedImage, ConstructionCreatesThePeerThenPlacesAndFillsIt) {
    // The first argument of runScenario holds the back end's replies; it is empty here because
    // creating and filling wait for no answer. Expected lines are stated in the order of sending,
    // and the last ones name deletions that happen only when the local images leave the lambda.
    // The expectations therefore have to be recorded first and compared after the body has ended.
    runScenario({}, [] {
        GBufferedImage none;
        EXPECT_EQ(none.getBounds(), GRectangle(0, 0, 0, 0));
        EXPECT_FALSE(none.inBounds(0, 0));

        // Placed at (0, 0), so no setLocation follows. The colour appears both in the create
        // command and in a separate fill.
        GBufferedImage red(10, 5, 0xFF0000);
        expectLines({line("GBufferedImage.create", &red, "0, 0, 10, 5, 16711680"),
                     line("GBufferedImage.fill", &red, "16711680")});
        EXPECT_EQ(pixelsOf(red), filled(10, 5, 0xFF0000));

        // Colour 0 needs no fill: the new picture is black already.
        GBufferedImage black(10, 5, 0);
        expectLine(line("GBufferedImage.create", &black, "0, 0, 10, 5, 0"));
        EXPECT_EQ(pixelsOf(black), filled(10, 5, 0));

        // Sizes and places go out in whole pixels; the alpha byte of a text is dropped.
        GBufferedImage placed(3, 4, 20.7, 2, "#80FF0000");
        // The place differs from (0, 0), so a setLocation goes out between create and fill. The
        // width of 20.7 is sent as 20.
        expectLines({line("GBufferedImage.create", &placed, "3, 4, 20, 2, 16711680"),
                     line("GObject.setLocation", &placed, "3, 4"),
                     line("GBufferedImage.fill", &placed, "16711680")});
        // Locally the width keeps its fraction, although the picture has 20 columns. The pixel
        // asked for next, (19.9, 1.9), is cut to (19, 1), the last one there is.
        EXPECT_EQ(placed.getBounds(), GRectangle(3, 4, 20.7, 2));
        EXPECT_EQ(placed.getRGBString(19.9, 1.9), "#FF0000");
        // The bounds are local: no size query, unlike the other interactors.
        EXPECT_TRUE(placed.contains(3, 4));
        // The right edge is 3 + 20.7 = 23.7 and does not belong to the image, while the left edge
        // at x = 3 does.
        EXPECT_FALSE(placed.contains(23.7, 4));

        // Blanks around a colour name, its capitals and the underscore make no difference. The
        // value sent, 12566463, is 0xBFBFBF, which getRGBString gives back in upper-case digits.
        GBufferedImage named(0, 0, 2, 1, " Light_Gray ");
        expectLines({line("GBufferedImage.create", &named, "0, 0, 2, 1, 12566463"),
                     line("GBufferedImage.fill", &named, "12566463")});
        EXPECT_EQ(named.getRGBString(1, 0), "#BFBFBF");
        EXPECT_EQ(named.getType(), "GBufferedImage");
        EXPECT_EQ(named.toString(), "GBufferedImage()");

        // Every image deletes its peer, even one that never had one.
        expectLines({deletion(&named), deletion(&placed), deletion(&black), deletion(&red),
                     deletion(&none)});
    });
}

// Each constructor call is wrapped in a function, so that the exception is raised inside errorOf,
// where its message can be compared.
TEST(GBufferedImage, ConstructorChecksFailBeforeAnythingIsMade) {
    runScenario({}, [] {
        // call is a label for the failure output; make builds a temporary image and is expected to
        // throw.
        struct Case { const char* call; std::function<void()> make; std::string message; };
        const std::string negative = "GBufferedImage::constructor: width/height cannot be negative";
        const std::string range =
            "GBufferedImage::constructor: color is outside of range 0x000000 through 0xffffff";
        // The height of -0.5 would become 0 if it were cut to whole pixels first. It is refused as
        // negative, so the sign is tested on the number as given.
        const Case cases[] = {
            {"(-1, 5, 0)", [] { GBufferedImage(-1, 5, 0); }, negative},
            {"(0, 0, 5, -0.5, 0)", [] { GBufferedImage(0, 0, 5, -0.5, 0); }, negative},
            {"(5, 5, -1)", [] { GBufferedImage(5, 5, -1); }, range},
            {"(5, 5, 0x1000000)", [] { GBufferedImage(5, 5, 0x1000000); }, range},
            {"(0, 0, 5, 5, purple)", [] { GBufferedImage(0, 0, 5, 5, "purple"); },
             "convertColorToRGB: Undefined color - purple"},
            {"(0, 0, 5, 5, #GG0000)", [] { GBufferedImage(0, 0, 5, 5, "#GG0000"); },
             "convertColorToRGB: Illegal color - #GG0000"},
        };
        // No create line is expected for any case, which shows that the checks come before the
        // peer is made. The address of the failed object is not known to the test, so its deletion
        // is matched with ${ID} in place of an id.
        for (const auto& c : cases) {
            EXPECT_EQ(errorOf(c.make), c.message) << "GBufferedImage" << c.call;
            // Only the unwinding object's deletion reaches the back end.
            expectLine("GObject.delete(${ID})");
        }
    });
}

// ---- Pixels ----

TEST(GBufferedImage, FailedChecksNameTheCallAndChangeNothing) {
    // The image has a colour other than 0, so a failed call that cleared or repainted pixels would
    // show up in the comparison after the loop.
    runScenario({}, [] {
        GBufferedImage image(10, 5, 0x123456);
        expectLines({line("GBufferedImage.create", &image, "0, 0, 10, 5, 1193046"),
                     line("GBufferedImage.fill", &image, "1193046")});
        // Far outside the range of int. The messages below show the conversion stopping at the
        // limits: 1e300 becomes 2147483647 and -1e300 becomes -2147483648.
        const double huge = 1e300;
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // The upper corner is the last valid pixel, not the size: 10 by 5 gives (9, 4).
        const std::string range = " is out of valid range of (0, 0) through (9, 4)";
        const std::string colour = ": color is outside of range 0x000000 through 0xffffff";
        struct Case { const char* call; std::function<void()> act; std::string message; };
        // fillRegion checks two corners, the far one being x + width - 1, y + height - 1. A region
        // of size 0 at (0, 0) thus ends at (-1, -1) and is refused; x = 5 with width 6 ends at 10,
        // one past the last column. With x = -1 it is the near corner that is reported. In setRGB,
        // y = -1.5 is cut to -1 before it is checked and printed.
        const Case cases[] = {
            {"getRGB(10, 0)", [&] { image.getRGB(10, 0); }, "GBufferedImage::getRGB: (x=10, y=0)" + range},
            {"getRGB(-1, 0)", [&] { image.getRGB(-1, 0); }, "GBufferedImage::getRGB: (x=-1, y=0)" + range},
            {"getRGB(0, 5)", [&] { image.getRGB(0, 5); }, "GBufferedImage::getRGB: (x=0, y=5)" + range},
            {"getRGB(huge, -huge)", [&] { image.getRGB(huge, -huge); },
             "GBufferedImage::getRGB: (x=2147483647, y=-2147483648)" + range},
            {"setRGB(0, -1.5, 0)", [&] { image.setRGB(0, -1.5, 0); }, "GBufferedImage::setRGB: (x=0, y=-1)" + range},
            {"setRGB(0, 0, -1)", [&] { image.setRGB(0, 0, -1); }, "GBufferedImage::setRGB" + colour},
            {"setRGB(0, 0, 0x1000000)", [&] { image.setRGB(0, 0, 0x1000000); }, "GBufferedImage::setRGB" + colour},
            {"fill(0x1000000)", [&] { image.fill(0x1000000); }, "GBufferedImage::fill" + colour},
            {"fillRegion(0, 0, 0, 0, 1)", [&] { image.fillRegion(0, 0, 0, 0, 1); },
             "GBufferedImage::fillRegion: (x=-1, y=-1)" + range},
            {"fillRegion(-1, 0, 2, 2, 1)", [&] { image.fillRegion(-1, 0, 2, 2, 1); },
             "GBufferedImage::fillRegion: (x=-1, y=0)" + range},
            {"fillRegion(5, 0, 6, 5, 1)", [&] { image.fillRegion(5, 0, 6, 5, 1); },
             "GBufferedImage::fillRegion: (x=10, y=4)" + range},
            {"fillRegion(0, 0, 10, 5, -1)", [&] { image.fillRegion(0, 0, 10, 5, -1); },
             "GBufferedImage::fillRegion" + colour},
            {"fill(purple)", [&] { image.fill("purple"); }, "convertColorToRGB: Undefined color - purple"},
        };
        // The cases share one image, so a change made by any of them would still be visible after
        // the loop.
        for (const auto& c : cases) EXPECT_EQ(errorOf(c.act), c.message) << c.call;
        EXPECT_EQ(pixelsOf(image), filled(10, 5, 0x123456));

        // Coordinates are truncated toward zero; NaN counts as 0.
        EXPECT_TRUE(image.inBounds(9.9, 4.9));
        // -0.5 becomes pixel 0 and is inside, while -1 stays -1 and is outside. Rounding down
        // instead of truncating would turn -0.5 into -1 and make this fail.
        EXPECT_TRUE(image.inBounds(-0.5, -0.5));
        EXPECT_TRUE(image.inBounds(nan, 0));
        EXPECT_FALSE(image.inBounds(-1, 0));
        EXPECT_FALSE(image.inBounds(10, 0));
        EXPECT_FALSE(image.inBounds(0, huge));

        // With no pixels the last valid position works out as 0 - 1 on both axes, so the message
        // shows a range that no position can meet.
        GBufferedImage none;
        EXPECT_EQ(errorOf([&] { none.getRGB(0, 0); }),
                  "GBufferedImage::getRGB: (x=0, y=0) is out of valid range of (0, 0) through (-1, -1)");
        expectLines({deletion(&none), deletion(&image)});   // nothing sent by the failures
    });
}

// Writes change the local grid and send one line each; the reads in between send nothing, as no
// further lines are expected for them.
TEST(GBufferedImage, PixelsAreWrittenLocallyAndSentOneCommandEach) {
    runScenario({}, [] {
        GBufferedImage image(20, 10, 0);
        expectLine(line("GBufferedImage.create", &image, "0, 0, 20, 10, 0"));

        image.setRGB(10.9, 3.2, 0xFF0000);
        // 10.9 and 3.2 are truncated, not rounded: the pixel is (10, 3), not (11, 3). The local
        // grid and the back end have to agree on this.
        expectLine(line("GBufferedImage.setRGB", &image, "10, 3, 16711680"));
        EXPECT_EQ(image.getRGB(10, 3), 0xFF0000);
        EXPECT_EQ(image.getRGB(10.5, 3.99), 0xFF0000);
        // The neighbour that rounding would have hit is still black.
        EXPECT_EQ(image.getRGB(11, 3), 0);

        image.setRGB(0, 0, "#00FF00");
        // Eight digits put alpha first: #FF0000FF is alpha FF followed by 0000FF, sent as 255.
        image.setRGB(1, 0, "#FF0000FF");        // alpha dropped
        expectLines({line("GBufferedImage.setRGB", &image, "0, 0, 65280"),
                     line("GBufferedImage.setRGB", &image, "1, 0, 255")});
        EXPECT_EQ(image.getRGBString(0, 0), "#00FF00");
        EXPECT_EQ(image.getRGBString(1, 0), "#0000FF");
        EXPECT_EQ(image.getRGBString(2, 0), "#000000");

        image.fill("white");
        expectLine(line("GBufferedImage.fill", &image, "16777215"));
        EXPECT_EQ(pixelsOf(image), filled(20, 10, 0xFFFFFF));

        // The background is the colour 0 from the constructor; the fill with white did not replace
        // it. There is no separate clear command, so a plain fill is sent.
        image.clear();      // back to the colour given at construction
        expectLine(line("GBufferedImage.fill", &image, "0"));
        EXPECT_EQ(pixelsOf(image), filled(20, 10, 0));
        expectLine(deletion(&image));
    });
}

// The region is turned into whole pixels once, and the same rectangle has to be used locally and
// in the command, or the two pictures would drift apart.
TEST(GBufferedImage, FillRegionFillsExactlyTheWholePixelRectangleItSends) {
    runScenario({}, [] {
        GBufferedImage image(10, 10, 0);
        expectLine(line("GBufferedImage.create", &image, "0, 0, 10, 10, 0"));
        // The four numbers are truncated one by one to 1, 2, 3, 4. The last column is 1 + 3 - 1 =
        // 3 and the last row 2 + 4 - 1 = 5. Adding before truncating would give 1.5 + 3.5 = 5 as
        // the right edge, and so one column more.
        image.fillRegion(1.5, 2.5, 3.5, 4.5, 255);
        expectLine(line("GBufferedImage.fillRegion", &image, "1, 2, 3, 4, 255"));
        // Columns 1 to 3 and rows 2 to 5, as the back end fills them.
        auto expectedPixels = filled(10, 10, 0);
        for (int y = 2; y <= 5; y++) {
            for (int x = 1; x <= 3; x++) expectedPixels[y][x] = 255;
        }
        EXPECT_EQ(pixelsOf(image), expectedPixels);

        // Touches the last row and the last column: 9 + 1 - 1 = 9 and 0 + 10 - 1 = 9 are still
        // valid.
        image.fillRegion(0, 9, 10, 1, "red");
        expectLine(line("GBufferedImage.fillRegion", &image, "0, 9, 10, 1, 16711680"));
        EXPECT_EQ(image.getRGB(9, 9), 0xFF0000);
        EXPECT_EQ(image.getRGB(9, 8), 0);

        // From x = -0.5, ten pixels wide is columns 0 to 9: one too many
        // for a 9-wide image, refused before any pixel changes.
        GBufferedImage narrow(9, 9, 0);
        expectLine(line("GBufferedImage.create", &narrow, "0, 0, 9, 9, 0"));
        // The start is cut to 0 before the far corner is worked out: 0 + 10 - 1 = 9, where the
        // last column is 8. Adding first would give -0.5 + 10 - 1 = 8.5, which would pass.
        EXPECT_EQ(errorOf([&] { narrow.fillRegion(-0.5, 0, 10, 1, 255); }),
                  "GBufferedImage::fillRegion: (x=9, y=0) is out of valid range of (0, 0) through (8, 8)");
        EXPECT_EQ(pixelsOf(narrow), filled(9, 9, 0));
        expectLines({deletion(&narrow), deletion(&image)});
    });
}

// ---- Resizing and the peer's life ----

TEST(GBufferedImage, ResizeKeepsTheSharedBlockOrRefillsWithTheBackground) {
    runScenario({}, [] {
        GBufferedImage image(10, 5, 0x0000FF);
        // Marks the far corner of the old picture, so that the check after the resize shows the
        // old block kept up to its last pixel.
        image.setRGB(9, 4, 0xFF0000);
        expectLines({line("GBufferedImage.create", &image, "0, 0, 10, 5, 255"),
                     line("GBufferedImage.fill", &image, "255"),
                     line("GBufferedImage.setRGB", &image, "9, 4, 16711680")});

        image.resize(20, 10, true);
        expectLine(line("GBufferedImage.resize", &image, "20, 10, true"));
        EXPECT_EQ(image.getBounds(), GRectangle(0, 0, 20, 10));
        EXPECT_EQ(image.getRGB(9, 4), 0xFF0000);
        EXPECT_EQ(image.getRGB(0, 0), 0x0000FF);
        // Added pixels do not take the blue background when the old ones are retained; pixel (9,
        // 4) is old and (10, 0) is the first new column.
        EXPECT_EQ(image.getRGB(10, 0), 0);      // new pixels are 0
        EXPECT_EQ(image.getRGB(19, 9), 0);

        // Without retain every pixel takes the background; the back end
        // refills its own picture, so no fill command follows.
        image.resize(20.5, 10, false);
        expectLine(line("GBufferedImage.resize", &image, "20, 10, false"));
        // The red corner pixel from before is gone too, as nothing is kept without retain.
        EXPECT_EQ(pixelsOf(image), filled(20, 10, 0x0000FF));

        // A negative size is refused before anything is stored or sent.
        EXPECT_EQ(errorOf([&] { image.resize(-1, 3, true); }),
                  "Grid::resize: Attempt to resize grid to invalid size (3, -1)");
        // The fractional width from the last successful resize is still there, so the bounds were
        // not touched by the failed call.
        EXPECT_EQ(image.getBounds(), GRectangle(0, 0, 20.5, 10));
        EXPECT_EQ(pixelsOf(image), filled(20, 10, 0x0000FF));
        expectLine(deletion(&image));
    });
}

TEST(GBufferedImage, PeerIsMadeWhenBothSidesFirstBecomePositive) {
    // The create command carries the size at the moment the peer is made, so the first resize to a
    // positive size is sent as a create and not as a resize.
    runScenario({}, [] {
        GBufferedImage empty;
        empty.resize(30, 20, false);
        expectLine(line("GBufferedImage.create", &empty, "0, 0, 30, 20, 0"));

        // One side of 0: no peer yet, though the place is sent.
        GBufferedImage flat(2, 3, 5, 0, 0x00FF00);
        expectLine(line("GObject.setLocation", &flat, "2, 3"));
        // A failed resize must not make the peer either: the next expected line is the create of
        // the following, valid call. The pair (5, -2) is again height before width.
        EXPECT_EQ(errorOf([&] { flat.resize(-2, 5, true); }),
                  "Grid::resize: Attempt to resize grid to invalid size (5, -2)");
        // A late peer gets the whole start sequence: its place is sent again, and the colour
        // follows as a fill. Although retain is true, there were no old pixels to keep, so the
        // picture takes the background and not 0.
        flat.resize(4, 3, true);
        expectLines({line("GBufferedImage.create", &flat, "2, 3, 4, 3, 65280"),
                     line("GObject.setLocation", &flat, "2, 3"),
                     line("GBufferedImage.fill", &flat, "65280")});
        EXPECT_EQ(pixelsOf(flat), filled(4, 3, 0x00FF00));

        // An image that has a peer keeps it, even through a size of 0.
        empty.resize(0, 0, true);
        EXPECT_FALSE(empty.inBounds(0, 0));
        empty.resize(3, 3, true);
        expectLines({line("GBufferedImage.resize", &empty, "0, 0, true"),
                     line("GBufferedImage.resize", &empty, "3, 3, true")});
        // Nothing was left to retain after the size of 0, and this image's background is 0 as
        // well.
        EXPECT_EQ(pixelsOf(empty), filled(3, 3, 0));
        expectLines({deletion(&flat), deletion(&empty)});
    });
}

// While it lives, the process may take at most a gigabyte more address
// space: a grid of thousands of millions of pixels then fails at once
// (std::bad_alloc, which no test expects) instead of being allocated.
class AddressSpaceBound {
public:
    // Lowers only the soft limit and leaves the hard one as it is, since an unprivileged process
    // could not raise the hard limit again and the destructor could then not restore it.
    AddressSpaceBound() {
        getrlimit(RLIMIT_AS, &saved);
        rlimit bound = saved;
        // The bound is what is in use now plus 2^30 bytes. A soft limit above the hard limit would
        // be rejected, hence the smaller of the two; an unlimited hard limit is the largest
        // rlim_t, so the sum is taken then.
        bound.rlim_cur = std::min(saved.rlim_max, addressSpaceInUse() + (rlim_t(1) << 30));
        setrlimit(RLIMIT_AS, &bound);
    }
    // Runs at the end of the enclosing block, also when an exception leaves it, so later tests in
    // the same process get their old limit back.
    ~AddressSpaceBound() {
        setrlimit(RLIMIT_AS, &saved);
    }

private:
    // The first number in /proc/self/statm is the total size of the process in pages, so it has to
    // be multiplied by the page size to be comparable with RLIMIT_AS, which counts bytes.
    static rlim_t addressSpaceInUse() {
        rlim_t pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        return pages * rlim_t(sysconf(_SC_PAGESIZE));
    }

    rlimit saved {};
};

// A side that is no number (NaN compares false with every limit) is
// refused as a size past the limit; minus infinity is negative first.
TEST(GBufferedImage, SizesPastThePixelLimitAreRefusedBeforeAnythingChanges) {
    runScenario({}, [] {
        GBufferedImage image(10, 5, 0x0000FF);
        GBufferedImage empty;
        expectLines({line("GBufferedImage.create", &image, "0, 0, 10, 5, 255"),
                     line("GBufferedImage.fill", &image, "255")});
        // 16777216 is 4096 times 4096. One more pixel on both sides, 4097 by 4097, makes 16785409
        // and is too many.
        const std::string limit = ": an image may hold at most 16777216 pixels, not ";
        const double nan = std::nan(""), inf = HUGE_VAL;
        struct Case {
            const char* what;
            std::function<void()> act;
            std::string message;
            // Tells whether the case fails inside a constructor, which leaves a deletion line
            // behind. A refused resize sends nothing, and neither does a refused rescale, because
            // it is stopped before the new image is made.
            bool unwindsANewImage;
        };
        // The message prints the sizes as given, while whole pixels are counted: 8192 by 2049.5
        // counts as 8192 * 2049 = 16785408. A side of 0 does not excuse an infinite other side.
        // Minus infinity is "negative" to the constructor, but past the limit to resize, where a
        // finite negative size gets the grid's own message instead.
        const Case cases[] = {
            {"one pixel too wide and high", [] { GBufferedImage(4097, 4097, 0); },
             "GBufferedImage::constructor" + limit + "4097 by 4097", true},
            {"3.6 GB of pixels", [] { GBufferedImage(0, 0, 30000, 30000, 0xFF0000); },
             "GBufferedImage::constructor" + limit + "30000 by 30000", true},
            {"a row of one pixel too many", [] { GBufferedImage(1, 2, 16777217, 1, "red"); },
             "GBufferedImage::constructor" + limit + "16777217 by 1", true},
            {"resized with its pixels kept", [&] { image.resize(4097, 4097, true); },
             "GBufferedImage::resize" + limit + "4097 by 4097", false},
            {"resized to 3.6 GB", [&] { image.resize(30000, 30000, false); },
             "GBufferedImage::resize" + limit + "30000 by 30000", false},
            {"an image without pixels resized", [&] { empty.resize(8192, 2049.5, false); },
             "GBufferedImage::resize" + limit + "8192 by 2049.5", false},
            {"rescaled", [&] { delete image.rescale(30000, 30000); },
             "GBufferedImage::rescale" + limit + "30000 by 30000", false},
            {"made NaN wide", [=] { GBufferedImage(nan, 5, 0); },
             "GBufferedImage::constructor" + limit + "nan by 5", true},
            {"made infinitely high, with no width", [=] { GBufferedImage(3, 4, 0, inf, 0); },
             "GBufferedImage::constructor" + limit + "0 by inf", true},
            {"made minus infinity wide", [=] { GBufferedImage(-inf, 5, 0); },
             "GBufferedImage::constructor: width/height cannot be negative", true},
            {"resized NaN high", [&] { image.resize(10, nan, true); },
             "GBufferedImage::resize" + limit + "10 by nan", false},
            {"resized infinitely wide", [&] { image.resize(inf, 5, false); },
             "GBufferedImage::resize" + limit + "inf by 5", false},
            {"resized minus infinity high", [&] { image.resize(10, -inf, false); },
             "GBufferedImage::resize" + limit + "10 by -inf", false},
            {"an image without pixels resized NaN wide", [&] { empty.resize(nan, 5, false); },
             "GBufferedImage::resize" + limit + "nan by 5", false},
            {"an image without pixels resized infinitely high", [&] { empty.resize(0, inf, false); },
             "GBufferedImage::resize" + limit + "0 by inf", false},
            {"an image without pixels resized minus infinity wide", [&] { empty.resize(-inf, 0, false); },
             "GBufferedImage::resize" + limit + "-inf by 0", false},
        };
        {
            // Confined to this block: the cases inside are refusals that need no large memory, and
            // the largest allowed image is made further down, after the old limit is back.
            AddressSpaceBound bound;
            for (const Case& c : cases) {
                EXPECT_EQ(errorOf(c.act), c.message) << c.what;
                if (c.unwindsANewImage) expectLine("GObject.delete(${ID})");
            }
        }
        // Nothing was stored or sent for the image.
        EXPECT_EQ(image.getBounds(), GRectangle(0, 0, 10, 5));
        // The cases that resized without keeping pixels would have repainted or enlarged the image
        // if the check came after the change.
        EXPECT_EQ(pixelsOf(image), filled(10, 5, 0x0000FF));
        EXPECT_EQ(empty.getBounds(), GRectangle(0, 0, 0, 0));

        // Whole pixels are counted: a fraction past the limit's side still fits.
        image.resize(4096.9, 4096, false);
        expectLine(line("GBufferedImage.resize", &image, "4096, 4096, false"));
        EXPECT_EQ(image.getRGB(4095, 4095), 0x0000FF);
        expectLines({deletion(&empty), deletion(&image)});
    });
}

// ---- Payloads: load and rescale ----

TEST(GBufferedImage, LoadReadsThePayloadRowByRow) {
    // 3 wide, 2 high; a colour name, an alpha byte, lower-case digits and a
    // trailing blank; the line after the last pixel is ignored.
    const std::string payload = "3\n 2 \n#000001\n#000002\nblue\n#FF000003\n#00000a\n#000005 \njunk\n";
    // One reply for each load, in order. The text is sent as Base64: width, height, then one
    // colour per line, left to right and top to bottom.
    runScenario({Base64::encode(payload), Base64::encode("1\n1\n#ABCDEF")}, [] {
        makePictureFile();
        GBufferedImage image(7, 8, 2, 2, 0);
        expectLines({line("GBufferedImage.create", &image, "7, 8, 2, 2, 0"),
                     line("GObject.setLocation", &image, "7, 8")});
        // The size changes from 2 by 2 to 3 by 2 without a resize command, as the back end has
        // loaded the picture itself. The place (7, 8) stays.
        image.load(PICTURE);
        expectLine(line("GBufferedImage.load", &image, "\"picture.png\""));
        EXPECT_EQ(image.getBounds(), GRectangle(7, 8, 3, 2));
        // Three colours make a row. #FF000003 loses its alpha and becomes 3, #00000a is 10, and
        // the blank after #000005 is ignored.
        EXPECT_EQ(pixelsOf(image), (std::vector<std::vector<int>>{{1, 2, 0x0000FF}, {3, 10, 5}}));

        // The last line may lack its line break.
        image.load(PICTURE);
        expectLine(line("GBufferedImage.load", &image, "\"picture.png\""));
        // The second picture is smaller than the first, and nothing of the old pixels may remain.
        EXPECT_EQ(pixelsOf(image), (std::vector<std::vector<int>>{{0xABCDEF}}));
        expectLine(deletion(&image));
    });
}

// The load command names a peer, so one has to exist before it is sent. It is made 1 by 1,
// whatever the image's size was.
TEST(GBufferedImage, LoadIntoAnImageWithoutPeerMakesOneFirst) {
    runScenario({Base64::encode("1\n1\n#000001\n"), Base64::encode("1\n1\n#000002\n")}, [] {
        makePictureFile();
        GBufferedImage empty;
        empty.load(PICTURE);
        expectLines({line("GBufferedImage.create", &empty, "0, 0, 1, 1, 0"),
                     line("GBufferedImage.load", &empty, "\"picture.png\"")});
        EXPECT_EQ(empty.getRGB(0, 0), 1);

        // A width of 4 with a height of 0 has no peer yet. The one made for loading is 1 by 1, not
        // 4 wide, and is filled with the background 0x10 = 16; the loaded pixel then replaces that
        // colour.
        GBufferedImage flat(4, 0, 0x000010);
        flat.load(PICTURE);
        expectLines({line("GBufferedImage.create", &flat, "0, 0, 1, 1, 16"),
                     line("GBufferedImage.fill", &flat, "16"),
                     line("GBufferedImage.load", &flat, "\"picture.png\"")});
        EXPECT_EQ(flat.getRGB(0, 0), 2);
        expectLines({deletion(&flat), deletion(&empty)});
    });
}

// The payload has to be read completely before the image takes anything from it. One image goes
// through the whole list, so a partial change would also spoil the cases after it.
TEST(GBufferedImage, FailedPayloadLeavesTheImageAsItWas) {
    struct Case { std::string payload; std::string message; };
    const std::string prefix = "GBufferedImage::load: image data does not contain valid ";
    // With a width of 3, three colours fill row 0, so the first missing pixel is (0, 1), with or
    // without a final line break. The negative width reaches the grid and is reported as rows,
    // columns: (2, -1). The payload with the NUL byte is given its length of 13, because a string
    // built from the bare literal would end at that byte.
    const std::vector<Case> cases = {
        {"", prefix + "width"},
        {"2", prefix + "height"},
        {"2\n", prefix + "height"},
        {"3\n2\n#000001\n#000002\n#000003\n", prefix + "pixel (x=0, y=1)"},
        {"3\n2\n#000001\n#000002\n#000003", prefix + "pixel (x=0, y=1)"},
        {"x\n2\n", "stringToInteger: Illegal integer format (x)"},
        {"2\n2\n#000001\nnope\n#000003\n#000004\n", "convertColorToRGB: Undefined color - nope"},
        {"2\n2\n#000001\n#00000G\n#000003\n#000004\n", "convertColorToRGB: Illegal color - #00000G"},
        {"2\n2\n#000001\n\n#000003\n#000004\n", "convertColorToRGB: Undefined color - "},
        {"-1\n2\n", "Grid::resize: Attempt to resize grid to invalid size (2, -1)"},
        // Announced sizes beyond the data: the first missing pixel, unless
        // a bad colour comes before it.
        {"100000\n100000\n", prefix + "pixel (x=0, y=0)"},
        {"100000\n100000\n#000001\n#000002", prefix + "pixel (x=2, y=0)"},
        {"100000\n100000\n#000001\nnope\n", "convertColorToRGB: Undefined color - nope"},
        // The decoded text ends at a NUL byte.
        {std::string("1\n1\n\0#000001\n", 13), prefix + "pixel (x=0, y=0)"},
    };
    // Replies are queued in the order of the cases; the loop in the scenario must load in the same
    // order, once per case, or messages and payloads no longer match.
    std::vector<std::string> replies;
    for (const Case& c : cases) replies.push_back(Base64::encode(c.payload));
    runScenario(replies, [&cases] {
        makePictureFile();
        GBufferedImage image(2, 2, 0);
        // One pixel that differs from the background tells an untouched image from one that was
        // merely refilled at the same size.
        image.setRGB(1, 1, 4);
        expectLines({line("GBufferedImage.create", &image, "0, 0, 2, 2, 0"),
                     line("GBufferedImage.setRGB", &image, "1, 1, 4")});
        const auto before = pixelsOf(image);
        for (const Case& c : cases) {
            EXPECT_EQ(errorOf([&] { image.load(PICTURE); }), c.message) << "payload: " << c.payload;
            // The command is sent before its reply can be read, so a load line is expected even
            // though the call fails.
            expectLine(line("GBufferedImage.load", &image, "\"picture.png\""));
            EXPECT_EQ(image.getBounds(), GRectangle(0, 0, 2, 2)) << "payload: " << c.payload;
            EXPECT_EQ(pixelsOf(image), before) << "payload: " << c.payload;
        }
        expectLine(deletion(&image));
    });
}

// ru_maxrss is in kilobytes on Linux and is a high-water mark: it never falls when memory is
// freed. Comparing two readings therefore shows growth beyond the highest point so far, including
// memory already given back.
long peakMemoryKilobytes() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The reader has to find out that pixels are missing before it makes room for the announced size.
TEST(GBufferedImage, OversizedAnnouncementIsRefusedWithoutAllocating) {
    // 40000 by 40000 pixels would be a grid of 6.4 GB.
    runScenario({Base64::encode("40000\n40000\n#000001\n")}, [] {
        makePictureFile();
        GBufferedImage image(2, 2, 0);
        expectLine(line("GBufferedImage.create", &image, "0, 0, 2, 2, 0"));
        long before = peakMemoryKilobytes();
        // One colour is there, so (0, 0) is read and (1, 0) is the first one missing. The message
        // is about the data, not about the pixel limit.
        EXPECT_EQ(errorOf([&] { image.load(PICTURE); }),
                  "GBufferedImage::load: image data does not contain valid pixel (x=1, y=0)");
        // Allows 64 MB of growth, about a hundredth of the 6.4 GB (40000 * 40000 * 4 bytes) that
        // the announced grid would take.
        EXPECT_LT(peakMemoryKilobytes() - before, 64 * 1024);
        expectLines({line("GBufferedImage.load", &image, "\"picture.png\""), deletion(&image)});
    });
}

// Calls the payload reader directly, without an image or a scenario; "load" is the name of the
// operation passed along with the data.
TEST(GBufferedImage, PayloadWithoutPixelsReadsAtOnceWhateverItsOtherSide) {
    // Two thousand million rows of no column hold no pixel: the payload is
    // complete as it is, and reading it must not walk the empty rows.
    struct Case { const char* payload; int width; int height; };
    // Both orders are tried, since a loop over rows and a loop over columns would each be slow in
    // just one of them. 2000000000 still fits in an int, whose largest value is 2147483647.
    const Case cases[] = {{"0\n2000000000\n", 0, 2000000000}, {"2000000000\n0\n", 2000000000, 0}};
    for (const Case& c : cases) {
        PixelPayload payload = readPixelPayload(Base64::encode(c.payload), "load");
        EXPECT_EQ(payload.width, c.width) << "payload: " << c.payload;
        EXPECT_EQ(payload.height, c.height) << "payload: " << c.payload;
    }
}

TEST(GBufferedImage, RescaleMakesANewImageFromTheScaledPayload) {
    // The second reply is empty and serves the failing rescale at the end. The refused call with
    // width -1 uses up no reply, because it sends nothing.
    runScenario({Base64::encode("2\n3\n#000001\n#000002\n#000003\n#000004\n#000005\n#000006\n"), ""}, [] {
        GBufferedImage source(5, 6, 1, 1, 0x00FF00);
        expectLines({line("GBufferedImage.create", &source, "5, 6, 1, 1, 65280"),
                     line("GObject.setLocation", &source, "5, 6"),
                     line("GBufferedImage.fill", &source, "65280")});

        EXPECT_EQ(errorOf([&] { source.rescale(-1, 5); }),
                  "GBufferedImage::rescale: width/height cannot be negative");

        // The caller owns the returned image and has to delete it.
        GBufferedImage* scaled = source.rescale(2, 3);
        // The new image starts as 1 by 1 at (0, 0), not at the source's place (5, 6). The scale
        // command then names the source first and the new image second, followed by the wanted
        // size.
        expectLines({line("GBufferedImage.create", scaled, "0, 0, 1, 1, 0"),
                     "GBufferedImage.scale(" + id(&source) + ", " + id(scaled) + ", 2, 3)"});
        // The size comes with the payload, and again no resize command is sent for it.
        EXPECT_EQ(scaled->getBounds(), GRectangle(0, 0, 2, 3));
        EXPECT_EQ(pixelsOf(*scaled), (std::vector<std::vector<int>>{{1, 2}, {3, 4}, {5, 6}}));
        EXPECT_EQ(pixelsOf(source), filled(1, 1, 0x00FF00));
        delete scaled;
        expectLine(deletion(scaled));

        // A reply that cannot be read: the new image is deleted again.
        EXPECT_EQ(errorOf([&] { source.rescale(2, 2); }),
                  "GBufferedImage::rescale: image data does not contain valid width");
        expectLines({"GBufferedImage.create(${ID}, 0, 0, 1, 1, 0)",
                     "GBufferedImage.scale(" + id(&source) + ", ${ID}, 2, 2)", "GObject.delete(${ID})"});
        // The source is only read by rescale, whether it succeeds or fails.
        EXPECT_EQ(pixelsOf(source), filled(1, 1, 0x00FF00));
        expectLine(deletion(&source));
    });
}

// ---- Files ----

TEST(GBufferedImage, LoadOfAMissingFileSendsNothing) {
    // The file is looked for before the peer is made, so not even the 1 by 1 create of a normal
    // first load is expected.
    runScenario({}, [] {
        GBufferedImage empty;
        EXPECT_EQ(errorOf([&] { empty.load("missing.png"); }),
                  "GBufferedImage::load: file not found: missing.png");
        EXPECT_EQ(empty.getBounds(), GRectangle(0, 0, 0, 0));
        expectLine(deletion(&empty));
    });
}

TEST(GBufferedImage, SaveWaitsForTheStatusAndRaisesARefusal) {
    // The replies are plain text here, not Base64. "ok" lets save return normally; the other reply
    // becomes the error message word for word. Both save lines are expected, since the refusal is
    // known only after the command has gone out.
    runScenario({"ok", "cannot write \"no/such/out.png\""}, [] {
        GBufferedImage image(2, 2, 0);
        image.save("out.png");
        EXPECT_EQ(errorOf([&] { image.save("no/such/out.png"); }), "cannot write \"no/such/out.png\"");
        expectLines({line("GBufferedImage.create", &image, "0, 0, 2, 2, 0"),
                     line("GBufferedImage.save", &image, "\"out.png\""),
                     line("GBufferedImage.save", &image, "\"no/such/out.png\""), deletion(&image)});
    });
}

// ---- Comparing ----

TEST(GBufferedImage, CountDiffPixelsCountsPositionsInOneImageOnly) {
    runScenario({}, [] {
        GBufferedImage wide(3, 2, 0x000010);
        GBufferedImage square(2, 2, 0x000010);
        GBufferedImage none;
        expectLines({line("GBufferedImage.create", &wide, "0, 0, 3, 2, 16"),
                     line("GBufferedImage.fill", &wide, "16"),
                     line("GBufferedImage.create", &square, "0, 0, 2, 2, 16"),
                     line("GBufferedImage.fill", &square, "16")});
        EXPECT_EQ(wide.countDiffPixels(wide), 0);
        // Column 2 exists only in the 3 by 2 image and has two rows, which gives 2; the shared 2
        // by 2 block is equal. The result is the same from either side.
        EXPECT_EQ(wide.countDiffPixels(square), 2);
        EXPECT_EQ(square.countDiffPixels(wide), 2);
        // Against an image without pixels, the 3 * 2 = 6 positions of the other one count.
        EXPECT_EQ(none.countDiffPixels(wide), 6);

        square.setRGB(1, 1, 0x000011);
        expectLine(line("GBufferedImage.setRGB", &square, "1, 1, 17"));
        // The changed pixel (1, 1) lies in the shared block: 2 positions outside it plus 1 that
        // differs makes 3.
        EXPECT_EQ(wide.countDiffPixels(square), 3);
        EXPECT_EQ(square.countDiffPixels(wide), 3);
        expectLines({deletion(&none), deletion(&square), deletion(&wide)});
    });
}

TEST(GBufferedImage, DiffMarksDifferencesAndTheOtherImagesArea) {
    runScenario({}, [] {
        GBufferedImage self(3, 2, 0x000010);      // its background marks its own area
        // Gives the shared area a difference on the left side, and the pixel (0, 1) set in the
        // other image gives one on the right, so both directions are tested.
        self.setRGB(1, 0, 0x000020);
        GBufferedImage other(2, 3, 0x000010);
        other.setRGB(0, 1, 0x000030);
        expectLines({line("GBufferedImage.create", &self, "0, 0, 3, 2, 16"),
                     line("GBufferedImage.fill", &self, "16"),
                     line("GBufferedImage.setRGB", &self, "1, 0, 32"),
                     line("GBufferedImage.create", &other, "0, 0, 2, 3, 16"),
                     line("GBufferedImage.fill", &other, "16"),
                     line("GBufferedImage.setRGB", &other, "0, 1, 48")});

        // The result covers both images: the larger width, 3, by the larger height, 3. It belongs
        // to the caller.
        GBufferedImage* marks = self.diff(other, 0xFF0000);
        // The order matters: the picture starts in the mark colour, the receiver's area is then
        // painted with its background 16, and the differing pixels are marked last. Painting the
        // area after the marks would wipe them out.
        expectLines({line("GBufferedImage.create", marks, "0, 0, 3, 3, 16711680"),
                     line("GBufferedImage.fill", marks, "16711680"),
                     line("GBufferedImage.fillRegion", marks, "0, 0, 3, 2, 16"),
                     line("GBufferedImage.setRGB", marks, "1, 0, 16711680"),
                     line("GBufferedImage.setRGB", marks, "0, 1, 16711680")});
        // Column 2 of the upper rows belongs to the receiver alone and stays unmarked. Row 2 lies
        // outside the receiver and keeps the mark colour, even at (2, 2), which neither image
        // covers.
        EXPECT_EQ(pixelsOf(*marks), (std::vector<std::vector<int>>{
                                        {0x10, 0xFF0000, 0x10}, {0xFF0000, 0x10, 0x10},
                                        {0xFF0000, 0xFF0000, 0xFF0000}}));
        delete marks;
        expectLine(deletion(marks));

        // Comparing an image with itself goes through the same steps but sends no marks. The
        // receiver's own pixel of 0x20 does not appear, because the result shows the background
        // and not the pixels.
        GBufferedImage* same = self.diff(self, 0xFF0000);
        expectLines({line("GBufferedImage.create", same, "0, 0, 3, 2, 16711680"),
                     line("GBufferedImage.fill", same, "16711680"),
                     line("GBufferedImage.fillRegion", same, "0, 0, 3, 2, 16")});
        EXPECT_EQ(pixelsOf(*same), filled(3, 2, 0x10));
        delete same;
        expectLine(deletion(same));
        expectLines({deletion(&other), deletion(&self)});
    });
}

TEST(GBufferedImage, FailedDiffDeletesTheImageItMade) {
    runScenario({}, [] {
        GBufferedImage image(3, 2, 0);
        GBufferedImage none;
        expectLine(line("GBufferedImage.create", &image, "0, 0, 3, 2, 0"));
        // diff passes its colour on to the constructor of the result, so the message names the
        // constructor. Nothing was created yet, and one deletion is all that is sent.
        EXPECT_EQ(errorOf([&] { image.diff(image, 0x1000000); }),
                  "GBufferedImage::constructor: color is outside of range 0x000000 through 0xffffff");
        expectLine("GObject.delete(${ID})");

        // An empty image has no area to fill: its far corner is (-1, -1).
        EXPECT_EQ(errorOf([&] { none.diff(image, 0x0000FF); }),
                  "GBufferedImage::fillRegion: (x=-1, y=-1) is out of valid range of (0, 0) through (2, 1)");
        // The result had its peer and its fill by the time of the failure, so diff has to delete
        // it before the exception reaches the caller.
        expectLines({"GBufferedImage.create(${ID}, 0, 0, 3, 2, 255)", "GBufferedImage.fill(${ID}, 255)",
                     "GObject.delete(${ID})"});
        expectLines({deletion(&none), deletion(&image)});
    });
}

} // namespace
