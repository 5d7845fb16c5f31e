#include "ui/OptionBar.h"

#include "runtime/Session.h"
#include "shell/Controller.h"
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
        int left, width;
    };
    const Option options[] = {
        {"check1", "Use &BANK", panel.check1, 240, 1575},
        {"check3", "Use LOC&KOUTS", panel.check3, 2040, 2055},
        {"check2", "Use &PRIORITY", panel.check2, 4320, 2175},
    };
    for (const auto& o : options) {
        auto* box = new QCheckBox(QString::fromLatin1(o.caption), this);
        Look::name(box, o.name, box->text());
        Look::greyBar(box);
        Look::place(box, o.left, 120, o.width, 255);
        CheckBox* state = &o.state;
        connect(box, &QCheckBox::clicked, this,
                [&session, state](bool checked) { session.act([&] { state->set(checked); }); });
        boxes_.emplace_back(box, state);
    }
    sync();
}

void OptionBar::sync() {
    for (auto [box, state] : boxes_) {
        if (box->isChecked() == state->checked())
            continue;
        const QSignalBlocker block(box);
        box->setChecked(state->checked());
    }
}

} // namespace qlm::ui
