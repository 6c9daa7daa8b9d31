#!/usr/bin/python3
"""A small input method of our own for the IBus daemon of the input-method road: it composes
the reading "han" into twelve fixed candidates (the Hanja of that reading) in pages of nine.

It starts in the direct mode, where it leaves every key to the program; Shift+space (or the
Hangul key) switches composing on and off, as Korean input methods do. While composing, letters
add to the reading, shown as the pre-edit and as the auxiliary text; once the reading
is "han" the candidate list shows. Page_Down and Page_Up page the list, Down and Up move the
selection, a digit 1-9 chooses that candidate of the page and space the selected one; Return
types the reading as it is, Escape drops it and BackSpace takes a letter back. Every other key,
and every key while nothing is composed, is left to the program.

Runs with the system's Python, which has the IBus introspection bindings. It registers itself
with the daemon of the environment (IBUS_ADDRESS or the address file of $DISPLAY), makes itself
the global engine, prints "ready" once the daemon has taken it, and runs until it is ended."""

import sys

import gi

gi.require_version("IBus", "1.0")
from gi.repository import GLib, IBus  # noqa: E402

ENGINE_NAME = "quenmark-test"
READING = "han"
CANDIDATES = ["韓", "漢", "寒", "限", "恨", "汗", "閑", "旱", "悍", "翰", "瀚", "邯"]
PAGE_SIZE = 9
IGNORED_MODIFIERS = IBus.ModifierType.CONTROL_MASK | IBus.ModifierType.MOD1_MASK | IBus.ModifierType.RELEASE_MASK


class TestEngine(IBus.Engine):
    __gtype_name__ = "QuenmarkTestEngine"

    def __init__(self, **properties):
        super().__init__(**properties)
        self.reading = ""
        self.composing = False
        self.table = IBus.LookupTable.new(PAGE_SIZE, 0, True, False)

    def do_process_key_event(self, keyval, keycode, state):
        taken = self.take_key(keyval, state)
        # One line a key, which the road prints when it fails.
        print(f"key {keyval:#x} state {state:#x}: {'taken' if taken else 'left'}", flush=True)
        return taken

    def take_key(self, keyval, state):
        if state & IGNORED_MODIFIERS:
            return False
        if keyval == IBus.KEY_Hangul or (keyval == IBus.KEY_space and state & IBus.ModifierType.SHIFT_MASK):
            self.finish(self.reading)
            self.composing = not self.composing
            return True
        if not self.composing:
            return False
        if ord("a") <= keyval <= ord("z"):
            self.reading += chr(keyval)
            self.show(reset_table=True)
            return True
        if not self.reading:
            return False
        if IBus.KEY_1 <= keyval <= IBus.KEY_9:
            page_start = self.table.get_cursor_pos() // PAGE_SIZE * PAGE_SIZE
            self.choose(page_start + keyval - IBus.KEY_1)
        elif keyval == IBus.KEY_space:
            self.choose(self.table.get_cursor_pos())
        elif keyval == IBus.KEY_Return:
            self.finish(self.reading)
        elif keyval == IBus.KEY_Escape:
            self.finish(None)
        elif keyval == IBus.KEY_BackSpace:
            self.reading = self.reading[:-1]
            self.show(reset_table=True)
        elif keyval in (IBus.KEY_Page_Down, IBus.KEY_Page_Up, IBus.KEY_Down, IBus.KEY_Up):
            move = {IBus.KEY_Page_Down: self.table.page_down, IBus.KEY_Page_Up: self.table.page_up,
                    IBus.KEY_Down: self.table.cursor_down, IBus.KEY_Up: self.table.cursor_up}[keyval]
            move()
            self.show(reset_table=False)
        return True

    def do_focus_in(self):
        print("focus in", flush=True)

    def do_focus_out(self):
        print("focus out", flush=True)
        self.finish(None)

    def do_reset(self):
        self.finish(None)

    def choose(self, index):
        if self.reading == READING and 0 <= index < len(CANDIDATES):
            self.finish(CANDIDATES[index])

    def finish(self, text):
        if text:
            self.commit_text(IBus.Text.new_from_string(text))
        self.reading = ""
        self.show(reset_table=True)

    def show(self, reset_table):
        composing = bool(self.reading)
        self.update_preedit_text(IBus.Text.new_from_string(self.reading), len(self.reading), composing)
        self.update_auxiliary_text(IBus.Text.new_from_string(self.reading), composing)
        if reset_table:
            self.table.clear()
            if self.reading == READING:
                for candidate in CANDIDATES:
                    self.table.append_candidate(IBus.Text.new_from_string(candidate))
        self.update_lookup_table(self.table, self.reading == READING)


def main():
    IBus.init()
    bus = IBus.Bus()
    if not bus.is_connected():
        print("imengine: no IBus daemon to register with", file=sys.stderr)
        return 1
    loop = GLib.MainLoop()
    bus.connect("disconnected", lambda _bus: loop.quit())
    engines = []

    def create_engine(_factory, name):
        engines.append(TestEngine(engine_name=name, connection=bus.get_connection(),
                                  object_path=f"/org/freedesktop/IBus/Engine/{len(engines) + 1}"))
        return engines[-1]

    factory = IBus.Factory.new(bus.get_connection())
    factory.connect("create-engine", create_engine)
    component = IBus.Component(name="org.quenmark.TestInputMethod", description="Input-method road engine",
                               version="1", license="", author="", homepage="", command_line="", textdomain="")
    component.add_engine(IBus.EngineDesc(name=ENGINE_NAME, longname="Road test engine", description="", language="ko",
                                         license="", author="", icon="", layout="us"))
    bus.register_component(component)

    def engine_set(source, result):
        if source.set_global_engine_async_finish(result):
            print("ready", flush=True)
        else:
            print("imengine: the daemon did not take the engine", file=sys.stderr)
            loop.quit()

    # The daemon makes the engine through the factory, so the answer comes while the loop runs.
    bus.set_global_engine_async(ENGINE_NAME, -1, None, engine_set)
    loop.run()
    return 0


if __name__ == "__main__":
    sys.exit(main())
