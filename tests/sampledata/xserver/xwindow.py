"""The program's window on an X server, seen from outside: screenshots of the window itself
with xwd, decoded as the display shows them, and input through xdotool."""

import ctypes
import ctypes.util
import struct
import subprocess
import zlib

# Visual classes of the X protocol.
DIRECT_COLOR = 5
_HEADER_FIELDS = 25
_COLOR_ENTRY = struct.Struct(">IHHHBB")


class Screenshot:
    """An xwd dump of one window (32 or 24 bits a pixel) as 0xRRGGBB pixels, every `step`th
    pixel of every `step`th row from the top left (a sample is enough for the questions asked
    and keeps polling cheap).
    Pixels of a DirectColor visual are passed through the window's colour map, as the screen
    shows them; a TrueColor pixel is split by its masks."""

    def __init__(self, data, step=4):
        fields = struct.unpack_from(">%dI" % _HEADER_FIELDS, data)
        (header_size, version, _format, _depth, width, height, _xoffset, byte_order, _unit, _bit_order,
         _pad, bits_per_pixel, bytes_per_line, visual_class, red_mask, green_mask, blue_mask,
         _bits_per_rgb, _entries, colours) = fields[:20]
        if version != 7 or bits_per_pixel not in (24, 32):
            raise ValueError(f"unexpected xwd dump: version {version}, {bits_per_pixel} bits per pixel")
        self.width, self.height, self.visual_class, self.step = width, height, visual_class, step
        offset = header_size
        # Entry i of a DirectColor dump holds column i of each channel's map.
        colour_map = []
        self.identity_map = True
        for _ in range(colours):
            _pixel, red, green, blue, _flags, _ = _COLOR_ENTRY.unpack_from(data, offset)
            colour_map.append((red >> 8, green >> 8, blue >> 8))
            self.identity_map = self.identity_map and colour_map[-1] == (len(colour_map) - 1,) * 3
            offset += _COLOR_ENTRY.size
        needed = offset + bytes_per_line * height
        if len(data) < needed:
            raise ValueError(f"short xwd dump: {len(data)} bytes of {needed}")
        order = "<" if byte_order == 0 else ">"
        masks = [(mask, (mask & -mask).bit_length() - 1) for mask in (red_mask, green_mask, blue_mask)]
        self.pixels = []
        pixel_bytes = bits_per_pixel // 8
        for y in range(0, height, step):
            start = offset + y * bytes_per_line
            if pixel_bytes == 4:
                row = struct.unpack_from(f"{order}{width}I", data, start)[::step]
            else:
                # The X server packs a 24-bit pixel into three bytes in the dump's byte order.
                line = data[start:start + width * 3]
                row = [int.from_bytes(line[x * 3:x * 3 + 3], "little" if order == "<" else "big")
                       for x in range(0, width, step)]
            self.pixels.append([self._colour(p, masks, colour_map, visual_class) for p in row])

    @staticmethod
    def _colour(pixel, masks, colour_map, visual_class):
        channels = [(pixel & mask) >> shift for mask, shift in masks]
        if visual_class == DIRECT_COLOR:
            # Each channel indexes its own column of the colour map.
            channels = [colour_map[index][i] if index < len(colour_map) else 0
                        for i, index in enumerate(channels)]
        return channels[0] << 16 | channels[1] << 8 | channels[2]

    def save_png(self, path):
        """Writes the sampled pixels as an RGB PNG, for a person to look at."""
        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
        rows = b"".join(b"\0" + b"".join(p.to_bytes(3, "big") for p in row) for row in self.pixels)
        header = struct.pack(">IIBBBBB", len(self.pixels[0]), len(self.pixels), 8, 2, 0, 0, 0)
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows))
                      + chunk(b"IEND", b""))

    def colours(self):
        return {p for row in self.pixels for p in row}

    def share(self, predicate, rectangle=None):
        """The share of pixels for which `predicate(rgb)` holds, in the whole window or in a
        rectangle (x, y, width, height) of window pixels."""
        rows = self.pixels
        if rectangle is not None:
            x, y, width, height = (value // self.step for value in rectangle)
            rows = [row[x:x + width] for row in rows[y:y + height]]
        hits = sum(1 for row in rows for p in row if predicate(p))
        return hits / max(1, sum(len(row) for row in rows))


def take(window_id, display_env, step=4):
    """A screenshot of the window (None: the whole screen), or None while it cannot be taken
    (not mapped yet)."""
    target = ["-root"] if window_id is None else ["-id", str(window_id)]
    done = subprocess.run(["xwd", "-silent", *target], env=display_env, capture_output=True)
    if done.returncode != 0 or not done.stdout:
        return None
    return Screenshot(done.stdout, step)


def xdotool(display_env, *args):
    return subprocess.run(["xdotool", *args], env=display_env, capture_output=True, text=True)


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


def close_window(display_env, window_id):
    """Asks the window to close, as a window manager's close button does (WM_DELETE_WINDOW):
    xdotool can only kill a window's whole program."""
    x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(display_env["DISPLAY"].encode())
    if not display:
        raise OSError(f"cannot open the display {display_env['DISPLAY']}")
    event = _Event()
    client_message = 33
    event.xclient.type = client_message
    event.xclient.window = window_id
    event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(display, window_id, 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)


def geometry(display_env, window_id):
    """The window's (x, y, width, height) on the screen, or None when it is gone."""
    done = xdotool(display_env, "getwindowgeometry", "--shell", str(window_id))
    values = dict(line.split("=", 1) for line in done.stdout.split() if "=" in line)
    if done.returncode != 0 or not all(key in values for key in ("X", "Y", "WIDTH", "HEIGHT")):
        return None
    return tuple(int(values[key]) for key in ("X", "Y", "WIDTH", "HEIGHT"))
