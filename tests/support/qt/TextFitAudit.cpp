// The text-fit audit of a window: what each kind of control needs for its text, by the font and
// style it is drawn with, against the room it has.
#include "support/qt/TextFitAudit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTextBlock>
#include <sstream>

#include "platform/qt/WrappingPushButton.h"

namespace kestov::testing {

namespace {

// Measures the controls of a shown window and describes what does not fit as lines of text.
// TextFitFaults and OpeningFaults show the window, let pending events run and hand it to a new
// Audit, which walks the child widgets and gathers its findings in faults_. Run checks places,
// texts and overlaps, while RunOpening checks the window against the screen and font heights
// against the application's font. The functions before the class work out the rectangles and sizes
// that these checks compare. An empty result means that no check found a fault.
std::string Size(QSize size) { return std::to_string(size.width()) + "x" + std::to_string(size.height()); }

std::string Rect(const QRect& r) {
    return "(" + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + Size(r.size()) + ")";
}

std::string NameOf(const QWidget* widget) {
    std::string name = widget->objectName().toStdString();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        name += " \"" + button->text().toStdString() + "\"";
    else if (const auto* label = qobject_cast<const QLabel*>(widget))
        name += " \"" + label->text().left(40).toStdString() + "\"";
    else if (const auto* box = qobject_cast<const QGroupBox*>(widget))
        name += " \"" + box->title().toStdString() + "\"";
    return name;
}

// A control of the window's own: named, not a part Qt builds inside a control, not in a menu.
bool IsControl(const QWidget* widget, const QWidget* window) {
    // A widget without an object name is passed over, so a new control is audited only once it has
    // been given one.
    const QString name = widget->objectName();
    if (name.isEmpty() || name.startsWith("qt_") || widget->isWindow()) return false;
    // The walk starts at the widget itself, so a menu bar or menu is left out along with
    // everything inside it.
    for (const QWidget* w = widget; w && w != window; w = w->parentWidget())
        if (qobject_cast<const QMenuBar*>(w) || qobject_cast<const QMenu*>(w)) return false;
    return widget->isVisibleTo(window);
}

// A command button: its caption and the style's margins, without the style's least width for a
// captioned button (that is the look of a short caption, not room for the text).
QSize PushButtonNeeds(const QPushButton* button) {
    // option.text stays empty, so a style that gives captioned buttons a least width sees no
    // caption here. The caption's size reaches the style through the `text` argument instead.
    QStyleOptionButton option;
    option.initFrom(button);
    option.features = QStyleOptionButton::None;
    if (button->isFlat()) option.features |= QStyleOptionButton::Flat;
    if (button->autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
    if (button->isDefault()) option.features |= QStyleOptionButton::DefaultButton;
    // With TextShowMnemonic the "&" that marks a shortcut takes no width: "&Save" is measured as
    // "Save".
    const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
    return button->style()->sizeFromContents(QStyle::CT_PushButton, &option, text, button);
}

// The room a label draws its text in: its contents less its margin and, on the aligned sides, its indent.
QRect LabelRoom(const QLabel* label) {
    QRect room = label->contentsRect();
    const int margin = label->margin();
    room.adjust(margin, margin, -margin, -margin);
    int indent = label->indent();
    // A negative indent asks for the label's automatic one: half the width of an "x" when there is
    // a frame (7 px gives 3), otherwise none.
    if (indent < 0) indent = label->frameWidth() > 0 ? label->fontMetrics().horizontalAdvance('x') / 2 : 0;
    const Qt::Alignment align = label->alignment();
    if (align & Qt::AlignLeft) room.setLeft(room.left() + indent);
    if (align & Qt::AlignRight) room.setRight(room.right() - indent);
    if (align & Qt::AlignTop) room.setTop(room.top() + indent);
    if (align & Qt::AlignBottom) room.setBottom(room.bottom() - indent);
    return room;
}

// Siblings stacked above `widget` whose rectangles cross `area` (in the parent's coordinates).
std::vector<const QWidget*> CoveringSiblings(const QWidget* widget, const QRect& area) {
    std::vector<const QWidget*> covering;
    const QWidget* parent = widget->parentWidget();
    if (!parent) return covering;
    bool above = false;
    // Qt keeps children in stacking order, lowest first, so only siblings that come after `widget`
    // in this list can hide it.
    for (const QObject* child : parent->children()) {
        if (child == widget) {
            above = true;
            continue;
        }
        const auto* sibling = qobject_cast<const QWidget*>(child);
        if (above && sibling && !sibling->isWindow() && sibling->isVisibleTo(parent) &&
            sibling->geometry().intersects(area))
            covering.push_back(sibling);
    }
    return covering;
}

// A plain box drawn around other controls (not a control that shows anything of its own).
bool IsDrawnBox(const QWidget* widget) { return widget->metaObject() == &QFrame::staticMetaObject; }

// What `widget` draws, in its parent's coordinates: a check box or option button its box and
// caption (the style centres them across the control's height), a label its text, anything else
// its whole rectangle.
QRect DrawnArea(const QWidget* widget) {
    const QRect place = widget->geometry();
    if (qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget)) {
        const QSize needs = widget->sizeHint();
        // The drawn height is centred in the control: a hint of 20 px in a control 30 px high
        // starts 5 px below its top. A control smaller than its hint is taken at its own size.
        const int height = std::min(needs.height(), place.height());
        const int top = place.top() + (place.height() - height) / 2;
        const int width = std::min(needs.width(), place.width());
        const bool right = widget->layoutDirection() == Qt::RightToLeft;
        // QRect::right() is the last column inside the rectangle, hence the + 1. A place from 10
        // to 109 with 40 px drawn starts at 70 and ends at 109.
        return QRect(right ? place.right() - width + 1 : place.left(), top, width, height);
    }
    if (const auto* label = qobject_cast<const QLabel*>(widget); label && label->pixmap().isNull()) {
        // A framed label also draws its border, so its whole rectangle counts and not just the
        // text.
        if (label->frameShape() != QFrame::NoFrame) return place;
        const QRect room = LabelRoom(label);
        int flags = static_cast<int>(label->alignment());
        if (label->wordWrap()) flags |= Qt::TextWordWrap;
        // LabelRoom answers in the label's own coordinates; the shift by its position makes the
        // result comparable with the areas of its siblings.
        return label->fontMetrics().boundingRect(room, flags, label->text()).translated(place.topLeft());
    }
    return place;
}

// The pixel height of the font `widget` draws its text in.
int FontPixels(const QFont& font) { return QFontInfo(font).pixelSize(); }

// One object serves one run: faults_ is not cleared, so a second run would add to the first one's
// list. The window is only pointed to and must outlive the audit.
class Audit {
  public:
    explicit Audit(QWidget* window) : window_(window) {}

