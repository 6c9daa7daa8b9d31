"""The enciphered password fields of the login packets, under configured keys.

There is no built-in key: the keys come from a key file or a scenario, and the
client under test must be given the same ones.
"""

import json

from rijndael import Rijndael

MAIN_KEY_BYTES = 32
SECOND_KEY_BYTES = 16


class CipherKeyError(ValueError):
    pass


class LoginCipher:
    """Recomputes the three enciphered password fields the client can send."""

    def __init__(self, main_key, second_key):
        if len(main_key) != MAIN_KEY_BYTES or len(second_key) != SECOND_KEY_BYTES:
            raise CipherKeyError("the main key needs 32 bytes and the second key 16")
        self._main = bytes(main_key)
        self._second = bytes(second_key)

    @classmethod
    def from_hex(cls, keys):
        """Builds from {"main": hex, "second": hex}; None when `keys` is empty."""
        if not keys:
            return None
        try:
            return cls(bytes.fromhex(keys["main"]), bytes.fromhex(keys["second"]))
        except (KeyError, TypeError, ValueError) as error:
            raise CipherKeyError(f"bad cipher keys: {error}") from None

    @classmethod
    def from_file(cls, path):
        with open(path, encoding="utf-8") as file:
            return cls.from_hex(json.load(file))

    def encrypt24(self, field):
        """The 24-byte field of the plain login, Rijndael 192/192 under the main key."""
        return Rijndael(self._main[:24], 24).encipher_block(field)

    def encrypt_aes(self, field):
        """The same field under the built-in-style AES key: main 16 bytes + second 8."""
        length = len(field)
        key = self._main[:16]
        if length == 24:
            key += self._second[:8]
        elif length == 32:
            key += self._second
        return Rijndael(key, length).encipher_block(field)

    def encrypt32(self, field):
        """The 32-byte field of the one-time-password login, Rijndael 256/256."""
        return Rijndael(self._main, 32).encipher_block(field)
