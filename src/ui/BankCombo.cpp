#include "ui/BankCombo.h"

#include "core/BankList.h"
#include "ui/Session.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace qlm::ui {

BankCombo::BankCombo(QWidget* parent, Session& session, BankList& list)
    : QComboBox(parent), session_(session), list_(list) {
    setEditable(true);
    // The list holds the bank's slots and nothing else: Enter must not add what was typed.
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(20);
    sync();
    connect(this, &QComboBox::activated, this,
            [this](int index) { session_.act([&] { list_.select(index); }); });
    connect(lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& typed) { session_.act([&] { list_.setEditText(typed.toStdString()); }); });
}

bool BankCombo::sameEntries() const {
    if (count() != list_.count())
        return false;
    for (int i = 0; i < count(); ++i)
        if (itemText(i).toStdString() != list_.entries()[static_cast<std::size_t>(i)])
            return false;
    return true;
}

void BankCombo::sync() {
    const QSignalBlocker block(this);
    const QSignalBlocker blockEdit(lineEdit());
    if (!sameEntries()) {
        clear();
        for (const auto& entry : list_.entries())
            addItem(QString::fromStdString(entry));
    }
    if (currentIndex() != list_.selected())
        setCurrentIndex(list_.selected());
    const QString edit = QString::fromStdString(list_.editText());
    if (currentText() != edit) {
        setEditText(edit);
        lineEdit()->setCursorPosition(0);
    }
}

} // namespace qlm::ui
