// The draft-printing window; the printing itself is DraftPrinting's.
#include "results/qt/frmPrinting.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "data/KestovState.h"
#include "platform/qt/QtPrinter.h"
#include "platform/qt/WindowPlacement.h"
#include "results/DraftPrinting.h"

namespace kestov {

namespace {

// Gathers the reduction and the page orientation and hands them to PrintDraftCopy with a printer
// made for that one print. The constructor builds the controls, connects the buttons and ends with
// Form_Load, which centres and titles the window. The settings live only in the controls: closing
// deletes the window, TheWindow becomes null, and the next opening starts again from 80 and
// portrait.
QPointer<frmPrinting> TheWindow;

}  // namespace

// printerFactory_ starts with a factory for QtPrinter, so a print needs no earlier
// SetPrinterFactory; a factory set later is used from the next print on.
frmPrinting::frmPrinting(KestovState& state, QWidget* parent)
    : QWidget(parent, Qt::Window),
      state_(state),
      printerFactory_([] { return std::make_unique<QtPrinter>(); }) {
    setObjectName("frmPrinting");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Kestov - Options for Draft Printing");
    // The window's controls are laid out for an 8-point font; the reduction's explanation fills its
    // label. Its option buttons, 255 twips high, are its one-line controls.
    QFont smallFont = font();
    smallFont.setPointSizeF(DesktopPoints(8));
    // Set before the child controls are created so that they inherit it; the reduction label and
    // the print button get sizes of their own afterwards.
    setFont(smallFont);
    SetOneLineControlTwips(this, 255);
    setFixedSize(TwipsToPixelSize(this, 4725, 4875));

    frmReduction = Place(new QGroupBox("Reduction", this), "frmReduction", this, 120, 240, 4455, 975);
    lblReduction =
        Place(new QLabel("Specify a number for how much reduction you want in the printed output.  100 = "
                         "full size; less than 100 is reduced-size print.",
                         frmReduction),
              "lblReduction", frmReduction, 240, 240, 3255, 615);
    lblReduction->setWordWrap(true);
    lblReduction->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Starting from the label's own font changes only the size and keeps the family.
    QFont labelFont = lblReduction->font();
    labelFont.setPointSizeF(DesktopPoints(7.5));
    lblReduction->setFont(labelFont);
    txtReduction =
        Place(new QLineEdit("80", frmReduction), "txtReduction", frmReduction, 3720, 360, 615, 375);
    txtReduction->setAlignment(Qt::AlignCenter);

    frameOrientation =
        Place(new QGroupBox("Page Orientation", this), "frameOrientation", this, 120, 1440, 4455, 855);
    // The two option buttons share frameOrientation as parent, which makes them exclusive:
    // checking one clears the other, so optPortrait alone tells the orientation.
    optPortrait = Place(new QRadioButton("Portrait", frameOrientation), "optPortrait", frameOrientation, 240,
                        360, 1095, 255);
    optLandscape = Place(new QRadioButton("Landscape", frameOrientation), "optLandscape", frameOrientation,
                         1920, 360, 1815, 255);
    optPortrait->setChecked(true);

    cmdSwitchPrinters =
        Place(new QPushButton("&Switch printers", this), "cmdSwitchPrinters", this, 360, 2640, 1935, 735);
    cmdExit = Place(new QPushButton("E&xit this menu", this), "cmdExit", this, 2520, 2640, 1935, 735);
    cmdPrint = Place(new QPushButton("&Print draft output for the current file", this), "cmdPrint", this, 360,
                     3720, 4095, 735);
    QFont printFont("MS Sans Serif");
    printFont.setPointSizeF(DesktopPoints(9.75));
    cmdPrint->setFont(printFont);

    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    PressOnEscape(this, cmdExit);
    connect(cmdSwitchPrinters, &QPushButton::clicked, this, [this] { cmdSwitchPrinters_Click(); });

    Form_Load();
}

frmPrinting::~frmPrinting() = default;

frmPrinting* frmPrinting::Main(KestovState& state, QWidget* parent) {
    // A window closed by the user is gone (it is deleted on close): the next opening loads afresh.
    return ShowTheOnlyWindow(TheWindow, state, parent);
}

frmPrinting* frmPrinting::Instance() { return OpenWindowOrNull(TheWindow); }

void frmPrinting::Form_Load() {
    CentreOnPrimaryScreen(this, size());
    setWindowTitle(QString::fromStdString(DraftPrintingCaption()));
}

void frmPrinting::cmdPrint_Click() {
    // The factory runs at each click and the printer is destroyed when the method returns. The
    // result is dereferenced at once, so a factory must return a printer, not null.
    std::unique_ptr<Printer> printer = printerFactory_();
    // The reduction goes over as typed, with no check here; false for the last argument means
    // landscape was chosen.
    PrintDraftCopy(state_, *printer, txtReduction->text().toStdString(), optPortrait->isChecked());
}

void frmPrinting::cmdExit_Click() { close(); }

void frmPrinting::cmdSwitchPrinters_Click() { SwitchPrinters(state_.UI()); }

}  // namespace kestov
