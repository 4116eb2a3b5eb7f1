// The wrapping command button: the style draws the button, the caption is drawn wrapped over it.
#include "platform/qt/WrappingPushButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace kestov {

QRect WrappingPushButton::CaptionRect() const {
    return rect().adjusted(CaptionMargin, CaptionMargin, -CaptionMargin, -CaptionMargin);
}

void WrappingPushButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(CaptionRect(), CaptionFlags, caption);
}

}  // namespace kestov
