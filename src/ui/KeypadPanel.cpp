/*
 * Builds the keypad frame: a bank-list combo, a display of four PanelFields bound to front-panel
 * text fields, and digit, clear, enter and command buttons that forward to the session's
 * controller. sync refreshes the combo and then the display fields.
 */
#include "ui/KeypadPanel.h"

#include "runtime/Session.h"
#include "shell/Controller.h"
#include "ui/BankCombo.h"
#include "ui/Fonts.h"
#include "ui/Layouts.h"
#include "ui/Look.h"
#include "ui/PanelButton.h"
#include "ui/PanelField.h"

namespace qlm::ui {

KeypadPanel::KeypadPanel(QWidget* parent, Session& session) : QFrame(parent) {
    Look::name(this, "Frame1", QStringLiteral("Keypad"));
    Look::plainFrame(this);

    bankList_ = new BankCombo(this, session, session.controller().panel().Combo1);
    Look::name(bankList_, "Combo1", QStringLiteral("BANK LIST"));
    Look::colours(bankList_, Look::kCyan, Look::kBlack);
    bankList_->setFont(Fonts::font(Fonts::Face::Sans, 8.25, true));
    Look::place(bankList_, layout::kKeypad);

    addDisplay(session);
    addKeys(session);
}

void KeypadPanel::addDisplay(Session& session) {
    FrontPanel& panel = session.controller().panel();
    auto* display = new QFrame(this);
    Look::name(display, "SSPanel2", QStringLiteral("Keypad display"));
    Look::panel3d(display);
    Look::colours(display, Look::kCyan, Look::kBlack);
    Look::place(display, layout::kKeypad);

    // text is a reference to the front panel's own field, so each PanelField built from this table
    // binds to the live field.
    struct Field {
        const char* name;
        const char* spoken;
        TextField& text;
        double points;
        bool border;
    };
    const Field fields[] = {
        {"KeyPadCAPTION", "KEYPAD MODE", panel.KeyPadCAPTION, 10.5, false},
        {"TextBuilder1", "KEYPAD ENTRY", panel.TextBuilder1, 18, false},
        {"GroupChannel", "BANK SLOT", panel.GroupChannel, 18, false},
        {"Text10", "BANK", panel.Text10, 12, true},
    };
    for (const auto& f : fields) {
        auto* field = new PanelField(display, session, f.text);
        Look::name(field, f.name, QString::fromLatin1(f.spoken));
        Look::lcdField(field, f.points);
        field->setFrame(f.border);
        // The fields are children of the display frame and are placed from kKeypadDisplay; the
        // frame itself is placed from kKeypad.
        Look::place(field, layout::kKeypadDisplay);
        fields_.push_back(field);
    }
    // Index 1 is TextBuilder1, the keypad entry, taken from the order of the fields array;
    // reordering that array would centre a different field.
    fields_[1]->setAlignment(Qt::AlignCenter);
}

void KeypadPanel::addKeys(Session& session) {
    Controller& c = session.controller();
    using Key = Controller::Key;
    const QFont bold = Fonts::font(Fonts::Face::Sans, 8.25, true);
    const QFont plain = Fonts::font(Fonts::Face::Sans, 8.25);

    const char* digitNames[] = {"TB1", "TB2", "TB3", "TB4",   "TB5", "TB6",
                                "TB7", "TB8", "TB9", "TBdot", "TB0"};
    // digits and digitNames pair by index: i = 9 gives '.' with "TBdot" and i = 10 gives '0' with
    // "TB0". The string's terminator at index 11 is never read.
    const char digits[] = "123456789.0";
    for (int i = 0; i < 11; ++i) {
        const char d = digits[i];
        // d is copied into each key's lambda, so every button keeps its own digit after the loop
        // ends; c refers to the session's controller.
        auto* key = new PanelButton(this, session, digitNames[i], QString(QChar::fromLatin1(d)),
                                    [&c, d] { c.typeDigit(d); });
        Look::place(key, layout::kKeypad);
    }
    auto* clear =
        new PanelButton(this, session, "TBclr", QStringLiteral("CLR"), [&c] { c.press(Key::Clear); });
    clear->setFont(bold);
    Look::place(clear, layout::kKeypad);
    auto* enter =
        new PanelButton(this, session, "EnterBTN", QStringLiteral("ENTER"), [&c] { c.press(Key::Enter); });
    enter->setFont(bold);
    Look::place(enter, layout::kKeypad);

    struct Command {
        const char* name;
        const char* caption;
        Key key;
    };
    const Command commands[] = {
        {"RecallBTN", "RECALL", Key::Recall},
        {"BANKbtn", "BANK", Key::Bank},
        {"TXbtn", "TX", Key::Tx},
        {"TBenter", "RX", Key::Rx},
        {"StoreBTN", "STORE", Key::Store},
        {"AddComboBTN", "INSERT", Key::Insert},
        {"deleteBTN", "DELETE", Key::Delete},
        {"ImportBTN", "IMPORT", Key::Import},
        {"ALLclrBTN", "CANCEL", Key::Cancel},
    };
    for (const auto& cmd : commands) {
        auto* b = new PanelButton(this, session, cmd.name, QString::fromLatin1(cmd.caption),
                                  [&c, key = cmd.key] { c.press(key); });
        b->setFont(plain);
        Look::place(b, layout::kKeypad);
    }
}

void KeypadPanel::sync() {
    bankList_->sync();
    for (auto* f : fields_)
        f->sync();
}

} // namespace qlm::ui
