/*
 * Builds the tuning frame SSFrame1 out of PanelButtons. Each button is tied to the session and to
 * a lambda that presses one Controller button or preset. The SCAN, SEEK, MEMO SCAN and MEMO
 * buttons take their captions from the front panel's text fields and are kept in captioned_, so
 * that sync() refreshes them. The ten preset buttons are kept in presets_, and their point sizes
 * follow the panel's presetFont values. Every widget is positioned with Look::place from
 * layout::kControl.
 */
#include "ui/ControlPanel.h"

#include "runtime/Session.h"
#include "shell/Controller.h"
#include "ui/ArrowPicture.h"
#include "ui/Fonts.h"
#include "ui/Layouts.h"
#include "ui/LogoPanel.h"
#include "ui/Look.h"
#include "ui/PanelButton.h"

#include <string>

namespace qlm::ui {

ControlPanel::ControlPanel(QWidget* parent, Session& session, std::function<void()> showAbout)
    : QFrame(parent), session_(session) {
    Look::name(this, "SSFrame1", QStringLiteral("Tuning"));
    Look::frame3d(this);
    Controller& c = session.controller();
    FrontPanel& panel = c.panel();
    using Button = Controller::Button;
    const QFont modeFont = Fonts::font(Fonts::Face::Sans, 8.25, true, true);
    const QFont presetFont = Fonts::font(Fonts::Face::Sans, 8.25);

    auto* down = new PanelButton(this, session, "Command2", QString(), [&c] { c.press(Button::TuneDown); });
    auto* up = new PanelButton(this, session, "Command1", QString(), [&c] { c.press(Button::TuneUp); });
    down->setAccessibleName(QStringLiteral("TUNE DOWN"));
    up->setAccessibleName(QStringLiteral("TUNE UP"));
    down->setIcon(ArrowPicture::icon(ArrowPicture::Direction::Down));
    up->setIcon(ArrowPicture::icon(ArrowPicture::Direction::Up));
    for (auto* b : {down, up})
        b->setIconSize(QSize(ArrowPicture::kSize, ArrowPicture::kSize));
    Look::place(down, layout::kControl);
    Look::place(up, layout::kControl);

    // Each mode holds a reference to a panel text field rather than a copy, so the button can
    // reread its caption on each sync().
    struct Mode {
        const char* name;
        const TextField& caption;
        std::function<void()> action;
    };
    const Mode modes[] = {
        {"Command4", panel.Command4, [&c] { c.press(Button::Scan); }},
        {"Command3", panel.Command3, [&c] { c.press(Button::Seek); }},
    };
    for (const auto& m : modes) {
        auto* b = new PanelButton(this, session, m.name, m.caption, m.action);
        b->setFont(modeFont);
        Look::place(b, layout::kControl);
        captioned_.push_back(b);
    }
    auto* lock =
        new PanelButton(this, session, "Command5", QStringLiteral("&LOCK"), [&c] { c.press(Button::Lock); });
    auto* unlock = new PanelButton(this, session, "Command6", QStringLiteral("&UN LOCK"),
                                   [&c] { c.press(Button::Unlock); });
    lock->setFont(modeFont);
    unlock->setFont(modeFont);
    Look::place(lock, layout::kControl);
    Look::place(unlock, layout::kControl);

    auto* logo = new LogoPanel(this, std::move(showAbout));
    Look::place(logo, layout::kControl);

    // Presets 1 to 9 are named preNBTN with the caption "&N", which makes Alt+N their shortcut,
    // and sit at index N. PRIORITY presses preset 10 but is stored at index 0.
    for (int n = 1; n <= 9; ++n) {
        const std::string name = "pre" + std::to_string(n) + "BTN";
        auto* b = new PanelButton(this, session, name.c_str(), QStringLiteral("&%1").arg(n),
                                  [&c, n] { c.pressPreset(n); });
        QFont f = presetFont;
        f.setBold(true);
        b->setFont(f);
        Look::place(b, layout::kControl);
        presets_[static_cast<std::size_t>(n)] = b;
    }
    auto* priority =
        new PanelButton(this, session, "pre0BTN", QStringLiteral("PRIORITY "), [&c] { c.pressPreset(10); });
    priority->setFont(presetFont);
    Look::place(priority, layout::kControl);
    presets_[0] = priority;

    auto* memoScan =
        new PanelButton(this, session, "memoscan", panel.memoscan, [&c] { c.press(Button::MemoScan); });
    auto* memo = new PanelButton(this, session, "preMEMO", panel.preMEMO, [&c] { c.press(Button::Memo); });
    for (auto* b : {memoScan, memo}) {
        b->setFont(presetFont);
        captioned_.push_back(b);
    }
    Look::place(memoScan, layout::kControl);
    Look::place(memo, layout::kControl);
    syncPresetFonts();
}

// presetFont is indexed like presets_, so sizes[0] belongs to PRIORITY. A font is set only when
// its size differs, which spares a relayout on every sync.
void ControlPanel::syncPresetFonts() {
    const auto& sizes = session_.controller().panel().presetFont;
    for (std::size_t n = 0; n < presets_.size(); ++n) {
        const double size = sizes[n].get();
        if (presets_[n]->font().pointSizeF() == size)
            continue;
        QFont f = presets_[n]->font();
        f.setPointSizeF(size);
        presets_[n]->setFont(f);
    }
}

// Refreshes the captioned buttons' texts from their panel fields; the tune, lock and unlock
// buttons have fixed captions and are not refreshed here.
void ControlPanel::sync() {
    for (auto* b : captioned_)
        b->sync();
    syncPresetFonts();
}

} // namespace qlm::ui
