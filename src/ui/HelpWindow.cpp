/*
 * Shows the user guide in a single top-level window. showHelp reuses the window held in open_, a
 * guarded pointer that becomes null once the window is deleted on close, and builds a new window
 * otherwise. The guide's text is read from the program's resources.
 */
#include "ui/HelpWindow.h"

#include "ui/Fonts.h"

#include <QFile>
#include <QFontMetrics>
#include <QIcon>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QVBoxLayout>

namespace qlm::ui {

QPointer<HelpWindow> HelpWindow::open_;

void HelpWindow::showHelp(QWidget* parent) {
    if (!open_)
        open_ = new HelpWindow(parent);
    open_->show();
    open_->raise();
    open_->activateWindow();
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("HelpWindow");
    // Deleting the window on close is what clears open_, so the next showHelp builds a fresh one.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("QLM Help");
    setAccessibleName("QLM Help");
    setWindowIcon(QIcon(":/qlm.svg"));

    auto* text = new QPlainTextEdit(this);
    text->setObjectName("HelpText");
    text->setAccessibleName("QLM user guide");
    text->setReadOnly(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->document()->setDocumentMargin(12);
    text->setFont(Fonts::font(Fonts::Face::Mono, 10));
    QFile guide(":/help.txt");
    // If the guide cannot be opened, the window still shows a short message instead of an empty
    // page.
    if (guide.open(QIODevice::ReadOnly | QIODevice::Text))
        text->setPlainText(QString::fromUtf8(guide.readAll()));
    else
        text->setPlainText("The user guide could not be read from the program.");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text);

    // Wide enough for the guide's lines of up to 78 characters.
    const QFontMetrics metrics(text->font());
    // The width of 82 'M's covers the 78-character lines with room to spare, and the extra 40
    // pixels take in the two 12-pixel document margins. The height fits about 40 lines.
    resize(metrics.horizontalAdvance(QString(82, 'M')) + 40, metrics.lineSpacing() * 40);
}

} // namespace qlm::ui
