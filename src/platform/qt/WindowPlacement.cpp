// Placing windows and their controls on the screen in twips, at the scale each window's font gives.
#include "platform/qt/WindowPlacement.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMainWindow>
#include <QRect>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

namespace kestov {

namespace {

// Turns layouts given in twips into pixel geometry, using a scale worked out from the window's
// font, style and, where asked, screen height. A window's design figures are kept as dynamic
// properties on the window itself, under the names below. TwipScaleOf reads them afresh on each
// call and the placing and sizing functions go through it, so the figures must be set before
// controls are placed; setting them later moves nothing already placed.
constexpr const char* OneLineControlTwipsProperty = "kestovOneLineControlTwips";
constexpr const char* FitHeightTwipsProperty = "kestovFitHeightTwips";
constexpr const char* TightestRowTwipsProperty = "kestovTightestRowTwips";
constexpr double ScreenMarginTwips = 400;  // what start-up leaves free of the screen

const QScreen* ScreenOf(const QWidget* window) {
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

// The widget whose font the window's controls are drawn in.
const QWidget* ClientArea(const QWidget* window) {
    if (const auto* main = qobject_cast<const QMainWindow*>(window); main && main->centralWidget())
        return main->centralWidget();
    return window;
}

double AverageLetterWidth(const QFont& font) {
    static const QString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // Measures the whole alphabet in one go and divides by its 52 letters, which keeps fractions
    // of a pixel.
    return QFontMetricsF(font).horizontalAdvance(letters) / letters.size();
}

// The height the style draws a one-line command button, check box and option button in `font`:
// the tallest of the three.
int OneLineControlHeight(const QFont& font, const QStyle* style) {
    const QFontMetrics metrics(font);
    QStyleOptionButton option;
    // The style measures from the option, not from a widget, so the font's metrics have to be put
    // in it.
    option.fontMetrics = metrics;
    option.text = "Xg";
    const QSize text = metrics.size(Qt::TextShowMnemonic, option.text);
    int height = 0;
    for (QStyle::ContentsType type : {QStyle::CT_PushButton, QStyle::CT_CheckBox, QStyle::CT_RadioButton})
        height = std::max(height, style->sizeFromContents(type, &option, text, nullptr).height());
    return height;
}

}  // namespace

TwipScale TwipScaleOf(const QWidget* widget) {
    // The scale belongs to the whole window, so any control inside it gives the same result as the
    // window.
    const QWidget* window = widget->window();
    const QWidget* client = ClientArea(window);
    // The property is invalid until SetOneLineControlTwips has set it.
    const QVariant designed = window->property(OneLineControlTwipsProperty);
    const double oneLineControlTwips = designed.isValid() ? designed.toDouble() : DesignOneLineControlTwips;
    const int lineHeight = OneLineControlHeight(client->font(), client->style());
    TwipScale scale = ScaleForFont(AverageLetterWidth(client->font()), lineHeight, oneLineControlTwips);
    const QVariant fitHeight = window->property(FitHeightTwipsProperty);
    if (fitHeight.isValid()) {
        const QScreen* screen = ScreenOf(window);
        if (screen) {
            const double available =
                screen->availableGeometry().height() / (fitHeight.toDouble() + ScreenMarginTwips);
            // The tightest row is stored together with the fit height, so it is present whenever
            // this branch runs.
            const double least = lineHeight / window->property(TightestRowTwipsProperty).toDouble();
            // The lower limit is applied last and so wins over the screen. With 25-pixel controls
            // of 285 twips the font gives 0.088; a 7600-twip design on 600 pixels allows 600 /
            // 8000 = 0.075; rows of 300 twips need 25 / 300 = 0.083, which is the result.
            scale.PixelsPerTwipY = std::max(least, std::min(scale.PixelsPerTwipY, available));
        }
    }
    return scale;
}

double DesktopFontPoints() {
    const double points = QGuiApplication::font().pointSizeF();
    return points > 0 ? points : 9;
}

double DesktopPoints(double designPoints) {
    constexpr double DesignSystemFontPoints = 8;
    // With a 9-point desktop font, a 10-point design gives 9 * 1.25 = 11.25 points, while a
    // 6-point one stays at 9.
    return DesktopFontPoints() * std::max(1.0, designPoints / DesignSystemFontPoints);
}

void KeepInsideScreen(QWidget* window) {
    const QScreen* screen = ScreenOf(window);
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // pos() refers to the frame's corner, so the borders and title bar must be counted in the
    // size.
    const QSize frame = window->frameGeometry().size() - window->geometry().size();
    const int width = std::max(window->width(), window->minimumWidth()) + frame.width();
    const int height = std::max(window->height(), window->minimumHeight()) + frame.height();
    QPoint place = window->pos();
    // QRect::right() is left + width - 1, hence the 1. In an area 1000 wide starting at 0, a
    // 300-pixel frame goes no further than 700. The outer max comes last, so a frame wider than
    // the area keeps its left edge in view.
    place.setX(std::max(area.left(), std::min(place.x(), area.right() + 1 - width)));
    place.setY(std::max(area.top(), std::min(place.y(), area.bottom() + 1 - height)));
    if (place != window->pos()) window->move(place);
}

void PressOnEscape(QWidget* window, QAbstractButton* button) {
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    escape->setContext(Qt::WindowShortcut);
    // The button is the connection's context, so the connection ends with it and the captured
    // pointer is not used after that.
    QObject::connect(escape, &QShortcut::activated, button, [button] {
        if (button->isVisible() && button->isEnabled()) button->click();
    });
}

void FitDownScaleToScreen(QWidget* window, double designHeightTwips, double tightestRowTwips) {
    window->setProperty(FitHeightTwipsProperty, designHeightTwips);
    window->setProperty(TightestRowTwipsProperty, tightestRowTwips);
}

void SetOneLineControlTwips(QWidget* window, double twips) {
    window->setProperty(OneLineControlTwipsProperty, twips);
}

void PlaceInTwips(QWidget* widget, const QWidget* measure, double left, double top, double width,
                  double height) {
    // The scale comes from the window of `measure`, not of `widget`, so a control can be sized for
    // a window other than its own.
    const TwipScale scale = TwipScaleOf(measure);
    widget->setGeometry(scale.PixelsX(left), scale.PixelsY(top), scale.PixelsX(width), scale.PixelsY(height));
}

QSize TwipsToPixelSize(const QWidget* measure, double width, double height) {
    const TwipScale scale = TwipScaleOf(measure);
    return QSize(scale.PixelsX(width), scale.PixelsY(height));
}

QSize WindowSizeForClientTwips(const QWidget* window, double width, double height) {
    QSize size = TwipsToPixelSize(window, width, height);
    if (const auto* main = qobject_cast<const QMainWindow*>(window))
        if (const QWidget* bar = main->menuWidget(); bar && !bar->isHidden())
            size.rheight() += bar->sizeHint().height();
    return size;
}

double ScreenWidthTwips(const QWidget* window) {
    const QScreen* s = ScreenOf(window);
    return TwipScaleOf(window).TwipsX(s ? s->availableGeometry().width() : 1024);
}

double ScreenHeightTwips(const QWidget* window) {
    const QScreen* s = ScreenOf(window);
    return TwipScaleOf(window).TwipsY(s ? s->availableGeometry().height() : 768);
}

void CentreOnPrimaryScreen(QWidget* window, QSize size) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Centres by the given size, not the window's current one: in an area 1000 wide, a width
        // of 600 leaves 200 on the left.
        window->move(area.left() + (area.width() - size.width()) / 2,
                     area.top() + (area.height() - size.height()) / 2);
    }
}

}  // namespace kestov
