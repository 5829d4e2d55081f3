/*
 * gtextarea.h: a multi-line text box in a graphics window.
 *
 *     GTextArea* notes = new GTextArea(10, 20, 300, 150);
 *     notes->setText("first line\nsecond line");
 *     window.add(notes);
 *
 * The text, font and editable flag live in the back-end peer: getText asks
 * the back end each time, and the font and flag cannot be read back. The
 * bounds are the location and the size given at construction; setSize and
 * setBounds resize the peer without changing them. A text area is no
 * source of action events.
 */
#ifndef _gtextarea_h
#define _gtextarea_h

#include <string>

#include "ginteractors.h"
#include "gtypes.h"

class GTextArea : public GInteractor {
public:
    GTextArea(double width, double height);
    GTextArea(double x, double y, double width, double height);
    ~GTextArea() override;

    GRectangle getBounds() const override;     // no back-end query
    std::string getType() const override;
    std::string toString() const override;     // GTextArea(10, 20, 300, 150.5)

    void setText(std::string text);
    // The text up to its first NUL byte.
    std::string getText() const;

    void setFont(std::string font);             // passed on as given
    void setEditable(bool flag);

    // "" leaves the colour to the back end; any other text is normalised
    // ("red" goes out as "#FF0000"), and a bad one fails before anything
    // is sent.
    void setBackgroundColor(std::string color);
    void setBackgroundColor(int rgb);

private:
    std::string backgroundColor;    // the last colour given, normalised
    double width;                   // given at construction
    double height;
};

#endif // _gtextarea_h
