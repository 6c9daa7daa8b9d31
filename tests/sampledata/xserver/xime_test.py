#!/usr/bin/env python3
"""The program on a real X server with the desktop's input method: a private session bus, an
IBus daemon and a small input method of our own (imengine.py), which composes the reading "han"
into twelve fixed candidates. Walks the X-server road into the sample map, then opens the chat
line, switches the input method to composing (Shift+space) and checks, from outside the
program, that typing the reading shows the game's own
candidate window (window 51, above the chat line's caret) with page 1 of 2: the left page
arrow grey, the right one lit; that Page_Down turns to page 2 (the arrows swap); that the digit 2 chooses
the page's second candidate, which closes the window, and that the chosen character is the
chat line the map server gets. Each step's screenshot is kept for a person to look at. Exits 77
(skipped) only when Xvfb is not installed."""

import glob
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xroad  # noqa: E402
import xwindow  # noqa: E402
from xroad import Failure, wait_for  # noqa: E402

# The engine's candidates (imengine.py): page 2 starts at the tenth, and its second is the
# eleventh, in the sample data's code page.
CHOSEN = "瀚".encode("cp949")
# The candidate window sits above the caret of the edit control it serves (the chat line at
# the bottom); its two page arrows are filled triangles 6 wide and 16 high at either end,
# lit or grey.
ARROW_LIT, ARROW_GREY = 0x709FFF, 0xD2D2D2
ARROW_HEIGHT, ARROW_WIDTH = 16, 6
# Where the window may stand: the bottom rows of the screen.
CANDIDATE_ROWS = 160


def arrow_columns(shot, test, rows):
    """The columns that hold at least half an arrow's height of `test` pixels within `rows`."""
    return [x for x in range(shot.width)
            if sum(1 for y in rows if test(shot.pixels[y][x])) >= ARROW_HEIGHT // 2]


def arrows(shot):
    """The candidate window's page arrows from left to right, as ("lit", "grey") and the like;
    (None, None) while no lit arrow shows. The lit one is found first (its colour is the
    window's own); the grey one is the run of grey columns on the same rows, away from it."""
    lit, grey = xroad.near(ARROW_LIT), xroad.near(ARROW_GREY)
    bottom = range(shot.height - CANDIDATE_ROWS, shot.height)
    lit_rows = [y for y in bottom if any(lit(p) for p in shot.pixels[y])]
    if not lit_rows:
        return None, None
    rows = range(lit_rows[0], lit_rows[0] + ARROW_HEIGHT + 1)
    lit_columns = arrow_columns(shot, lit, rows)
    if not lit_columns or lit_columns[-1] - lit_columns[0] > ARROW_WIDTH + 1:
        return None, None
    grey_columns = [x for x in arrow_columns(shot, grey, rows) if abs(x - lit_columns[0]) > 4 * ARROW_WIDTH]
    if not grey_columns or grey_columns[-1] - grey_columns[0] > ARROW_WIDTH + 1:
        return None, None
    return ("lit", "grey") if lit_columns[0] < grey_columns[0] else ("grey", "lit")


def wait_for_arrows(road, what, wanted):
    """Waits until the candidate window's arrows are `wanted`; a failure keeps the last
    screenshot as "ime-failed" for a person to look at."""
    def holds():
        shot = xwindow.take(road.window, road.env, step=1)
        return shot is not None and arrows(shot) == wanted
    try:
        wait_for(what, time.monotonic() + xroad.STEP_WITHIN_S, holds)
    except Failure:
        road.keep("ime-failed")
        raise


def start_input_method(road, work):
    """A session bus, the IBus daemon of the road's display and the engine, all of the road."""
    env = road.env
    env.pop("IBUS_ADDRESS", None)
    env["XDG_CONFIG_HOME"] = os.path.join(work, "config")
    env["XDG_CACHE_HOME"] = os.path.join(work, "cache")
    env["XMODIFIERS"] = "@im=ibus"
    road.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"], "dbus.log", env=env)
    address = wait_for("the session bus", time.monotonic() + xroad.STEP_WITHIN_S,
                       lambda: open(os.path.join(work, "dbus.log")).readline().strip())
    env["DBUS_SESSION_BUS_ADDRESS"] = address
    road.start(["ibus-daemon", "--panel=disable", "--emoji-extension=disable", "--config=disable", "--cache=none"],
               "ibus.log", env=env)
    wait_for("the IBus daemon's address file", time.monotonic() + xroad.STEP_WITHIN_S,
             lambda: glob.glob(os.path.join(env["XDG_CONFIG_HOME"], "ibus", "bus", "*")))
    engine = os.path.join(os.path.dirname(os.path.abspath(__file__)), "imengine.py")
    road.start(["/usr/bin/python3", "-B", engine], "imengine.log", env=env)

    def engine_ready():
        if "ready" in open(os.path.join(work, "imengine.log")).read():
            return True
        if road.children[-1].poll() is not None:
            raise Failure("the input method engine ended at its start (see imengine.log)")
        return False
    wait_for("the input method engine", time.monotonic() + xroad.STEP_WITHIN_S, engine_ready)


def run(args, work):
    with xroad.Road(args, work) as road:
        road.start_display()
        start_input_method(road, work)
        road.start_server()
        road.start_program()
        road.find_window(time.monotonic() + xroad.STEP_WITHIN_S)
        road.wait_for_login_picture(time.monotonic() + xroad.STEP_WITHIN_S)
        road.enter_the_map()
        env, window = road.env, road.window

        # The login was typed with the input method in its direct mode; in the chat line it is
        # switched to composing.
        # The program takes the keys in the order they come: the chat line opens first.
        xwindow.xdotool(env, "key", "Return")
        xwindow.xdotool(env, "key", "shift+space")
        xwindow.xdotool(env, "type", "--delay", "100", "han")
        wait_for_arrows(road, "the candidate window's page 1 of 2", ("grey", "lit"))
        road.keep("ime-page1")
        print("xime: the candidate window shows page 1 of 2")

        xwindow.xdotool(env, "key", "Next")
        wait_for_arrows(road, "the candidate window's page 2 of 2", ("lit", "grey"))
        road.keep("ime-page2")
        print("xime: Page_Down turned to page 2")

        before = len(road.chat_lines())
        xwindow.xdotool(env, "key", "2")
        wait_for_arrows(road, "the candidate window to close", (None, None))
        time.sleep(xroad.TYPED_SHOWS_S)
        road.keep("ime-chosen")
        xwindow.xdotool(env, "key", "Return")
        said = wait_for("the chat line at the map server", time.monotonic() + xroad.STEP_WITHIN_S,
                        lambda: road.chat_lines()[before:])[0]
        if not said.endswith(b" : " + CHOSEN):
            raise Failure(f"the map server got the chat line {said!r}, not the chosen candidate")
        print("xime: the chosen candidate reached the map server as the chat line")


if __name__ == "__main__":
    sys.exit(xroad.main(__doc__, run, tools=("xwd", "xdotool", "dbus-daemon", "ibus-daemon")))
