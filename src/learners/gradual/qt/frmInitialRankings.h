// frmInitialRankings, the small modeless window in which the user types separate starting values
// for Markedness and Faithfulness constraints for the learner window that opened it. It has no
// close box: OK (with two numbers) or Cancel closes it.
#pragma once

#include <QPointer>
#include <QWidget>

#include "learners/gradual/InitialValues.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kestov {

struct KestovState;
class GradualLearnerForm;

class frmInitialRankings : public QWidget {
    Q_OBJECT

  public:
    // Shows the one window for `opener`, loading it first when it is not loaded.
    static frmInitialRankings* Main(KestovState& state, GradualLearnerForm* opener);
    // The window while it is shown, or nullptr.
    static frmInitialRankings* Instance();

    ~frmInitialRankings() override;

    void Form_Load();
    void cmdOK_Click();
    void cmdRevertMark_Click();
    void cmdRevertFaith_Click();
    void cmdCancel_Click();

    GradualLearnerForm* Opener() const { return opener_.data(); }

    // The controls, under their Kestov names.
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
    QLineEdit *txtMark = nullptr, *txtFaith = nullptr;
    QPushButton *cmdRevertMark = nullptr, *cmdRevertFaith = nullptr, *cmdOK = nullptr, *cmdCancel = nullptr;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    frmInitialRankings();
    void ShowForm();

    KestovState* state_ = nullptr;
    QPointer<GradualLearnerForm> opener_;
    InitialRankingsForm form_;
};

}  // namespace kestov
