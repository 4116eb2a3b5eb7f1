// Draft printing's printer on Qt Print Support. The painter works in twips: its transform turns a
// full-size twip into device pixels at the printer's resolution, shrunk by the zoom.
#include "platform/qt/QtPrinter.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTransform>

#include "platform/RunTimeError.h"

namespace kestov {

namespace {

// Prints text through a QPainter that is created only when the first text or page is asked for, so
// zoom and font can be settled beforehand. Positions, font size and text height are all in twips,
// and the painter's transform alone turns them into device pixels. EndDoc finishes the document
// and KillDoc aborts it; either leaves the painter inactive, so the next print call begins a new
// document.
constexpr double TwipsPerInch = 1440;
constexpr double TwipsPerPoint = 20;
constexpr double DefaultFontPoints = 10;

[[noreturn]] void ThrowDeviceError() {
    throw RunTimeError(ErrorNumber::DeviceError, DescriptionOfError(ErrorNumber::DeviceError));
}

}  // namespace

QtPrinter::QtPrinter() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) { UseDefaultFont(); }

QtPrinter::QtPrinter(const std::string& pdfPath)
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(QString::fromStdString(pdfPath));
    UseDefaultFont();
}

QtPrinter::~QtPrinter() {
    // A document still open is finished here, while the printer it draws on still exists.
    if (painter_ && painter_->isActive()) painter_->end();
}

// Draft output lines up its tableau columns with blanks, so the font is the system's fixed-pitch one.
void QtPrinter::UseDefaultFont() {
    font_ = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // pointSizeF is not positive when the font is sized in pixels; 10 points are used then.
    const double points = font_.pointSizeF() > 0 ? font_.pointSizeF() : DefaultFontPoints;
    // The pixel size is read in the painter's units, so a 10-point font becomes 200 twips.
    font_.setPixelSize(static_cast<int>(points * TwipsPerPoint + 0.5));
}

void QtPrinter::SetZoom(long percent) {
    zoom_ = percent;
    // Without an active document the zoom is only stored, and BeginIfNeeded applies it later.
    if (painter_ && painter_->isActive()) ApplyScale();
}

void QtPrinter::SetOrientation(int orientation) {
    printer_->setPageOrientation(orientation == PrinterOrientation::Landscape ? QPageLayout::Landscape
                                                                              : QPageLayout::Portrait);
}

int QtPrinter::Orientation() const {
    return printer_->pageLayout().orientation() == QPageLayout::Landscape ? PrinterOrientation::Landscape
                                                                          : PrinterOrientation::Portrait;
}

double QtPrinter::TextHeight() const { return QFontMetricsF(font_).height(); }

void QtPrinter::BeginIfNeeded() {
    if (painter_ && painter_->isActive()) return;
    // Only a native printer is checked for validity; PDF output needs no device.
    if (printer_->outputFormat() == QPrinter::NativeFormat && !printer_->isValid()) ThrowDeviceError();
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
        painter_.reset();
        ThrowDeviceError();
    }
    // A new painter starts with its own font and transform, so both are set for each document.
    painter_->setFont(font_);
    ApplyScale();
}

void QtPrinter::ApplyScale() {
    // At 600 dots per inch and 100 percent the scale is 600 / 1440, so 1440 twips cover 600
    // pixels; at 50 percent they cover 300.
    const double scale = zoom_ / 100.0 * printer_->resolution() / TwipsPerInch;
    // Replaces the earlier transform instead of combining with it, so repeated zoom changes do not
    // multiply.
    painter_->setWorldTransform(QTransform::fromScale(scale, scale));
}

void QtPrinter::PrintTextAt(double x, double y, const std::string& text) {
    BeginIfNeeded();
    // Empty text draws nothing but has already begun the document.
    if (text.empty()) return;
    const QFontMetricsF metrics(font_);
    // drawText takes the baseline, while `y` is the top of the line, so the ascent is added.
    painter_->drawText(QPointF(x, y + metrics.ascent()), QString::fromStdString(text));
}

void QtPrinter::NewPage() {
    BeginIfNeeded();
    if (!printer_->newPage()) ThrowDeviceError();
}

void QtPrinter::EndDoc() {
    if (!painter_ || !painter_->isActive()) return;  // nothing was printed
    if (!painter_->end()) ThrowDeviceError();
}

void QtPrinter::KillDoc() {
    if (!painter_ || !painter_->isActive()) return;
    // The abort comes before the painter ends, since ending it first would complete the job.
    printer_->abort();
    painter_->end();
}

std::string QtPrinter::DeviceName() const {
    const QString name = printer_->printerName();
    return (name.isEmpty() ? printer_->outputFileName() : name).toStdString();
}

}  // namespace kestov
