"""The web service: settings loaded and saved, emblems uploaded and downloaded, the store
backup, social-network posts, the browser pages and the social-network sign-in, refusals of a
wrong token, malformed requests and what a folder keeps.

Forms are written from literal bytes here, never with the server's own readers."""

import http.client
import json
import os
import re
import socket
import tempfile
import unittest
from urllib.parse import quote

from scriptedclient import ACCOUNT_ID, BASE_SCENARIO, CHAR_ID, ServerRun, accepted_session, digest_login, is_closed
from webpages import COLOURS, SECOND, TYPED, WELCOME

ZERO_PORTS = ["--account-port", "0", "--char-port", "0", "--map-port", "0", "--otp-port", "0", "--web-port", "0"]
BOUNDARY = "------------------------d74496d66958873e"
WORLD = "Local"
TEN_TEXTS = [f"/emotion{i}" for i in range(10)]
# Bytes that a careless form reader would cut: line ends, a boundary's dashes, zeros.
EMBLEM = b"\r\nGIF89a\r\n--" + bytes(range(256)) + b"\0" * 40 + b"\r\n"


def form(fields):
    """A multipart/form-data body; a (file name, bytes) value is sent as a file."""
    body = b""
    for name, value in fields.items():
        if isinstance(value, tuple):
            body += (f"--{BOUNDARY}\r\nContent-Disposition: form-data; name=\"{name}\"; filename=\"{value[0]}\"\r\n"
                     "Content-Type: application/octet-stream\r\n\r\n").encode() + value[1] + b"\r\n"
        else:
            value = value if isinstance(value, bytes) else str(value).encode("utf-8")
            body += f"--{BOUNDARY}\r\nContent-Disposition: form-data; name=\"{name}\"\r\n\r\n".encode() + value + b"\r\n"
    return body + f"--{BOUNDARY}--\r\n".encode()


def saved(members):
    return json.dumps({"data": members}, indent=3)


class WebRun:
    """A development server with the test account, reached over HTTP."""

    def __init__(self, extra_args=()):
        self.folder = tempfile.TemporaryDirectory()
        data = os.path.join(self.folder.name, "data.json")
        with open(data, "w", encoding="utf-8") as file:
            json.dump({"accounts": BASE_SCENARIO["accounts"]}, file)
        self.run = ServerRun(None, ["--data", data, *ZERO_PORTS, *extra_args])

    def login(self):
        """Logs the account in; its web token."""
        account, _, _ = digest_login(self.run)
        accept = accepted_session(account)[0]
        return accept[47:63]

    def post(self, path, fields):
        connection = http.client.HTTPConnection("127.0.0.1", self.run.ports["web"], timeout=20)
        try:
            connection.request("POST", path, form(fields),
                               {"Content-Type": f"multipart/form-data; boundary={BOUNDARY}"})
            reply = connection.getresponse()
            return reply.status, reply.read()
        finally:
            connection.close()

    def get(self, role, target):
        """Status, headers (lower-case names) and body of a GET on the role's port."""
        connection = http.client.HTTPConnection("127.0.0.1", self.run.ports[role], timeout=20)
        try:
            connection.request("GET", target)
            reply = connection.getresponse()
            return reply.status, {name.lower(): value for name, value in reply.getheaders()}, reply.read()
        finally:
            connection.close()

    def post_json(self, path, fields):
        status, body = self.post(path, fields)
        return status, json.loads(body)

    def finish(self, test):
        self.run.stop()
        code, stdout, stderr, transcript = self.run.finish()
        self.folder.cleanup()
        test.assertEqual(code, 0, stderr)
        test.assertNotIn("Traceback", stderr)
        return stdout + stderr + transcript


