"""The game's web service: account-bound and character-bound settings, the merchant-store
backup and guild emblems, each one HTTP POST with a multipart form on the web listener.

Answers are JSON objects with a "Type" (an emblem download answers with the image's bytes):
a load answers 1 with the stored "data", or 2 (account settings) or 4 (character settings,
store backup) when nothing is stored; a save answers 1; an emblem upload answers 1 with the
new "version". A save keeps the members it carries and leaves the others as stored, except
the store backup, which is replaced whole.

Every request but the account-settings load carries the account's web token, which must be
the one the account server handed out at this run's last login of that account; the load
carries none and needs such a login. A refused request gets 403 with "Type" 0 (so no load
counts as done), an emblem upload "Type" 3 (refused) and a download no body. A malformed
request gets its 4xx status and the connection closes; in a scripted run it fails the run.
Nothing secret is logged: one line per request (method, path, length) and per answer.
"""

import hmac
import json

from httpframer import HttpError, form_fields
from httphandler import HttpHandler
from webpages import PAGES
from webstore import numbers_name

ACCOUNT_LOAD = "/AccountLinkedUserData/load"
ACCOUNT_SAVE = "/AccountLinkedUserData/save"
CHARACTER_LOAD = "/charconfig/load"
CHARACTER_SAVE = "/charconfig/save"
STORE_LOAD = "/MerchantStore/load"
STORE_SAVE = "/MerchantStore/save"
EMBLEM_UPLOAD = "/emblem/upload"
EMBLEM_DOWNLOAD = "/emblem/download"
SNS_POST = "/sns/post"

MAX_U32 = 0xFFFFFFFF
MAX_WORLD_NAME_BYTES = 64
# The client keeps no larger emblem.
MAX_EMBLEM_BYTES = 61440
EMBLEM_TYPES = ("BMP", "GIF")

# The members each kind of settings keeps; others are dropped.
ACCOUNT_MEMBERS = ("WhisperBlockList", "EmotionHotkey", "UserHotkey_V2", "UserHotkey")
CHARACTER_MEMBERS = ("UseSkillInfo", "HomunSkillInfo")
STORE_MEMBERS = ("Title", "Item")

TYPE_DONE = 1
TYPE_ACCOUNT_NOTHING_STORED = 2
TYPE_NOTHING_STORED = 4
TYPE_REFUSED = 0
TYPE_EMBLEM_IMAGE_REFUSED = 2
TYPE_EMBLEM_REFUSED = 3

JSON_TYPE = "application/json; charset=utf-8"


class Refused(Exception):
    """A well-formed request the service does not grant: answered, the connection stays."""

    def __init__(self, status, body=b""):
        super().__init__(status)
        self.status = status
        self.body = body


def _json_body(value):
    return json.dumps(value, ensure_ascii=False).encode("utf-8")


def _refused_json(type_value=TYPE_REFUSED):
    return Refused(403, _json_body({"Type": type_value}))


class Form:
    """The fields of one request, read and checked by kind."""

    def __init__(self, fields):
        self._fields = fields

    def part(self, name):
        part = self._fields.get(name)
        if part is None:
            raise HttpError(400, f"the form field {name} is missing")
        return part

    def number(self, name):
        text = self.part(name).value
        if not text.isdigit() or len(text) > 10 or int(text) > MAX_U32:
            raise HttpError(400, f"the form field {name} is not an unsigned 32-bit number")
        return int(text)

    def text(self, name):
        try:
            return self.part(name).value.decode("utf-8")
        except UnicodeDecodeError:
            raise HttpError(400, f"the form field {name} is not UTF-8") from None

    def world(self):
        world = self.text("WorldName")
        if not 0 < len(world.encode("utf-8")) <= MAX_WORLD_NAME_BYTES:
            raise HttpError(400, f"a world name of 1 to {MAX_WORLD_NAME_BYTES} bytes is needed")
        return world

    def settings(self, members):
        """The "data" object of a save's JSON document, with only the members kept."""
        try:
            document = json.loads(self.text("data"))
        except ValueError:
            raise HttpError(400, "the form field data is not JSON") from None
        data = document.get("data") if isinstance(document, dict) else None
        if not isinstance(data, dict):
            raise HttpError(400, "the form field data holds no \"data\" object")
        return {key: value for key, value in data.items() if key in members}


