// The Hasse diagram viewer window.
#include "arguments/qt/frmHasse.h"

#include <QAction>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <algorithm>
#include <cstdlib>

#include "arguments/HasseMenu.h"
#include "data/KestovState.h"
#include "platform/qt/WindowPlacement.h"

namespace kestov {

namespace {

// Shows the drawn diagram in a window that is kept and reused between viewings. The host asks
// whether there is something to show, creates the window on first use, and reloads the picture
// before showing it. Sizes are computed in twips by the geometry functions and converted to pixels
// when applied. The label keeps the unscaled picture, so the fit and original size commands can
// alternate without reading the file again.
constexpr double DesignWidth = 4680, DesignHeight = 3195;  // twips

}  // namespace

frmHasse::frmHasse(KestovState& state, QWidget* parent) : QMainWindow(parent), state_(state) {
    setObjectName("frmHasse");
    // The host owns the window through a unique_ptr and shows it again after a close. If Qt
    // deleted it on closing, that pointer would dangle.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* central = new QWidget(this);
    central->setObjectName("centralArea");
    setCentralWidget(central);
    imgHasse = new QLabel(central);
    imgHasse->setObjectName("imgHasse");

    mnuView = menuBar()->addMenu("&View");
    mnuView->setObjectName("mnuView");
    // With a null menu the action goes straight onto the menu bar, as for the close and exit
    // commands.
    auto item = [this](QMenu* menu, const char* name, const char* caption) {
        QAction* action = menu ? menu->addAction(caption) : menuBar()->addAction(caption);
        action->setObjectName(name);
        return action;
    };
    mnuShrink = item(mnuView, "mnuShrink", "&Fit image to screen");
    mnuOriginalSize = item(mnuView, "mnuOriginalSize", "View image at &original size");
    // Only one of the two size commands is visible at a time, and each click swaps them. A picture
    // starts at its own size, so fitting is offered first.
    mnuOriginalSize->setVisible(false);
    mnuPaint = item(mnuView, "mnuPaint", "View image in the image &viewer");
    mnuClose = item(nullptr, "mnuClose", "&Close this window");
    mnuExit = item(nullptr, "mnuExit", "E&xit Kestov");
    connect(mnuShrink, &QAction::triggered, this, [this] { mnuShrink_Click(); });
    connect(mnuOriginalSize, &QAction::triggered, this, [this] { mnuOriginalSize_Click(); });
    connect(mnuPaint, &QAction::triggered, this, [this] { mnuPaint_Click(); });
    connect(mnuClose, &QAction::triggered, this, [this] { mnuClose_Click(); });
    connect(mnuExit, &QAction::triggered, this, [this] { mnuExit_Click(); });

    // However small the picture, the window is wide enough to show every item of its menu bar.
    setMinimumWidth(menuBar()->sizeHint().width());
    resize(TwipsToPixelSize(this, DesignWidth, DesignHeight));
}

double frmHasse::ScreenWidthTwips() const { return kestov::ScreenWidthTwips(this); }

double frmHasse::ScreenHeightTwips() const { return kestov::ScreenHeightTwips(this); }

void frmHasse::ApplyGeometry(double windowLeft, double windowTop, double windowWidth, double windowHeight,
                             double imageLeft, double imageTop, double imageWidth, double imageHeight) {
    const TwipScale scale = TwipScaleOf(this);
    const QSize size = TwipsToPixelSize(this, windowWidth, windowHeight);
    // The minimum width can make the window wider than requested. If 300 pixels are asked for and
    // 400 result, the move below shifts the left edge 100 further left.
    resize(size);
    // A window kept wider than the picture needs for its menu bar keeps its right edge in place.
    move(scale.PixelsX(windowLeft) - (width() - size.width()), scale.PixelsY(windowTop));
    // Runs after the resize and the move, as it corrects the position they produced.
    KeepInsideScreen(this);
    PlaceInTwips(imgHasse, this, imageLeft, imageTop, imageWidth, imageHeight);
}

void frmHasse::Form_Load() {
    // Every load starts from the window's design state.
    setWindowTitle(QString::fromStdString(HasseWindowCaption()));
    // Cleared before the early returns below, so a failed load cannot leave the flag of an earlier
    // picture standing.
    hasPicture_ = false;
    imgHasse->clear();
    imgHasse->setScaledContents(false);
    imgHasse->setGeometry(0, 0, 0, 0);
    mnuShrink->setVisible(true);
    mnuOriginalSize->setVisible(false);
    resize(TwipsToPixelSize(this, DesignWidth, DesignHeight));
    const std::string path = HassePictureToShow(state_);
    // The user has already been told why there is no picture, so no second message is given.
    if (path.empty()) return;
    QImageReader reader(QString::fromStdString(path));
    const QImage image = reader.read();
    if (image.isNull()) {
        // A picture that cannot be read (or a Qt without GIF support) is told, naming both files.
        ReportHassePictureError(state_);
        return;
    }
    imgHasse->setScaledContents(false);
    imgHasse->setPixmap(QPixmap::fromImage(image));
    hasPicture_ = true;
    // The picture's size is in pixels and the geometry functions work in twips. At 15 twips per
    // pixel, a 400 by 300 picture is 6000 by 4500, which gives a window of 6500 by 5300.
    const TwipScale scale = TwipScaleOf(this);
    const HasseViewerGeometry g =
        OriginalSizeGeometry(scale.TwipsX(image.width()), scale.TwipsY(image.height()), ScreenWidthTwips());
    ApplyGeometry(g.WindowLeft, g.WindowTop, g.WindowWidth, g.WindowHeight, g.ImageLeft, g.ImageTop,
                  g.ImageWidth, g.ImageHeight);
}

void frmHasse::mnuShrink_Click() {
    const TwipScale scale = TwipScaleOf(this);
    // Starts from the window's present size, including any resizing by the user, not from the
    // picture's. A window of 6500 by 12000 on a screen 10800 high is cut to 10600, and the image
    // becomes 6000 by 10000. Proportions are not preserved.
    const HasseViewerGeometry g = FitToScreenGeometry(scale.TwipsX(width()), scale.TwipsY(height()),
                                                      ScreenWidthTwips(), ScreenHeightTwips());
    imgHasse->setScaledContents(true);
    // The margins taken off a very small window can leave a negative image size, which is raised
    // to zero here.
    ApplyGeometry(g.WindowLeft, g.WindowTop, g.WindowWidth, g.WindowHeight, g.ImageLeft, g.ImageTop,
                  std::max(g.ImageWidth, 0.0), std::max(g.ImageHeight, 0.0));
    mnuOriginalSize->setVisible(true);
    mnuShrink->setVisible(false);
}

void frmHasse::mnuOriginalSize_Click() {
    imgHasse->setScaledContents(false);
    // Scaled contents change only how the label paints. Its pixmap still has the loaded
    // dimensions, so the original size can be recovered from it.
    const QPixmap picture = imgHasse->pixmap();
    const TwipScale scale = TwipScaleOf(this);
    const HasseViewerGeometry g = OriginalSizeGeometry(scale.TwipsX(picture.width()),
                                                       scale.TwipsY(picture.height()), ScreenWidthTwips());
    ApplyGeometry(g.WindowLeft, g.WindowTop, g.WindowWidth, g.WindowHeight, g.ImageLeft, g.ImageTop,
                  g.ImageWidth, g.ImageHeight);
    mnuOriginalSize->setVisible(false);
    mnuShrink->setVisible(true);
}

void frmHasse::mnuPaint_Click() { ViewHasseWithPaint(state_); }

void frmHasse::mnuClose_Click() { close(); }

void frmHasse::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    KeepInsideScreen(this);
}

