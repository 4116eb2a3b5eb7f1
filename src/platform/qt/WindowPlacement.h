// Placing windows and their controls on the screen in twips: a control's rectangle, a window's size,
// the screen's size, centring on the screen, and the one window of a kind that is open at a time.
#pragma once

#include <QPointer>
#include <QSize>
#include <QWidget>
#include <utility>

namespace kestov {

// Sets `widget`'s rectangle from twips, converted at the logical DPI of `measure` (the window laid out).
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

// A size in twips as pixels at the logical DPI of `measure`.
QSize TwipsToPixelSize(const QWidget* measure, double width, double height);

// The width and height in twips of the screen `window` is on (the primary screen before it has one);
// 15360 x 11520 twips (1024 x 768 pixels at 96 DPI) when there is no screen at all.
double ScreenWidthTwips(const QWidget* window);
double ScreenHeightTwips(const QWidget* window);

// Moves `window` so that a window of `size` pixels stands in the middle of the primary screen;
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
