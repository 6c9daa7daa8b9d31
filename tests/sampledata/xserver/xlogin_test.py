#!/usr/bin/env python3
"""The program on a real X server, as a person starts it: Xvfb on a free display, the local
test server on the sample data set's ports, and the program on a copy of the set. Checks, from
outside the program, that the login picture is on the window within 5 s of the start, that a
quick click (press and release with no pause, as a touchpad tap or a script clicks) on the
notice's OK button takes the notice, that the account and password typed into the window reach
the character list, that Enter on the list enters the sample map, whose first frame shows the
map's ground and the basic information window, and that SIGTERM ends the program with exit
code 0 within 2 s. Exits 77 (skipped) only when Xvfb is not installed.

Waits without a figure of the issue are generous, for a loaded two-core machine; every wait
polls and ends as soon as its condition holds."""

import argparse
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xwindow  # noqa: E402

SKIPPED = 77
LOGIN_PICTURE_WITHIN_S = 5.0
EXIT_WITHIN_S = 2.0
# Generous: the road's steps on a loaded machine.
STEP_WITHIN_S = 30.0
POLL_S = 0.05
# The sample set's login picture: 4 x 3 tiles, each a panel of one colour whose rows darken by
# up to 48 steps and whose frame is 60 steps lighter (tools/sampledata). Its pictures are
# 16-bit textures, so a channel on the screen may be up to 8 steps off.
LOGIN_TILE_COLOURS = [0x203050 + row * 0x100800 + column * 0x000810 for row in (1, 2, 3) for column in (1, 2, 3, 4)]
PANEL_DARKEST, PANEL_LIGHTEST = -48, 60
QUANTUM = 8
# Share of the window the login picture must show (the boxes cover the rest).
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


class Failure(Exception):
    pass


def channels(rgb):
    return [(rgb >> shift) & 0xFF for shift in (16, 8, 0)]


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


def keep(args, env, window, name):
    """Keeps a whole screenshot of a step as a PNG where --shots asks for them."""
    shot = xwindow.take(window, env, step=1) if args.shots else None
    if shot is not None:
        os.makedirs(args.shots, exist_ok=True)
        shot.save_png(os.path.join(args.shots, f"{name}.png"))


def wait_for(what, deadline, condition):
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(POLL_S)


