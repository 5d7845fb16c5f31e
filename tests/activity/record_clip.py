#!/usr/bin/python3
"""Records a clip with the real program and a real sound server, and checks it.

A PulseAudio server of this test's own gets a null output; sox makes a 1 kHz tone and paplay plays it into
that output. QLM starts on a private X server with [RECORDING] on and its input set to the output's
monitor; through the accessibility bus the test presses the simulated board's "Signal here" for 2 s and
then closes the window. The hit's row in activity.db must name a clip under clips/YYYY-MM-DD/ whose length
is the hit plus the pre-roll plus the hang (within 150 ms) and whose strongest frequency is 1 kHz.

Exit status: 0 when the clip is right, 1 when not, 77 when a tool it needs is missing.
"""

import argparse
import array
import math
import os
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ui"))
import close_box  # noqa: E402  the X server, accessibility bus and Xlib calls of the close-box runs

SKIP = 77
RATE = 16000
TONE_HZ = 1000
PRE_ROLL_MS = 1000
HANG_MS = 1000
SIGNAL_S = 2.0
TOLERANCE_S = 0.150


def log(text):
    print(text, flush=True)


def missing_tools():
    needed = ["pulseaudio", "pactl", "paplay", "sox", "Xvfb", "dbus-run-session", "dbus-send"]
    missing = [tool for tool in needed if not shutil.which(tool)]
    if not os.access("/usr/libexec/at-spi-bus-launcher", os.X_OK):
        missing.append("at-spi-bus-launcher")
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        missing.append("pyatspi")
    return missing


