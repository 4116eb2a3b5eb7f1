// The printer of draft printing on Qt Print Support: the system's default printer, or a PDF file.
#pragma once

#include <QFont>
#include <memory>
#include <string>

#include "platform/Printer.h"

class QPainter;
class QPrinter;

namespace kestov {

class QtPrinter : public Printer {
  public:
    // The system's default printer.
    QtPrinter();
    // A PDF file at `pdfPath` instead of a printer.
    explicit QtPrinter(const std::string& pdfPath);
    ~QtPrinter() override;
    QtPrinter(const QtPrinter&) = delete;
    QtPrinter& operator=(const QtPrinter&) = delete;

    void SetZoom(long percent) override;
    void SetOrientation(int orientation) override;
    int Orientation() const override;
    double TextHeight() const override;
    void PrintTextAt(double x, double y, const std::string& text) override;
    void NewPage() override;
    void EndDoc() override;
    void KillDoc() override;
    std::string DeviceName() const override;

  private:
    void UseDefaultFont();
    // Begins the document on the first thing printed; a printer that cannot begin is a device error.
    void BeginIfNeeded();
    void ApplyScale();

    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    QFont font_;  // sized in twips, the painter's units
    long zoom_ = 100;
};

}  // namespace kestov