class SettingsTest(unittest.TestCase):
    def test_saves_keep_their_members_and_loads_answer_what_is_stored(self):
        web = WebRun()
        token = web.login()
        account = {"AID": ACCOUNT_ID, "WorldName": WORLD}
        with_token = {"AID": ACCOUNT_ID, "AuthToken": token, "WorldName": WORLD}
        character = {"AID": ACCOUNT_ID, "GID": CHAR_ID, "AuthToken": token, "WorldName": WORLD}

        self.assertEqual(web.post_json("/AccountLinkedUserData/load", account), (200, {"Type": 2}))
        self.assertEqual(web.post_json("/AccountLinkedUserData/save", {**with_token, "data": saved(
            {"EmotionHotkey": TEN_TEXTS, "WhisperBlockList": ["Nosy", "Loud"], "Unknown": 5})}),
            (200, {"Type": 1}))
        # A later save that leaves the texts out keeps them; an emptied block list is null.
        web.post_json("/AccountLinkedUserData/save", {**with_token, "data": saved({"WhisperBlockList": None})})
        self.assertEqual(web.post_json("/AccountLinkedUserData/load", account),
                         (200, {"Type": 1, "data": {"EmotionHotkey": TEN_TEXTS, "WhisperBlockList": None}}))
        self.assertEqual(web.post_json("/AccountLinkedUserData/load", {**account, "WorldName": "Other"}),
                         (200, {"Type": 2}))

        skills = {"UseSkillInfo": [{"SKID": 28, "SKLv": 3}], "HomunSkillInfo": None}
        self.assertEqual(web.post_json("/charconfig/load", character), (200, {"Type": 4}))
        self.assertEqual(web.post_json("/charconfig/save", {**character, "data": saved(skills)}), (200, {"Type": 1}))
        self.assertEqual(web.post_json("/charconfig/load", character), (200, {"Type": 1, "data": skills}))
        self.assertEqual(web.post_json("/charconfig/load", {**character, "GID": CHAR_ID + 1}), (200, {"Type": 4}))

        shop = {"Title": "Potions", "Item": [{"ID": 501, "Count": 10, "Price": 50}]}
        sale = {**character, "Type": 0}
        self.assertEqual(web.post_json("/MerchantStore/load", sale), (200, {"Type": 4}))
        self.assertEqual(web.post_json("/MerchantStore/save", {**sale, "data": saved(shop)}), (200, {"Type": 1}))
        # The backup is replaced whole, per store type.
        web.post_json("/MerchantStore/save", {**sale, "data": saved({"Title": "Empty", "Item": None})})
        self.assertEqual(web.post_json("/MerchantStore/load", sale),
                         (200, {"Type": 1, "data": {"Title": "Empty", "Item": None}}))
        self.assertEqual(web.post_json("/MerchantStore/load", {**sale, "Type": 1}), (200, {"Type": 4}))
        written = web.finish(self)
        self.assertIn("web in POST /charconfig/save", written)
        self.assertNotIn(token.decode(), written)

    def test_a_wrong_token_is_refused_as_the_client_expects_and_changes_nothing(self):
        web = WebRun()
        old_token = web.login()
        token = web.login()
        self.assertNotEqual(old_token, token, "each login hands out a new token")
        character = {"AID": ACCOUNT_ID, "GID": CHAR_ID, "WorldName": WORLD}
        web.post_json("/charconfig/save", {**character, "AuthToken": token, "data": saved({"UseSkillInfo": None})})
        refused = {"Type": 0}
        cases = [
            ("/AccountLinkedUserData/save", {"data": saved({"EmotionHotkey": TEN_TEXTS})}, refused),
            ("/charconfig/load", {"GID": CHAR_ID}, refused),
            ("/charconfig/save", {"GID": CHAR_ID, "data": saved({"UseSkillInfo": []})}, refused),
            ("/MerchantStore/load", {"GID": CHAR_ID, "Type": 0}, refused),
            ("/MerchantStore/save", {"GID": CHAR_ID, "Type": 0, "data": saved({"Title": "x"})}, refused),
            ("/emblem/upload", {"GDID": 7, "ImgType": "GIF", "Img": ("emblem.gif", EMBLEM)}, {"Type": 3}),
            ("/emblem/download", {"GDID": 7, "Version": 1}, None),
        ]
        for path, fields, answer in cases:
            for name, wrong in (("an old token", old_token), ("an empty token", b""), ("another's", b"0" * 16)):
                with self.subTest(path=path, token=name):
                    status, body = web.post(path, {"AID": ACCOUNT_ID, "AuthToken": wrong, "WorldName": WORLD,
                                                   **fields})
                    self.assertEqual(status, 403)
                    self.assertEqual(json.loads(body) if answer else body, answer or b"")
        # The account-settings load carries no token: it needs a login of that account.
        self.assertEqual(web.post_json("/AccountLinkedUserData/load", {"AID": ACCOUNT_ID + 1, "WorldName": WORLD}),
                         (403, refused))
        self.assertEqual(web.post_json("/charconfig/load", {**character, "AuthToken": token}),
                         (200, {"Type": 1, "data": {"UseSkillInfo": None}}))
        self.assertEqual(web.post_json("/AccountLinkedUserData/load", {"AID": ACCOUNT_ID, "WorldName": WORLD}),
                         (200, {"Type": 2}))
        web.finish(self)