    std::vector<std::string> Run() {
        const QString windowName = window_->objectName();
        prefix_ = windowName.toStdString() + "/";
        QRect client = window_->rect();
        if (auto* bar = window_->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
            bar && bar->isVisibleTo(window_)) {
            // bottom() is the last row of the bar, so a bar of 24 px at the top ends at row 23 and
            // the client area begins at row 24.
            client.setTop(bar->geometry().bottom() + 1);
            CheckMenuBar(bar);
        }
        std::vector<const QWidget*> controls;
        for (QWidget* widget : window_->findChildren<QWidget*>()) {
            if (!IsControl(widget, window_)) continue;
            CheckPlace(widget, client);
            CheckText(widget);
            // Drawn boxes are checked for their place but kept out of the overlap check, as
            // controls standing on such a box would otherwise count as faults. IsDrawnBox compares
            // the exact class, so labels and other classes derived from QFrame stay in.
            if (!IsDrawnBox(widget)) controls.push_back(widget);
        }
        CheckOverlaps(controls);
        return faults_;
    }

    std::vector<std::string> RunOpening() {
        prefix_ = window_->objectName().toStdString() + "/";
        if (const QScreen* screen = window_->screen()) {
            const QRect area = screen->availableGeometry();
            // frameGeometry() includes the title bar and borders, so a window whose contents fit
            // can still be reported for its frame.
            const QRect frame = window_->frameGeometry();
            if (!area.contains(frame))
                faults_.push_back(prefix_ + "the window " + Rect(frame) +
                                  " is not inside the screen's area " + Rect(area));
        }
        const int desktop = FontPixels(QApplication::font());
        for (QWidget* widget : window_->findChildren<QWidget*>()) {
            // IsControl turns menu bars away, but their font matters here, so they are let in
            // separately. That path skips IsControl's visibility test, which is why the next line
            // makes it again.
            if (!IsControl(widget, window_) && !qobject_cast<QMenuBar*>(widget)) continue;
            if (!widget->isVisibleTo(window_) || IsDrawnBox(widget)) continue;
            const int pixels = FontPixels(widget->font());
            // Only smaller text is a fault: 13 px against a desktop font of 16 px is reported, 16
            // px or more is not.
            if (pixels < desktop)
                Fault(widget, "text is " + std::to_string(pixels) + " px high, the desktop's font " +
                                  std::to_string(desktop) + " px");
        }
        return faults_;
    }

