/*
 * Draws the simulated tuner board in a window of its own and lets the operator act on it. The
 * constructor builds three group boxes: the data lines, the traffic and the operator's controls.
 * It then starts a 250 ms timer. Each tick advances the band activity by the time that has passed
 * and, while the window is visible, calls sync(); the session's changed signal also calls sync()
 * while the window is visible. sync() reads the port base from the controller's state, then reads
 * the latched byte, the counters, the last status and the pinned carrier from the board, and
 * repaints the lamps only where a bit changed. Each operator control writes to the board first and
 * then calls sync(), so its effect shows without waiting for the timer.
 */
#include "ui/BoardWindow.h"

#include "core/CbChannels.h"
#include "port/ExampleSynthesizer.h"
#include "port/SimulatedBoard.h"
#include "runtime/Session.h"
#include "shell/Controller.h"
#include "ui/Look.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace qlm::ui {

namespace {
// The lamps follow a scan four times a second: each picture of this window holds the event thread for about
// a millisecond that the scan's next step waits for. An operator's action shows at once.
constexpr int kRefreshMs = 250;
// Caps the time one tick may advance the band: if the event thread stalls for 3 s, the band moves
// on by 1.0 s only.
constexpr double kLongestStep = 1.0; // seconds; after a stall the band jumps, it does not race

// Builds the synthesizer's tag followed by " MHz". The CB channel is added only when
// cb::channelOfTag finds one for that tag; otherwise the text ends at the unit.
QString frequencyText(std::uint8_t code) {
    const auto tag = ExampleSynthesizer::tag(code);
    QString text = QString::fromStdString(tag) + " MHz";
    const auto channel = cb::channelOfTag(tag);
    if (!channel.empty())
        text += ", CB channel " + QString::fromLatin1(channel.data(), static_cast<qsizetype>(channel.size()));
    return text;
}

// Used both for the shown caption and, for all 256 codes, to size the caption's label, so the two
// texts always match.
QString frequencyCaption(std::uint8_t code) { return "On the example synthesizer: " + frequencyText(code); }

// "on air: ch 4, 19, 23": channel numbers read more easily than codes; the codes are in the tooltip.
QString channelList(const std::vector<std::uint8_t>& codes) {
    // A channel number is the code's index in the synthesizer's list of CB channel codes plus one,
    // so the list's first code reads as channel 1.
    const auto& channelCodes = ExampleSynthesizer::cbChannelCodes();
    std::vector<int> channels;
    for (const auto code : codes)
        channels.push_back(static_cast<int>(std::find(channelCodes.begin(), channelCodes.end(), code) -
                                            channelCodes.begin()) +
                           1);
    // Sorting makes the list read in channel order whatever order the band reports its stations
    // in; an empty list reads "nothing on air".
    std::sort(channels.begin(), channels.end());
    QStringList parts;
    for (const int channel : channels)
        parts << QString::number(channel);
    return parts.isEmpty() ? QString("nothing on air") : "on air: ch " + parts.join(", ");
}

// A label whose text changes on every step of a scan keeps one size, that of its longest text: a label
// that may grow asks its window to lay out again each time.
void fixToLongest(QLabel* label, const QStringList& texts) {
    // The width is the widest of all the given texts. The extra 2 pixels are slack beyond the
    // margins, and the height fits one line of the label's font.
    const QFontMetrics metrics = label->fontMetrics();
    int width = 0;
    for (const QString& text : texts)
        width = std::max(width, metrics.horizontalAdvance(text));
    const QMargins margins = label->contentsMargins();
    label->setFixedSize(width + 2 * label->margin() + margins.left() + margins.right() + 2,
                        metrics.height() + 2 * label->margin() + margins.top() + margins.bottom());
}

// Lists the codes in the order given, unsorted; used only for the band's tooltip.
QString codeList(const std::vector<std::uint8_t>& codes) {
    QStringList parts;
    for (const auto code : codes)
        parts << QString::number(code);
    return "codes " + parts.join(", ");
}

// Any status other than the three named constants reads as plain receiving.
QString statusMeaning(int status) {
    switch (status) {
    case kStatusTransmit:
        return "transmitter keyed";
    case kStatusNoBoard:
        return "board not present";
    case kStatusSignal:
        return "signal on the tuned channel";
    default:
        return "receiving, no signal";
    }
}

// Makes the label's text selectable with the mouse so the operator can copy a code or status, and
// gives it an object name and an accessible name.
QLabel* named(QLabel* label, const char* name, const QString& accessibleName) {
    label->setObjectName(name);
    label->setAccessibleName(accessibleName);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Key TX passes false for checkable, so the button reports being held down rather than toggling.
QPushButton* control(const QString& caption, const char* name, bool checkable, const QString& tip) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    button->setAccessibleName(caption);
    button->setCheckable(checkable);
    button->setToolTip(tip);
    return button;
}
} // namespace

