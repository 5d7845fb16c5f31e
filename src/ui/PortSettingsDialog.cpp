/*
 * Builds the fixed-size port settings dialog, placed in twips: a PORT frame with two radio buttons
 * and a clickable label, a SCAN TIME frame with a scroll bar, and OK. Each control reports its
 * change to the front panel through the session. sync copies the panel's state back with signals
 * blocked, so mirroring does not come back as an action. OK runs the controller's portSettingsOk
 * and hides the dialog, and reject leaves no other way to close it.
 */
#include "ui/PortSettingsDialog.h"

#include "runtime/Session.h"
#include "shell/Controller.h"
#include "ui/Fonts.h"
#include "ui/Look.h"
#include "ui/Twips.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>

namespace qlm::ui {

namespace {
// Button-group ids of the two ports; the toggle handler sets Option1 true only for kLpt1.
constexpr int kLpt1 = 1;
constexpr int kLpt2 = 2;

QFrame* frame3d(QWidget* parent, const char* name, const QString& accessibleName, const QRect& place) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setAccessibleName(accessibleName);
    Look::frame3d(frame); // a caption-less 3-D frame
    frame->setGeometry(place);
    return frame;
}

// Names, labels for accessibility and places any widget, returning it with its own type so that it
// can be stored at once.
template <typename W>
W* place(W* widget, const char* name, const QString& accessibleName, const QRect& rect) {
    widget->setObjectName(name);
    widget->setAccessibleName(accessibleName);
    widget->setGeometry(rect);
    return widget;
}
} // namespace

PortSettingsDialog::PortSettingsDialog(Session& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), session_(session) {
    setObjectName("CONFIG");
    setWindowTitle("PORT SETTINGS");
    setAccessibleName("PORT SETTINGS");
    setFixedSize(twipsSize(5010, 2310));
    setFont(Fonts::font(Fonts::Face::Sans, 8.25, true));
    Look::greyFace(this);
    setAutoFillBackground(true);
    move(px(2640), px(2010)); // the screen place of the layout; a moved dialog is not re-centred

    buildPortFrame();
    buildScanFrame();

    ok_ = place(new QPushButton("OK", this), "Command1", "OK", twipsRect(3705, 1830, 1116, 372));
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, [this] {
        // The controller's OK handler runs as an action before the dialog hides.
        session_.act([this] { session_.controller().portSettingsOk(); });
        hide();
    });

    sync();
}

void PortSettingsDialog::buildPortFrame() {
    auto* frame = frame3d(this, "SSFrame2", "PORT", twipsRect(120, 120, 4695, 735));
    portLabel_ = place(new QLabel("PORT", frame), "Label2", "PORT", twipsRect(240, 360, 852, 252));
    portLabel_->setToolTip("Click to read the port registers");
    portLabel_->installEventFilter(this);
    option1_ = place(new QRadioButton("LPT1 (378)", frame), "Option1", "LPT1 (378)",
                     twipsRect(1440, 240, 1440, 420));
    option2_ = place(new QRadioButton("LPT2 (278)", frame), "Option2", "LPT2 (278)",
                     twipsRect(3048, 240, 1545, 420));
    ports_ = new QButtonGroup(this);
    ports_->addButton(option1_, kLpt1);
    ports_->addButton(option2_, kLpt2);
    connect(ports_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // idToggled fires for the button turned off as well as for the one turned on; only the
        // checked one is reported, so one click makes one action.
        if (checked)
            session_.act([this, id] { session_.controller().panel().Option1.set(id == kLpt1); });
    });
}

void PortSettingsDialog::buildScanFrame() {
    auto* frame = frame3d(this, "SSFrame1", "SCAN TIME", twipsRect(120, 960, 4695, 735));
    place(new QLabel("SCAN TIME", frame), "Label1", "SCAN TIME", twipsRect(180, 276, 1332, 252));
    scanTime_ = place(new QScrollBar(Qt::Horizontal, frame), "HScroll1", "SCAN TIME",
                      twipsRect(1416, 264, 3036, 252));
    // The bar runs from 1 to 1000, and a page step moves it by 2.
    scanTime_->setRange(1, 1000);
    scanTime_->setSingleStep(1);
    scanTime_->setPageStep(2);
    scanTime_->setFocusPolicy(Qt::StrongFocus);
    // Every tune reads the scan time, so a change applies at once, whether OK follows or not.
    connect(scanTime_, &QScrollBar::valueChanged, this, [this](int value) {
        session_.act([this, value] { session_.controller().panel().HScroll1.set(value); });
    });
}

void PortSettingsDialog::showDialog() {
    // Re-reading the panel first shows values changed while the dialog was hidden.
    sync();
    show();
    raise();
    activateWindow();
}

void PortSettingsDialog::sync() {
    const auto& panel = session_.controller().panel();
    {
        // The group and both buttons are blocked, because setChecked also unchecks the other
        // exclusive button and would otherwise reach the idToggled handler and set Option1 again.
        const QSignalBlocker blockGroup(ports_);
        const QSignalBlocker block1(option1_);
        const QSignalBlocker block2(option2_);
        (panel.Option1.get() ? option1_ : option2_)->setChecked(true);
    }
    // The value is written only when it differs, with the bar's signals blocked so that
    // valueChanged does not report it back.
    if (scanTime_->value() != panel.HScroll1.get()) {
        const QSignalBlocker block(scanTime_);
        scanTime_->setValue(panel.HScroll1.get());
    }
}

// OK is the only way out: Escape and the window manager's close ask for reject(), which stays put.
void PortSettingsDialog::reject() {}

bool PortSettingsDialog::eventFilter(QObject* watched, QEvent* event) {
    // Events of any other watched object go to the base handling unchanged.
    if (watched != portLabel_)
        return QDialog::eventFilter(watched, event);
    // The label takes the press, so its release comes back here; a click is a release over the label.
    if (event->type() == QEvent::MouseButtonPress)
        return true;
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Only a left-button release inside the label's rectangle counts, so moving off the label
        // before releasing cancels the click; every release is swallowed either way.
        if (mouse->button() == Qt::LeftButton && portLabel_->rect().contains(mouse->position().toPoint()))
            session_.act([this] { session_.controller().portLabelClicked(); });
        return true;
    }
    // The label's other events pass on to it.
    return false;
}

} // namespace qlm::ui
