// frmHasse, the Hasse diagram viewer: the last GIF picture of the Hasse diagram at its own size
// against the top right corner of the screen, stretched to the screen on request, handed to the
// graphics program on request. Modeless; the main window creates and shows it.
#pragma once

#include <QMainWindow>
#include <memory>

class QAction;
class QLabel;
class QMenu;

namespace kestov {

struct KestovState;

class frmHasse : public QMainWindow {
    Q_OBJECT

  public:
    // The window works on the main window's state (files, locations, the user interface).
    explicit frmHasse(KestovState& state, QWidget* parent = nullptr);

    // Sets the caption and loads the picture, explaining when there is none; without a picture the
    // window keeps its designed size, empty.
    void Form_Load();

    void mnuShrink_Click();
    void mnuOriginalSize_Click();
    void mnuPaint_Click();
    void mnuClose_Click();
    [[noreturn]] void mnuExit_Click();

    // True when a picture was loaded.
    bool HasPicture() const { return hasPicture_; }

    QLabel* imgHasse = nullptr;
    QMenu* mnuView = nullptr;
    QAction *mnuShrink = nullptr, *mnuOriginalSize = nullptr, *mnuPaint = nullptr, *mnuClose = nullptr,
            *mnuExit = nullptr;

  protected:
    // Once the window has its frame, it is kept inside the screen's available area.
    void showEvent(QShowEvent* event) override;
    // Escape closes the window, as "&Close this window" does.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // Places the window and the image from twips.
    void ApplyGeometry(double windowLeft, double windowTop, double windowWidth, double windowHeight,
                       double imageLeft, double imageTop, double imageWidth, double imageHeight);
    double ScreenWidthTwips() const;
    double ScreenHeightTwips() const;

    KestovState& state_;
    bool hasPicture_ = false;
};

// The Hasse menu of the main window with the viewer it shows: the main window keeps one and calls
// it from its handlers.
class HasseViewerHost {
  public:
    explicit HasseViewerHost(KestovState& state) : state_(state) {}

    // "View Hasse diagram" (and the View menu's "View Hasse diagram of rankings"): the warnings,
    // then the viewer, loaded afresh even when it is open already; when there is nothing to show,
    // an open viewer is closed.
    void mnuViewHasseDiagram_Click();
    // "Edit the source file underlying Hasse diagram": closes the viewer, then opens the file.
    void mnuEditHasseTextFile_Click();
    // "Replot Hasse diagram from altered source file".
    void mnuReplotHasse_Click();
    // Closes the viewer when it is open (the main window's return to the main menu does this).
    void CloseViewer();

    // The viewer, once it has been shown; nullptr before.
    frmHasse* Viewer() const { return viewer_.get(); }

  private:
    KestovState& state_;
    std::unique_ptr<frmHasse> viewer_;
};

}  // namespace kestov
