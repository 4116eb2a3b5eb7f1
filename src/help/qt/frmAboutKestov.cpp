// The about box and its acknowledgements.
#include "help/qt/frmAboutKestov.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>

#include "data/KestovState.h"
#include "platform/qt/WindowPlacement.h"
#include "settings/VersionAndFileNames.h"

namespace kestov {

namespace {

// Builds and runs the single about box. The constructor lays out a fixed-size window, connects its
// controls and then has Form_Load fill in the text. Closing deletes the window, and this QPointer
// then becomes null by itself, so Main and Instance do not meet a dangling pointer. Button clicks
// arrive as signals; clicks on the picture come through the event filter, because a QLabel has no
// clicked signal.
QPointer<frmAboutKestov> TheWindow;

const std::string LF = "\n";
// Has to stay above CitationRequest and Citation: they are built from it at start-up, in the order
// of their definitions.
const std::string Version = KestovVersion;
// Kestov has no web page: the citation names what comes with the program instead.
const std::string WebAddress = "described in the README that comes with it and in its manual";

// The description's first sentence says what Kestov is; the second names who made it.
const std::string Description =
    std::string(
        "Kestov is a workbench for constraint ranking, ranking arguments, factorial typology and the "
        "learning of stochastic and weighted grammars") +
    " " + "in Optimality Theory." + "  " +
    "Kestov was written by the Kestov developers, building on the free software named under "
    "Acknowledgments.";
const std::string CitationRequest =
    "If you use Kestov " + Version + " in verifying a published analysis, you may cite it as follows:";
const std::string Citation =
    "The Kestov developers (2013) \"Kestov " + Version + ",\" software package, " + WebAddress + ".";

// Each is what Kestov stands on and what it does for Kestov.
const char* const Acknowledgements[5][2] = {
    {"the Qt toolkit", "the windows, menus and printing"},
    {"Graphviz", "drawing the Hasse diagrams"},
    {"LibreOffice", "reading spreadsheet workbooks"},
    {"GoogleTest and Google Benchmark", "the tests and the speed measurements"},
    {"Praat and R", "the file formats that the exports follow"},
};

}  // namespace

// Drawn rather than stored as an image file; desktop/kestov.svg is the same picture for the desktop.
QPixmap KestovIcon() {
    // A QPixmap needs the Qt application object, so this cannot run before that object is made.
    QPixmap icon(32, 32);
    // A new pixmap's contents are undefined, so the margin around the blue square has to be
    // painted too.
    icon.fill(Qt::white);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0, 64, 128));
    // Without an outline the square spans 2 to 30 on both axes, which leaves a white margin of 2
    // pixels on each side.
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(2, 2, 28, 28, 5, 5);
    // Text is drawn with the pen, not the brush, so the pen switched off above must be set again
    // or the letter would not appear.
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    // A size in pixels, not points, keeps the letter in proportion to the 32-pixel picture at any
    // screen resolution.
    font.setPixelSize(20);
    painter.setFont(font);
    painter.drawText(QRect(2, 2, 28, 28), Qt::AlignCenter, "K");
    return icon;
}

namespace {

// The Window colour serves labels and the window, the Button colour serves push buttons. A child
// widget does not fill its own background unless autoFillBackground is on.
void MakeWhite(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Button, Qt::white);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

}  // namespace

// Qt::Window keeps this a separate window even when it has a parent. Only a reference to the state
// is held, so the state must outlive the window.
frmAboutKestov::frmAboutKestov(KestovState& state, QWidget* parent)
    : QWidget(parent, Qt::Window), state_(state) {
    setObjectName("frmAboutKestov");
    // Qt puts the deletion off to the event loop, so a handler that calls close() can still return
    // through this object. The object has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    // The measures are in twips, 1440 to the inch: 6840 is 4.75 inches.
    setFixedSize(TwipsToPixelSize(this, 6840, 3225));
    MakeWhite(this);
    const QPixmap icon = KestovIcon();
    setWindowIcon(icon);

    Label1 = Place(new QLabel(this), "Label1", this, 240, 240, 6255, 2055);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    MakeWhite(Label1);
    cmdAcknowledgements =
        Place(new QPushButton("&Acknowledgments", this), "cmdAcknowledgements", this, 1320, 2640, 1935, 375);
    Picture1 = Place(new QLabel(this), "Picture1", this, 3600, 2640, 495, 495);
    Picture1->setPixmap(icon);
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    MakeWhite(Picture1);
    // Mouse events of the label pass through eventFilter first; without this a click on the
    // picture would do nothing.
    Picture1->installEventFilter(this);
    cmdOK = Place(new QPushButton("&Close", this), "cmdOK", this, 4320, 2640, 1335, 375);
    MakeWhite(cmdOK);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    // A plain QWidget, unlike a QDialog, does not react to Escape by itself.
    PressOnEscape(this, cmdOK);
    connect(cmdAcknowledgements, &QPushButton::clicked, this, [this] { cmdAcknowledgements_Click(); });

    // Comes last because it writes to Label1 and centres the window by the size fixed above.
    Form_Load();
}

frmAboutKestov::~frmAboutKestov() = default;

frmAboutKestov* frmAboutKestov::Main(KestovState& state, QWidget* parent) {
    // A box closed is gone (it is deleted on close): the next About item loads it afresh.
    return ShowTheOnlyWindow(TheWindow, state, parent);
}

frmAboutKestov* frmAboutKestov::Instance() { return OpenWindowOrNull(TheWindow); }

void frmAboutKestov::Form_Load() {
    CentreOnPrimaryScreen(this, size());
    setWindowTitle(QString::fromStdString("Kestov " + Version));
    Label1->setText(QString::fromStdString(Description + LF + LF + CitationRequest + LF + LF + Citation));
}

void frmAboutKestov::cmdOK_Click() { close(); }

void frmAboutKestov::Picture1_Click() { close(); }

void frmAboutKestov::cmdAcknowledgements_Click() {
    std::string text = "Thanks to " + LF + LF;
    // The 5 must match the number of rows in Acknowledgements; a larger bound would read past the
    // table.
    for (int k = 0; k < 5; ++k) {
        // The break goes in front of each row but the first, so the two breaks added after the
        // loop leave exactly one blank line.
        if (k > 0) text += LF;
        text += std::string("   ") + Acknowledgements[k][0] + " for " + Acknowledgements[k][1];
    }
    text += LF + LF +
            "and to all the users who have reported bugs or made suggestions concerning previous versions of "
            "Kestov.";
    state_.UI().MsgBox(text, MsgBoxButtons::OK, MsgBoxIcon::Information, "Kestov " + Version);
}

// A click on the picture is a press and a release of the left button on it.
bool frmAboutKestov::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Picture1) {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // Remembered so that a release counts only when its press was on the picture as well.
            picturePressed_ = true;
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && picturePressed_) {
            picturePressed_ = false;
            // The label keeps receiving the mouse while the button is held, so the release may lie
            // outside it. A release at (-3, 10) leaves the box open, which lets the user drag off
            // to cancel.
            if (Picture1->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
                Picture1_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace kestov
