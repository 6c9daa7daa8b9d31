/*
 * Lays out and draws a name label: outlined text lines with an emblem or a monster mark at their
 * left. SetText and SetNameCard fill the lines and measure m_textWidth; SetEmblem sizes the window
 * from that width, so it has to follow them. OnDraw repeats the layout from the stored lines,
 * emblem name and kind, and looks the bitmaps up at each draw instead of keeping pointers.
 * OnProcess asks for a redraw while the emblem is animated.
 */
#include "ui/controls/uinameballoontext.h"

#include "appbase/clientinfo.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/mannerwords.h"
#include "gamedata/msgstringtable.h"
#include "resource/bitmapres.h"
#include "resource/emblemres.h"
#include "resource/resmgr.h"
#include "ui/controls/uiimage.h"
#include "ui/uimetrics.h"

#include <algorithm>

namespace {

constexpr int kMinTextWidth = 32;
constexpr int kTextPadding = 8;
constexpr int kFramedEmblemSize = 28;
constexpr int kFramedEmblemRoom = 29;
constexpr int kEmblemAdvance = 28;

std::string Filtered(std::string text)
{
    if (HasMannerWord(text)) {
        FilterMannerWords(text);
    }
    return text;
}

// "%s (%s)" outside the Korean service, "%s『%s』" in it.
std::string Bracketed(const std::string& first, const std::string& second, const char* open, const char* close)
{
    if (ServiceType() == 0) {
        return first + "『" + second + "』";
    }
    return first + open + second + close;
}

const char* MonsterMark(int kind)
{
    // Kinds other than 1 and 2 have no mark.
    return kind == 1 ? "유저인터페이스\\montype_boss.bmp" : kind == 2 ? "유저인터페이스\\montype_mvp.bmp" : nullptr;
}

bool IsPictureName(std::string_view name)
{
    return name.find(".bmp") != std::string_view::npos || name.find(".gif") != std::string_view::npos;
}

} // namespace

UINameBalloonText::UINameBalloonText()
{
    m_textColor = 0xFFFFFF;
    m_shadowColor = 0;
}

int UINameBalloonText::NameFontSize()
{
    return GetClientInfo().nameBalloonFontHeight;
}

bool UINameBalloonText::NameBold()
{
    return GetClientInfo().nameBalloonBold;
}

int UINameBalloonText::NameTextWidth(std::string_view line)
{
    // Measured with the size and weight that OnDraw uses, so the window's width suits the drawn
    // text.
    return UIWindow::GetTextWidth(line, 0, 0, NameFontSize(), NameBold());
}

void UINameBalloonText::SetText(std::string_view text)
{
    if (!m_lines.empty() && m_lines.front() == text) {
        return;
    }
    m_lines.assign(1, std::string(text));
    m_textWidth = std::max(kMinTextWidth, NameTextWidth(text) + kTextPadding);
    Resize(m_textWidth, m_fontSize + kTextPadding);
    Invalidate();
}

void UINameBalloonText::SetNameCard(const SNameCardView& card, bool cut, int monsterKind)
{
    ComposeCard(card, cut, monsterKind);
    // Two lines at font size 12 need (12 + 2) x 2 + 6 = 34 pixels.
    const int textHeight = (m_fontSize + 2) * int(m_lines.size()) + 6;
    if (monsterKind != 0 && card.group == 0) {
        // A mark that cannot be loaded takes no room.
        const CBitmapRes* mark = MonsterMark(monsterKind) ? GetUIBitmap(MonsterMark(monsterKind)) : nullptr;
        if (mark) {
            // OnDraw shifts the text right by the mark's width, so the window grows by the same
            // amount.
            Resize(mark->Width() + m_textWidth, std::max(int(mark->Height()), textHeight));
        } else if (MonsterMark(monsterKind)) {
            Resize(m_textWidth, textHeight);
        }
    } else {
        Resize(m_textWidth, textHeight);
    }
    Invalidate();
}

void UINameBalloonText::ComposeCard(const SNameCardView& card, bool cut, int monsterKind)
{
    m_lines.clear();
    const auto& texts = card.texts;
    std::string name = texts[0];
    if (cut) {
        // Cuts from the first # on: abc#12 becomes abc, and a name without one stays whole.
        name = name.substr(0, name.find('#'));
    }
    if (GetClientInfo().nameBalloonAltLayout) {
        if (!texts[5].empty()) {
            m_lines.push_back(texts[5]);
        }
        if (!texts[3].empty()) {
            m_lines.push_back(Filtered(texts[3]));
        } else {
            m_textWidth = 0;
        }
        m_lines.push_back(name);
    } else {
        if (!texts[5].empty()) {
            m_lines.push_back(texts[5]);
        }
        if (!texts[4].empty()) {
            name = "[" + texts[4] + "] " + name;
        }
        // With texts[4] 10, name abc and texts[1] xyz, the line is [10] abc (xyz) outside the
        // Korean service.
        m_lines.push_back(texts[1].empty() ? name : Bracketed(name, Filtered(texts[1]), " (", ")"));
        if (!texts[2].empty()) {
            m_lines.push_back(Bracketed(Filtered(texts[2]), Filtered(texts[3]), " [", "]"));
        }
    }
    m_textWidth = kMinTextWidth;
    for (const std::string& line : m_lines) {
        m_textWidth = std::max(m_textWidth, NameTextWidth(line) + kTextPadding);
    }
    m_monsterKind = std::uint8_t(monsterKind);
}

