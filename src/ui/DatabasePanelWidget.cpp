/*
 * Builds the fixed-size frame SSFrame3 at positions given in twips. It holds a record navigation
 * bar, three line edits bound to the current record's fields, a hidden lockout box and four record
 * buttons. Every operator action goes through session_.act() with a Controller call. The session's
 * changed signal runs sync(), which copies the table's current texts back into the boxes with
 * their signals blocked, so that writing them back does not count as an edit.
 */
#include "ui/DatabasePanelWidget.h"

#include "runtime/Session.h"
#include "shell/Controller.h"
#include "ui/Fonts.h"
#include "ui/Look.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

namespace qlm::ui {

namespace {
constexpr int kNavButtonWidth = 270; // twips; four of them frame the caption "RECORD"

// A triangle pointing left (direction -1) or right (+1), with a bar at its tip for first and last.
QIcon navIcon(int direction, bool toEnd) {
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Look::kBlack);
    const qreal tip = direction < 0 ? 2.5 : 9.5;
    const qreal base = direction < 0 ? 9.5 : 2.5;
    QPainterPath triangle;
    triangle.moveTo(tip, 6);
    triangle.lineTo(base, 1.5);
    triangle.lineTo(base, 10.5);
    triangle.closeSubpath();
    painter.drawPath(triangle);
    if (toEnd)
        painter.drawRect(QRectF(direction < 0 ? 0.5 : 9.5, 1.5, 2, 9));
    return QIcon(pixmap);
}

QLabel* label(QWidget* parent, const char* name, const QString& caption, const QRect& place) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setGeometry(place);
    return l;
}

QString qs(const std::string& text) { return QString::fromStdString(text); }
} // namespace

DatabasePanelWidget::DatabasePanelWidget(Session& session, QWidget* parent)
    : QFrame(parent), session_(session) {
    setObjectName("SSFrame3");
    setAccessibleName("DataBase Control");
    setFixedSize(twipsSize(3015, 4095));
    setFont(Fonts::font(Fonts::Face::Serif, 9.75, true));

    // The 3-D frame's caption sits in its border, as a group box draws it.
    auto* box = new QGroupBox("DataBase Control", this);
    box->setObjectName("SSFrame3Caption");
    // The group box covers the whole frame, so its border and caption take the place of the
    // frame's own.
    box->setGeometry(rect());

    buildNavigationBar(box);
    buildBoxes(box);
    buildButtons(box);

    connect(&session_, &Session::changed, this, &DatabasePanelWidget::sync);
    sync();
}

QToolButton* DatabasePanelWidget::navButton(QWidget* bar, const char* name, const QString& accessibleName,
                                            int direction, bool toEnd, const std::function<void()>& action) {
    auto* b = new QToolButton(bar);
    b->setObjectName(name);
    b->setAccessibleName(accessibleName);
    b->setToolTip(accessibleName);
    b->setIcon(navIcon(direction, toEnd));
    b->setAutoRaise(false);
    // The action is copied into the slot, so the temporary lambda the caller passed may go out of
    // scope.
    connect(b, &QToolButton::clicked, this, [this, action] { session_.act(action); });
    return b;
}

void DatabasePanelWidget::buildNavigationBar(QWidget* box) {
    auto* bar = new QFrame(box);
    bar->setObjectName("Data1");
    bar->setAccessibleName("RECORD");
    bar->setGeometry(twipsRect(360, 360, 2295, 330));
    Look::lineBox(bar);
    Controller& c = session_.controller();
    using Button = Controller::RecordButton;
    // The first two buttons are placed from the bar's left edge and the last two from its inner
    // right edge. The caption fills the gap between them, which is inner - 4 * w wide.
    const int h = px(330);
    const int w = px(kNavButtonWidth);
    const int inner = bar->width() - 2;
    navButton(bar, "Data1First", "First record", -1, true, [&c] {
        c.press(Button::First);
    })->setGeometry(1, 1, w, h - 2);
    navButton(bar, "Data1Previous", "Previous record", -1, false, [&c] {
        c.press(Button::Previous);
    })->setGeometry(1 + w, 1, w, h - 2);
    navButton(bar, "Data1Next", "Next record", 1, false, [&c] {
        c.press(Button::Next);
    })->setGeometry(inner + 1 - 2 * w, 1, w, h - 2);
    navButton(bar, "Data1Last", "Last record", 1, true, [&c] {
        c.press(Button::Last);
    })->setGeometry(inner + 1 - w, 1, w, h - 2);
    auto* caption = label(bar, "Data1Caption", "RECORD", QRect(1 + 2 * w, 1, inner - 4 * w, h - 2));
    caption->setAlignment(Qt::AlignCenter);
}

