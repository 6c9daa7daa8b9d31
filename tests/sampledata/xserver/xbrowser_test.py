#!/usr/bin/env python3
"""The game's browser windows on a real X server (xroad.py starts the run and enters the
sample map), with the test server's pages (tools/testserver/webpages.py) and its social-network
sign-in on port 3000. Checks, from outside the program:
- "/web" to an address of another scheme opens nothing (no browser program starts);
- "/web" to the welcome page shows it, in its own colours, in a browser window of the game
  screen's size (a pixel less each way, as a browser filling the screen is);
- a click on the page's link to a new window opens a second game browser at 70 % of the game
  screen with the second page;
- "/show_addressbar" shows the address bar of the browser the pointer came over last, and an
  address typed there with Enter shows that page below the bar;
- closing the browser windows gives the keyboard back to the game;
- "/twitter" opens the posting window, whose connect box opens the sign-in over the game window
  (centred, 620 pixels wide); refusing the link on the social network's page ends on
  ":3000/fail", which closes the browser and shows "sns auth failed"; allowing it ends on
  ":3000/success", which closes the browser and checks the box; a capture of the whole window
  posted from the posting window then reaches the web service;
- no browser program runs before the first browser, one serves them all, and it ends, with
  WebKit's processes, when the game is killed.
Exits 77 (skipped) only when Xvfb is not installed."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xwindow  # noqa: E402
import xroad  # noqa: E402
from xroad import OK_BUTTON_COLOUR, STEP_WITHIN_S, Failure, log_holds, panel_family, wait_for  # noqa: E402

BROWSER_PROGRAM = BROWSER_CLASS = "quenmark-browser"
# The first page comes once the browser program and WebKit's processes have started.
FIRST_PAGE_WITHIN_S = 60.0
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
# The posting window's capture, capture-part and send buttons: 60 x 20 pictures shaded from one
# colour (tools/sampledata), side by side 4 pixels apart at its bottom right, the capture
# button's left edge 193 pixels from the window's right edge. The window is centred; the
# connect box (90 x 12, its label included) stands left of the buttons on their middle row,
# after the window's title text.
SNS_BUTTON_COLOUR = 0x5888A0
SNS_BUTTONS_FROM_RIGHT = 193
SNS_BUTTON_WIDTH = 60
CONNECT_BOX_X = 80
# The "sns auth failed" box: 280 x 120, centred, with the notices' OK button (42 x 20).
MESSAGE_BOX_SIZE = (280, 120)
MESSAGE_BOX_OK_SHARE = 0.02
# The sign-in's browser: at most 620 x 850, centred over the game window.
SIGN_IN_WIDTH, SIGN_IN_HEIGHT = 620, 850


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


def posting_window(shot):
    """The posting window's left edge, its buttons' middle row and the capture and send buttons'
    left edges, in game-window pixels, found by its three buttons; None while they are not
    shown."""
    family = panel_family([SNS_BUTTON_COLOUR])
    rows = []
    for index, row in enumerate(shot.pixels):
        runs, start = [], None
        for x, rgb in enumerate(row + [0]):
            if family(rgb) and start is None:
                start = x
            elif not family(rgb) and start is not None:
                if (x - start) * shot.step >= SNS_BUTTON_WIDTH - 12:
                    runs.append(start * shot.step)
                start = None
        if len(runs) == 3:
            rows.append((index * shot.step, runs))
    if not rows:
        return None
    middle = (rows[0][0] + rows[-1][0]) // 2
    capture, _, send = rows[len(rows) // 2][1]
    return shot.width - capture - SNS_BUTTONS_FROM_RIGHT, middle, capture, send


def posting_shown(road):
    return posting_window(xwindow.take(road.window, road.env, step=2))


def region(shot, rectangle):
    x, y, width, height = (value // shot.step for value in rectangle)
    return [row[x:x + width] for row in shot.pixels[y:y + height]]


def open_sign_in(road, game, connect_box, webpages):
    """Clicks the connect box and waits for the sign-in's browser over the game window, placed
    and sized as it should be, showing the social network's authenticate page."""
    env = road.env
    game_x, game_y, width, height = game
    xwindow.xdotool(env, "mousemove", "--window", str(road.window), str(connect_box[0]), str(connect_box[1]),
                    "click", "1")
    sign_in = wait_for("the sign-in's browser", time.monotonic() + STEP_WITHIN_S, lambda: new_browser(env, []))
    size = (min(width, SIGN_IN_WIDTH), min(height, SIGN_IN_HEIGHT))
    # A browser as wide or as high as the screen is a pixel less that way.
    shown = (size[0] - (size[0] == width), size[1] - (size[1] == height))
    place = (game_x + width // 2 - size[0] // 2, game_y + height // 2 - size[1] // 2)
    if xwindow.geometry(env, sign_in) != place + shown:
        raise Failure(f"the sign-in's browser is at {xwindow.geometry(env, sign_in)}, not {place + shown}")
    wait_for("the social network's authenticate page", time.monotonic() + STEP_WITHIN_S,
             lambda: showing(env, sign_in, webpages.ALLOW_COLOUR, 0.4) and showing(env, sign_in, webpages.DENY_COLOUR, 0.4))
    road.keep("sign-in", "screen")
    return sign_in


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
    road.start_server("--sns-port", str(road.manifest["sns_port"]))
    road.start_program()
    road.find_window(time.monotonic() + STEP_WITHIN_S)
    road.wait_for_login_picture(time.monotonic() + STEP_WITHIN_S)
    road.enter_the_map()
    env = road.env
    game = xwindow.geometry(env, road.window)
    _, _, width, height = game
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

    # "/web": the shared browser, the game screen's size less a pixel each way. Two slashes end
    # a chat line, so the address goes without its scheme, as a person types it.
    chat(road, f"/web {web}{webpages.WELCOME}")
    first = wait_for("a browser window", time.monotonic() + FIRST_PAGE_WITHIN_S, lambda: new_browser(env, []))
    close_chat(road)
    wait_for("the welcome page in the browser", time.monotonic() + FIRST_PAGE_WITHIN_S,
             lambda: showing(env, first, webpages.COLOURS[webpages.WELCOME])
             and showing(env, first, webpages.NEW_WINDOW_LINK_COLOUR, 0.2))
    road.keep("web", first)
    if xwindow.geometry(env, first)[2:] != (width - 1, height - 1):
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
    focused = xwindow.xdotool(env, "getwindowfocus").stdout.strip()
    if focused != str(road.window):
        raise Failure(f"the keyboard is with window {focused}, not the game's {road.window}")
    print("xbrowser: closing the browsers gives the keyboard back to the game")

    # "/twitter": the posting window, whose connect box opens the sign-in over the game window.
    chat(road, "/twitter")
    left, row, capture, _ = wait_for("the posting window", time.monotonic() + STEP_WITHIN_S,
                                     lambda: posting_shown(road))
    box = (left + 8, row - 8, CONNECT_BOX_X + 12 - 8, 16)
    unchecked = xwindow.take(road.window, env, step=1)
    road.keep("posting")
    account = road.account["account_id"]

    # Refused on the social network's page: the fail page closes the browser with the box.
    sign_in = open_sign_in(road, game, (left + CONNECT_BOX_X, row), webpages)
    xwindow.xdotool(env, "mousemove", "--window", str(sign_in), str(SIGN_IN_WIDTH // 2), str(height * 3 // 4),
                    "click", "1")
    wait_for("the refusal at the test server", time.monotonic() + STEP_WITHIN_S,
             log_holds(road.server_log, f"sns: account {account} refused the link"))
    wait_for("the sign-in to close", time.monotonic() + STEP_WITHIN_S, lambda: not browser_windows(env))
    message_box = (width // 2 - MESSAGE_BOX_SIZE[0] // 2, height // 2 - MESSAGE_BOX_SIZE[1] // 2) + MESSAGE_BOX_SIZE
    ok_button = panel_family([OK_BUTTON_COLOUR])
    wait_for("the \"sns auth failed\" box", time.monotonic() + STEP_WITHIN_S,
             lambda: xwindow.take(road.window, env, step=2).share(ok_button, message_box) >= MESSAGE_BOX_OK_SHARE)
    if unchecked.share(ok_button, message_box) >= MESSAGE_BOX_OK_SHARE / 2:
        raise Failure("the posting window shows the message box's OK button already")
    road.keep("refused")
    print("xbrowser: refusing the link ends on the fail page")

    # Allowed: the success page closes the browser and checks the box.
    sign_in = open_sign_in(road, game, (left + CONNECT_BOX_X, row), webpages)
    xwindow.xdotool(env, "mousemove", "--window", str(sign_in), str(SIGN_IN_WIDTH // 2), str(height // 4),
                    "click", "1")
    wait_for("the link at the test server", time.monotonic() + STEP_WITHIN_S,
             log_holds(road.server_log, f"sns: account {account} linked"))
    wait_for("the sign-in to close", time.monotonic() + STEP_WITHIN_S, lambda: not browser_windows(env))
    wait_for("the connect box to be checked", time.monotonic() + STEP_WITHIN_S,
             lambda: region(xwindow.take(road.window, env, step=1), box) != region(unchecked, box))
    road.keep("linked")
    print("xbrowser: allowing the link ends on the success page and checks the connect box")

    # A capture of the whole window, posted: it reaches the web service. The posting window
    # hides while the capture overlay is up, which takes the picture at the first move over it.
    xwindow.xdotool(env, "mousemove", "--window", str(road.window), str(capture + SNS_BUTTON_WIDTH // 2), str(row),
                    "click", "1")
    wait_for("the capture overlay", time.monotonic() + STEP_WITHIN_S, lambda: not posting_shown(road))
    xwindow.xdotool(env, "mousemove", "--window", str(road.window), str(width // 2), str(height // 3))
    _, row, _, send = wait_for("the posting window with its picture", time.monotonic() + STEP_WITHIN_S,
                               lambda: posting_shown(road))
    road.keep("captured")
    xwindow.xdotool(env, "mousemove", "--window", str(road.window), str(send + SNS_BUTTON_WIDTH // 2), str(row),
                    "click", "1")
    wait_for("the post at the web service", time.monotonic() + STEP_WITHIN_S,
             log_holds(road.server_log, f"web: sns post from account {account}: an image of"))
    print("xbrowser: a capture posted from the posting window reaches the web service")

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
