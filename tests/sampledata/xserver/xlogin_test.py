#!/usr/bin/env python3
"""The program on a real X server, as a person starts it: Xvfb on a free display, the local
test server on the sample data set's ports, and the program on a copy of the set. Checks, from
outside the program, that the login picture is on the window within 5 s of the start, that a
quick click (press and release with no pause, as a touchpad tap or a script clicks) on the
notice's OK button takes the notice, that the account and password typed into the window reach
the character list, that Enter on the list enters the sample map, whose first frame shows the
map's ground and the basic information window, that a line typed into the chat line reaches the
map server as typed (no input method runs: the text comes as the window system types it), and
that SIGTERM ends the program with exit code 0 within 2 s. Exits 77 (skipped) only when Xvfb is
not installed.

Waits are generous, for a loaded two-core machine; every wait
polls and ends as soon as its condition holds."""

import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xroad  # noqa: E402
import xwindow  # noqa: E402
from xroad import Failure  # noqa: E402

LOGIN_PICTURE_WITHIN_S = 5.0
EXIT_WITHIN_S = 2.0
PLAIN_CHAT_LINE = "plain text"


def run(args, work):
    with xroad.Road(args, work) as road:
        env = road.start_display()
        # No input method: the address of none, and a configuration folder where none left one.
        env.pop("IBUS_ADDRESS", None)
        env["XDG_CONFIG_HOME"] = os.path.join(work, "config")
        road.start_server()
        started = road.start_program()
        deadline = started + LOGIN_PICTURE_WITHIN_S
        window = road.find_window(deadline)
        road.wait_for_login_picture(deadline)
        print(f"xlogin: the login picture is on the window {time.monotonic() - started:.2f} s after the start")
        road.keep("login")
        # On a DirectColor visual the screen shows each pixel through the window's colour map;
        # the program's colours are right only when that map is the identity.
        shot = xwindow.take(window, env)
        if shot.visual_class == xwindow.DIRECT_COLOR and not shot.identity_map:
            raise Failure("the window's DirectColor visual has a colour map that changes the colours")

        road.enter_the_map()
        said = road.say_in_chat("a plain chat line", ("type", "--delay", "50", PLAIN_CHAT_LINE))
        if not said.endswith(b" : " + PLAIN_CHAT_LINE.encode()):
            raise Failure(f"the map server got the chat line {said!r}, not the one typed")
        print("xlogin: the plain chat line reached the map server")

        road.program.send_signal(signal.SIGTERM)
        signalled = time.monotonic()
        try:
            code = road.program.wait(timeout=xroad.STEP_WITHIN_S)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end after SIGTERM")
        took = time.monotonic() - signalled
        print(f"xlogin: SIGTERM ended the program with code {code} after {took:.2f} s")
        if code != 0 or took > EXIT_WITHIN_S:
            raise Failure(f"SIGTERM: exit code {code} after {took:.2f} s (wanted 0 within {EXIT_WITHIN_S} s)")


if __name__ == "__main__":
    sys.exit(xroad.main(__doc__, run))
