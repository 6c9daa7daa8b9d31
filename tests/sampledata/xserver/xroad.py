"""The road of the X-server tests, as a person walks it: Xvfb on a free display, the local test
server on the sample data set's ports, the program on a copy of the set, and the way from the
notice through the login and the character list into the sample map, checked from outside
through screenshots of the window.

Waits are generous, for a loaded two-core machine; every wait
polls and ends as soon as its condition holds."""

import json
import os
import shutil
import socket
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xwindow  # noqa: E402

SKIPPED = 77
# Generous: the road's steps on a loaded machine.
STEP_WITHIN_S = 30.0
POLL_S = 0.05
# How long typed text is given to show before its screenshot is kept (for a person to look at;
# nothing is checked on it).
TYPED_SHOWS_S = 1.0
# The sample set's login picture: 4 x 3 tiles, each a panel of one colour (tools/sampledata),
# and the share of the window it must show (the boxes cover the rest).
LOGIN_TILE_COLOURS = [0x203050 + row * 0x100800 + column * 0x000810 for row in (1, 2, 3) for column in (1, 2, 3, 4)]
LOGIN_SHARE = 0.25
# The sample map's first frame: the field's grass (green clearly above red and blue) around the
# own character, under the windows the map opens; and the basic information window at its
# default place, a panel of its own colour (tools/sampledata) behind the name and the gauges.
GRASS_SHARE = 0.25
BASIC_INFO_RECTANGLE = (0, 0, 220, 134)
BASIC_INFO_COLOUR = 0xD0D8E8
BASIC_INFO_SHARE = 0.5
# The notice's OK button, 42 x 20 at (189, 96) in the notice, which the window table puts at
# ((width - 640) / 2 + 185, height * 300 / 480) of the window; its picture is shaded from one
# colour behind its caption (tools/sampledata), and shows on most of the button.
OK_BUTTON_COLOUR = 0x6C8CB8
OK_BUTTON_SHARE = 0.5
# The sample set's panels: rows darken by up to 48 steps and frames are 60 steps lighter
# (tools/sampledata). Its pictures are 16-bit textures, so a channel on the screen may be up to
# 8 steps off.
PANEL_DARKEST, PANEL_LIGHTEST = -48, 60
QUANTUM = 8


class Failure(Exception):
    pass


def channels(rgb):
    return [(rgb >> shift) & 0xFF for shift in (16, 8, 0)]


def near(colour, steps=QUANTUM):
    """A test of whether a screen colour is `colour`, give or take `steps` a channel."""
    wanted = channels(colour)
    return lambda rgb: all(abs(a - b) <= steps for a, b in zip(channels(rgb), wanted))


