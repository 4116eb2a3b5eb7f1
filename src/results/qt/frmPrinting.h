// frmPrinting, the draft-printing window: the reduction, the page orientation and the print button
// that sends the draft output file of the current input to the default printer.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kestov {

struct KestovState;
class Printer;

class frmPrinting : public QWidget {
    Q_OBJECT

  public:
    // Makes the printer each print goes to; the default one is the system's default printer.
    using PrinterFactory = std::function<std::unique_ptr<Printer>()>;

    explicit frmPrinting(KestovState& state, QWidget* parent = nullptr);
    ~frmPrinting() override;

    // Shows the one draft-printing window, modeless, loading it first when it is not loaded.
    static frmPrinting* Main(KestovState& state, QWidget* parent = nullptr);
    // The loaded window, or nullptr.
    static frmPrinting* Instance();

    void SetPrinterFactory(PrinterFactory factory) { printerFactory_ = std::move(factory); }

    void Form_Load();
    void cmdPrint_Click();
    void cmdExit_Click();
    void cmdSwitchPrinters_Click();

    // The controls, under their Kestov names.
    QGroupBox* frmReduction = nullptr;
    QLabel* lblReduction = nullptr;
    QLineEdit* txtReduction = nullptr;
    QGroupBox* frameOrientation = nullptr;
    QRadioButton *optPortrait = nullptr, *optLandscape = nullptr;
    QPushButton *cmdSwitchPrinters = nullptr, *cmdExit = nullptr, *cmdPrint = nullptr;

  private:
    KestovState& state_;
    PrinterFactory printerFactory_;
};

}  // namespace kestov
