#!/usr/bin/env python3
"""The game's browser windows on a real X server (xroad.py starts the run and enters the
sample map), with the test server's pages (tools/testserver/webpages.py). Checks, from outside the program:
- "/web" to an address of another scheme opens nothing (no browser program starts);
- "/web" to the welcome page shows it, in its own colours, in a browser window of the game
  screen's size (a pixel less each way, as a browser filling the screen is);
- a click on the page's link to a new window opens a second game browser at 70 % of the game
  screen with the second page;
- "/show_addressbar" shows the address bar of the browser the pointer came over last, and an
  address typed there with Enter shows that page below the bar;
- closing the browser windows gives the keyboard back to the game;
- no browser program runs before the first browser, one serves them all, and it ends, with
  WebKit's processes, when the game is killed.
Exits 77 (skipped) only when Xvfb is not installed."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xwindow  # noqa: E402
import xroad  # noqa: E402
from xroad import STEP_WITHIN_S, Failure, wait_for  # noqa: E402

BROWSER_PROGRAM = BROWSER_CLASS = "quenmark-browser"
# The first page comes once the browser program and WebKit's processes have started.
# A loaded CI machine has taken over a minute for them under the sanitizers.
FIRST_PAGE_WITHIN_S = 120.0
# How long a refused "/web" is given to open something it should not: the game starts the
# browser program with the browser, in the frame that carries out the command.
REFUSED_WEB_GRACE_S = 2.0
# A page shows its own colour on most of its window (its link or the address bar the rest).
PAGE_SHARE = 0.4
COLOUR_STEPS = 6
# The address bar: 22 pixels, and the gap to the page (kBrowserAddressGap in
# src/platform/browserprotocol.h; mirrors it).
ADDRESS_BAR_HEIGHT = 22
ADDRESS_GAP = 4


def children(parent_pid, name=""):
    """The processes whose parent is `parent_pid` (and whose name starts so)."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                head, _, rest = stat.read().rpartition(")")
        except OSError:
            continue
        if int(rest.split()[1]) == parent_pid and head.partition("(")[2].startswith(name):
            found.append(int(entry))
    return found


def descendants(pid):
    below = children(pid)
    return below + [grandchild for child in below for grandchild in descendants(child)]


