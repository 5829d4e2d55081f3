/*
 * A graphics program built with the library for the back end's end-to-end
 * test: one shape of each kind in one 400 by 300 window, placed so that the
 * probes below tell the rule the library computes from the rules a back end
 * gets wrong most easily. It prints, for each probe, the library's own hit
 * test there; the test compares it with the pixel of the saved picture.
 *
 * Run in a folder that holds "square.png", "square.gif" and "sub/square.jpg":
 * image files are named relative to the program's current folder.
 *
 * Output, one line each:
 *     probe <name> <x> <y> <1, 0, or - for a shape drawn by a window shortcut>
 *     label <x> <y> <width> <height>    (the label's bounds)
 *     polar <x> <y>                     (the end point drawPolarLine returned)
 *     missing <message>                 (the error of an image file that is not there)
 */
#include <iostream>
#include <string>

#include "error.h"
#include "gobjects.h"
#include "gwindow.h"

namespace {

void probe(const std::string& name, const GObject* shape, int x, int y) {
    std::cout << "probe " << name << " " << x << " " << y << " ";
    if (shape) {
        std::cout << shape->contains(x, y);
    } else {
        std::cout << "-";
    }
    std::cout << std::endl;
}

template <typename Shape>
Shape* coloured(Shape* shape, const std::string& colour) {
    shape->setColor(colour);
    return shape;
}

}  // namespace

int Main() {
    GWindow window(400, 300);

    // Two filled wedges from 0 to 45 degrees on frames that are not square.
    // By the library's parametric angles 45 degrees points at the frame's
    // corner; taken as angles seen from the centre it would point along the
    // diagonal of a square. On the tall frame (centre (40, 70)) the point
    // (58, 49) lies at 30 degrees parametrically but at 49 seen from the
    // centre, and (52, 36) at 55 degrees parametrically; on the wide one
    // (centre (180, 50)) the point (208, 26) lies at 60 degrees
    // parametrically but at 41 seen from the centre, and (219, 36) at 35
    // degrees parametrically. A wedge that ends anywhere but at 45 parametric
    // degrees, too early or too late, paints one of them wrongly.
    GArc* tall = coloured(new GArc(10, 10, 60, 120, 0, 45), "#00FF00");
    tall->setFilled(true);
    window.add(tall);
    GArc* wide = coloured(new GArc(100, 10, 160, 80, 0, 45), "#0000FF");
    wide->setFilled(true);
    window.add(wide);
    probe("tall-wedge-parametric-inside", tall, 58, 49);
    probe("tall-wedge-beyond-45", tall, 52, 36);
    probe("wide-wedge-inside", wide, 219, 36);
    probe("wide-wedge-polar-only", wide, 208, 26);

    // An unfilled quarter from 270 to 360 degrees (the lower right one):
    // the curve only, no radii, and its end at 360 is on it.
    GArc* open = coloured(new GArc(280, 10, 100, 80, 270, 90), "#FF0000");
    open->setLineWidth(5);
    window.add(open);
    probe("open-arc-end-at-360", open, 380, 50);
    probe("open-arc-bottom", open, 330, 89);
    probe("open-arc-centre", open, 330, 50);
    probe("open-arc-on-a-radius", open, 330, 70);

    // An ellipse twice as wide as tall: (16, 180) is inside near its left
    // end, (15, 156) in the frame's corner outside it.
    GOval* oval = coloured(new GOval(10, 150, 120, 60), "#FFFF00");
    oval->setFilled(true);
    window.add(oval);
    probe("oval-left-end", oval, 16, 180);
    probe("oval-frame-corner", oval, 15, 156);

    // A pentagram through its points in star order: the even-odd rule leaves
    // the pentagon in the middle empty, the nonzero rule would fill it.
    GPolygon* star = coloured(new GPolygon(), "#FF00FF");
    star->addVertex(50, 0);
    star->addVertex(79, 90);
    star->addVertex(2, 35);
    star->addVertex(98, 35);
    star->addVertex(21, 90);
    star->setFilled(true);
    star->setLocation(150, 110);
    window.add(star);
    probe("star-tip", star, 200, 120);
    probe("star-hole", star, 200, 160);

    // A line 9 pixels wide along y = 130: rows 2 and 3 pixels away are on it,
    // rows 6 away are not. The hit test's band is 1.5 pixels whatever the width.
    GLine* thick = coloured(new GLine(260, 130, 390, 130), "#00FFFF");
    thick->setLineWidth(9);
    window.add(thick);
    probe("thick-line-middle", thick, 320, 130);
    probe("thick-line-above", thick, 320, 127);
    probe("thick-line-below", thick, 320, 132);
    probe("thick-line-above-outside", thick, 320, 124);
    probe("thick-line-below-outside", thick, 320, 136);

    // A label in a font of its own, placed by its baseline.
    GLabel* label = coloured(new GLabel("Hxg", 270, 200), "#800000");
    label->setFont("Serif-bold-36");
    window.add(label);
    GRectangle box = label->getBounds();
    std::cout << "label " << box.getX() << " " << box.getY() << " " << box.getWidth() << " " << box.getHeight()
              << std::endl;
    probe("label-left-of-box", label, 265, 190);

    // Pictures of 20 by 10 pixels, by names relative to the current folder.
    GImage* png = new GImage("square.png", 10, 230);
    GImage* gif = new GImage("square.gif", 40, 230);
    GImage* jpg = new GImage("sub/square.jpg", 70, 230);
    for (GImage* image : {png, gif, jpg}) window.add(image);
    probe("png-inside", png, 20, 235);
    probe("png-right-of-it", png, 32, 235);
    probe("png-below-it", png, 20, 242);
    probe("gif-inside", gif, 50, 235);
    probe("jpg-inside", jpg, 80, 235);
    try {
        GImage missing("no-such-picture.png");
        std::cout << "missing none" << std::endl;
    } catch (const ErrorException& e) {
        std::cout << "missing " << e.getMessage() << std::endl;
    }

    // The window's shortcuts paint straight into the window.
    window.setColor("#FF8000");
    window.fillOval(110, 230, 40, 20);
    probe("fill-oval-centre", nullptr, 130, 240);
    probe("fill-oval-corner", nullptr, 112, 232);
    window.setColor("#804000");
    GPoint end = window.drawPolarLine(200, 290, 60, 90);
    std::cout << "polar " << end.getX() << " " << end.getY() << std::endl;
    probe("polar-line", nullptr, 200, 260);
    probe("beside-polar-line", nullptr, 203, 260);

    exitGraphics();
    return 0;
}