void UINameBalloonText::SetEmblem(std::string_view name, int framed)
{
    const bool exists = TakeEmblem(name, framed);
    // A frame gets its room even without an emblem, since OnDraw paints it either way. The width
    // starts from m_textWidth, so repeated calls do not add up, while the height can only grow
    // here.
    if (framed == 1) {
        Resize(m_textWidth + kFramedEmblemRoom, std::max(m_height, kFramedEmblemSize));
    } else if (exists) {
        Resize(m_textWidth + kEmblemRoom, std::max(m_height, kEmblemSize));
    } else {
        return;
    }
    Invalidate();
}

bool UINameBalloonText::TakeEmblem(std::string_view name, int framed)
{
    m_emblemName.clear();
    // Stored before the name is checked, so the frame setting holds for a missing emblem too.
    m_framed = std::uint8_t(framed);
    if (name.empty()) {
        return false;
    }
    std::string candidate(name);
    // A .gif of the same name is preferred: a.bmp becomes a.gif when that exists, and otherwise
    // goes back to a.bmp.
    if (const std::size_t bmp = candidate.find(".bmp"); bmp != std::string::npos) {
        candidate.replace(bmp, 4, ".gif");
        if (!InstanceCResMgr().IsExistFromString(candidate)) {
            candidate = name;
        }
    }
    if (!InstanceCResMgr().IsExistFromString(candidate)) {
        return false;
    }
    m_emblemName = candidate;
    return true;
}

CBitmapRes* UINameBalloonText::EmblemBitmap() const
{
    if (m_emblemName.empty() || !InstanceCResMgr().IsExistFromString(m_emblemName)) {
        return nullptr;
    }
    if (IsPictureName(m_emblemName)) {
        return InstanceCResMgr().GetAs<CBitmapRes>(ResolveUIImagePath(m_emblemName));
    }
    CEmblemRes* emblem = InstanceCResMgr().GetAs<CEmblemRes>(m_emblemName);
    // The picture belongs to the emblem resource, so the caller gets a pointer it does not own.
    return emblem ? &emblem->Picture() : nullptr;
}

void UINameBalloonText::OnProcess()
{
    if (m_emblemName.empty()) {
        return;
    }
    // Chooses the resource type by name just as EmblemBitmap does, so the resource tested is the
    // one drawn.
    const CRes* resource = IsPictureName(m_emblemName)
        ? static_cast<const CRes*>(InstanceCResMgr().GetAs<CBitmapRes>(ResolveUIImagePath(m_emblemName)))
        : InstanceCResMgr().GetAs<CEmblemRes>(m_emblemName);
    if (resource && resource->IsAnimated()) {
        Invalidate();
    }
}

void UINameBalloonText::OnDraw()
{
    ClearDC(0xFFFF00FF);
    int x = 4;
    if (m_framed == 1) {
        if (CBitmapRes* frame = InstanceCResMgr().GetAs<CBitmapRes>("유저인터페이스\\emblem_frame.bmp")) {
            // Drawn before the emblem so that the emblem lies on top of it; the text then starts 4
            // pixels past the frame's width.
            DrawBitmap(2, (m_height - frame->Height()) / 2, frame, true);
            x = frame->Width() + 4;
        }
    }
    if (CBitmapRes* emblem = EmblemBitmap()) {
        DrawBitmap(4, (m_height - kEmblemSize) / 2, emblem, true);
        // Without a frame the text moves from x 4 to 32; with one, the frame's width has already
        // set x.
        if (m_framed != 1) {
            x += kEmblemAdvance;
        }
    } else if (const char* markName = MonsterMark(m_monsterKind)) {
        if (CBitmapRes* mark = GetUIBitmap(markName)) {
            // Reached when there is no emblem bitmap, so an emblem takes the place of the mark.
            DrawBitmap(0, 0, mark, true);
            x += mark->Width();
        }
    }
    int y = 4;
    for (const std::string& line : m_lines) {
        TextOutWithOutline(x, y, line, 0, m_textColor, m_shadowColor, 0, NameFontSize(), NameBold());
        y += m_fontSize + 2;
    }
}