def start_xvfb(work):
    """Xvfb on a display number it finds free itself; (process, environment for clients)."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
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


def shows(env, window, family, share):
    shot = xwindow.take(window, env)
    return shot is not None and len(shot.colours()) > 1 and shot.share(family) >= share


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


def server_reached(log_path, stage):
    def reached():
        with open(log_path) as log:
            return f"stage {stage}" in log.read()
    return reached


def run(args, work):
    root = os.path.join(work, "root")
    shutil.copytree(args.root, root)
    with open(os.path.join(root, "sample-manifest.json")) as manifest_file:
        manifest = json.load(manifest_file)
    address, port = manifest["address"], manifest["port"]
    with open(os.path.join(root, manifest["server_data"])) as data_file:
        account = json.load(data_file)["accounts"][0]
    children = []
    try:
        xvfb, env = start_xvfb(work)
        children.append(xvfb)
        if listening(address, port):
            raise Failure(f"something else listens on {address}:{port}, the sample set's port")
        server_log = os.path.join(work, "testserver.log")
        server = subprocess.Popen([sys.executable, args.server, "--bind", address, "--account-port", str(port),
                                   "--web-port", str(manifest["web_port"]),
                                   "--start-map", manifest["map"], "--data", os.path.join(root, manifest["server_data"]),
                                   "--key-file", os.path.join(root, manifest["server_keys"])],
                                  stdout=open(server_log, "w"), stderr=subprocess.STDOUT)
        children.append(server)
        wait_for("the test server", time.monotonic() + STEP_WITHIN_S, lambda: listening(address, port))

        env.pop("SDL_VIDEODRIVER", None)
        env["SDL_AUDIODRIVER"] = "dummy"
        started = time.monotonic()
        program = subprocess.Popen([args.program, "--root", root, "--registry", os.path.join(work, "registry.json")],
                                   env=env, stdout=open(os.path.join(work, "program.log"), "w"),
                                   stderr=subprocess.STDOUT)
        children.append(program)

        login = panel_family(LOGIN_TILE_COLOURS)
        deadline = started + LOGIN_PICTURE_WITHIN_S
        window = wait_for("the program's window", deadline, lambda: program_window(env, program.pid))
        wait_for("the login picture on the window", deadline, lambda: shows(env, window, login, LOGIN_SHARE))
        print(f"xlogin: the login picture is on the window {time.monotonic() - started:.2f} s after the start")
        keep(args, env, window, "login")
        # On a DirectColor visual the screen shows each pixel through the window's colour map;
        # the program's colours are right only when that map is the identity.
        shot = xwindow.take(window, env)
        if shot.visual_class == xwindow.DIRECT_COLOR and not shot.identity_map:
            raise Failure("the window's DirectColor visual has a colour map that changes the colours")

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
                                 ("type", "--delay", "50", account["name"]), ("key", "Tab"),
                                 ("type", "--delay", "50", account["password"]), ("key", "Return"))
        wait_for("the account server's answer", time.monotonic() + STEP_WITHIN_S,
                 server_reached(server_log, "accepted"))
        keys_and_wait_for_change(env, window, "Enter on the character server's list", ("key", "Return"))
        wait_for("the character list from the server", time.monotonic() + STEP_WITHIN_S,
                 server_reached(server_log, "list_sent"))
        stable_shot(env, window, time.monotonic() + STEP_WITHIN_S)
        keep(args, env, window, "characters")
        print("xlogin: the character list is on the window")

        chosen = time.monotonic()
        xwindow.xdotool(env, "key", "Return")
        wait_for("the map server's notice that the map is loaded", time.monotonic() + STEP_WITHIN_S,
                 server_reached(server_log, "map_loaded"))
        basic_info = panel_family([BASIC_INFO_COLOUR])
        wait_for("the map's first frame on the window", time.monotonic() + STEP_WITHIN_S,
                 lambda: map_frame(env, window, basic_info))
        keep(args, env, window, "map")
        print(f"xlogin: the sample map is on the window {time.monotonic() - chosen:.2f} s after the choice")

        program.send_signal(signal.SIGTERM)
        signalled = time.monotonic()
        try:
            code = program.wait(timeout=STEP_WITHIN_S)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end after SIGTERM")
        took = time.monotonic() - signalled
        print(f"xlogin: SIGTERM ended the program with code {code} after {took:.2f} s")
        if code != 0 or took > EXIT_WITHIN_S:
            raise Failure(f"SIGTERM: exit code {code} after {took:.2f} s (wanted 0 within {EXIT_WITHIN_S} s)")
    finally:
        for child in reversed(children):
            if child.poll() is None:
                child.kill()
            child.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--program", required=True)
    parser.add_argument("--root", required=True, help="the sample data set's install root")
    parser.add_argument("--server", required=True, help="tools/testserver/testserver.py")
    parser.add_argument("--shots", help="a folder to keep each step's screenshot in, as PNG")
    args = parser.parse_args()
    if shutil.which("Xvfb") is None:
        print("xlogin: SKIPPED: Xvfb is not installed")
        return SKIPPED
    for tool in ("xwd", "xdotool"):
        if shutil.which(tool) is None:
            print(f"xlogin: {tool} is missing (scripts/install-deps installs it)")
            return 1
    with tempfile.TemporaryDirectory() as work:
        try:
            run(args, work)
        except Failure as failure:
            print(f"xlogin: FAILED: {failure}")
            for log in ("program.log", "testserver.log", "xvfb.log"):
                path = os.path.join(work, log)
                if os.path.exists(path):
                    print(f"--- {log}\n" + open(path, errors="replace").read()[-4000:])
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
