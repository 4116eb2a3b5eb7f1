// Placing windows and their controls on the screen in twips: the scale a window's font gives, a
// control's rectangle, a window's size, the screen's size, centring on the screen, and the one
// window of a kind that is open at a time.
#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <utility>

#include "platform/Twips.h"

namespace kestov {

// The twips scale of the window `widget` stands in, from the font of the window's client area (the
// central widget of a main window, else the window itself) and the window's style: the average
// letter of the font and the height the style gives a one-line command button, check box or option
// button in it (see ScaleForFont), against the height the window's design gives its one-line controls.
TwipScale TwipScaleOf(const QWidget* widget);

// Tells the height in twips of the one-line controls of `window`'s design, where it packs them
// tighter than DesignOneLineControlTwips.
void SetOneLineControlTwips(QWidget* window, double twips);

// Lets the down scale of `window` give way to a screen too low for its design: a window of
// `designHeightTwips` (with the 400 twips start-up leaves free) is given no more pixels down than the
// screen's available height, as long as its tightest rows, `tightestRowTwips` apart, still hold a
// one-line control of its font. On a taller screen the scale is the font's.
void FitDownScaleToScreen(QWidget* window, double designHeightTwips, double tightestRowTwips);

// The point size of a font the design gives `designPoints`: the designs were drawn for an 8-point
// system font, which here is the desktop's own font, and no text is drawn smaller than that.
double DesktopPoints(double designPoints);

// The desktop font's point size (9 where the desktop gives its font in pixels).
double DesktopFontPoints();

// Moves `window` left and up as far as needed for its frame to stand inside the available area of
// its screen (and no further than the area's left and top edges).
void KeepInsideScreen(QWidget* window);

// Makes the Escape key press `button` while `window` is active, as a dialog's cancel button is.
void PressOnEscape(QWidget* window, QAbstractButton* button);

// Sets `widget`'s rectangle from twips, at the scale of the window `measure` stands in.
void PlaceInTwips(QWidget* widget, const QWidget* measure, double left, double top, double width,
                  double height);

// Names `widget` and places it in `container` in twips; returns it for the member it fills.
template <typename W>
W* Place(W* widget, const char* name, QWidget* container, double left, double top, double width,
         double height) {
    widget->setObjectName(name);
    PlaceInTwips(widget, container, left, top, width, height);
    return widget;
}

// A size in twips as pixels at the scale of the window `measure` stands in.
QSize TwipsToPixelSize(const QWidget* measure, double width, double height);

// The pixel size of `window` whose client area is `width` by `height` twips: a menu bar comes on top.
QSize WindowSizeForClientTwips(const QWidget* window, double width, double height);

// The width and height in twips of the available area of the screen `window` is on (the primary
// screen before it has one; its area less the desktop's panels), at the window's scale; 1024 x 768
// pixels when there is no screen at all.
double ScreenWidthTwips(const QWidget* window);
double ScreenHeightTwips(const QWidget* window);

// Moves `window` so that a window of `size` pixels stands in the middle of the primary screen's
// available area;
// without a screen it stays where it is.
void CentreOnPrimaryScreen(QWidget* window, QSize size);

// Opens the one window of a kind: a closed window is deleted on close, so one that is not visible is
// made afresh from `args` and loads anew. The window is shown, raised and activated.
template <typename Form, typename... Args>
Form* ShowTheOnlyWindow(QPointer<Form>& theWindow, Args&&... args) {
    if (!theWindow || !theWindow->isVisible()) theWindow = new Form(std::forward<Args>(args)...);
    theWindow->show();
    theWindow->raise();
    theWindow->activateWindow();
    return theWindow;
}

// The one window of a kind while it is open, else nullptr.
template <typename Form>
Form* OpenWindowOrNull(const QPointer<Form>& theWindow) {
    return theWindow && theWindow->isVisible() ? theWindow.data() : nullptr;
}

}  // namespace kestov
