"""Forward-only Rijndael for 128-, 192- and 256-bit keys and blocks.

Only single-block encipherment is needed: the server recomputes what the client
puts into an enciphered password field and compares the bytes.
"""

_VALID_LENGTHS = (16, 24, 32)


def _xtime(a):
    a <<= 1
    return (a ^ 0x11B) if a & 0x100 else a


def _gf_mul(a, b):
    result = 0
    while b:
        if b & 1:
            result ^= a
        a = _xtime(a)
        b >>= 1
    return result


def _make_sbox():
    # Powers of the generator 3 walk every non-zero element, which gives the inverses.
    exp, log = [0] * 255, [0] * 256
    value = 1
    for power in range(255):
        exp[power], log[value] = value, power
        value ^= _xtime(value)
    sbox = []
    for value in range(256):
        inverse = exp[(255 - log[value]) % 255] if value else 0
        out = inverse
        for shift in range(1, 5):
            out ^= ((inverse << shift) | (inverse >> (8 - shift))) & 0xFF
        sbox.append(out ^ 0x63)
    return bytes(sbox)


_SBOX = _make_sbox()


class Rijndael:
    """One Rijndael key schedule; enciphers single blocks of `block_size` bytes."""

    def __init__(self, key, block_size):
        if len(key) not in _VALID_LENGTHS:
            raise ValueError("Incorrect key length")
        if block_size not in _VALID_LENGTHS:
            raise ValueError("Incorrect block length")
        self._nb = block_size // 4
        nk = len(key) // 4
        self._rounds = max(nk, self._nb) + 6
        self._shifts = (0, 1, 3, 4) if self._nb == 8 else (0, 1, 2, 3)
        self._round_keys = self._expand_key(bytes(key), nk)

    def _expand_key(self, key, nk):
        words = [list(key[4 * i:4 * i + 4]) for i in range(nk)]
        rcon = 1
        for i in range(nk, self._nb * (self._rounds + 1)):
            word = list(words[i - 1])
            if i % nk == 0:
                word = [_SBOX[b] for b in word[1:] + word[:1]]
                word[0] ^= rcon
                rcon = _xtime(rcon)
            elif nk == 8 and i % nk == 4:
                word = [_SBOX[b] for b in word]
            words.append([a ^ b for a, b in zip(words[i - nk], word)])
        return [sum(words[r * self._nb:(r + 1) * self._nb], []) for r in range(self._rounds + 1)]

    def encipher_block(self, block):
        nb = self._nb
        if len(block) != 4 * nb:
            raise ValueError("Incorrect block length")
        state = [b ^ k for b, k in zip(block, self._round_keys[0])]
        for round_index in range(1, self._rounds + 1):
            shifted = [0] * (4 * nb)
            for column in range(nb):
                for row in range(4):
                    source = (column + self._shifts[row]) % nb
                    shifted[4 * column + row] = _SBOX[state[4 * source + row]]
            if round_index != self._rounds:
                shifted = self._mix_columns(shifted)
            state = [b ^ k for b, k in zip(shifted, self._round_keys[round_index])]
        return bytes(state)

    def _mix_columns(self, state):
        mixed = []
        for column in range(self._nb):
            a = state[4 * column:4 * column + 4]
            for row in range(4):
                mixed.append(_gf_mul(a[row], 2) ^ _gf_mul(a[(row + 1) % 4], 3)
                             ^ a[(row + 2) % 4] ^ a[(row + 3) % 4])
        return mixed
