"""Builders, readers, framing and the cipher, against hand-written bytes."""

import struct
import unittest

import packets
from framer import Framer, ProtocolError
from logincipher import LoginCipher
from records import (ACTOR_STANDING, CHARACTER_RECORD, SERVER_RECORD, Character, ServerEntry, pack_move,
                     pack_position, unpack_position)
from rijndael import Rijndael


class LiteralVectorTest(unittest.TestCase):
    def test_packed_position(self):
        self.assertEqual(pack_position(72, 837, 6), bytes((0x12, 0x34, 0x56)))
        self.assertEqual(unpack_position(bytes((0x12, 0x34, 0x56))), (72, 837, 6))
        self.assertEqual(pack_position(100, 200, 4), bytes.fromhex("190c84"))
        self.assertEqual(pack_position(1023, 0, 0), bytes.fromhex("ffc000"))
        for bad in ((1024, 0, 0), (0, 1024, 0), (0, 0, 8), (-1, 0, 0)):
            with self.assertRaises(ValueError):
                pack_position(*bad)

    def test_packed_move(self):
        # Source (72, 837), destination (75, 840), sub-cells 8 and 8, as the client unpacks them.
        self.assertEqual(pack_move(72, 837, 75, 840), bytes.fromhex("1234512f4888"))
        self.assertEqual(pack_move(1023, 0, 0, 1023, 0, 15), bytes.fromhex("ffc00003ff0f"))
        for bad in ((1024, 0, 0, 0), (0, 0, 0, -1)):
            with self.assertRaises(ValueError):
                pack_move(*bad)

    def test_layout_sizes(self):
        sizes = {
            "character record": (CHARACTER_RECORD.size, 155),
            "server record": (SERVER_RECORD.size, 160),
            "map accept 0x0073": (packets.MAP_ACCEPT.size, 11),
            "map accept 0x02EB": (packets.MAP_ACCEPT_EXTRA.size, 13),
            "char login 0x0065": (packets.CHAR_LOGIN.size, 17),
            "map entry 0x0436": (packets.MAP_ENTER.size, 19),
            "zone address 0x0071": (packets.ZONE_ADDRESS.size, 28),
            "creation 0x0A39": (packets.CHAR_CREATE.size, 36),
            "digest login 0x01DD": (packets.DIGEST_LOGIN.size, 47),
            "plain login 0x0064": (packets.PLAIN_LOGIN.size, 55),
            "zone address 0x0AC5": (packets.ZONE_ADDRESS_TEXT.size, 156),
            "token login head 0x0825": (packets.TOKEN_LOGIN.size, 92),
            "otp login 0x0ACF": (packets.OTP_LOGIN.size, 68),
            "standing actor 0x0078": (ACTOR_STANDING.size, 55),
            "paged head 0x082D": (packets.PAGED_HEAD.size, 29),
            "security state 0x08B9": (packets.SECURITY_STATE.size, 12),
            "refusal 0x006A": (packets.REFUSAL_8.size, 23),
            "refusal 0x083E": (packets.REFUSAL_32.size, 26),
        }
        for name, (actual, expected) in sizes.items():
            with self.subTest(name):
                self.assertEqual(actual, expected)
        self.assertEqual(packets.DIGEST_LOGIN.size + 1, packets.ACCOUNT_REQUESTS[0x01FA])
        self.assertEqual(packets.DIGEST_LOGIN.size + 13, packets.ACCOUNT_REQUESTS[0x027C])

    def test_character_list_with_two_records(self):
        records = [Character(1, 0, "a").record("cp949"), Character(2, 1, "b").record("cp949")]
        listing = packets.char_list(packets.billing_block(None), records)
        self.assertEqual(len(listing), 337)
        self.assertEqual(struct.unpack_from("<HH", listing), (0x006B, 337))
        self.assertEqual(listing[27:31], struct.pack("<I", 1))

    def test_character_record_fields_at_their_offsets(self):
        character = Character(char_id=0x01020304, slot=5, name="Hero", job=4001, looks=list(range(1, 10)),
                              map="town01", base_level=7, sex=1, deletion_time=0xAABBCCDD)
        record = character.record("cp949")
        self.assertEqual(record[0:4], bytes.fromhex("04030201"))
        self.assertEqual(struct.unpack_from("<h", record, 64)[0], 4001)
        self.assertEqual([struct.unpack_from("<h", record, o)[0] for o in (66, 68, 70, 76, 78, 80, 82, 84, 86)],
                         list(range(1, 10)))
        self.assertEqual(struct.unpack_from("<h", record, 72)[0], 7)
        self.assertEqual(record[88:112], b"Hero".ljust(24, b"\0"))
        self.assertEqual(record[118], 5)
        self.assertEqual(record[122:138], b"town01.gat".ljust(16, b"\0"))
        self.assertEqual(record[138:142], bytes.fromhex("ddccbbaa"))
        self.assertEqual(record[154], 1)
        self.assertEqual(character.record("cp949", sex_override=99)[154], 99)

    def test_server_record_port_and_address(self):
        record = ServerEntry(name="Local", load=2, kind=3, new=1, with_address=True).record("127.0.0.1", 40000, "cp949")
        self.assertEqual(record[0:4], bytes((127, 0, 0, 1)))
        self.assertEqual(struct.unpack_from("<h", record, 4)[0], 40000 - 65536)
        self.assertEqual(struct.unpack_from("<H", record, 4)[0], 40000)
        self.assertEqual(struct.unpack_from("<HHH", record, 26), (2, 3, 1))
        self.assertEqual(record[32:32 + 15], b"127.0.0.1:40000")
        self.assertEqual(ServerEntry().record("127.0.0.1", 6901, "cp949")[32:], bytes(128))

    def test_billing_block_values_in_network_order(self):
        block = packets.billing_block([1, 2, 0x01020304])
        self.assertEqual(len(block), 20)
        self.assertEqual(block[1:5], bytes.fromhex("00000001"))
        self.assertEqual(block[9:13], bytes.fromhex("01020304"))


