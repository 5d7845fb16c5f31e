// Needs an X server: ctest runs it under Xvfb with the xcb platform.
#include "ui/DispatcherPulse.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

class Counted : public QWidget {
public:
    int closes = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++closes;
        event->accept();
    }
};

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    auto* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return value;
}

// What a window manager sends when its close button is clicked, from a connection of its own.
bool sendDeleteWindow(xcb_window_t window) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(c, "WM_PROTOCOLS");
    event.data.data32[0] = atom(c, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    free(
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); // the server has it when this returns
    xcb_disconnect(c);
    return true;
}

} // namespace

class CloseRequestTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server and the xcb platform");
    }

    void aParkedCloseRequestArrives_data() {
        QTest::addColumn<bool>("beaten");
        QTest::newRow("by the pulse's own timer") << false;
        QTest::newRow("by the main cycle's ticks") << true;
    }

    // A pass of the event loop that excludes user input parks the request in Qt's X queue; nothing else
    // happens afterwards (no X event, nothing posted), as in an idle main window. The pulse brings it in,
    // whether its own timer or a 1 ms tick that stands for the main cycle's drives it.
    void aParkedCloseRequestArrives() {
        QFETCH(bool, beaten);
        qlm::ui::DispatcherPulse pulse;
        QTimer ticks;
        ticks.setTimerType(Qt::PreciseTimer);
        ticks.setInterval(1);
        QObject::connect(&ticks, &QTimer::timeout, &pulse, &qlm::ui::DispatcherPulse::beat);
        if (beaten)
            ticks.start();
        else
            pulse.start();
        Counted window;
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(200);

        QVERIFY(sendDeleteWindow(static_cast<xcb_window_t>(window.winId())));
        QTest::qSleep(300); // Qt's reader thread queues the message meanwhile
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QCOMPARE(window.closes, 0);

        QTRY_COMPARE_WITH_TIMEOUT(window.closes, 1, 3000);
    }
};

QTEST_MAIN(CloseRequestTest)
#include "tst_closerequest.moc"
