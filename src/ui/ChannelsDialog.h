#pragma once

#include "channels/ChannelMenu.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qlm::ui {

// Asks what "Import channels..." or "Export channels..." moves: the frequency table or one of the nine
// banks, from or to which CSV file, and for a table import whether the rows replace the records or follow
// them. Hands back a plain request; the work is the controller's.
class ChannelsDialog : public QDialog {
    Q_OBJECT
public:
    enum class Direction { Import, Export };

    // tableName: the open database file's name; loadedBank: the bank offered first, 1 to 9.
    ChannelsDialog(Direction direction, const QString& tableName, int loadedBank, QWidget* parent = nullptr);

    ChannelRequest request() const;

private:
    void browse();
    void update();

    Direction direction_;
    QRadioButton* table_ = nullptr;
    QRadioButton* bank_ = nullptr;
    QComboBox* bankNumber_ = nullptr;
    QRadioButton* replace_ = nullptr;
    QRadioButton* append_ = nullptr;
    QLineEdit* file_ = nullptr;
    QPushButton* ok_ = nullptr;
};

} // namespace qlm::ui