class EmblemTest(unittest.TestCase):
    def test_uploads_take_new_versions_that_download_byte_for_byte(self):
        web = WebRun()
        guild = {"AID": ACCOUNT_ID, "AuthToken": web.login(), "WorldName": WORLD, "GDID": 7}
        second = EMBLEM[::-1]
        self.assertEqual(web.post_json("/emblem/upload", {**guild, "ImgType": "GIF", "Img": ("a.gif", EMBLEM)}),
                         (200, {"Type": 1, "version": 1}))
        self.assertEqual(web.post_json("/emblem/upload", {**guild, "ImgType": "BMP", "Img": ("b.bmp", second)}),
                         (200, {"Type": 1, "version": 2}))
        self.assertEqual(web.post("/emblem/download", {**guild, "Version": 1}), (200, EMBLEM))
        self.assertEqual(web.post("/emblem/download", {**guild, "Version": 2}), (200, second))
        for version, other in ((3, {}), (1, {"GDID": 8}), (1, {"WorldName": "Other"})):
            with self.subTest(version=version, other=other):
                self.assertEqual(web.post("/emblem/download", {**guild, "Version": version, **other}), (404, b""))
        # Images the client cannot keep are refused for now, as the upload's answer allows.
        for kind, image in (("PNG", EMBLEM), ("GIF", b""), ("BMP", b"B" * 61441)):
            with self.subTest(kind=kind, size=len(image)):
                self.assertEqual(web.post_json("/emblem/upload", {**guild, "ImgType": kind, "Img": ("c", image)}),
                                 (403, {"Type": 2}))
        web.finish(self)


