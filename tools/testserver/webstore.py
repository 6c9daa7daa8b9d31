"""What the web service keeps: settings documents and guild emblems, by world.

Everything lives in memory; a server given a folder also writes each document and emblem
as a file under it (atomically) and reads there what memory lacks, so the settings outlast
the run. File names are built from the numbers of a request and the world name made a safe
single component, never from request text as it came.
"""

import json
import os
import string
import tempfile

_KEPT_CHARS = frozenset(string.ascii_letters + string.digits + "-_")


def safe_component(text):
    """A name as one file name: ASCII letters, digits, '-' and '_' stay, every other byte of
    its UTF-8 form becomes %XX, so no separator, dot, control character or empty name is left."""
    encoded = "".join(chr(b) if chr(b) in _KEPT_CHARS else f"%{b:02X}" for b in text.encode("utf-8"))
    return encoded or "%"


def numbers_name(*numbers):
    return "-".join(str(int(n)) for n in numbers)


class WebStore:
    def __init__(self, folder=None):
        self.folder = folder
        self._memory = {}

    def document(self, kind, world, name):
        """The JSON document stored under the kind, world and name; None when there is none."""
        key = (kind, world, name + ".json")
        if key not in self._memory:
            data = self._read(key)
            if data is None:
                return None
            self._memory[key] = json.loads(data.decode("utf-8"))
        return self._memory[key]

    def put_document(self, kind, world, name, value):
        key = (kind, world, name + ".json")
        self._memory[key] = value
        self._write(key, json.dumps(value, ensure_ascii=False, indent=1).encode("utf-8"))

    def emblem(self, world, guild_id, version):
        key = ("emblem", world, numbers_name(guild_id, version))
        if key not in self._memory:
            data = self._read(key)
            if data is None:
                return None
            self._memory[key] = data
        return self._memory[key]

    def add_emblem(self, world, guild_id, image):
        """Keeps the image as the guild's next emblem version and returns that version."""
        latest = self.document("emblem-version", world, numbers_name(guild_id)) or {"version": 0}
        version = latest["version"] + 1
        key = ("emblem", world, numbers_name(guild_id, version))
        self._memory[key] = image
        self._write(key, image)
        self.put_document("emblem-version", world, numbers_name(guild_id), {"version": version})
        return version

    def _path(self, key):
        kind, world, name = key
        return os.path.join(self.folder, kind, safe_component(world), name)

    def _read(self, key):
        if not self.folder:
            return None
        try:
            with open(self._path(key), "rb") as file:
                return file.read()
        except FileNotFoundError:
            return None

    def _write(self, key, data):
        if not self.folder:
            return
        path = self._path(key)
        os.makedirs(os.path.dirname(path), mode=0o700, exist_ok=True)
        handle, temp_path = tempfile.mkstemp(dir=os.path.dirname(path), prefix=".web-")
        try:
            with os.fdopen(handle, "wb") as file:
                file.write(data)
            os.replace(temp_path, path)
        except BaseException:
            os.unlink(temp_path)
            raise
