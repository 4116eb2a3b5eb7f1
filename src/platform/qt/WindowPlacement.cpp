// Placing windows and their controls on the screen in twips.
#include "platform/qt/WindowPlacement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

#include "platform/Twips.h"

namespace kestov {

namespace {

const QScreen* ScreenOf(const QWidget* window) {
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

}  // namespace

void PlaceInTwips(QWidget* widget, const QWidget* measure, double left, double top, double width,
                  double height) {
    const double dpiX = measure->logicalDpiX(), dpiY = measure->logicalDpiY();
    widget->setGeometry(TwipsToPixels(left, dpiX), TwipsToPixels(top, dpiY), TwipsToPixels(width, dpiX),
                        TwipsToPixels(height, dpiY));
}

QSize TwipsToPixelSize(const QWidget* measure, double width, double height) {
    return QSize(TwipsToPixels(width, measure->logicalDpiX()), TwipsToPixels(height, measure->logicalDpiY()));
}

double ScreenWidthTwips(const QWidget* window) {
    const QScreen* s = ScreenOf(window);
    return s ? PixelsToTwips(s->geometry().width(), window->logicalDpiX()) : 15360;
}

double ScreenHeightTwips(const QWidget* window) {
    const QScreen* s = ScreenOf(window);
    return s ? PixelsToTwips(s->geometry().height(), window->logicalDpiY()) : 11520;
}

void CentreOnPrimaryScreen(QWidget* window, QSize size) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        window->move(area.left() + (area.width() - size.width()) / 2,
                     area.top() + (area.height() - size.height()) / 2);
    }
}

}  // namespace kestov
