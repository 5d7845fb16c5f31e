#!/usr/bin/python3
"""Starts QLM again and again on a private X server and asks it once to close, as a desktop does.

Each start gets fresh settings that point at the template table, waits until the caption reads
"QLM - 27.405" (the first tick has tuned code 30), sends one close request and counts the starts that
are still running afterwards or that ended without rewriting [CONFIG].

  --wm      openbox manages the windows; xdotool clicks the close button on the main window's frame.
  --atspi   a session bus with the accessibility bus; before the close, a client walks the program's
            accessible tree as a screen reader does. Without --wm the close request is the
            WM_DELETE_WINDOW client message that a window manager sends.

Exit status: 0 when every start closed, 1 when any did not, 77 when a tool it needs is missing.
"""

import argparse
import ctypes
import ctypes.util
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
CAPTION = "QLM - 27.405"
MARK = "STALE_MARK"  # a key the shut-down's rewrite of [CONFIG] removes


def die_with_parent():
    """Runs in each child before it starts: it gets SIGTERM when this harness dies, even by SIGKILL."""
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def log(text):
    print(text, flush=True)


class Deadline:
    def __init__(self, seconds):
        self.end = time.monotonic() + seconds

    def left(self):
        return self.end - time.monotonic()


def wait_for(predicate, seconds, step=0.05):
    end = time.monotonic() + seconds
    while True:
        value = predicate()
        if value or time.monotonic() >= end:
            return value
        time.sleep(step)


# --- a few Xlib calls, so that nothing beyond libX11 (a dependency of Qt's xcb platform) is needed ---

class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


class Xlib:
    CLIENT_MESSAGE = 33

    def __init__(self, display):
        self.lib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.lib.XOpenDisplay.restype = ctypes.c_void_p
        self.lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.lib.XInternAtom.restype = ctypes.c_ulong
        self.lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.lib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                        ctypes.POINTER(XEvent)]
        self.lib.XGetWindowProperty.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int,
            ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.POINTER(ctypes.c_long))]
        self.lib.XFree.argtypes = [ctypes.c_void_p]
        self.lib.XFlush.argtypes = [ctypes.c_void_p]
        self.lib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.lib.XDefaultRootWindow.restype = ctypes.c_ulong
        self.lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.lib.XTranslateCoordinates.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
            ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong)]
        self.lib.XGetGeometry.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
            ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint),
            ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint)]
        self.lib.XSetErrorHandler.restype = ctypes.c_void_p
        # A window that goes away between two calls must not end the harness.
        self.on_error = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
        self.lib.XSetErrorHandler(self.on_error)
        self.dpy = self.lib.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError("cannot open display " + display)

    def atom(self, name):
        return self.lib.XInternAtom(self.dpy, name.encode(), 0)

    def cardinals(self, window, name):
        kind, fmt = ctypes.c_ulong(), ctypes.c_int()
        count, after = ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.POINTER(ctypes.c_long)()
        status = self.lib.XGetWindowProperty(self.dpy, window, self.atom(name), 0, 32, 0, 0, ctypes.byref(kind),
                                             ctypes.byref(fmt), ctypes.byref(count), ctypes.byref(after),
                                             ctypes.byref(data))
        if status != 0 or not data:
            return []
        values = [data[i] for i in range(count.value)] if fmt.value == 32 else []
        self.lib.XFree(data)
        return values

    def root(self):
        return self.lib.XDefaultRootWindow(self.dpy)

    def geometry(self, window):
        """The window's place on the screen and its size: (x, y, width, height)."""
        root, x, y = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
        width, height, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
        if not self.lib.XGetGeometry(self.dpy, window, ctypes.byref(root), ctypes.byref(x), ctypes.byref(y),
                                     ctypes.byref(width), ctypes.byref(height), ctypes.byref(border),
                                     ctypes.byref(depth)):
            return None
        child = ctypes.c_ulong()
        self.lib.XTranslateCoordinates(self.dpy, window, root.value, 0, 0, ctypes.byref(x), ctypes.byref(y),
                                       ctypes.byref(child))
        return x.value, y.value, width.value, height.value

    def send_delete_window(self, window):
        event = XEvent()
        event.xclient.type = self.CLIENT_MESSAGE
        event.xclient.window = window
        event.xclient.message_type = self.atom("WM_PROTOCOLS")
        event.xclient.format = 32
        event.xclient.l[0] = self.atom("WM_DELETE_WINDOW")
        event.xclient.l[1] = 0  # CurrentTime
        self.lib.XSendEvent(self.dpy, window, 0, 0, ctypes.byref(event))
        self.lib.XSync(self.dpy, 0)


