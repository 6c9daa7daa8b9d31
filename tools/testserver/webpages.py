"""The pages the game's browsers show in development and in the end-to-end road: each is
mostly one colour of its own, so a screenshot tells them apart. The welcome page's top-left
quarter is a link that asks for a new window; the sign-in pages of the social network (served
by snsservice.py) have a button to allow the link and one to refuse it."""

WELCOME = "/pages/welcome"
SECOND = "/pages/second"
TYPED = "/pages/typed"

# 0xRRGGBB of each page's background, and of the welcome page's link to a new window.
COLOURS = {WELCOME: 0x2E8B57, SECOND: 0x4169E1, TYPED: 0xB22222}
NEW_WINDOW_LINK_COLOUR = 0xFFA500
# The social network's authenticate page: "Allow" fills its top half, "Deny" its bottom half.
ALLOW_COLOUR = 0x228B22
DENY_COLOUR = 0x8B0000
RESULT_COLOUR = 0xF0E68C

_STYLE = "html, body { margin: 0; height: 100%; } a { position: absolute; display: block; }"


def _document(title, colour, body=""):
    return (f"<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>{title}</title>"
            f"<style>{_STYLE}</style></head><body style=\"background: #{colour:06X}\">{body}</body></html>"
            ).encode("utf-8")


def _block(href, colour, top, size, target=""):
    """A link filling a block of the page: its top and its (width, height), as CSS lengths."""
    target_attribute = f" target=\"{target}\"" if target else ""
    return (f"<a href=\"{href}\"{target_attribute} style=\"left: 0; top: {top}; width: {size[0]}; "
            f"height: {size[1]}; background: #{colour:06X}\"></a>")


PAGES = {
    WELCOME: _document("Welcome", COLOURS[WELCOME], _block(SECOND, NEW_WINDOW_LINK_COLOUR, "0", ("50%", "50%"), "_blank")),
    SECOND: _document("Second", COLOURS[SECOND]),
    TYPED: _document("Typed", COLOURS[TYPED]),
}


def authenticate_page(allow_href, deny_href):
    """The social network's page where the player lets the game post, or refuses."""
    return _document("Authenticate", 0xFFFFFF, _block(allow_href, ALLOW_COLOUR, "0", ("100%", "50%"))
                     + _block(deny_href, DENY_COLOUR, "50%", ("100%", "50%")))


def result_page(title):
    return _document(title, RESULT_COLOUR)