class WebHandler(HttpHandler):
    routes = {
        ACCOUNT_LOAD: "on_account_load", ACCOUNT_SAVE: "on_account_save",
        CHARACTER_LOAD: "on_character_load", CHARACTER_SAVE: "on_character_save",
        STORE_LOAD: "on_store_load", STORE_SAVE: "on_store_save",
        EMBLEM_UPLOAD: "on_emblem_upload", EMBLEM_DOWNLOAD: "on_emblem_download",
        SNS_POST: "on_sns_post",
    }

    def __init__(self, server, conn):
        super().__init__(server, conn)
        self.store = server.web_store

    def on_packet(self, request):
        if request.method == "GET" and request.path in PAGES:
            self._page(200, PAGES[request.path])
            return
        try:
            route = self.routes.get(request.path)
            if route is None:
                raise HttpError(404, f"no service at {request.path}")
            if request.method != "POST":
                raise HttpError(405, f"{request.method} instead of POST")
            status, body, content_type = getattr(self, route)(Form(form_fields(request)))
        except HttpError as error:
            self._malformed(error)
            return
        except Refused as refusal:
            status, body = refusal.status, refusal.body
            content_type = JSON_TYPE if body else "text/plain"
        self._write(status, body, content_type)
        if request.wants_close():
            self.conn.closing = True

    # --- the services

    def on_account_load(self, form):
        account_id, world = form.number("AID"), form.world()
        if self.server.sessions.find(account_id) is None:
            raise _refused_json()
        return self._load("account", world, numbers_name(account_id), TYPE_ACCOUNT_NOTHING_STORED)

    def on_account_save(self, form):
        account_id = self._authorised(form, _refused_json())
        return self._save("account", form.world(), numbers_name(account_id), form.settings(ACCOUNT_MEMBERS))

    def on_character_load(self, form):
        account_id = self._authorised(form, _refused_json())
        name = numbers_name(account_id, form.number("GID"))
        return self._load("character", form.world(), name, TYPE_NOTHING_STORED)

    def on_character_save(self, form):
        account_id = self._authorised(form, _refused_json())
        name = numbers_name(account_id, form.number("GID"))
        return self._save("character", form.world(), name, form.settings(CHARACTER_MEMBERS))

    def on_store_load(self, form):
        account_id = self._authorised(form, _refused_json())
        name = numbers_name(account_id, form.number("GID"), self._store_type(form))
        return self._load("store", form.world(), name, TYPE_NOTHING_STORED)

    def on_store_save(self, form):
        account_id = self._authorised(form, _refused_json())
        name = numbers_name(account_id, form.number("GID"), self._store_type(form))
        self.store.put_document("store", form.world(), name, form.settings(STORE_MEMBERS))
        return self._json({"Type": TYPE_DONE})

    def on_emblem_upload(self, form):
        self._authorised(form, _refused_json(TYPE_EMBLEM_REFUSED))
        guild_id, world = form.number("GDID"), form.world()
        image_type, image = form.text("ImgType"), form.part("Img")
        if image.filename is None:
            raise HttpError(400, "the emblem is not sent as a file")
        if image_type not in EMBLEM_TYPES or not 0 < len(image.value) <= MAX_EMBLEM_BYTES:
            raise _refused_json(TYPE_EMBLEM_IMAGE_REFUSED)
        version = self.store.add_emblem(world, guild_id, image.value)
        return self._json({"Type": TYPE_DONE, "version": version})

    def on_emblem_download(self, form):
        self._authorised(form, Refused(403))
        image = self.store.emblem(form.world(), form.number("GDID"), form.number("Version"))
        if image is None:
            raise Refused(404)
        return 200, image, "application/octet-stream"

    def on_sns_post(self, form):
        """A post the web service would forward to the social network: answered and logged."""
        account_id = self._authorised(form, _refused_json())
        image, text = form.part("image"), form.text("tweet")
        if image.filename is None or form.text("submit") != "submit":
            raise HttpError(400, "a post without its image file or its submit field")
        print(f"web: sns post from account {account_id}: an image of {len(image.value)} bytes, "
              f"{len(text)} characters of text", flush=True)
        return self._json({"Type": TYPE_DONE})

    # --- shared steps

    def _authorised(self, form, refusal):
        """The request's account id when its token is the one of that account's session."""
        account_id = form.number("AID")
        session = self.server.sessions.find(account_id)
        token = form.part("AuthToken").value
        if session is None or not hmac.compare_digest(token, session.web_token):
            raise refusal
        return account_id

    def _store_type(self, form):
        store_type = form.number("Type")
        if store_type not in (0, 1):
            raise HttpError(400, "a store type other than 0 and 1")
        return store_type

    def _load(self, kind, world, name, nothing_stored):
        data = self.store.document(kind, world, name)
        return self._json({"Type": nothing_stored} if data is None else {"Type": TYPE_DONE, "data": data})

    def _save(self, kind, world, name, members):
        stored = dict(self.store.document(kind, world, name) or {})
        stored.update(members)
        self.store.put_document(kind, world, name, stored)
        return self._json({"Type": TYPE_DONE})

    def _json(self, value):
        return 200, _json_body(value), JSON_TYPE

