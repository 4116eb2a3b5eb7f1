// The printer as draft printing uses it: a scale (zoom), a page orientation, lines of text placed at
// positions in twips (1440 to the inch) of the scaled coordinate space, new pages and the end of the
// document. The Qt implementation drives Qt Print Support; tests use a recording fake.
#pragma once

#include <string>

namespace kestov {

namespace PrinterOrientation {
constexpr int Portrait = 1;
constexpr int Landscape = 2;
}  // namespace PrinterOrientation

class Printer {
  public:
    virtual ~Printer() = default;

    // Scales everything printed afterwards to `percent` of full size; positions stay in full-size
    // twips, so a position p lands at p x percent / 100 twips on paper.
    virtual void SetZoom(long percent) = 0;

    // Asks for portrait (1) or landscape (2) pages; the printer may refuse.
    virtual void SetOrientation(int orientation) = 0;
    // The orientation the printer actually uses.
    virtual int Orientation() const = 0;

    // The height of one line of the printer's font, in twips of the scaled coordinate space.
    virtual double TextHeight() const = 0;

    // Prints `text` (UTF-8) with its top left corner at (x, y) of the current page.
    virtual void PrintTextAt(double x, double y, const std::string& text) = 0;

    // Ends the current page and starts the next.
    virtual void NewPage() = 0;

    // Ends the document and hands it to the printer. Errors: RunTimeError 57 (device error).
    virtual void EndDoc() = 0;

    // Drops the document begun, so nothing of it is printed.
    virtual void KillDoc() = 0;

    // The printer's name, as the user knows it.
    virtual std::string DeviceName() const = 0;
};

}  // namespace kestov