class MalformedTest(unittest.TestCase):
    def raw(self, web, data):
        """Sends raw bytes; the status line answered and whether the server then closed."""
        sock = socket.create_connection(("127.0.0.1", web.run.ports["web"]), timeout=20)
        try:
            sock.sendall(data)
            answer = b""
            while b"\r\n" not in answer:
                chunk = sock.recv(4096)
                if not chunk:
                    break
                answer += chunk
            return answer.split(b"\r\n", 1)[0].decode(), is_closed(sock)
        finally:
            sock.close()

    def test_malformed_requests_get_their_status_and_the_connection_closes(self):
        web = WebRun()
        content_type = f"Content-Type: multipart/form-data; boundary={BOUNDARY}\r\n"
        good_form = form({"AID": ACCOUNT_ID, "WorldName": WORLD})
        cases = {
            "a GET": (b"GET /charconfig/load HTTP/1.1\r\n\r\n", 405),
            "an unknown path": (b"POST /charconfig/drop HTTP/1.1\r\nContent-Length: 0\r\n\r\n", 404),
            "a request line without a version": (b"POST /charconfig/load\r\n\r\n", 400),
            "a chunked body": (b"POST /charconfig/load HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", 411),
            "a body too large": (b"POST /emblem/upload HTTP/1.1\r\nContent-Length: 99999999\r\n\r\n", 413),
            "a body that is no form": (b"POST /charconfig/load HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}", 415),
            "a head too large": (b"POST / HTTP/1.1\r\nX: " + b"a" * 17000 + b"\r\n\r\n", 431),
            "a form cut short": (f"POST /charconfig/load HTTP/1.1\r\n{content_type}Content-Length: 60\r\n\r\n"
                                 .encode() + good_form[:60], 400),
            "a number that is none": (f"POST /charconfig/load HTTP/1.1\r\n{content_type}".encode()
                                      + f"Content-Length: {len(form({'AID': '12x'}))}\r\n\r\n".encode()
                                      + form({"AID": "12x"}), 400),
            "a missing field": (f"POST /AccountLinkedUserData/load HTTP/1.1\r\n{content_type}".encode()
                                + f"Content-Length: {len(form({'AID': ACCOUNT_ID}))}\r\n\r\n".encode()
                                + form({"AID": ACCOUNT_ID}), 400),
        }
        for name, (request, status) in cases.items():
            with self.subTest(name):
                line, closed = self.raw(web, request)
                self.assertTrue(line.startswith(f"HTTP/1.1 {status} "), line)
                self.assertTrue(closed)
        written = web.finish(self)
        self.assertIn("HTTP 413", written)

    def test_a_client_waiting_for_continue_is_asked_for_its_body(self):
        web = WebRun()
        web.login()
        body = form({"AID": ACCOUNT_ID, "WorldName": WORLD})
        sock = socket.create_connection(("127.0.0.1", web.run.ports["web"]), timeout=20)
        sock.sendall(f"POST /AccountLinkedUserData/load HTTP/1.1\r\nExpect: 100-continue\r\n"
                     f"Content-Type: multipart/form-data; boundary={BOUNDARY}\r\n"
                     f"Content-Length: {len(body)}\r\n\r\n".encode())
        self.assertEqual(sock.recv(4096), b"HTTP/1.1 100 Continue\r\n\r\n")
        sock.sendall(body)
        self.assertTrue(sock.recv(4096).startswith(b"HTTP/1.1 200 OK\r\n"))
        sock.close()
        web.finish(self)


class BrowserPagesTest(unittest.TestCase):
    def test_pages_show_their_own_colour_and_a_post_is_answered(self):
        web = WebRun()
        for path in (WELCOME, SECOND, TYPED):
            with self.subTest(path):
                status, headers, body = web.get("web", path)
                self.assertEqual(status, 200)
                self.assertEqual(headers["content-type"], "text/html; charset=utf-8")
                self.assertEqual(headers["connection"], "close")
                self.assertIn(f"background: #{COLOURS[path]:06X}".encode(), body)
        self.assertIn(b'target="_blank"', web.get("web", WELCOME)[2])

        token = web.login()
        post = {"image": ("ForSnsscreen000.jpg", b"\xFF\xD8jpeg\r\n--"), "tweet": "   #Quenmark caf\u00e9",
                "AID": ACCOUNT_ID, "AuthToken": token, "submit": "submit"}
        self.assertEqual(web.post_json("/sns/post", post), (200, {"Type": 1}))
        self.assertEqual(web.post_json("/sns/post", {**post, "AuthToken": b"0" * 16}), (403, {"Type": 0}))
        self.assertEqual(web.post("/sns/post", {**post, "image": b"not a file"})[0], 400)
        written = web.finish(self)
        self.assertIn(f"sns post from account {ACCOUNT_ID}: an image of 10 bytes, 17 characters of text", written)
        self.assertNotIn(token.decode(), written)


