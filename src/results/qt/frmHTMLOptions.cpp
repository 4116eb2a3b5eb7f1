// The HTML shading options window; the checks and the grey scale are HTMLShading's.
#include "results/qt/frmHTMLOptions.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QPushButton>

#include "data/KestovState.h"
#include "platform/qt/WindowPlacement.h"
#include "results/HTMLShading.h"

namespace kestov {

namespace {

// Runs the window in which the user picks a shading colour by grayness or by colour code. The two
// boxes' background colours are the only record of which one counts: each change handler turns its
// own box white and the other grey, and saving reads the grayness box's background to choose
// between them. The constructor sets the starting colours, connects the handlers and only then
// loads the stored colour. TheWindow becomes null by itself when the window is deleted, so it does
// not dangle after a close.
QPointer<frmHTMLOptions> TheWindow;

// White is a marker as well as a colour: HasWhiteBackground tests for exactly this value, so the
// box that counts must be painted with this constant.
const QColor White(255, 255, 255);
const QColor Grey(224, 224, 224);

// The box's palette can only be read in place, so the change is made on a copy and handed back
// with setPalette.
void SetBackground(QLineEdit* box, const QColor& colour) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colour);
    box->setPalette(palette);
}

bool HasWhiteBackground(const QLineEdit* box) { return box->palette().color(QPalette::Base) == White; }

}  // namespace

frmHTMLOptions::frmHTMLOptions(KestovState& state, QWidget* parent)
    : QWidget(parent, Qt::Window), state_(state) {
    setObjectName("frmHTMLOptions");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("HTML Options");
    setFixedSize(TwipsToPixelSize(this, 7500, 3705));

    Label1 = Place(
        new QLabel("Pick how dark you want shading in HTML (Web page) tableaux to be.  1 = white, 100 = "
                   "black.",
                   this),
        "Label1", this, 600, 360, 6495, 375);
    Label1->setWordWrap(true);
    // The starting text is set before textChanged is connected, so it does not run
    // txtGrayness_Change and make this box the one that counts.
    txtGrayness = Place(new QLineEdit(InitialGrayness, this), "txtGrayness", this, 3240, 840, 975, 375);
    txtGrayness->setAlignment(Qt::AlignCenter);
    SetBackground(txtGrayness, Grey);
    Label2 = Place(
        new QLabel("Or, enter a standard six-character HTML color code.  (Many web sites will inform you "
                   "about such codes; search on \"HTML color codes\".)",
                   this),
        "Label2", this, 600, 1320, 6495, 495);
    Label2->setWordWrap(true);
    txtHTMLColorCode = Place(new QLineEdit(this), "txtHTMLColorCode", this, 3240, 1920, 975, 375);
    txtHTMLColorCode->setAlignment(Qt::AlignCenter);
    SetBackground(txtHTMLColorCode, White);
    cmdSaveAndExit =
        Place(new QPushButton("&Save and exit", this), "cmdSaveAndExit", this, 480, 2640, 3135, 495);
    cmdExitOnly =
        Place(new QPushButton("E&xit without saving", this), "cmdExitOnly", this, 3840, 2640, 3135, 495);

    // A box's change event runs for the program's own changes too, as for typing.
    connect(txtGrayness, &QLineEdit::textChanged, this, [this] { txtGrayness_Change(); });
    connect(txtHTMLColorCode, &QLineEdit::textChanged, this, [this] { txtHTMLColorCode_Change(); });
    connect(cmdSaveAndExit, &QPushButton::clicked, this, [this] { cmdSaveAndExit_Click(); });
    connect(cmdExitOnly, &QPushButton::clicked, this, [this] { cmdExitOnly_Click(); });
    PressOnEscape(this, cmdExitOnly);  // leaves without saving

    // Comes after the connections, since the setText in Form_Load relies on
    // txtHTMLColorCode_Change being connected.
    Form_Load();
}

frmHTMLOptions::~frmHTMLOptions() = default;

frmHTMLOptions* frmHTMLOptions::Main(KestovState& state, QWidget* parent) {
    // A window closed is gone (it is deleted on close): the next opening loads afresh.
    return ShowTheOnlyWindow(TheWindow, state, parent);
}

frmHTMLOptions* frmHTMLOptions::Instance() { return OpenWindowOrNull(TheWindow); }

void frmHTMLOptions::Form_Load() {
    CentreOnPrimaryScreen(this, size());
    setWindowTitle(QString::fromStdString(HTMLOptionsCaption(state_.File)));
    // Filling the box is a change of it when it changes its text: a stored colour makes it count.
    txtHTMLColorCode->setText(QString::fromStdString(state_.HTMLShadingColor));
}

void frmHTMLOptions::txtGrayness_Change() {
    SetBackground(txtGrayness, White);
    SetBackground(txtHTMLColorCode, Grey);
}

void frmHTMLOptions::txtHTMLColorCode_Change() {
    SetBackground(txtHTMLColorCode, White);
    SetBackground(txtGrayness, Grey);
}

// Both texts are passed along with the flag that says whether grayness counts; the window closes
// only on a true result, so otherwise it stays open with the entries as typed.
void frmHTMLOptions::cmdSaveAndExit_Click() {
    if (SaveHTMLShadingChoice(state_, HasWhiteBackground(txtGrayness), txtGrayness->text().toStdString(),
                              txtHTMLColorCode->text().toStdString()))
        close();
}

void frmHTMLOptions::cmdExitOnly_Click() { close(); }

}  // namespace kestov
