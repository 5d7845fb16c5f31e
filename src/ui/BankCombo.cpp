#include "ui/BankCombo.h"

#include "core/BankList.h"
#include "runtime/Session.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace qlm::ui {

BankCombo::BankCombo(QWidget* parent, Session& session, BankList& list)
    : QComboBox(parent), session_(session), list_(list) {
    setEditable(true);
    // The list holds the bank's slots and nothing else: Enter must not add what was typed.
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(20);
    // The edit field fills its own white ground: every tune writes a new edit text, and a field that the box
    // must paint under it would have the whole box painted again each time.
    lineEdit()->setBackgroundRole(QPalette::Base);
    lineEdit()->setAutoFillBackground(true);
    sync();
    connect(this, &QComboBox::activated, this,
            [this](int index) {
                edited_ = true;
                session_.act([&] { list_.select(index); });
            });
    connect(lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& typed) {
                edited_ = true;
                session_.act([&] { list_.setEditText(typed.toStdString()); });
            });
}

void BankCombo::sync() {
    const QSignalBlocker block(this);
    const QSignalBlocker blockEdit(lineEdit());
    if (shownEntries_ != list_.entries()) {
        shownEntries_ = list_.entries();
        clear();
        for (const auto& entry : shownEntries_)
            addItem(QString::fromStdString(entry));
        edited_ = true;
    }
    if (currentIndex() != list_.selected()) {
        setCurrentIndex(list_.selected());
        edited_ = true; // a new selection puts its entry into the edit text
    }
    if (!edited_ && shownEdit_ == list_.editText())
        return;
    edited_ = false;
    shownEdit_ = list_.editText();
    const QString edit = QString::fromStdString(shownEdit_);
    if (currentText() != edit) {
        setEditText(edit);
        lineEdit()->setCursorPosition(0);
    }
}

} // namespace qlm::ui