class SignInTest(unittest.TestCase):
    def link(self, web, token, account=ACCOUNT_ID):
        """The link page's redirect: status and the ticket it carries."""
        status, headers, _ = web.get("sns", f"/sns/link?AID={account}&AuthToken={quote(token)}")
        found = re.fullmatch(r"/oauth/authenticate\?ticket=([0-9a-f]+)", headers.get("location", ""))
        return status, found.group(1) if found else None

    def test_the_player_allows_or_refuses_on_the_authenticate_page(self):
        web = WebRun(["--sns-port", "0"])
        token = web.login().decode()
        for decision, result in (("allow", "/success"), ("deny", "/fail")):
            with self.subTest(decision):
                status, ticket = self.link(web, token)
                self.assertEqual(status, 302)
                status, _, page = web.get("sns", f"/oauth/authenticate?ticket={ticket}")
                self.assertEqual(status, 200)
                self.assertIn(f'href="/oauth/{decision}?ticket={ticket}"'.encode(), page)
                status, headers, _ = web.get("sns", f"/oauth/{decision}?ticket={ticket}")
                self.assertEqual((status, headers["location"]), (302, result))
                self.assertEqual(web.get("sns", result)[0], 200)
                # A ticket is taken once.
                self.assertEqual(web.get("sns", f"/oauth/{decision}?ticket={ticket}")[0], 404)
        for name, wrong, account in (("another token", "0" * 16, ACCOUNT_ID), ("no token", "", ACCOUNT_ID),
                                     ("another account", token, ACCOUNT_ID + 1), ("no number", token, "x")):
            with self.subTest(name):
                self.assertEqual(self.link(web, wrong, account), (403, None))
        written = web.finish(self)
        self.assertIn(f"sns: account {ACCOUNT_ID} linked", written)
        self.assertIn(f"sns: account {ACCOUNT_ID} refused the link", written)
        self.assertNotIn(token, written)

    def test_without_its_port_the_sign_in_does_not_listen(self):
        web = WebRun()
        self.assertNotIn("sns", web.run.ports)
        web.finish(self)


class FolderTest(unittest.TestCase):
    def test_a_folder_keeps_the_saves_for_the_next_run_under_safe_names(self):
        with tempfile.TemporaryDirectory() as folder:
            world = "../Ünder/.."
            for run_index in range(2):
                web = WebRun(["--web-folder", folder])
                token = web.login()
                fields = {"AID": ACCOUNT_ID, "AuthToken": token, "WorldName": world, "GDID": 7}
                if run_index == 0:
                    web.post_json("/AccountLinkedUserData/save",
                                  {**fields, "data": saved({"EmotionHotkey": TEN_TEXTS})})
                    web.post_json("/emblem/upload", {**fields, "ImgType": "GIF", "Img": ("a.gif", EMBLEM)})
                else:
                    self.assertEqual(web.post_json("/AccountLinkedUserData/load", fields),
                                     (200, {"Type": 1, "data": {"EmotionHotkey": TEN_TEXTS}}))
                    self.assertEqual(web.post("/emblem/download", {**fields, "Version": 1}), (200, EMBLEM))
                    self.assertEqual(web.post_json("/emblem/upload", {**fields, "ImgType": "GIF",
                                                                      "Img": ("a.gif", EMBLEM)})[1]["version"], 2)
                web.finish(self)
            names = sorted(os.path.relpath(os.path.join(top, name), folder)
                           for top, _, files in os.walk(folder) for name in files)
            self.assertEqual(names, [f"account/%2E%2E%2F%C3%9Cnder%2F%2E%2E/{ACCOUNT_ID}.json",
                                     "emblem-version/%2E%2E%2F%C3%9Cnder%2F%2E%2E/7.json",
                                     "emblem/%2E%2E%2F%C3%9Cnder%2F%2E%2E/7-1",
                                     "emblem/%2E%2E%2F%C3%9Cnder%2F%2E%2E/7-2"])


if __name__ == "__main__":
    unittest.main()
