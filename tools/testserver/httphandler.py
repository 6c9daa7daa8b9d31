"""The base of the listeners that speak HTTP/1.1: requests cut by HttpFramer, answers written
with their status, type and length, and a malformed request answered with its status, after
which the connection closes (in a scripted run it fails the run)."""

from handler import Handler
from httpframer import HttpError, HttpFramer

REASONS = {100: "Continue", 200: "OK", 302: "Found", 400: "Bad Request", 403: "Forbidden", 404: "Not Found",
           405: "Method Not Allowed", 411: "Length Required", 413: "Content Too Large",
           415: "Unsupported Media Type", 431: "Request Header Fields Too Large"}
HTML_TYPE = "text/html; charset=utf-8"


class HttpHandler(Handler):
    def __init__(self, server, conn):
        super().__init__(server, conn)
        self.http = HttpFramer()

    def on_connect(self):
        self.conn.stage = f"{self.conn.role}_connected"

    def next_packet(self, buffer):
        try:
            return self.http.next_request(buffer, lambda: self._write(100, b"", "text/plain"))
        except HttpError as error:
            buffer.clear()
            self._malformed(error)
            return None

    def note_received(self, request):
        self.server.transcript.event(self.conn.role, f"in {request.method} {request.path} {len(request.body)}")

    def _malformed(self, error):
        self._write(error.status, b"", "text/plain")
        self.server.fail(self.conn, f"HTTP {error.status}: {error.reason}")

    # The pages answer one request a connection, which keeps the game's browsers' connections few.
    def _page(self, status, body):
        self._write(status, body, HTML_TYPE, (("Connection", "close"),))
        self.conn.closing = True

    def _redirect(self, location):
        self._write(302, b"", "text/plain", (("Location", location), ("Connection", "close")))
        self.conn.closing = True

    def _write(self, status, body, content_type, headers=()):
        head = f"HTTP/1.1 {status} {REASONS[status]}\r\n"
        if status != 100:
            head += f"Content-Type: {content_type}\r\nContent-Length: {len(body)}\r\n"
        for name, value in headers:
            head += f"{name}: {value}\r\n"
        self.conn.queue(head.encode("ascii") + b"\r\n" + body)
        self.server.transcript.event(self.conn.role, f"out {status} {len(body)}")