def panel_family(colours):
    """A test of whether a screen colour is a shade of one of these panel colours: the same
    step added to each channel (clamped), give or take the 16-bit rounding."""
    bases = [channels(c) for c in colours]
    cache = {}

    def holds(rgb):
        if rgb not in cache:
            shown = channels(rgb)
            cache[rgb] = any(
                any(all(abs(s - max(0, min(255, b + delta))) <= QUANTUM for s, b in zip(shown, base))
                    for delta in range(PANEL_DARKEST, PANEL_LIGHTEST + 1, QUANTUM // 2))
                for base in bases)
        return cache[rgb]
    return holds


def is_grass(rgb):
    red, green, blue = channels(rgb)
    return green > red + 12 and green > blue + 12


def ok_button(shot):
    """The notice's OK button as a rectangle (x, y, width, height) of window pixels."""
    return (shot.width - 640) // 2 + 185 + 189, shot.height * 300 // 480 + 96, 42, 20


def map_frame(env, window, basic_info):
    """A screenshot of the window once it shows the sample map and the basic information
    window, else None."""
    shot = xwindow.take(window, env)
    if shot is None or shot.share(is_grass) < GRASS_SHARE:
        return None
    return shot if shot.share(basic_info, BASIC_INFO_RECTANGLE) >= BASIC_INFO_SHARE else None


def wait_for(what, deadline, condition):
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(POLL_S)


# The virtual display's size, larger than the game screen.
SCREEN_SIZE = (1280, 1024)


def start_xvfb(work):
    """Xvfb on a display number it finds free itself; (process, environment for clients)."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{SCREEN_SIZE[0]}x{SCREEN_SIZE[1]}x24", "-nolisten", "tcp",
                             "-noreset"], pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                            stderr=open(os.path.join(work, "xvfb.log"), "w"))
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as reader:
        number = reader.readline().strip()
    if not number:
        raise Failure("Xvfb did not report a display (see xvfb.log)")
    env = dict(os.environ, DISPLAY=":" + number.decode())
    return xvfb, env


def listening(address, port):
    try:
        with socket.create_connection((address, port), timeout=0.2):
            return True
    except OSError:
        return False


def program_window(env, pid):
    found = xwindow.xdotool(env, "search", "--onlyvisible", "--pid", str(pid))
    ids = found.stdout.split()
    return int(ids[-1]) if found.returncode == 0 and ids else None


def stable_shot(env, window, deadline):
    """A screenshot that stays the same over two polls."""
    last = None
    while True:
        shot = xwindow.take(window, env)
        if shot is not None and last is not None and shot.pixels == last.pixels:
            return shot
        last = shot
        if time.monotonic() > deadline:
            raise Failure("the window never settled")
        time.sleep(0.2)


def keys_and_wait_for_change(env, window, what, *commands):
    """Runs the xdotool commands on a settled window and waits until the window changes."""
    before = stable_shot(env, window, time.monotonic() + STEP_WITHIN_S)
    for command in commands:
        xwindow.xdotool(env, *command)

    def changed():
        shot = xwindow.take(window, env)
        return shot is not None and len(shot.colours()) > 1 and shot.pixels != before.pixels
    wait_for(f"the window to change after {what}", time.monotonic() + STEP_WITHIN_S, changed)


def log_holds(log_path, text):
    """A test of whether the log holds the text."""
    def holds():
        with open(log_path) as log:
            return text in log.read()
    return holds


def server_reached(log_path, stage):
    return log_holds(log_path, f"stage {stage}")


class Road:
    """One run of the road in the folder `work`: the children it started end with it."""

    def __init__(self, args, work):
        self.args = args
        self.work = work
        self.children = []
        self.root = os.path.join(work, "root")
        shutil.copytree(args.root, self.root)
        with open(os.path.join(self.root, "sample-manifest.json")) as manifest_file:
            self.manifest = json.load(manifest_file)
        with open(os.path.join(self.root, self.manifest["server_data"])) as data_file:
            self.account = json.load(data_file)["accounts"][0]
        self.server_log = os.path.join(work, "testserver.log")
        self.transcript = os.path.join(work, "transcript.jsonl")
        self.env = None
        self.program = None
        self.window = None

    def __enter__(self):
        return self

    def __exit__(self, *_):
        for child in reversed(self.children):
            if child.poll() is None:
                child.kill()
            child.wait()

    def start(self, command, log_name, env=None, **options):
        """Starts a child that ends with the road, its output in the log `log_name`."""
        child = subprocess.Popen(command, env=env, stdout=open(os.path.join(self.work, log_name), "w"),
                                 stderr=subprocess.STDOUT, **options)
        self.children.append(child)
        return child

    def start_display(self):
        xvfb, self.env = start_xvfb(self.work)
        self.children.append(xvfb)
        return self.env

    def start_server(self, *extra_args):
        """The test server on the sample set's ports, with the extra arguments."""
        address, port = self.manifest["address"], self.manifest["port"]
        if listening(address, port):
            raise Failure(f"something else listens on {address}:{port}, the sample set's port")
        data = os.path.join(self.root, self.manifest["server_data"])
        server = self.start([sys.executable, self.args.server, "--bind", address, "--account-port", str(port),
                             "--web-port", str(self.manifest["web_port"]), "--start-map", self.manifest["map"],
                             "--data", data, "--key-file", os.path.join(self.root, self.manifest["server_keys"]),
                             "--transcript", self.transcript, *extra_args], "testserver.log")

        def server_listens():
            # A server that could not listen (a fixed port held elsewhere) ends at once and
            # names the port in its log, which the failure prints.
            if server.poll() is not None:
                raise Failure(f"the test server ended at its start with code {server.returncode}")
            return listening(address, port)
        wait_for("the test server", time.monotonic() + STEP_WITHIN_S, server_listens)

    def start_program(self):
        """Starts the program on the road's display; the time it was started."""
        self.env.pop("SDL_VIDEODRIVER", None)
        self.env["SDL_AUDIODRIVER"] = "dummy"
        started = time.monotonic()
        self.program = self.start([self.args.program, "--root", self.root, "--registry",
                                   os.path.join(self.work, "registry.json")], "program.log", env=self.env)
        return started

    def find_window(self, deadline):
        self.window = wait_for("the program's window", deadline, lambda: program_window(self.env, self.program.pid))
        return self.window

    def keep(self, name, window=None):
        """Keeps a whole screenshot of a step as a PNG where --shots asks for them: of the game
        window, of another (an id), or of the screen ("screen")."""
        if window == "screen":
            window = None
        elif window is None:
            window = self.window
        shot = xwindow.take(window, self.env, step=1) if self.args.shots else None
        if shot is not None:
            os.makedirs(self.args.shots, exist_ok=True)
            shot.save_png(os.path.join(self.args.shots, f"{name}.png"))

    def wait_for_login_picture(self, deadline):
        login = panel_family(LOGIN_TILE_COLOURS)

        def shows():
            shot = xwindow.take(self.window, self.env)
            return shot is not None and len(shot.colours()) > 1 and shot.share(login) >= LOGIN_SHARE
        wait_for("the login picture on the window", deadline, shows)

    def enter_the_map(self):
        """From the notice to the first frame of the sample map, whose screenshot is kept."""
        env, window = self.env, self.window
        xwindow.xdotool(env, "mousemove", "--window", str(window), "512", "700")
        xwindow.xdotool(env, "windowfocus", "--sync", str(window))
        # The notice is taken with a quick click on its OK button: the pointer rests on the
        # button first, so the change waited for is the click's and not the hover's.
        notice = stable_shot(env, window, time.monotonic() + STEP_WITHIN_S)
        x, y, width, height = ok_button(notice)
        if notice.share(panel_family([OK_BUTTON_COLOUR]), (x, y, width, height)) < OK_BUTTON_SHARE:
            raise Failure(f"the notice's OK button is not at ({x}, {y})")
        xwindow.xdotool(env, "mousemove", "--window", str(window), str(x + width // 2), str(y + height // 2))
        keys_and_wait_for_change(env, window, "a quick click on the notice's OK button", ("click", "1"))
        # The server list is taken with Enter as a person does; then the login window, the
        # character server's list and the character list.
        keys_and_wait_for_change(env, window, "Enter on the server list", ("key", "Return"))
        keys_and_wait_for_change(env, window, "the account and the password",
                                 ("type", "--delay", "50", self.account["name"]), ("key", "Tab"),
                                 ("type", "--delay", "50", self.account["password"]), ("key", "Return"))
        wait_for("the account server's answer", time.monotonic() + STEP_WITHIN_S,
                 server_reached(self.server_log, "accepted"))
        keys_and_wait_for_change(env, window, "Enter on the character server's list", ("key", "Return"))
        wait_for("the character list from the server", time.monotonic() + STEP_WITHIN_S,
                 server_reached(self.server_log, "list_sent"))
        stable_shot(env, window, time.monotonic() + STEP_WITHIN_S)
        self.keep("characters")
        print("xroad: the character list is on the window")

        chosen = time.monotonic()
        xwindow.xdotool(env, "key", "Return")
        wait_for("the map server's notice that the map is loaded", time.monotonic() + STEP_WITHIN_S,
                 server_reached(self.server_log, "map_loaded"))
        basic_info = panel_family([BASIC_INFO_COLOUR])
        wait_for("the map's first frame on the window", time.monotonic() + STEP_WITHIN_S,
                 lambda: map_frame(env, window, basic_info))
        self.keep("map")
        print(f"xroad: the sample map is on the window {time.monotonic() - chosen:.2f} s after the choice")

    def chat_lines(self):
        """The texts of the public chat requests the map server got, as bytes."""
        lines = []
        if os.path.exists(self.transcript):
            with open(self.transcript) as transcript:
                for entry in map(json.loads, transcript):
                    if entry.get("dir") == "in" and entry.get("id") == "0x00F3":
                        lines.append(bytes.fromhex(entry["hex"])[4:].rstrip(b"\0"))
        return lines

    def say_in_chat(self, what, *commands):
        """Opens the chat line with Enter, runs the xdotool commands that type into it, and
        sends it with Enter; the text the map server got."""
        before = len(self.chat_lines())
        # The program takes the keys in the order they come: the chat line opens before the
        # text arrives. (The map moves, so no screenshot settles to wait on.)
        xwindow.xdotool(self.env, "key", "Return")
        for command in commands:
            xwindow.xdotool(self.env, *command)
        time.sleep(TYPED_SHOWS_S)
        self.keep(f"{what} typed".replace(" ", "-"))
        xwindow.xdotool(self.env, "key", "Return")
        sent = wait_for(f"the chat line of {what} at the server", time.monotonic() + STEP_WITHIN_S,
                        lambda: self.chat_lines()[before:])
        return sent[0]


def main(description, run, add_arguments=None, tools=("xwd", "xdotool")):
    """Parses the road's arguments and runs `run(args, work)` in a temporary folder; exits 77
    (skipped) only when Xvfb is not installed. Prints the logs of a failed run."""
    import argparse
    import tempfile
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--program", required=True)
    parser.add_argument("--root", required=True, help="the sample data set's install root")
    parser.add_argument("--server", required=True, help="tools/testserver/testserver.py")
    parser.add_argument("--shots", help="a folder to keep each step's screenshot in, as PNG")
    if add_arguments:
        add_arguments(parser)
    args = parser.parse_args()
    name = os.path.splitext(os.path.basename(sys.argv[0]))[0]
    if shutil.which("Xvfb") is None:
        print(f"{name}: SKIPPED: Xvfb is not installed")
        return SKIPPED
    for tool in tools:
        if shutil.which(tool) is None:
            print(f"{name}: {tool} is missing (scripts/install-deps installs it)")
            return 1
    with tempfile.TemporaryDirectory() as work:
        try:
            run(args, work)
        except Failure as failure:
            print(f"{name}: FAILED: {failure}")
            for log in sorted(os.listdir(work)):
                path = os.path.join(work, log)
                if log.endswith(".log") and os.path.isfile(path):
                    print(f"--- {log}\n" + open(path, errors="replace").read()[-4000:])
            return 1
    return 0
