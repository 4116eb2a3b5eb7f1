// A command button whose caption wraps onto several lines when it is wider than the button, as the
// command buttons Kestov's windows were designed with do.
#pragma once

#include <QPushButton>

namespace kestov {

class WrappingPushButton : public QPushButton {
  public:
    WrappingPushButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

    // The room the caption is drawn in: the button less this margin on every side.
    static constexpr int CaptionMargin = 4;
    QRect CaptionRect() const;
    // How the caption is laid out in that room.
    static constexpr int CaptionFlags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;

  protected:
    void paintEvent(QPaintEvent*) override;
};

}  // namespace kestov