// Escape with a modifier held, like every other key, goes to the base class.
void frmHasse::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        mnuClose_Click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void frmHasse::mnuExit_Click() { ExitFromHasseViewer(state_); }

void HasseViewerHost::mnuViewHasseDiagram_Click() {
    if (!ViewHasseDiagram(state_)) {
        // There is nothing to show now: a viewer left open shows no current picture either.
        CloseViewer();
        return;
    }
    // Created on the first successful request and without a parent, then kept. Closing only hides
    // it, so Viewer() stays non-null afterwards.
    if (!viewer_) viewer_ = std::make_unique<frmHasse>(state_);
    // The picture is loaded afresh every time, so a viewer left open shows the last drawing too.
    viewer_->Form_Load();
    viewer_->show();
    // Showing a window that is already visible does not bring it forward, so it is raised as well.
    viewer_->raise();
}

void HasseViewerHost::mnuEditHasseTextFile_Click() {
    CloseViewer();
    EditHasseTextFile(state_);
}

void HasseViewerHost::mnuReplotHasse_Click() { ReplotHasse(state_); }

void HasseViewerHost::CloseViewer() {
    // A viewer that was never created or is already hidden is left alone, so callers need not
    // check first.
    if (viewer_ && viewer_->isVisible()) viewer_->close();
}

}  // namespace kestov