class SoundServer:
    """PulseAudio with a null output "qlmtest", on a socket in the work folder; root may run it as a
    user's server, given a runtime folder and a home of its own."""

    def __init__(self, work):
        self.run = os.path.join(work, "pulse-run")
        home = os.path.join(work, "pulse-home")
        os.makedirs(self.run, mode=0o700)
        os.makedirs(home)
        socket = os.path.join(self.run, "native")
        self.address = "unix:" + socket
        script = os.path.join(work, "server.pa")
        with open(script, "w") as f:
            f.write(f"load-module module-native-protocol-unix auth-anonymous=1 socket={socket}\n"
                    "load-module module-null-sink sink_name=qlmtest\nset-default-sink qlmtest\n")
        env = dict(os.environ, XDG_RUNTIME_DIR=self.run, HOME=home)
        env.pop("PULSE_SERVER", None)
        self.process = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--system=no", "--disallow-exit",
             "--use-pid-file=no", "-F", script], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True, preexec_fn=close_box.die_with_parent)
        ready = close_box.wait_for(lambda: self.process.poll() is not None or subprocess.run(
            ["pactl", "info"], env=self.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0,
            15, 0.1)
        if not ready or self.process.poll() is not None:
            raise RuntimeError("PulseAudio did not start")

    def env(self, base=None):
        return dict(base or os.environ, PULSE_SERVER=self.address)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def find_button(pid, name, seconds):
    import pyatspi

    end = time.monotonic() + seconds
    desktop = pyatspi.Registry.getDesktop(0)
    while time.monotonic() < end:
        for app in desktop:
            try:
                if app is None or app.get_process_id() != pid:
                    continue
                stack = [app]
                while stack:
                    node = stack.pop()
                    if node.name == name and node.getRoleName() in ("push button", "toggle button", "check box"):
                        return node
                    stack.extend(child for child in node if child is not None)
            except Exception:  # a node that went away while being read
                continue
        time.sleep(0.2)
    return None


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for wanted in ("Toggle", "Press"):
        if wanted in names:
            action.doAction(names.index(wanted))
            return
    action.doAction(0)


def clip_named(database):
    try:
        db = sqlite3.connect(database, timeout=1)
        try:
            return db.execute("SELECT count(*) FROM hit WHERE clip IS NOT NULL").fetchone()[0] > 0
        finally:
            db.close()
    except sqlite3.Error:
        return False


def samples_of(clip):
    raw = subprocess.run(["sox", clip, "-t", "raw", "-e", "signed-integer", "-b", "16", "-c", "1", "-r", str(RATE),
                          "-"], stdout=subprocess.PIPE, check=True).stdout
    values = array.array("h")
    values.frombytes(raw)
    if sys.byteorder != "little":
        values.byteswap()
    return values


def strongest_frequency(values, start, count):
    """The frequency, in steps of 25 Hz from 100 Hz to 4 kHz, where a Goertzel filter finds most power."""
    best, best_power = 0, -1.0
    piece = values[start:start + count]
    for hz in range(100, 4001, 25):
        k = 2 * math.cos(2 * math.pi * hz / RATE)
        s1 = s2 = 0.0
        for x in piece:
            s1, s2 = x + k * s1 - s2, s1
        power = s1 * s1 + s2 * s2 - k * s1 * s2
        if power > best_power:
            best, best_power = hz, power
    return best


def run(program, work):
    server = SoundServer(work)
    tone = os.path.join(work, "tone.wav")
    subprocess.run(["sox", "-n", "-r", "48000", "-c", "1", tone, "synth", "60", "sine", str(TONE_HZ), "vol", "0.5"],
                   check=True)
    args = argparse.Namespace(wm=False, atspi=True)
    session = close_box.Session(args, work)
    player = None
    program_process = None
    try:
        player = subprocess.Popen(["paplay", "--device=qlmtest", tone], env=server.env(),
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                  preexec_fn=close_box.die_with_parent)
        session.start()
        config_home, data_home = os.path.join(work, "c"), os.path.join(work, "d")
        os.makedirs(os.path.join(config_home, "qlm"))
        with open(os.path.join(config_home, "qlm", "QLM4.INI"), "w") as f:
            f.write(close_box.settings_text(data_home) +
                    f"[RECORDING]\nENABLED=1\nINPUT=qlmtest.monitor\nPRE_ROLL_MS={PRE_ROLL_MS}\n"
                    f"HANG_MS={HANG_MS}\nMAX_MB=1024\n")
        env = server.env(session.env(XDG_CONFIG_HOME=config_home, XDG_DATA_HOME=data_home, HOME=work,
                                     QT_QPA_PLATFORM="xcb"))
        err = open(os.path.join(work, "stderr"), "w")
        program_process = subprocess.Popen([program], env=env, stdout=err, stderr=err, start_new_session=True,
                                           preexec_fn=close_box.die_with_parent)
        window = close_box.wait_for(lambda: program_process.poll() is not None or
                                    close_box.find_main_window(session), 60, 0.1)
        if program_process.poll() is not None or not window:
            return "the program did not come up"
        button = find_button(program_process.pid, "Signal here", 60)
        if not button:
            return "the board window's Signal here was not found"
        # The recorder starts with the log, before the window; its pre-roll is full within a few seconds
        # even on a busy machine.
        time.sleep(PRE_ROLL_MS / 1000 + 3)
        press(button)
        time.sleep(SIGNAL_S)
        press(button)
        # The hold-off and the hang pass; the clip is finished when the hit's row names it.
        database = os.path.join(data_home, "qlm", "activity.db")
        close_box.wait_for(lambda: clip_named(database), 30, 0.2)
        session.x.send_delete_window(window)
        try:
            program_process.wait(30)
        except subprocess.TimeoutExpired:
            return "the program stayed open"
        db = sqlite3.connect(database)
        hits = db.execute("SELECT start_ms, end_ms, clip FROM hit").fetchall()
        db.close()
        if len(hits) != 1:
            return f"{len(hits)} hits logged, not 1"
        start_ms, end_ms, clip = hits[0]
        if not clip or not os.path.isfile(clip):
            return f"the hit names no clip that exists: {clip!r}"
        day = time.strftime("%Y-%m-%d", time.gmtime(start_ms / 1000))
        if os.path.dirname(clip) != os.path.join(data_home, "qlm", "clips", day):
            return f"the clip is not in clips/{day}: {clip}"
        values = samples_of(clip)
        length = len(values) / RATE
        wanted = (end_ms - start_ms + PRE_ROLL_MS + HANG_MS) / 1000
        frequency = strongest_frequency(values, int((PRE_ROLL_MS / 1000 + 0.5) * RATE), RATE // 4)
        log(f"hit {(end_ms - start_ms) / 1000:.3f} s, clip {os.path.basename(clip)}: {length:.3f} s "
            f"(wanted {wanted:.3f} s), strongest frequency {frequency} Hz")
        if abs(length - wanted) > TOLERANCE_S:
            return f"the clip lasts {length:.3f} s, not {wanted:.3f} s"
        if abs(frequency - TONE_HZ) > 25:
            return f"the clip's strongest frequency is {frequency} Hz, not {TONE_HZ} Hz"
        return ""
    finally:
        if program_process and program_process.poll() is None:
            os.killpg(program_process.pid, signal.SIGKILL)
            program_process.wait()
        if player and player.poll() is None:
            player.terminate()
            player.wait()
        session.stop()
        server.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program")
    parser.add_argument("--keep", action="store_true", help="keep the work folder")
    args = parser.parse_args()
    missing = missing_tools()
    if missing:
        log("SKIP: not installed: " + ", ".join(missing))
        return SKIP
    if not os.environ.get("QLM_RECORD_CLIP_BUS"):
        # A private session bus for the accessibility bus, gone with this run.
        argv = ["dbus-run-session", "--", sys.executable, os.path.abspath(__file__)] + sys.argv[1:]
        return subprocess.run(argv, env=dict(os.environ, QLM_RECORD_CLIP_BUS="1"),
                              preexec_fn=close_box.die_with_parent).returncode
    work = tempfile.mkdtemp(prefix="qr", dir="/tmp")
    try:
        problem = run(os.path.abspath(args.program), work)
    finally:
        if args.keep:
            log("work folder: " + work)
        else:
            shutil.rmtree(work, ignore_errors=True)
    if problem:
        log("FAIL: " + problem)
        return 1
    log("the clip is right")
    return 0


if __name__ == "__main__":
    sys.exit(main())