// Only textEdited, not textChanged, is connected, so a text set by program is never taken for the
// operator's typing. Each edit hands the box's text as a std::string to the given setter, inside
// session_.act().
QLineEdit* DatabasePanelWidget::boundBox(QWidget* box, const char* name, const QString& caption, int top,
                                         const std::function<void(std::string)>& edit) {
    auto* e = new QLineEdit(box);
    e->setObjectName(name);
    e->setAccessibleName(caption.trimmed());
    e->setGeometry(twipsRect(1560, top, 1095, 375));
    Look::boxColours(e, Look::kCyan, Look::kBlack);
    // Only the operator's typing edits the record; sync() sets the text with signals blocked anyway.
    connect(e, &QLineEdit::textEdited, this,
            [this, edit](const QString& text) { session_.act([&edit, text] { edit(text.toStdString()); }); });
    return e;
}

void DatabasePanelWidget::buildBoxes(QWidget* box) {
    Controller& c = session_.controller();
    using Box = Controller::RecordBox;
    label(box, "Label3", "DECIMAL", twipsRect(360, 1080, 975, 255));
    code_ = boundBox(box, "textASCII", "DECIMAL", 960,
                     [&c](std::string t) { c.editRecord(Box::Code, std::move(t)); });
    label(box, "Label4", "FREQUENCY", twipsRect(360, 1560, 1215, 255));
    tag_ = boundBox(box, "TextFREQ", "FREQUENCY", 1440,
                    [&c](std::string t) { c.editRecord(Box::Frequency, std::move(t)); });
    label(box, "Label7", "ID ", twipsRect(360, 2040, 1095, 255));
    id_ =
        boundBox(box, "textCHNL", "ID ", 1920, [&c](std::string t) { c.editRecord(Box::Id, std::move(t)); });

    // The lockout mark has a place but no use: no operation reads it, so it stays hidden.
    label(box, "Label8", "LOCK OUT", twipsRect(360, 2520, 1095, 255))->hide();
    // The box stays hidden, but its toggled slot is still connected, so a program that ticks it
    // would still edit the record.
    lockOut_ = new QCheckBox(box);
    lockOut_->setObjectName("SSCheck1");
    lockOut_->setAccessibleName("LOCK OUT");
    lockOut_->setGeometry(twipsRect(1560, 2520, 255, 255));
    lockOut_->hide();
    connect(lockOut_, &QCheckBox::toggled, this,
            [this, &c](bool on) { session_.act([&c, on] { c.editLockOut(on); }); });
}

// Buttons share one twip size and run their action through session_.act(), as the navigation
// buttons do.
QPushButton* DatabasePanelWidget::button(QWidget* box, const char* name, const QString& caption, int left,
                                         int top, const std::function<void()>& action) {
    auto* b = new QPushButton(caption, box);
    b->setObjectName(name);
    b->setAccessibleName(caption.trimmed());
    b->setGeometry(twipsRect(left, top, 1095, 375));
    connect(b, &QPushButton::clicked, this, [this, action] { session_.act(action); });
    return b;
}

void DatabasePanelWidget::buildButtons(QWidget* box) {
    Controller& c = session_.controller();
    using Button = Controller::RecordButton;
    button(box, "BTNDelete", "DELETE", 360, 3000, [&c] { c.press(Button::Delete); });
    button(box, "BTNnew", "ADD", 1560, 3000, [&c] { c.press(Button::Add); });
    button(box, "BTNsearch", "CONNECT", 360, 3480, [&c] { c.press(Button::Connect); });
    button(box, "BTNload", "LOAD ", 1560, 3480, [&c] { c.press(Button::Load); });
}

// A box is rewritten only when its text differs. While the operator types, the record already
// matches the box, so the box keeps its cursor instead of being reset by setText.
void DatabasePanelWidget::sync() {
    const auto& table = session_.controller().table();
    const auto mirror = [](QLineEdit* e, const std::string& text) {
        const QString shown = qs(text);
        if (e->text() == shown)
            return;
        const QSignalBlocker block(e);
        e->setText(shown);
    };
    mirror(code_, table.textASCII());
    mirror(tag_, table.TextFREQ());
    mirror(id_, table.textCHNL());
    // The check box is changed only when it differs from the table, and with its signals blocked,
    // so the toggled slot never writes the record back.
    if (lockOut_->isChecked() != table.lockOut()) {
        const QSignalBlocker block(lockOut_);
        lockOut_->setChecked(table.lockOut());
    }
}

} // namespace qlm::ui
