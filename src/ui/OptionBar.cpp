/*
 * Builds the options frame with three check boxes, each bound to one check box of the front panel.
 * A click reports the new state as an action through the session, and sync copies the front
 * panel's states back onto the boxes.
 */
#include "ui/OptionBar.h"

#include "runtime/Session.h"
#include "shell/Controller.h"
#include "ui/Layouts.h"
#include "ui/Look.h"

#include <QCheckBox>
#include <QSignalBlocker>

namespace qlm::ui {

OptionBar::OptionBar(QWidget* parent, Session& session) : QFrame(parent) {
    Look::name(this, "Panel3D1", QStringLiteral("Options"));
    Look::panel3d(this);
    FrontPanel& panel = session.controller().panel();

    struct Option {
        const char* name;
        const char* caption;
        CheckBox& state;
    };
    const Option options[] = {
        {"check1", "Use &BANK", panel.check1},
        {"check3", "Use LOC&KOUTS", panel.check3},
        {"check2", "Use &PRIORITY", panel.check2},
    };
    for (const auto& o : options) {
        auto* box = new QCheckBox(QString::fromLatin1(o.caption), this);
        Look::name(box, o.name, box->text());
        Look::greyBar(box);
        Look::place(box, layout::kOptions);
        CheckBox* state = &o.state;
        connect(box, &QCheckBox::clicked, this,
                [&session, state](bool checked) { session.act([&] { state->set(checked); }); });
        boxes_.emplace_back(box, state);
    }
    sync();
}

void OptionBar::sync() {
    // Only boxes that differ from the front panel are touched, and the blocker keeps setChecked
    // from emitting signals while a box follows the panel.
    for (auto [box, state] : boxes_) {
        if (box->isChecked() == state->checked())
            continue;
        const QSignalBlocker block(box);
        box->setChecked(state->checked());
    }
}

} // namespace qlm::ui
