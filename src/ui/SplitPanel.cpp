/*
 * Builds the split-transmit frame and keeps it in step with the controller's front panel. Two
 * borderless LCD-style fields show the TX frequency and the split state. The NORMAL and S P L I T
 * radio buttons write OPTIONsplit2 through the session when clicked. A transmit button presses the
 * controller's Transmit button. sync() refreshes the fields, then the radio pair, then the
 * transmit button, and the constructor calls it once so the first view already shows the panel's
 * state.
 */
#include "ui/SplitPanel.h"

#include "runtime/Session.h"
#include "shell/Controller.h"
#include "ui/Fonts.h"
#include "ui/Layouts.h"
#include "ui/Look.h"
#include "ui/PanelButton.h"
#include "ui/PanelField.h"

#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>

namespace qlm::ui {

namespace {

// The label gets no owner but its Qt parent, which deletes it, so nothing is returned. It is bold
// 8.25-point sans, black on light grey, and sits on the split line.
void darkLabel(QWidget* parent, const char* name, const char* caption) {
    auto* label = new QLabel(QString::fromLatin1(caption), parent);
    Look::name(label, name, label->text());
    Look::colours(label, Look::kLightGrey, Look::kBlack);
    label->setFont(Fonts::font(Fonts::Face::Sans, 8.25, true));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Look::place(label, layout::kSplitLine);
}

} // namespace

SplitPanel::SplitPanel(QWidget* parent, Session& session) : QFrame(parent), session_(session) {
    Look::name(this, "SSFrame2", QStringLiteral("Split transmit"));
    Look::frame3d(this);
    Controller& c = session.controller();
    FrontPanel& panel = c.panel();

    auto* inner = new QFrame(this);
    Look::name(inner, "SSPanel1", QStringLiteral("TX frequency and split mode"));
    Look::panel3d(inner);
    Look::colours(inner, Look::kLightGrey, Look::kBlack);
    Look::place(inner, layout::kSplit);

    darkLabel(inner, "Label6", "TX FREQUENCY");
    auto* tx = new PanelField(inner, session, panel.TX);
    Look::name(tx, "TX", QStringLiteral("TX FREQUENCY"));
    Look::lcdField(tx, 19.5);
    tx->setFrame(false);
    Look::place(tx, layout::kSplitLine);

    darkLabel(inner, "Label2", "SPLIT MODE");
    auto* status = new PanelField(inner, session, panel.SplitSTAT);
    Look::name(status, "SplitSTAT", QStringLiteral("SPLIT MODE"));
    Look::lcdField(status, 16.5);
    status->setFrame(false);
    Look::place(status, layout::kSplitLine);
    // sync() walks this list, so a field left out of it would never refresh.
    fields_ = {tx, status};

    normal_ = new QRadioButton(QStringLiteral("NORMAL"), this);
    split_ = new QRadioButton(QStringLiteral("S P L I T"), this);
    Look::name(normal_, "OPTIONsplit1", normal_->text());
    Look::name(split_, "OPTIONsplit2", QStringLiteral("SPLIT"));
    Look::place(normal_, layout::kSplit);
    Look::place(split_, layout::kSplit);
    for (QRadioButton* option : {normal_, split_}) {
        // This style's round button and its gap are wider than the layout's, so the caption is condensed.
        const int button = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, option) +
                           style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, option);
        // The caption's font is fitted to the button's width less the round indicator, its gap and
        // 2 spare pixels. For example, an 80-pixel button with a 13-pixel indicator and a 4-pixel
        // gap leaves 61 pixels for the text.
        option->setFont(Fonts::fitted(option->font(), option->text(), option->width() - button - 2));
    }
    // Qt emits clicked only for user action, not for setChecked, so sync() setting a button never
    // writes OPTIONsplit2 back.
    connect(normal_, &QRadioButton::clicked, this,
            [this, &panel] { session_.act([&] { panel.OPTIONsplit2.set(false); }); });
    connect(split_, &QRadioButton::clicked, this,
            [this, &panel] { session_.act([&] { panel.OPTIONsplit2.set(true); }); });

    transmit_ = new PanelButton(this, session, "TransmitBTN", panel.TransmitBTN,
                                [&c] { c.press(Controller::Button::Transmit); });
    transmit_->setFont(Fonts::font(Fonts::Face::Sans, 8.25, true));
    Look::place(transmit_, layout::kSplit);
    // Without this first sync neither radio button would be checked until the next refresh.
    sync();
}

void SplitPanel::sync() {
    for (auto* f : fields_)
        f->sync();
    // OPTIONsplit2 true means split, false means normal.
    const bool split = session_.controller().panel().OPTIONsplit2.get();
    // Both buttons share this frame as parent, so checking one unchecks the other. The test
    // catches either button being out of step, and otherwise leaves them untouched.
    if (split_->isChecked() != split || normal_->isChecked() == split) {
        // The blockers keep the programmatic check from emitting toggled while the state is only
        // being mirrored.
        const QSignalBlocker blockSplit(split_);
        const QSignalBlocker blockNormal(normal_);
        (split ? split_ : normal_)->setChecked(true);
    }
    transmit_->sync();
}

} // namespace qlm::ui
