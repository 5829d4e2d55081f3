/*
 * gbufferedimage.h: a picture of individually addressable pixels, shown in
 * a graphics window, that a program draws into pixel by pixel or region by
 * region, loads from and saves to image files, rescales and compares.
 *
 *     GBufferedImage* img = new GBufferedImage(200, 100, 0xFFFFFF);
 *     img->setRGB(10, 20, 0xFF0000);      // one red pixel
 *     window.add(img);
 *
 * Pixels are ints 0xRRGGBB (no alpha byte), addressed by x (column) and
 * y (row); fractional coordinates are truncated toward zero. The image
 * keeps a copy of every pixel, so reading one never waits for the back
 * end; each change goes to the back end as one command.
 *
 * An image with a width or height of 0 has nothing to show: its back-end
 * picture is made when it is first resized (or loaded) to a positive size.
 *
 * An image holds at most 16,777,216 pixels (4096 by 4096, or any other shape
 * of as many): making, resizing or rescaling one past that raises an
 * ErrorException before anything changes, and the back end refuses to load
 * a larger picture.
 */
#ifndef _gbufferedimage_h
#define _gbufferedimage_h

#include <string>

#include "ginteractors.h"
#include "grid.h"
#include "gtypes.h"

class GBufferedImage : public GInteractor {
public:
    GBufferedImage();       // 0 by 0, nothing to show
    GBufferedImage(double width, double height, int rgb = 0);
    GBufferedImage(double x, double y, double width, double height, int rgb = 0);
    // Any colour text: a name or "#RRGGBB"; an alpha byte is dropped.
    GBufferedImage(double x, double y, double width, double height, std::string rgb);
    ~GBufferedImage() override;

    GRectangle getBounds() const override;     // no back-end query
    std::string getType() const override;
    std::string toString() const override;     // GBufferedImage()

    void fill(int rgb);
    void fill(std::string rgb);
    // Fills the whole-pixel rectangle (x, y, width, height), each truncated
    // toward zero; both of its corners must lie in the image.
    void fillRegion(double x, double y, double width, double height, int rgb);
    void fillRegion(double x, double y, double width, double height, std::string rgb);
    void setRGB(double x, double y, int rgb);
    void setRGB(double x, double y, std::string rgb);
    int getRGB(double x, double y) const;
    std::string getRGBString(double x, double y) const;    // "#RRGGBB"
    bool inBounds(double x, double y) const;

    void clear();           // every pixel back to the colour given at construction

    // With retain the pixels both sizes share stay, and new ones are 0;
    // without it every pixel takes the colour given at construction. A
    // negative size is refused and leaves the image as it was.
    void resize(double width, double height, bool retain);

    double getWidth() const;
    double getHeight() const;

    // The back end reads the file (PNG, and what it otherwise knows); the
    // image takes its size and pixels and keeps its place.
    void load(const std::string& filename);
    // The back end writes the picture; a refusal is raised with its text.
    void save(const std::string& filename) const;

    // New images, owned by the caller (delete them when done).
    GBufferedImage* rescale(int width, int height) const;
    // diffColor where the two differ, and outside this image's area; this
    // image's colour from construction elsewhere.
    GBufferedImage* diff(GBufferedImage& other, int diffColor) const;

    // Pixel positions that differ, those in only one image included.
    int countDiffPixels(GBufferedImage& other) const;

private:
    void init(double x, double y, double width, double height, int rgb);
    void readPayload(const std::string& base64, const std::string& member);

    void checkSize(const std::string& member, double width, double height) const;
    void checkColor(const std::string& member, int rgb) const;
    void checkIndex(const std::string& member, double x, double y) const;

    double width = 0;
    double height = 0;
    int backgroundColor = 0;    // refills the image in clear and resize
    Grid<int> pixels;           // row = y, column = x; no cells while hasPeer is false
    bool hasPeer = false;       // the back end holds the picture
};

#endif // _gbufferedimage_h
