"""The game's web service's sign-in with the social network, and the social network's own
authenticate page, on the sign-in port (3000, which the game's browser watches for):

- GET /sns/link?AID=<account>&AuthToken=<token>: the game's browser starts here. A token that
  is not the account's web token of this run's last login gets 403; otherwise a redirect to
  the authenticate page, with a ticket of its own in place of the token.
- GET /oauth/authenticate?ticket=<ticket>: the page where the player allows the link (its top
  half) or refuses it (its bottom half); see webpages.py.
- GET /oauth/allow?ticket=<ticket> and /oauth/deny?ticket=<ticket>: a redirect to /success or
  to /fail, which the game's browser ends on. Each ticket is taken once.
Each outcome is one line on stdout ("sns: account 2000001 linked", "... refused the link");
neither token nor ticket is ever written.
"""

import hmac
import secrets
from urllib.parse import parse_qs

from httpframer import HttpError
from httphandler import HttpHandler
from webpages import authenticate_page, result_page

LINK = "/sns/link"
AUTHENTICATE = "/oauth/authenticate"
ALLOW = "/oauth/allow"
DENY = "/oauth/deny"
SUCCESS = "/success"
FAIL = "/fail"


class SnsHandler(HttpHandler):
    def on_packet(self, request):
        if request.method != "GET":
            self._malformed(HttpError(405, f"{request.method} instead of GET"))
            return
        query = {key: values[0] for key, values in parse_qs(request.query).items()}
        tickets = self.server.sns_tickets
        if request.path == LINK:
            account_id = self._linking_account(query)
            if account_id is None:
                self._page(403, result_page("Refused"))
                return
            ticket = secrets.token_hex(8)
            tickets[ticket] = account_id
            self._redirect(f"{AUTHENTICATE}?ticket={ticket}")
        elif request.path == AUTHENTICATE and query.get("ticket") in tickets:
            ticket = query["ticket"]
            self._page(200, authenticate_page(f"{ALLOW}?ticket={ticket}", f"{DENY}?ticket={ticket}"))
        elif request.path in (ALLOW, DENY) and query.get("ticket") in tickets:
            account_id = tickets.pop(query["ticket"])
            allowed = request.path == ALLOW
            print(f"sns: account {account_id} {'linked' if allowed else 'refused the link'}", flush=True)
            self._redirect(SUCCESS if allowed else FAIL)
        elif request.path in (SUCCESS, FAIL):
            self._page(200, result_page(request.path[1:]))
        else:
            self._page(404, result_page("Not found"))

    def _linking_account(self, query):
        """The account whose web token the link carries, or None."""
        # The game writes the account id as a signed number.
        text = query.get("AID", "")
        digits = text[1:] if text.startswith("-") else text
        account_id = int(text) & 0xFFFFFFFF if digits.isdigit() and len(digits) <= 10 else None
        session = self.server.sessions.find(account_id) if account_id is not None else None
        token = query.get("AuthToken", "").encode("ascii", "replace")
        if session is None or not hmac.compare_digest(token, session.web_token):
            return None
        return account_id