  private:
    // The result reads like `window/name "caption": what`. prefix_ must be set before the first
    // call, as both runs do.
    void Fault(const QWidget* widget, const std::string& what) {
        faults_.push_back(prefix_ + NameOf(widget) + ": " + what);
    }

    void CheckMenuBar(QMenuBar* bar) {
        for (QAction* item : bar->actions()) {
            if (!item->isVisible() || item->isSeparator()) continue;
            // An item counts as missing both when the bar gives it no area and when its area
            // reaches past the bar's edge.
            const QRect place = bar->actionGeometry(item);
            if (place.isEmpty() || !bar->rect().contains(place))
                faults_.push_back(prefix_ + "menu bar: \"" + item->text().toStdString() +
                                  "\" is not on the bar " + Rect(bar->rect()) + " but at " + Rect(place));
        }
    }

    void CheckPlace(const QWidget* widget, const QRect& client) {
        const QWidget* parent = widget->parentWidget();
        // A control directly in the window is left to the client area test below. A nested one
        // faces both tests and can give two faults.
        if (parent != window_ && !parent->rect().contains(widget->geometry()))
            Fault(widget, "stands at " + Rect(widget->geometry()) + " outside its frame " +
                              parent->objectName().toStdString() + " " + Rect(parent->rect()));
        // geometry() is relative to the parent, so the position of a nested control is carried up
        // to the window before it is compared with the client area.
        const QRect inWindow(widget->mapTo(window_, QPoint(0, 0)), widget->size());
        if (!client.contains(inWindow))
            Fault(widget, "stands at " + Rect(inWindow) + " outside the client area " + Rect(client));
    }

    void Needs(const QWidget* widget, const std::string& what, QSize needed, QSize room) {
        // An exact fit passes, and one short side is enough for a fault: 80x24 needed in 80x20 is
        // reported for its height.
        if (needed.width() > room.width() || needed.height() > room.height())
            Fault(widget, what + " needs " + Size(needed) + " px, has " + Size(room));
    }

