// frmHTMLOptions, the HTML shading options window: the shading colour of HTML tableaux as a grayness
// from 1 to 100 or as a six-character colour code. The box typed in last counts when saving.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kestov {

struct KestovState;

class frmHTMLOptions : public QWidget {
    Q_OBJECT

  public:
    explicit frmHTMLOptions(KestovState& state, QWidget* parent = nullptr);
    ~frmHTMLOptions() override;

    // Shows the one HTML options window, modeless, loading it first when it is not loaded.
    static frmHTMLOptions* Main(KestovState& state, QWidget* parent = nullptr);
    // The loaded window, or nullptr.
    static frmHTMLOptions* Instance();

    void Form_Load();
    void txtGrayness_Change();
    void txtHTMLColorCode_Change();
    void cmdSaveAndExit_Click();
    void cmdExitOnly_Click();

    // The controls, under their Kestov names.
    QLabel *Label1 = nullptr, *Label2 = nullptr;
    QLineEdit *txtGrayness = nullptr, *txtHTMLColorCode = nullptr;
    QPushButton *cmdSaveAndExit = nullptr, *cmdExitOnly = nullptr;

  private:
    KestovState& state_;
};

}  // namespace kestov