def ended(pid):
    """Gone, or ended and waiting for its new parent to collect it."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rpartition(")")[2].split()[0] == "Z"
    except OSError:
        return True


def browser_windows(env):
    found = xwindow.xdotool(env, "search", "--onlyvisible", "--classname", BROWSER_CLASS)
    return [int(window) for window in found.stdout.split()] if found.returncode == 0 else []


def new_browser(env, known):
    """A browser window that was not there before, once there is one."""
    fresh = [window for window in browser_windows(env) if window not in known]
    return fresh[0] if fresh else None


def showing(env, window, colour, share=PAGE_SHARE, rectangle=None):
    shot = xwindow.take(window, env)
    return shot is not None and shot.share(xroad.near(colour, COLOUR_STEPS), rectangle) >= share


def chat(road, line):
    """Types a line into the game's chat, as a person does: Enter opens the chat line, Enter
    sends the line; the line stays open until close_chat."""
    env = road.env
    xwindow.xdotool(env, "windowfocus", "--sync", str(road.window))
    xwindow.xdotool(env, "key", "Return")
    xwindow.xdotool(env, "type", "--delay", "50", line)
    xwindow.xdotool(env, "key", "Return")


def close_chat(road):
    xwindow.xdotool(road.env, "windowfocus", "--sync", str(road.window))
    xwindow.xdotool(road.env, "key", "Return")


def run(args, work):
    with xroad.Road(args, work) as road:
        browse(road)


def browse(road):
    # The test server's pages, with their colours.
    sys.path.insert(0, os.path.dirname(os.path.abspath(road.args.server)))
    import webpages
    road.start_display()
    road.start_server()
    road.start_program()
    road.find_window(time.monotonic() + STEP_WITHIN_S)
    road.wait_for_login_picture(time.monotonic() + STEP_WITHIN_S)
    road.enter_the_map()
    env = road.env
    _, _, width, height = xwindow.geometry(env, road.window)
    web = f"{road.manifest['address']}:{road.manifest['web_port']}"
    if children(road.program.pid, BROWSER_PROGRAM[:15]):
        raise Failure("the browser program started before the first browser")

    # "/web" to an address a game browser refuses opens no browser at all.
    chat(road, "/web about:blank")
    close_chat(road)
    time.sleep(REFUSED_WEB_GRACE_S)
    if children(road.program.pid, BROWSER_PROGRAM[:15]) or browser_windows(env):
        raise Failure("\"/web about:blank\" opened a browser")
    print("xbrowser: \"/web\" to another scheme opens nothing")

    # "/web": the shared browser, the game screen's size, a pixel less only each way it is as
    # large as the display. Two slashes end a chat line, so the address goes without its
    # scheme, as a person types it.
    chat(road, f"/web {web}{webpages.WELCOME}")
    first = wait_for("a browser window", time.monotonic() + FIRST_PAGE_WITHIN_S, lambda: new_browser(env, []))
    close_chat(road)
    wait_for("the welcome page in the browser", time.monotonic() + FIRST_PAGE_WITHIN_S,
             lambda: showing(env, first, webpages.COLOURS[webpages.WELCOME])
             and showing(env, first, webpages.NEW_WINDOW_LINK_COLOUR, 0.2))
    road.keep("web", first)
    shared = (width - (width >= xroad.SCREEN_SIZE[0]), height - (height >= xroad.SCREEN_SIZE[1]))
    if xwindow.geometry(env, first)[2:] != shared:
        raise Failure(f"the browser is {xwindow.geometry(env, first)[2:]}, not the game screen's {width} x {height}")
    print("xbrowser: \"/web\" shows the welcome page")

    # The page's link to a new window: a second game browser, 70 % of the game screen.
    xwindow.xdotool(env, "mousemove", "--window", str(first), str(width // 4), str(height // 4), "click", "1")
    second = wait_for("a second browser window", time.monotonic() + STEP_WITHIN_S, lambda: new_browser(env, [first]))
    wait_for("the second page in the new browser", time.monotonic() + STEP_WITHIN_S,
             lambda: showing(env, second, webpages.COLOURS[webpages.SECOND]))
    road.keep("new-window", second)
    if xwindow.geometry(env, second)[2:] != (int(width * 0.7), int(height * 0.7)):
        raise Failure(f"the new browser is {xwindow.geometry(env, second)[2:]}, not 70 % of {width} x {height}")
    print("xbrowser: the page's new window is a second game browser at 70 %")

    # The address bar of the browser the pointer came over last: the new one, which opened
    # under the pointer. An address typed there with Enter shows that page below the bar.
    xwindow.xdotool(env, "mousemove", "--window", str(second), "40", "40")
    chat(road, "/show_addressbar")
    close_chat(road)
    bar = (0, 0, int(width * 0.7), ADDRESS_BAR_HEIGHT)
    wait_for("the address bar over the second page", time.monotonic() + STEP_WITHIN_S,
             lambda: not showing(env, second, webpages.COLOURS[webpages.SECOND], 0.2, bar)
             and showing(env, second, webpages.COLOURS[webpages.SECOND]))
    xwindow.xdotool(env, "windowfocus", "--sync", str(second))
    xwindow.xdotool(env, "mousemove", "--window", str(second), "100", str(ADDRESS_BAR_HEIGHT // 2), "click", "1")
    xwindow.xdotool(env, "key", "ctrl+a")
    xwindow.xdotool(env, "type", "--delay", "20", f"http://{web}{webpages.TYPED}")
    xwindow.xdotool(env, "key", "Return")
    below_bar = (0, ADDRESS_BAR_HEIGHT + ADDRESS_GAP, int(width * 0.7),
                 int(height * 0.7) - ADDRESS_BAR_HEIGHT - ADDRESS_GAP)
    wait_for("the typed address's page below the bar", time.monotonic() + STEP_WITHIN_S,
             lambda: showing(env, second, webpages.COLOURS[webpages.TYPED], 0.9, below_bar))
    road.keep("address-bar", second)
    print("xbrowser: the address bar navigates")

    # Closed as a window manager's close button does, the browsers go and the keyboard comes
    # back to the game.
    for browser in (second, first):
        xwindow.close_window(env, browser)
    wait_for("the browser windows to close", time.monotonic() + STEP_WITHIN_S, lambda: not browser_windows(env))
    # The game hands the keyboard back in its frame after it hears of the close, which a loaded
    # machine may give a moment after the windows went.
    def focused():
        return xwindow.xdotool(env, "getwindowfocus").stdout.strip()
    try:
        wait_for("the keyboard to come back to the game", time.monotonic() + STEP_WITHIN_S,
                 lambda: focused() == str(road.window))
    except Failure:
        raise Failure(f"the keyboard is with window {focused()}, not the game's {road.window}") from None
    print("xbrowser: closing the browsers gives the keyboard back to the game")

    # One browser program served every browser; it and WebKit's processes end with the game,
    # also when the game is killed.
    programs = children(road.program.pid, BROWSER_PROGRAM[:15])
    if len(programs) != 1:
        raise Failure(f"{len(programs)} browser programs instead of one")
    processes = programs + descendants(programs[0])
    road.program.kill()
    wait_for("the browser program and its processes to end with the game", time.monotonic() + STEP_WITHIN_S,
             lambda: all(ended(pid) for pid in processes))
    print(f"xbrowser: the browser program and the {len(processes) - 1} processes below it end when the game is killed")


if __name__ == "__main__":
    sys.exit(xroad.main(__doc__, run))
