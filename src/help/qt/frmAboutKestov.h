// frmAboutKestov, the about box: the program and its version, what it is, how to cite it, and the
// acknowledgements. Modeless; Close or a click on the icon picture unloads it.
#pragma once

#include <QWidget>

class QLabel;
class QPixmap;
class QPushButton;

namespace kestov {

// The program's 32 x 32 icon, which the about box shows and the main window bears.
QPixmap KestovIcon();

struct KestovState;

class frmAboutKestov : public QWidget {
    Q_OBJECT

  public:
    explicit frmAboutKestov(KestovState& state, QWidget* parent = nullptr);
    ~frmAboutKestov() override;

    // Shows the one about box, modeless, loading it first when it is not loaded.
    static frmAboutKestov* Main(KestovState& state, QWidget* parent = nullptr);
    // The loaded about box, or nullptr.
    static frmAboutKestov* Instance();

    void Form_Load();
    void cmdOK_Click();
    void Picture1_Click();
    void cmdAcknowledgements_Click();

    // The controls, under their Kestov names.
    QLabel* Label1 = nullptr;
    QPushButton* cmdAcknowledgements = nullptr;
    QLabel* Picture1 = nullptr;
    QPushButton* cmdOK = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    KestovState& state_;
    bool picturePressed_ = false;
};

}  // namespace kestov
