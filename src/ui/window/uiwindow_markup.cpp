#include "platform/codepage.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"
#include "ui/window/uitext.h"
#include "ui/window/uitextbackend.h"
#include "ui/window/uiwindow.h"

#include <array>

// An opening marker without a closing one after it ends the walk: it and the rest of the text
// stay as they are. Texts come from chat and other players.
std::string UIWindow::StripTagPair(std::string_view text, std::string_view open, std::string_view close)
{
    std::size_t p = text.find(open);
    if (p == std::string_view::npos) {
        return std::string(text);
    }
    std::string out;
    std::size_t rest = 0;
    while (p != std::string_view::npos) {
        const std::size_t after = p + open.size();
        const std::size_t c = text.find(close, after);
        if (c == std::string_view::npos) {
            break;
        }
        out.append(text.substr(rest, p - rest));
        out.append(text.substr(after, c - after));
        rest = c + close.size();
        p = text.find(open, rest);
    }
    out.append(text.substr(rest));
    return out;
}

std::string UIWindow::StripItemTag(std::string_view text)
{
    return StripTagPair(text, kTagItemOpen, kTagItemClose);
}

std::string UIWindow::StripNaviTag(std::string_view text)
{
    return StripTagPair(text, kTagNaviOpen, kTagNaviClose);
}

std::string UIWindow::StripQuestTag(std::string_view text)
{
    return StripTagPair(text, kTagQuestOpen, kTagQuestClose);
}

std::string UIWindow::StripTipboxTag(std::string_view text)
{
    return StripTagPair(text, kTagTipboxOpen, kTagTipboxClose);
}

std::string UIWindow::StripUrlTag(std::string_view text)
{
    return StripTagPair(text, kTagUrlOpen, kTagUrlClose);
}

std::string UIWindow::StripInfoTag(std::string_view text)
{
    std::size_t p = text.find(kTagInfoOpen);
    if (p == std::string_view::npos) {
        return std::string(text);
    }
    std::string out;
    std::size_t rest = 0;
    while (p != std::string_view::npos) {
        const std::size_t c = text.find(kTagInfoClose, p + kTagInfoOpen.size());
        if (c == std::string_view::npos) {
            break;
        }
        out.append(text.substr(rest, p - rest));
        rest = c + kTagInfoClose.size();
        p = text.find(kTagInfoOpen, rest);
    }
    out.append(text.substr(rest));
    return out;
}

void UIWindow::CollectTagLinks(
    std::string_view text, std::string_view open, std::string_view close, std::vector<STagLink>& links)
{
    std::size_t p = text.find(open);
    if (p == std::string_view::npos) {
        return;
    }
    // Positions count the text as shown: without this pair's markers and without payloads.
    std::size_t position = StripInfoTag(text.substr(0, p)).size();
    while (true) {
        const std::size_t after = p + open.size();
        const std::size_t c = text.find(close, after);
        if (c == std::string_view::npos) {
            return;
        }
        const std::string_view inner = text.substr(after, c - after);
        STagLink link;
        link.position = int(position);
        const std::size_t i = inner.find(kTagInfoOpen);
        if (i != std::string_view::npos) {
            link.text = inner.substr(0, i);
            // A payload without its own closing marker runs to the link's close marker, never
            // into the text behind the link.
            const std::string_view payload = inner.substr(i + kTagInfoOpen.size());
            link.info = payload.substr(0, payload.find(kTagInfoClose));
        } else {
            link.text = inner;
        }
        position += link.text.size();
        links.push_back(std::move(link));
        const std::size_t rest = c + close.size();
        p = text.find(open, rest);
        if (p == std::string_view::npos) {
            return;
        }
        position += StripInfoTag(text.substr(rest, p - rest)).size();
    }
}

void UIWindow::CollectNaviLinks(std::string_view text, std::vector<STagLink>& links)
{
    CollectTagLinks(text, kTagNaviOpen, kTagNaviClose, links);
}

void UIWindow::CollectTipboxLinks(std::string_view text, std::vector<STagLink>& links)
{
    CollectTagLinks(text, kTagTipboxOpen, kTagTipboxClose, links);
}

void UIWindow::CollectUrlLinks(std::string_view text, std::vector<STagLink>& links)
{
    CollectTagLinks(text, kTagUrlOpen, kTagUrlClose, links);
}

bool UIWindow::HasMarkupTag(std::string_view text)
{
    constexpr std::array markers { kTagUrlOpen, kTagItemOpen, kTagTipboxOpen, kTagNaviOpen, kTagItemLinkOpen,
        kTagQuestOpen };
    for (std::string_view marker : markers) {
        if (text.find(marker) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

std::string UIWindow::MakeLinkDisplayText(std::string_view text)
{
    std::string shown = StripUrlTag(text);
    shown = StripNaviTag(shown);
    shown = StripTipboxTag(shown);
    shown = StripItemTag(shown);
    shown = StripInfoTag(shown);
    if (auto converted = GetUIHost().ConvertTagText(shown)) {
        shown = std::move(*converted);
    }
    if (const NaviLinkConverter convert = GetNaviLinkConverter()) {
        shown = convert(shown);
    }
    return StripQuestTag(shown);
}

std::string UIWindow::GetShortenedText(int maxWidth, std::string_view text, int fontIndex, int fontSize, bool bold)
{
    const std::string shown = MakeLinkDisplayText(text);

    auto dc = OpenText();
    dc->SelectFont(fontIndex, fontSize, bold, false);
    const int width = shown.empty() ? 0 : dc->GetTextExtent(shown).cx;
    if (maxWidth >= width) {
        return shown;
    }
    // Cut by UTF-16 units of the install's code page, as the text is counted on screen.
    std::u16string units = Utf8ToUtf16(plat::ToUtf8(shown, plat::kAnsiCodePage));
    auto back = [](std::u16string_view kept) {
        return plat::FromUtf8(Utf16ToUtf8(kept), plat::kAnsiCodePage) + std::string(kEllipsis);
    };
    while (true) {
        if (units.size() < 2) {
            return back(units);
        }
        const std::size_t n = units.size();
        const bool pair = (units[n - 1] & 0x80) != 0 && (units[n - 2] & 0x80) != 0;
        units.resize(n - (pair ? 2 : 1));
        std::string candidate = back(units);
        if (dc->GetTextExtent(candidate).cx <= maxWidth) {
            return candidate;
        }
    }
}

std::string UIWindow::ShortenTextToWidth(std::string_view text, int maxWidth, int fontIndex, int fontSize, bool bold)
{
    if (maxWidth >= GetTextWidth(text, 0, fontIndex, fontSize, bold, false)) {
        return std::string(text);
    }
    auto dc = OpenText();
    dc->SelectFont(fontIndex, fontSize, bold, false);
    const int room = maxWidth - dc->GetTextExtent(kEllipsis).cx;
    int running = 0;
    std::size_t kept = 0;
    while (kept < text.size()) {
        const std::size_t next = UINextChar(text, kept);
        running += dc->GetTextExtent(text.substr(kept, next - kept)).cx;
        if (running > room) {
            break;
        }
        kept = next;
    }
    if (kept == 0) {
        return std::string(text);
    }
    return std::string(text.substr(0, kept)) + std::string(kEllipsis);
}
