"""Cuts HTTP/1.1 requests off a receive buffer and reads their multipart forms.

Only what the game's web-service requests use is taken: a request line, header lines and a
body of a declared Content-Length (no chunked bodies), and multipart/form-data forms whose
parts carry a name and, for a file, a file name. Everything else is an HttpError that the
handler answers with its status and then closes the connection.
"""

import email.message
import re
from dataclasses import dataclass

MAX_HEAD_BYTES = 16 * 1024
MAX_BODY_BYTES = 512 * 1024
MAX_BOUNDARY_CHARS = 70

_TOKEN = re.compile(rb"^[!#$%&'*+.^_`|~0-9A-Za-z-]+$")
_TARGET = re.compile(rb"^/[\x21-\x7e]*$")


class HttpError(Exception):
    """A request the server cannot take: answered with `status`, then the connection closes."""

    def __init__(self, status, reason):
        super().__init__(reason)
        self.status = status
        self.reason = reason


@dataclass
class Request:
    method: str
    path: str
    headers: dict  # lower-case names
    body: bytes
    query: str = ""  # what follows the path's "?"

    def wants_close(self):
        return self.headers.get("connection", "").lower() == "close"


def _parse_head(head):
    lines = head.split(b"\r\n")
    parts = lines[0].split(b" ")
    if len(parts) != 3 or not _TOKEN.match(parts[0]) or not _TARGET.match(parts[1]) \
            or parts[2] not in (b"HTTP/1.1", b"HTTP/1.0"):
        raise HttpError(400, "a malformed request line")
    headers = {}
    for line in lines[1:]:
        name, colon, value = line.partition(b":")
        if not colon or not _TOKEN.match(name):
            raise HttpError(400, "a malformed header line")
        key = name.decode("ascii").lower()
        text = value.strip(b" \t").decode("latin-1")
        if key in headers and headers[key] != text:
            raise HttpError(400, f"the header {key} is given twice")
        headers[key] = text
    path, _, query = parts[1].decode("ascii").partition("?")
    return parts[0].decode("ascii"), path, query, headers


def _content_length(headers):
    if "transfer-encoding" in headers:
        raise HttpError(411, "a chunked body (only a Content-Length is taken)")
    text = headers.get("content-length", "0")
    if not text.isdigit() or len(text) > 12:
        raise HttpError(400, "a malformed Content-Length")
    length = int(text)
    if length > MAX_BODY_BYTES:
        raise HttpError(413, f"a body of {length} bytes, above {MAX_BODY_BYTES}")
    return length


class HttpFramer:
    """Cuts one request at a time; asks for the body with "100 Continue" once per request
    when the client waits for it."""

    def __init__(self):
        self._continue_sent = False

    def next_request(self, buffer, send_continue):
        """Removes and returns the next whole request, or None while it is incomplete."""
        end = buffer.find(b"\r\n\r\n", 0, MAX_HEAD_BYTES + 4)
        if end < 0:
            if len(buffer) >= MAX_HEAD_BYTES + 4:
                raise HttpError(431, f"a request head above {MAX_HEAD_BYTES} bytes")
            return None
        method, path, query, headers = _parse_head(bytes(buffer[:end]))
        total = end + 4 + _content_length(headers)
        if len(buffer) < total:
            if headers.get("expect", "").lower() == "100-continue" and not self._continue_sent:
                self._continue_sent = True
                send_continue()
            return None
        body = bytes(buffer[end + 4:total])
        del buffer[:total]
        self._continue_sent = False
        return Request(method, path, headers, body, query)


@dataclass
class FormPart:
    value: bytes
    filename: str = None


def _disposition(value):
    header = email.message.Message()
    header["content-disposition"] = value
    if header.get_content_disposition() != "form-data":
        raise HttpError(400, "a form part that is not form-data")
    name = header.get_param("name", header="content-disposition")
    filename = header.get_param("filename", header="content-disposition")
    if not isinstance(name, str) or not name:
        raise HttpError(400, "a form part without a name")
    return name, filename if isinstance(filename, str) else None


def form_fields(request):
    """The parts of a multipart/form-data body by name; a name given twice is an error."""
    header = email.message.Message()
    header["content-type"] = request.headers.get("content-type", "")
    if header.get_content_type() != "multipart/form-data":
        raise HttpError(415, "a body that is not multipart/form-data")
    boundary = header.get_param("boundary")
    if not isinstance(boundary, str) or not 0 < len(boundary) <= MAX_BOUNDARY_CHARS:
        raise HttpError(400, "a form without a usable boundary")
    delimiter = b"--" + boundary.encode("latin-1")
    body = request.body
    start = body.find(delimiter)
    if start < 0:
        raise HttpError(400, "a form without its first boundary")
    rest = body[start + len(delimiter):]
    fields = {}
    while not rest.startswith(b"--"):
        end = rest.find(b"\r\n" + delimiter)
        if not rest.startswith(b"\r\n") or end < 0:
            raise HttpError(400, "a form part without its closing boundary")
        part, rest = rest[2:end], rest[end + 2 + len(delimiter):]
        head, blank, value = part.partition(b"\r\n\r\n")
        if not blank:
            raise HttpError(400, "a form part without a head")
        headers = {}
        for line in head.split(b"\r\n"):
            key, _, text = line.partition(b":")
            headers[key.strip().lower()] = text.strip().decode("latin-1")
        name, filename = _disposition(headers.get(b"content-disposition", ""))
        if name in fields:
            raise HttpError(400, f"the form field {name} is given twice")
        fields[name] = FormPart(value, filename)
    return fields