class FramerTest(unittest.TestCase):
    TABLE = {0x0064: 55, 0x01DB: 2, 0x0825: -92}

    def test_frames_fixed_and_variable_packets_across_partial_input(self):
        framer = Framer(self.TABLE)
        stream = bytes.fromhex("db01") + struct.pack("<HH", 0x0825, 95) + b"abc" + bytes(88)
        buffer = bytearray()
        packets_seen = []
        for byte in stream:
            buffer.append(byte)
            packet = framer.next_packet(buffer)
            if packet is not None:
                packets_seen.append(packet)
        self.assertEqual([len(p) for p in packets_seen], [2, 95])
        self.assertEqual(buffer, bytearray())

    def test_unknown_ids_and_short_lengths_are_errors(self):
        cases = {
            "unknown id": bytes.fromhex("ffff0000"),
            "id of another server": bytes.fromhex("6500") + bytes(15),
            "variable length below its minimum": struct.pack("<HH", 0x0825, 91),
            "variable length of zero": struct.pack("<HH", 0x0825, 0),
        }
        for name, data in cases.items():
            with self.subTest(name), self.assertRaises(ProtocolError):
                Framer(self.TABLE).next_packet(bytearray(data))


class RijndaelTest(unittest.TestCase):
    PLAIN = bytes.fromhex("00112233445566778899aabbccddeeff")

    def test_fips197_examples(self):
        expected = {16: "69c4e0d86a7b0430d8cdb78070b4c55a",
                    24: "dda97ca4864cdfe06eaf70a0ec0d7191",
                    32: "8ea2b7ca516745bfeafc49904b496089"}
        for key_length, cipher_hex in expected.items():
            with self.subTest(key_length=key_length):
                self.assertEqual(Rijndael(bytes(range(key_length)), 16).encipher_block(self.PLAIN).hex(), cipher_hex)

    def test_bad_lengths_are_refused(self):
        with self.assertRaisesRegex(ValueError, "Incorrect key length"):
            Rijndael(bytes(20), 20)
        with self.assertRaisesRegex(ValueError, "Incorrect block length"):
            Rijndael(bytes(16), 20)
        with self.assertRaisesRegex(ValueError, "Incorrect block length"):
            Rijndael(bytes(16), 16).encipher_block(bytes(15))

    def test_login_ciphers_use_their_own_keys(self):
        main, second = bytes(range(32)), bytes(range(100, 116))
        cipher = LoginCipher(main, second)
        field = b"secret".ljust(24, b"\0")
        self.assertEqual(cipher.encrypt24(field), Rijndael(main[:24], 24).encipher_block(field))
        self.assertEqual(cipher.encrypt_aes(field), Rijndael(main[:16] + second[:8], 24).encipher_block(field))
        self.assertNotEqual(cipher.encrypt24(field), cipher.encrypt_aes(field))
        self.assertEqual(len(cipher.encrypt32(field.ljust(32, b"\0"))), 32)
        self.assertIsNone(LoginCipher.from_hex(None))


if __name__ == "__main__":
    unittest.main()