// A data line's lamp. It paints itself: a style sheet would be parsed and the lamp polished again on every
// change, several times a second while the radio scans.
class Lamp : public QLabel {
public:
    using QLabel::QLabel;

    // Stores the state, mirrors it in the accessible description and schedules a repaint;
    // paintEvent draws from lit_ alone.
    void setLit(bool lit) {
        lit_ = lit;
        setAccessibleDescription(lit ? "high" : "low");
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        Look::paintLamp(painter, QRectF(rect()), lit_);
    }

private:
    bool lit_ = false;
};

// The band activity is seeded from Qt's global random generator, so the stations differ from one
// run to the next.
BoardWindow::BoardWindow(SimulatedBoard& board, Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window), board_(board), session_(session),
      band_(board, QRandomGenerator::global()->generate()) {
    setObjectName("BoardWindow");
    setWindowTitle("QLM - Simulated board");
    setAccessibleName("Simulated board");

    auto* heading =
        new QLabel("<b>Simulated board</b><br>No hardware is driven: the program writes its codes to "
                   "this model of the tuner board and reads the board's status from it.");
    heading->setObjectName("BoardHeading");
    heading->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(buildLines());
    layout->addWidget(buildTraffic());
    layout->addWidget(buildOperator());
    layout->addStretch();
    // Wide enough for the longest texts it shows, so the window does not jump as stations come and go.
    setMinimumWidth(460);
    // Starts at the fixed width and at the height the built layout asks for.
    resize(460, sizeHint().height());

    timer_ = new QTimer(this);
    timer_->setObjectName("BoardRefresh");
    timer_->setInterval(kRefreshMs);
    connect(timer_, &QTimer::timeout, this, &BoardWindow::onTimer);
    timer_->start();
    // A hidden window skips this work; once it is shown again, the next timer tick brings it up to
    // date within 250 ms.
    connect(&session_, &Session::changed, this, [this] {
        if (isVisible())
            sync();
    });
    // The counters' present values become the baseline, so the first rates shown count only
    // traffic since this window was built.
    sinceAdvance_.start();
    sinceRates_.start();
    writesSeen_ = board_.dataWrites();
    pollsSeen_ = board_.statusPolls();
    sync();
}

