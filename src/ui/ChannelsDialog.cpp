/*
 * Builds the dialog that asks what an import or export of channels moves. One pair of radio
 * buttons picks the frequency table or a bank, with its number from a combo box; a second pair,
 * shown only for an import, picks replace or append. The file comes from a line edit or from the
 * Browse file dialog. update() keeps the controls enabled to match the choices and the OK button
 * tied to a non-blank file name. After the dialog closes, request() reads the widgets into a
 * ChannelRequest for the caller.
 */
#include "ui/ChannelsDialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qlm::ui {

namespace {
const QString kFilter = QStringLiteral("CSV file (*.csv)");

// Generic so one helper can name radio buttons, the combo box, the line edit and the push button
// alike, while returning the exact widget type.
template <typename W> W* named(W* widget, const char* name, const QString& accessibleName) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setAccessibleName(accessibleName);
    return widget;
}
} // namespace

ChannelsDialog::ChannelsDialog(Direction direction, const QString& tableName, int loadedBank, QWidget* parent)
    : QDialog(parent), direction_(direction) {
    const bool importing = direction == Direction::Import;
    setObjectName(QStringLiteral("ChannelsDialog"));
    setWindowTitle(importing ? QStringLiteral("Import channels") : QStringLiteral("Export channels"));
    setAccessibleName(windowTitle());

    auto* what = new QGroupBox(importing ? QStringLiteral("Into") : QStringLiteral("From"), this);
    table_ = named(new QRadioButton(QStringLiteral("Frequency table %1").arg(tableName), what), "tableOption",
                   QStringLiteral("Frequency table"));
    bank_ = named(new QRadioButton(QStringLiteral("Bank (CHIRP format)"), what), "bankOption",
                  QStringLiteral("Bank"));
    bankNumber_ = named(new QComboBox(what), "bankNumber", QStringLiteral("Bank number"));
    // Each item carries its bank number as data, 1 to 9; request() reads that data, not the row
    // index.
    for (int n = 1; n <= 9; ++n)
        bankNumber_->addItem(QStringLiteral("BANK %1").arg(n), n);
    // A loadedBank outside 1 to 9 falls back to BANK 1.
    bankNumber_->setCurrentIndex(loadedBank >= 1 && loadedBank <= 9 ? loadedBank - 1 : 0);
    // The button groups make each pair exclusive. The table and Replace are checked at the start.
    auto* targets = new QButtonGroup(this);
    targets->addButton(table_);
    targets->addButton(bank_);
    table_->setChecked(true);
    auto* bankRow = new QHBoxLayout;
    bankRow->addWidget(bank_);
    bankRow->addWidget(bankNumber_);
    bankRow->addStretch();
    auto* whatLayout = new QVBoxLayout(what);
    whatLayout->addWidget(table_);
    whatLayout->addLayout(bankRow);

    replace_ = named(new QRadioButton(QStringLiteral("Replace the table's records"), this), "replaceOption",
                     QStringLiteral("Replace the table's records"));
    append_ = named(new QRadioButton(QStringLiteral("Add after the table's records"), this), "appendOption",
                    QStringLiteral("Add after the table's records"));
    auto* modes = new QButtonGroup(this);
    modes->addButton(replace_);
    modes->addButton(append_);
    replace_->setChecked(true);

    file_ = named(new QLineEdit(this), "fileName", QStringLiteral("CSV file"));
    auto* browseButton =
        named(new QPushButton(QStringLiteral("Browse..."), this), "browse", QStringLiteral("Browse"));
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("CSV file:"), this));
    fileRow->addWidget(file_, 1);
    fileRow->addWidget(browseButton);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setText(importing ? QStringLiteral("Import") : QStringLiteral("Export"));
    ok_->setObjectName(QStringLiteral("okButton"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(what);
    layout->addWidget(replace_);
    layout->addWidget(append_);
    layout->addLayout(fileRow);
    layout->addWidget(buttons);
    // Replace and append are built for both directions but shown only for an import, and request()
    // ignores them on export.
    replace_->setVisible(importing);
    append_->setVisible(importing);
    setMinimumWidth(440);

    connect(browseButton, &QPushButton::clicked, this, &ChannelsDialog::browse);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // buttonToggled fires for the button turned off as well as the one turned on; update() gives
    // the same result either way.
    connect(targets, &QButtonGroup::buttonToggled, this, &ChannelsDialog::update);
    connect(file_, &QLineEdit::textChanged, this, &ChannelsDialog::update);
    update();
}

// The bank number is read even when the table is the target. The file name is trimmed and cleaned,
// so " ./a//b.csv " becomes "a/b.csv".
ChannelRequest ChannelsDialog::request() const {
    ChannelRequest request;
    request.target = bank_->isChecked() ? ChannelRequest::Target::Bank : ChannelRequest::Target::Table;
    request.bank = bankNumber_->currentData().toInt();
    request.append = direction_ == Direction::Import && append_->isChecked();
    request.file = QDir::cleanPath(file_->text().trimmed()).toStdString();
    return request;
}

// The file dialog starts at whatever is typed, or at the home folder when nothing is. An import
// must pick an existing file, while an export may name a new one, and "csv" is added as the suffix
// when none is given. Cancelling leaves the typed text as it was.
void ChannelsDialog::browse() {
    const bool importing = direction_ == Direction::Import;
    QString start = file_->text().trimmed();
    if (start.isEmpty())
        start = QDir::homePath();
    QFileDialog dialog(this, windowTitle(), start, kFilter);
    dialog.setAcceptMode(importing ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(importing ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        file_->setText(dialog.selectedFiles().first());
}

// The bank number is usable only with the bank target, the mode buttons only with the table
// target, and OK only once the file name is not blank.
void ChannelsDialog::update() {
    bankNumber_->setEnabled(bank_->isChecked());
    replace_->setEnabled(table_->isChecked());
    append_->setEnabled(table_->isChecked());
    ok_->setEnabled(!file_->text().trimmed().isEmpty());
}

} // namespace qlm::ui
