// The separate-values window: its controls in their design places, opening it for a learner
// window, and its four buttons.
#include "learners/gradual/qt/frmInitialRankings.h"

#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "data/KestovState.h"
#include "learners/gradual/qt/GradualLearnerForm.h"
#include "platform/qt/WindowPlacement.h"
#include "platform/qt/WrappingPushButton.h"

namespace kestov {

namespace {

// The one instance is created by the first Main and afterwards only hidden, so its controls and
// form_ outlive a closing. The QPointer becomes null if the widget is ever destroyed, and the next
// Main then builds a new one.
QPointer<frmInitialRankings> TheWindow;

// In twips, 1440 to the inch: at 96 dots per inch a pixel is 15 twips, which gives 296 by 264
// pixels.
constexpr double WindowWidth = 4440, WindowHeight = 3960;

}  // namespace

// Without a parent the window does not die with the learner window that opened it, which is why
// the opener is held in a QPointer.
frmInitialRankings::frmInitialRankings()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("frmInitialRankings");
    setWindowTitle("Customize Initial Constraint Rankings");
    auto label = [this](const char* name, const char* caption) {
        auto* l = new QLabel(QString::fromUtf8(caption), this);
        l->setObjectName(name);
        l->setWordWrap(true);
        return l;
    };
    auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(name);
        return b;
    };
    // The Revert captions take two lines in their buttons.
    auto wrappingButton = [this](const char* name, const char* caption) -> QPushButton* {
        auto* b = new WrappingPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(name);
        return b;
    };
    auto box = [this](const char* name) {
        // The text is only a placeholder: Main calls ShowForm before the window appears, and that
        // overwrites it from form_.
        auto* b = new QLineEdit("100", this);
        b->setObjectName(name);
        b->setAlignment(Qt::AlignRight);
        return b;
    };
    Label1 = label("Label1", "Markedness constraints");
    Label2 = label("Label2", "Faithfulness constraints");
    txtMark = box("txtMark");
    txtFaith = box("txtFaith");
    cmdRevertMark = wrappingButton("cmdRevertMark", "Revert to default for &markedness");
    cmdRevertFaith = wrappingButton("cmdRevertFaith", "Revert to default for &faithfulness");
    Label3 = label("Label3", "Initial constraint ranking =");
    QFont bold = Label3->font();
    bold.setPointSizeF(DesktopPoints(9.75));
    bold.setBold(true);
    Label3->setFont(bold);
    Label4 =
        label("Label4",
              "the ranking value that each constraint starts out with; the learning algorithm modifies these "
              "values to achieve a better fit to the data.");
    cmdOK = button("cmdOK", "OK");
    cmdOK->setDefault(true);
    cmdCancel = button("cmdCancel", "Cancel");

    auto place = [this](QWidget* w, double left, double top, double width, double height) {
        PlaceInTwips(w, this, left, top, width, height);
    };
    // No layout manages the controls; they stand at fixed places, so the size is fixed too.
    setFixedSize(TwipsToPixelSize(this, WindowWidth, WindowHeight));
    place(Label1, 240, 120, 2040, 285);
    place(Label2, 2520, 120, 1800, 285);
    place(txtMark, 720, 480, 1215, 285);
    place(txtFaith, 3000, 480, 1215, 285);
    place(cmdRevertMark, 360, 960, 1575, 615);
    place(cmdRevertFaith, 2640, 960, 1575, 615);
    place(Label3, 360, 1800, 2160, 495);
    place(Label4, 360, 2400, 2160, 1335);
    place(cmdOK, 2640, 2160, 1575, 495);
    place(cmdCancel, 2640, 2880, 1575, 495);

    // textEdited fires for the user's typing but not for setText, so ShowForm does not write back
    // into form_. Keeping form_ current matters for the Revert buttons: they redraw both boxes
    // from it, and text typed in the other box would otherwise be lost.
    connect(txtMark, &QLineEdit::textEdited, this,
            [this](const QString& t) { form_.txtMark = t.toStdString(); });
    connect(txtFaith, &QLineEdit::textEdited, this,
            [this](const QString& t) { form_.txtFaith = t.toStdString(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdRevertMark, &QPushButton::clicked, this, [this] { cmdRevertMark_Click(); });
    connect(cmdRevertFaith, &QPushButton::clicked, this, [this] { cmdRevertFaith_Click(); });
}

frmInitialRankings::~frmInitialRankings() = default;

frmInitialRankings* frmInitialRankings::Main(KestovState& state, GradualLearnerForm* opener) {
    if (!TheWindow) TheWindow = new frmInitialRankings();
    frmInitialRankings* w = TheWindow.data();
    // Set at every call, even when the window is already showing, so the latest opener is the one
    // that OK writes to.
    w->state_ = &state;
    w->opener_ = opener;
    // Must be read before show(). A hidden window counts as not loaded, so it is centred again and
    // its form opened as a fresh one.
    const bool loaded = w->isVisible();
    if (!loaded) w->Form_Load();
    OpenInitialRankingsForm(state, w->form_, loaded);
    w->ShowForm();
    w->show();
    w->raise();
    return w;
}

frmInitialRankings* frmInitialRankings::Instance() { return OpenWindowOrNull(TheWindow); }

void frmInitialRankings::Form_Load() { CentreOnPrimaryScreen(this, size()); }

void frmInitialRankings::ShowForm() {
    setWindowTitle(QString::fromStdString(form_.Caption));
    txtMark->setText(QString::fromStdString(form_.txtMark));
    txtFaith->setText(QString::fromStdString(form_.txtFaith));
}

void frmInitialRankings::cmdOK_Click() {
    if (!state_) return;
    // Read from the boxes again, because text set by code does not reach form_ through textEdited.
    form_.txtMark = txtMark->text().toStdString();
    form_.txtFaith = txtFaith->text().toStdString();
    // Null when the learner window has been destroyed meanwhile; the core then gets null for both
    // the learner and its controls.
    GradualLearnerForm* opener = opener_.data();
    // A refusal leaves the window open with the typed text still in place.
    if (!InitialRankingsForm_OK(*state_, form_, opener ? &opener->Learner() : nullptr,
                                opener ? &opener->WindowControls() : nullptr))
        return;
    if (opener) opener->SyncFromState();
    hide();
}

// Changes form_ and the boxes only; the learner is not touched until OK.
void frmInitialRankings::cmdRevertMark_Click() {
    InitialRankingsForm_RevertMark(form_);
    ShowForm();
}

void frmInitialRankings::cmdRevertFaith_Click() {
    InitialRankingsForm_RevertFaith(form_);
    ShowForm();
}

void frmInitialRankings::cmdCancel_Click() { hide(); }

void frmInitialRankings::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        cmdCancel_Click();
        return;
    }
    // Qt gives a default button its Enter key only inside a QDialog, and this is a plain QWidget,
    // so Enter is passed to OK here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        cmdOK_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace kestov