# --- the session: X server, window manager, accessibility bus ---

class Session:
    def __init__(self, args, work):
        self.args = args
        self.work = work
        self.children = []
        self.display = None
        self.x = None

    def spawn(self, argv, **kwargs):
        kwargs.setdefault("stdout", subprocess.DEVNULL)
        kwargs.setdefault("stderr", subprocess.DEVNULL)
        child = subprocess.Popen(argv, start_new_session=True, preexec_fn=die_with_parent, **kwargs)
        self.children.append(child)
        return child

    def env(self, **extra):
        env = dict(os.environ, DISPLAY=self.display)
        env.update(extra)
        return env

    def start(self):
        reader, writer = os.pipe()
        self.spawn(["Xvfb", "-displayfd", str(writer), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                   pass_fds=[writer])
        os.close(writer)
        number = b""
        end = time.monotonic() + 60
        while not number.endswith(b"\n") and time.monotonic() < end:
            chunk = os.read(reader, 16)
            if not chunk:
                break
            number += chunk
        os.close(reader)
        if not number.strip():
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number.decode().strip()
        self.x = Xlib(self.display)
        if self.args.wm:
            self.spawn(["openbox", "--sm-disable"], env=self.env())
            check = wait_for(lambda: self.x.cardinals(self.x.root(), "_NET_SUPPORTING_WM_CHECK"), 60)
            if not check:
                raise RuntimeError("openbox did not start")
        if self.args.atspi:
            self.spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=self.env())
            # A screen reader turns accessibility on; the toolkit's bridge then serves the tree.
            enabled = wait_for(lambda: subprocess.run(
                ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                 "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:IsEnabled",
                 "variant:boolean:true"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0,
                60, 0.2)
            if not enabled:
                raise RuntimeError("the accessibility bus did not start")

    def stop(self):
        # Each child first, so that it can end and collect its own children; then whatever is left of its
        # process group.
        for child in reversed(self.children):
            if child.poll() is None:
                child.terminate()
            try:
                child.wait(10)
            except subprocess.TimeoutExpired:
                child.kill()
                child.wait()
            try:
                os.killpg(child.pid, signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                pass


def xdotool(session, *argv):
    try:
        result = subprocess.run(["xdotool", *argv], env=session.env(), stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, text=True, timeout=30)
    except subprocess.TimeoutExpired:
        return ""
    return result.stdout if result.returncode == 0 else ""


def find_main_window(session):
    found = xdotool(session, "search", "--onlyvisible", "--name", "^" + CAPTION.replace(".", "\\.") + "$")
    ids = found.split()
    return int(ids[0]) if ids else 0


def click_close_button(session, window):
    """Clicks the close button at the right end of the frame's title bar, as a person does."""
    extents = wait_for(lambda: session.x.cardinals(window, "_NET_FRAME_EXTENTS"), 30)
    if len(extents) != 4 or extents[2] < 8:
        return "no frame around the main window"
    left, right, top, bottom = extents
    xdotool(session, "windowactivate", "--sync", str(window))
    shape = session.x.geometry(window)
    if not shape:
        return "the main window went away"
    x, y, width, _ = shape
    # The close button is the last one of the title bar, about as wide as the bar is high.
    button_x = x + width + right - top // 2
    button_y = y - top // 2
    # Away first: a move with --sync to where the pointer already is waits for a motion that never comes.
    xdotool(session, "mousemove", "1279", "1023")
    xdotool(session, "mousemove", "--sync", str(button_x), str(button_y), "click", "1")
    return ""


def walk_accessible_tree(pid, seconds, again):
    """Runs in a child: reads the program's accessible tree, every node's name, role and states; with
    again, keeps reading until the program goes away."""
    import pyatspi

    end = time.monotonic() + seconds
    walks = 0
    desktop = pyatspi.Registry.getDesktop(0)
    while time.monotonic() < end:
        for app in desktop:
            try:
                if app is not None and app.get_process_id() == pid:
                    count = 0
                    stack = [app]
                    while stack and time.monotonic() < end:
                        node = stack.pop()
                        node.name, node.getRoleName(), node.getState().getStates()
                        count += 1
                        stack.extend(child for child in node if child is not None)
                    walks += 1
                    if again and time.monotonic() < end:
                        continue
                    print(count, walks)
                    return 0 if count > 1 else 1
            except Exception:  # a node that went away while being read
                continue
        time.sleep(0.2)
    return 1


def settings_text(data_home):
    return (f"[CONFIG]\nLPT_PORT=True\nTX_FREQ=27.405\nSCAN_SPEED=10\nBANK_LOADED=BANK 1\nLAST_FREQ=30\n"
            f"MDB Filename={data_home}/qlm/QLM4.mdb\n{MARK}=1\n[BANK 1]\n0=27.405\n")


def one_start(session, args, index):
    """Returns '' when the program closed and saved, else what went wrong."""
    base = tempfile.mkdtemp(prefix="s", dir=session.work)
    problem = run_program(session, args, index, base)
    if problem:
        with open(os.path.join(base, "stderr"), errors="replace") as f:
            said = f.read().strip().splitlines()[-10:]
        if said:
            log("  the program said: " + "\n  ".join(said))
    if args.keep:
        log(f"start {index + 1}: folder {base}")
    else:
        shutil.rmtree(base, ignore_errors=True)
    return problem


def run_program(session, args, index, base):
    config_home, data_home = os.path.join(base, "c"), os.path.join(base, "d")
    os.makedirs(os.path.join(config_home, "qlm"))
    ini = os.path.join(config_home, "qlm", "QLM4.INI")
    with open(ini, "w") as f:
        f.write(settings_text(data_home))
    env = session.env(XDG_CONFIG_HOME=config_home, XDG_DATA_HOME=data_home, HOME=base, QT_QPA_PLATFORM="xcb")
    env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
    env.update(item.split("=", 1) for item in args.env)
    err = open(os.path.join(base, "stderr"), "w")
    background = None
    program = subprocess.Popen([args.program], env=env, stdout=err, stderr=err, start_new_session=True,
                               preexec_fn=die_with_parent)
    started = time.monotonic()
    try:
        window = wait_for(lambda: program.poll() is not None or find_main_window(session), args.caption_wait, 0.1)
        captioned = time.monotonic()
        if program.poll() is not None:
            return f"ended before the caption read {CAPTION} (status {program.returncode})"
        if not window:
            return f"caption never read {CAPTION}"
        if args.atspi and args.walk_while_closing:
            background = subprocess.Popen([sys.executable, __file__, "--walk", str(program.pid), "--again"],
                                          env=session.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                          preexec_fn=die_with_parent)
            time.sleep(1)
        elif args.atspi:
            try:
                walker = subprocess.run([sys.executable, __file__, "--walk", str(program.pid)],
                                        env=session.env(), stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                        text=True, timeout=90)
            except subprocess.TimeoutExpired:
                return "the accessible tree could not be read in time"
            if walker.returncode != 0:
                return "the accessible tree could not be read: " + walker.stdout.strip()[-300:]
        if args.wm:
            problem = click_close_button(session, window)
            if problem:
                return problem
        else:
            session.x.send_delete_window(window)
        asked = time.monotonic()
        try:
            program.wait(args.close_wait)
        except subprocess.TimeoutExpired:
            return "stayed open"
        if args.verbose:
            log(f"start {index + 1}: caption after {captioned - started:.1f} s, close request after "
                f"{asked - captioned:.1f} s more, ended {time.monotonic() - asked:.1f} s later")
        if program.returncode != 0:
            return f"ended with status {program.returncode}"
        if background:
            background.kill()
            background.wait()
        with open(ini) as f:
            text = f.read()
        if MARK in text or "LAST_FREQ=30" not in text:
            return "ended without rewriting [CONFIG]"
        return ""
    finally:
        if background and background.poll() is None:
            background.kill()
            background.wait()
        if program.poll() is None:
            os.killpg(program.pid, signal.SIGKILL)
            program.wait()
        err.close()


def missing_tools(args):
    needed = ["Xvfb"]
    if args.wm:
        needed += ["openbox", "xdotool"]
    else:
        needed += ["xdotool"]
    if args.atspi:
        needed += ["dbus-run-session", "dbus-send"]
    missing = [tool for tool in needed if not shutil.which(tool)]
    if args.atspi:
        if not os.access("/usr/libexec/at-spi-bus-launcher", os.X_OK):
            missing.append("at-spi-bus-launcher")
        try:
            import pyatspi  # noqa: F401
        except ImportError:
            missing.append("pyatspi")
    if not (ctypes.util.find_library("X11") or os.path.exists("/usr/lib/x86_64-linux-gnu/libX11.so.6")):
        missing.append("libX11")
    return missing


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program", nargs="?")
    parser.add_argument("--wm", action="store_true")
    parser.add_argument("--atspi", action="store_true")
    parser.add_argument("--starts", type=int, default=10)
    parser.add_argument("--caption-wait", type=float, default=60, help="seconds to wait for the caption")
    parser.add_argument("--close-wait", type=float, default=15, help="seconds to wait for the end after a close")
    parser.add_argument("--budget", type=float, default=150, help="seconds for all starts together")
    parser.add_argument("--keep", action="store_true", help="keep each start's folder")
    parser.add_argument("--verbose", action="store_true", help="say how long each step took")
    parser.add_argument("--env", action="append", default=[], metavar="NAME=VALUE",
                        help="more environment for the program (for a look inside: QT_LOGGING_RULES=...)")
    parser.add_argument("--walk-while-closing", action="store_true",
                        help="keep reading the accessible tree while the close request goes out")
    parser.add_argument("--walk", type=int, help=argparse.SUPPRESS)
    parser.add_argument("--again", action="store_true", help=argparse.SUPPRESS)
    args = parser.parse_args()

    if args.walk:
        return walk_accessible_tree(args.walk, 60, args.again)
    if not args.program:
        parser.error("the program to start is missing")

    missing = missing_tools(args)
    if missing:
        log("SKIP: not installed: " + ", ".join(missing))
        return SKIP
    if args.atspi and not os.environ.get("QLM_CLOSE_BOX_BUS"):
        # A private session bus, gone with this run.
        argv = ["dbus-run-session", "--", sys.executable, os.path.abspath(__file__)] + sys.argv[1:]
        return subprocess.run(argv, env=dict(os.environ, QLM_CLOSE_BOX_BUS="1"),
                              preexec_fn=die_with_parent).returncode

    deadline = Deadline(args.budget)
    # Short: the settings keep at most 49 characters of the table's path.
    work = tempfile.mkdtemp(prefix="qc", dir="/tmp" if os.path.isdir("/tmp") else None)
    session = Session(args, work)
    failures = {}
    done = 0
    try:
        session.start()
        for index in range(args.starts):
            if deadline.left() <= 0:
                log(f"out of time after {done} starts")
                failures["out of time"] = failures.get("out of time", 0) + 1
                break
            problem = one_start(session, args, index)
            done += 1
            log(f"start {index + 1}: " + (problem or "closed and saved"))
            if problem:
                failures[problem] = failures.get(problem, 0) + 1
    finally:
        session.stop()
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)
    stayed = failures.get("stayed open", 0)
    log(f"{done} starts, {stayed} stayed open, {sum(failures.values()) - stayed} other failures")
    return 0 if not failures and done == args.starts else 1


if __name__ == "__main__":
    sys.exit(main())