    void CheckText(const QWidget* widget) {
        // The order of the branches matters, since the first match wins. A wrapping button must be
        // caught here, before the push button branch, which measures the caption without wrapping
        // it.
        if (const auto* wrapping = dynamic_cast<const WrappingPushButton*>(widget)) {
            const QRect room = wrapping->CaptionRect();
            // The caption is wrapped at the room's width, so text that is too long usually shows
            // up as too high; a single word wider than the room can still stick out sideways.
            const QRect text = wrapping->fontMetrics().boundingRect(room, WrappingPushButton::CaptionFlags,
                                                                    wrapping->text());
            if (!room.contains(text))
                Fault(widget, "wrapped caption needs " + Size(text.size()) + " px, has " + Size(room.size()));
        } else if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
            if (!button->text().isEmpty()) Needs(widget, "caption", PushButtonNeeds(button), button->size());
        } else if (qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget)) {
            Needs(widget, "caption", widget->sizeHint(), widget->size());
        } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            CheckLabel(label);
        } else if (const auto* frame = qobject_cast<const QGroupBox*>(widget)) {
            CheckFrameTitle(frame);
        } else if (const auto* box = qobject_cast<const QLineEdit*>(widget)) {
            CheckTextBox(box);
        } else if (const auto* pane = qobject_cast<const QPlainTextEdit*>(widget)) {
            CheckTextPane(pane);
        }
    }

    void CheckLabel(const QLabel* label) {
        if (label->text().isEmpty() || !label->pixmap().isNull()) return;
        const QRect room = LabelRoom(label);
        int flags = static_cast<int>(label->alignment());
        if (label->wordWrap()) flags |= Qt::TextWordWrap;
        const QRect text = label->fontMetrics().boundingRect(room, flags, label->text());
        if (!room.contains(text))
            Fault(label, std::string(label->wordWrap() ? "wrapped " : "") + "text needs " +
                             Size(text.size()) + " px, has " + Size(room.size()));
        // The area of the text is tested rather than that of the label, so a sibling over an empty
        // part of the label is no fault. CoveringSiblings expects parent coordinates, hence the
        // shift.
        for (const QWidget* sibling : CoveringSiblings(label, text.translated(label->pos())))
            Fault(label, "text at " + Rect(text.translated(label->pos())) + " is covered by " +
                             sibling->objectName().toStdString() + " " + Rect(sibling->geometry()));
    }

    void CheckFrameTitle(const QGroupBox* frame) {
        if (frame->title().isEmpty()) return;
        // The style places the title from this option, so title, alignment and flatness are copied
        // from the frame, and the label must be among the subcontrols.
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = frame->title();
        option.lineWidth = 1;
        option.midLineWidth = 0;
        option.textAlignment = frame->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        option.features = frame->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
        const QRect title =
            frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
        if (!frame->rect().contains(title))
            Fault(frame, "title stands at " + Rect(title) + " beyond the frame " + Rect(frame->rect()));
    }

    void CheckTextBox(const QLineEdit* box) {
        QStyleOptionFrame option;
        option.initFrom(box);
        option.rect = box->rect();
        option.lineWidth =
            box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
        option.midLineWidth = 0;
        option.state |= QStyle::State_Sunken;
        // The room shrinks in steps: the style's contents, then the box's text margins, then 2 px
        // on either side. Contents 100 px wide without text margins leave 96, which holds a text
        // of up to 95 px because one more pixel is asked for below. An empty box is still checked
        // for the height of its font.
        QRect room = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
        room = room.marginsRemoved(box->textMargins());
        constexpr int HorizontalMargin = 2;  // QLineEdit's own space on either side of its text
        room.adjust(HorizontalMargin, 0, -HorizontalMargin, 0);
        const QFontMetrics metrics = box->fontMetrics();
        Needs(box, "text", QSize(metrics.horizontalAdvance(box->text()) + 1, metrics.height()), room.size());
    }

    void CheckTextPane(const QPlainTextEdit* pane) {
        const int margin = static_cast<int>(pane->document()->documentMargin());
        // The viewport already leaves out the frame and any scroll bar shown beside it; the
        // document margin is taken off on both sides, so 200 px with a margin of 4 leaves 192.
        const int room = pane->viewport()->width() - 2 * margin;
        const QFontMetrics metrics(pane->font());
        // Each block is one line of the text as written and is measured unwrapped, so a line that
        // is too long is a fault even in a pane that would wrap it.
        for (QTextBlock block = pane->document()->begin(); block.isValid(); block = block.next()) {
            const int width = metrics.horizontalAdvance(block.text());
            if (width > room)
                Fault(pane, "line \"" + block.text().toStdString() + "\" needs " + std::to_string(width) +
                                " px, has " + std::to_string(room));
        }
    }

    void CheckOverlaps(const std::vector<const QWidget*>& controls) {
        for (std::size_t i = 0; i < controls.size(); ++i)
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                const QWidget* a = controls[i];
                const QWidget* b = controls[j];
                // Drawn areas are in parent coordinates, so only controls with the same parent can
                // be compared.
                if (a->parentWidget() != b->parentWidget()) continue;
                const QRect drawnA = DrawnArea(a), drawnB = DrawnArea(b);
                // Areas that merely touch do not intersect: columns 0 to 49 and 50 to 99 are no
                // fault. Each pair is met once and reported under the control found first.
                if (drawnA.intersects(drawnB))
                    Fault(a, "at " + Rect(drawnA) + " overlaps " + NameOf(b) + " at " + Rect(drawnB));
            }
    }

    QWidget* window_;
    std::string prefix_;
    std::vector<std::string> faults_;
};

}  // namespace

std::vector<std::string> TextFitFaults(QWidget* window) {
    window->show();
    // Sizes, fonts and styles settle while the events of showing are handled; measuring before
    // this could read geometry that is not yet final.
    QCoreApplication::processEvents();
    // Carries out a layout that is still pending, so that Run measures the final places. A window
    // without a layout keeps its places as set.
    if (window->layout()) window->layout()->activate();
    return Audit(window).Run();
}

std::vector<std::string> OpeningFaults(QWidget* window) {
    window->show();
    QCoreApplication::processEvents();
    return Audit(window).RunOpening();
}

// Gives an empty string for no faults, and otherwise ends every fault with a line break, ready for
// a test's failure message.
std::string Lines(const std::vector<std::string>& faults) {
    std::ostringstream text;
    for (const std::string& fault : faults) text << fault << "\n";
    return text.str();
}

}  // namespace kestov::testing