QGroupBox* BoardWindow::buildLines() {
    lines_ = new QGroupBox;
    lines_->setObjectName("DataLines");
    auto* grid = new QGridLayout(lines_);
    // Bits run from 7 down to 0 with column = 7 - bit, so D7 sits leftmost as a byte is written,
    // while lamps_ stays indexed by bit number.
    for (int bit = 7; bit >= 0; --bit) {
        const int column = 7 - bit;
        auto* lamp = new Lamp;
        lamp->setObjectName(QString("D%1").arg(bit));
        lamp->setAccessibleName(QString("D%1").arg(bit));
        lamp->setFixedSize(18, 18);
        lamps_[bit] = lamp;
        grid->addWidget(lamp, 0, column, Qt::AlignHCenter);
        grid->addWidget(new QLabel(QString("D%1").arg(bit)), 1, column, Qt::AlignHCenter);
    }
    auto* codeCaption = new QLabel("Code");
    code_ = named(new QLabel, "LatchedCode", "Code");
    QFont big = code_->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    code_->setFont(big);
    frequency_ = named(new QLabel, "CodeFrequency", "Frequency on the example synthesizer");
    QStringList codes;
    QStringList frequencies;
    // Every one of the 256 codes is measured up front, so the code and frequency labels keep one
    // size whatever the board latches.
    for (int code = 0; code < 256; ++code) {
        codes << QString::number(code);
        frequencies << frequencyCaption(static_cast<std::uint8_t>(code));
    }
    fixToLongest(code_, codes);
    fixToLongest(frequency_, frequencies);
    frequency_->setToolTip("A 9-bit divide-by-N synthesizer whose top program pin is wired high: "
                           "code c tunes 26.965 + (74 - c) x 0.010 MHz");
    // The code spans rows 0 and 1 in column 9, the frequency caption spans all ten columns of row
    // 2, and column 10 takes any extra width.
    grid->addWidget(codeCaption, 0, 8, Qt::AlignRight);
    grid->addWidget(code_, 0, 9, 2, 1, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(frequency_, 2, 0, 1, 10);
    grid->setColumnStretch(10, 1);
    return lines_;
}

QGroupBox* BoardWindow::buildTraffic() {
    auto* box = new QGroupBox("Traffic");
    box->setObjectName("Traffic");
    auto* grid = new QGridLayout(box);
    writes_ = named(new QLabel("-"), "DataWrites", "Data writes per second");
    polls_ = named(new QLabel("-"), "StatusPolls", "Status polls per second");
    status_ = named(new QLabel, "LastStatus", "Last status");
    grid->addWidget(new QLabel("Data writes per second:"), 0, 0);
    grid->addWidget(writes_, 0, 1);
    grid->addWidget(new QLabel("Status polls per second:"), 1, 0);
    grid->addWidget(polls_, 1, 1);
    grid->addWidget(new QLabel("Last status read at 890:"), 2, 0);
    grid->addWidget(status_, 2, 1);
    grid->setColumnStretch(1, 1);
    return box;
}

QGroupBox* BoardWindow::buildOperator() {
    auto* box = new QGroupBox("At the radio");
    box->setObjectName("Operator");
    auto* grid = new QGridLayout(box);

    keyTx_ = control("Key TX", "KeyTx", false, "The transmitter is keyed while this is held down");
    latch_ = new QCheckBox("Latch");
    latch_->setObjectName("KeyLatch");
    latch_->setAccessibleName("Latch");
    latch_->setToolTip("Keeps the transmitter keyed until unticked");
    // Both pressed and released run applyKey, which reads isDown(), so the transmitter follows the
    // button while it is held.
    connect(keyTx_, &QPushButton::pressed, this, &BoardWindow::applyKey);
    connect(keyTx_, &QPushButton::released, this, &BoardWindow::applyKey);
    connect(latch_, &QCheckBox::toggled, this, &BoardWindow::applyKey);
    auto* keyRow = new QHBoxLayout;
    keyRow->addWidget(keyTx_);
    keyRow->addWidget(latch_);
    keyRow->addStretch();
    grid->addLayout(keyRow, 0, 0);
    grid->addWidget(new QLabel("status 232 while keyed"), 0, 1);

    unplug_ = control("Unplug board", "Unplug", true, "Pulls the board's cable: the status reads 226");
    // Unplugging is a checkable toggle whose state goes to the board unchanged; sync() then shows
    // the resulting status.
    connect(unplug_, &QPushButton::toggled, this, [this](bool on) {
        board_.setUnplugged(on);
        sync();
    });
    grid->addWidget(unplug_, 1, 0);
    grid->addWidget(new QLabel("status 226 while unplugged"), 1, 1);

    signalHere_ =
        control("Signal here", "SignalHere", true,
                "Puts a carrier on the code tuned now; it stays on that code when the radio moves on");
    signalText_ = named(new QLabel, "SignalHereCode", "Signal here");
    connect(signalHere_, &QPushButton::toggled, this, &BoardWindow::setSignalHere);
    grid->addWidget(signalHere_, 2, 0);
    grid->addWidget(signalText_, 2, 1);

    bandButton_ = control("Band activity", "BandActivity", true,
                          QString("Stations come and go on %1 CB channels (carriers %2-%3 s, gaps %4-%5 s)")
                              .arg(BandActivity::kStations)
                              .arg(BandActivity::kCarrierMin)
                              .arg(BandActivity::kCarrierMax)
                              .arg(BandActivity::kGapMin)
                              .arg(BandActivity::kGapMax));
    bandText_ = named(new QLabel, "BandOnAir", "Band activity");
    connect(bandButton_, &QPushButton::toggled, this, &BoardWindow::setBandActivity);
    grid->addWidget(bandButton_, 3, 0);
    grid->addWidget(bandText_, 3, 1);
    grid->setColumnStretch(1, 1);
    return box;
}

// The handle's transient parent is cleared so the platform does not tie this window to its parent
// window; the signal then tells listeners the window is up.
void BoardWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (auto* window = windowHandle())
        window->setTransientParent(nullptr);
    emit shownChanged(true);
}

void BoardWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    emit shownChanged(false);
}

// The transmitter is keyed while either the button is held or Latch is ticked. Releasing the
// button with Latch ticked keeps it keyed, and unticking Latch while the button is held keeps it
// keyed too.
void BoardWindow::applyKey() {
    board_.setKeyed(keyTx_->isDown() || latch_->isChecked());
    sync();
}

// The carrier is pinned to the code tuned at this moment and stays there when the radio tunes on;
// switching off clears the pin.
void BoardWindow::setSignalHere(bool on) {
    board_.pinCarrier(on ? std::optional<std::uint8_t>(board_.tunedCode()) : std::nullopt);
    sync();
}

void BoardWindow::setBandActivity(bool on) {
    if (on) {
        band_.start();
        // The clock is restarted so the band's first advance counts from this start, not from the
        // last tick before it.
        sinceAdvance_.restart();
    } else {
        band_.stop();
    }
    sync();
}

// restart() returns the milliseconds since the previous tick and resets the clock. The band
// advances even while the window is hidden; only the repaint waits until it is visible.
void BoardWindow::onTimer() {
    const double seconds = std::min(sinceAdvance_.restart() / 1000.0, kLongestStep);
    if (band_.running())
        band_.advance(seconds);
    if (isVisible())
        sync();
}

// Rates are recomputed only once at least a second has passed, so with 250 ms ticks about every
// fourth sync updates them, and the labels keep their last values in between. Example: 500 writes
// in 1250 ms gives 500 * 1000 / 1250 = 400 per second.
void BoardWindow::showRates() {
    const qint64 ms = sinceRates_.elapsed();
    if (ms < 1000)
        return;
    const auto writes = board_.dataWrites();
    const auto polls = board_.statusPolls();
    writes_->setText(QString::number(static_cast<double>(writes - writesSeen_) * 1000.0 / ms, 'f', 0));
    polls_->setText(QString::number(static_cast<double>(polls - pollsSeen_) * 1000.0 / ms, 'f', 0));
    writesSeen_ = writes;
    pollsSeen_ = polls;
    sinceRates_.restart();
}

void BoardWindow::sync() {
    // Any port base other than the LPT2 data address is shown as LPT1.
    const std::uint16_t base = session_.controller().state().PortBase == kLpt2Data ? kLpt2Data : kLpt1Data;
    lines_->setTitle(QString("Data lines at %1 (%2)").arg(base).arg(base == kLpt2Data ? "LPT2" : "LPT1"));
    const std::uint8_t latched = board_.latched(base);
    // lampBits_ starts at -1, so the first sync marks all eight lines (0xff) as changed. After
    // that, the XOR marks only the lines that differ: going from 5 to 6 gives 3, so only D0 and D1
    // are repainted. The code and frequency texts are also set only when the byte changed.
    if (lampBits_ != latched) {
        // Only the lamps whose line changed are painted again, about two per step of a scan.
        const int changed = lampBits_ < 0 ? 0xff : (lampBits_ ^ latched);
        lampBits_ = latched;
        for (int bit = 0; bit < 8; ++bit) {
            if (!((changed >> bit) & 1))
                continue;
            const bool high = (latched >> bit) & 1;
            lamps_[bit]->setLit(high);
        }
        code_->setText(QString::number(latched));
        frequency_->setText(frequencyCaption(latched));
    }
    showRates();
    const int status = board_.lastStatus();
    // The status is read and shown on every sync, not only when it changes.
    status_->setText(QString("%1, %2").arg(status).arg(statusMeaning(status)));
    const auto pinned = board_.pinnedCarrier();
    signalText_->setText(pinned ? QString("carrier on code %1, %2").arg(*pinned).arg(frequencyText(*pinned))
                                : QString("no carrier pinned"));
    bandText_->setText(band_.running() ? channelList(band_.onAir()) : QString("quiet band"));
    // The tooltip is cleared while the band is stopped, so it never lists stations that are not
    // running.
    bandText_->setToolTip(band_.running() ? "Stations on " + codeList(band_.codes()) : QString());
}

} // namespace qlm::ui
