/*
 * Turns a monster record into text lines, a grid of nine element values and a sprite picture. The
 * target id is fetched in OnCreate, while the record arrives later through SendMsg, which decodes
 * it into m_info and asks for a redraw; OnDraw then reads both. The static lookups turn record
 * codes into message numbers or words and return nothing for codes outside their tables, in which
 * case OnDraw leaves that value blank.
 */
#include "windows/companions/uimonsterinfownd.h"

#include "3dlib/actres.h"
#include "3dlib/sprres.h"
#include "appmode/gamemodeview.h"
#include "gamedata/msgstringtable.h"
#include "nlib/bytereader.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/manager/windowids.h"
#include "ui/manager/windowmessages.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "ui/window/skinmgr.h"
#include "windows/windowsupport.h"

namespace {

// In pixels. OnDraw shortens the name to this width and OnMouseHover shows the balloon for names
// wider than it, so both must use the same limit.
constexpr int kNameWidth = 100;

std::string TargetName(std::uint32_t actorId)
{
    IGameModeView* view = GetGameModeView();
    return view ? view->GetActorName(actorId) : std::string();
}

} // namespace

SMonsterInfo SMonsterInfo::Decode(std::span<const std::uint8_t, kBytes> bytes)
{
    // Each read moves the reader forward, so these lines must stay in record order, including the
    // dropped lead word; without that read every later field would come from two bytes too early.
    // The sizes add up to kBytes: 20 bytes up to the element code, then nine single bytes.
    NByteReader reader(bytes);
    reader.ReadU16();
    SMonsterInfo info;
    info.job = reader.ReadI16();
    info.level = reader.ReadI16();
    info.size = reader.ReadI16();
    info.hp = reader.ReadI32();
    info.defence = reader.ReadI16();
    info.race = reader.ReadU16();
    info.magicDefence = reader.ReadI16();
    info.element = reader.ReadI16();
    for (std::uint8_t& value : info.elementValues) {
        value = reader.ReadU8();
    }
    return info;
}

std::optional<int> UIMonsterInfoWnd::SizeMsg(int size)
{
    if (size < 0 || size > 2) {
        return std::nullopt;
    }
    // Sizes 0, 1 and 2 give messages 443, 444 and 445.
    return 443 + size;
}

std::optional<std::string_view> UIMonsterInfoWnd::RaceWord(int race)
{
    static constexpr std::string_view kWords[]
        = { "Unknown", "Undead", "Animal", "Plant", "Insect", "Marine", "Devil", "Human", "Angel", "Dragon" };
    // The bound follows the table's length: 9 gives "Dragon", while 10 gives nothing.
    if (race < 0 || race >= int(std::size(kWords))) {
        return std::nullopt;
    }
    return kWords[race];
}

std::optional<int> UIMonsterInfoWnd::ElementMsg(int elementCode)
{
    // The remainder keeps the code's sign, so negative codes show nothing.
    const int kind = elementCode % 20;
    // Code 47 leaves 7 and gives message 421; code 30 leaves 10 and gives nothing.
    if (kind < 0 || kind > 9) {
        return std::nullopt;
    }
    return 414 + kind;
}

std::string_view UIMonsterInfoWnd::NameBeforeHash(std::string_view name)
{
    // Without a "#", find returns npos and substr keeps the whole name. The result is a view into
    // the argument, so it must not outlive the caller's text.
    return name.substr(0, name.find('#'));
}

void UIMonsterInfoWnd::OnCreate(int width, int height)
{
    AddStateButton<UIBitmapButton>(*this, kOkButton, width - 46, height - 24, PlainABNames("유저인터페이스\\btn_ok"));
    m_defaultButtonId = kOkButton;
    // Without a game mode the target id stays 0.
    if (IGameModeView* view = GetGameModeView()) {
        m_actorId = view->GetMonsterInfoTarget();
    }
}

void UIMonsterInfoWnd::OnDraw()
{
    const auto text = [this](int x, int y, std::string_view line) { TextOut(x, y, line, 0, 0, 12, kBlack); };
    ClearDC(GetColorChipColor(2, 2));
    const int barHeight = DrawTitleBar(false, "", 0);
    DrawBackground(barHeight, 0, "");
    DrawButtonBar(2, 0, 1);
    // White goes down first, one pixel right and below, and the black title is then drawn over it;
    // swapping the two calls would put the white on top.
    TextOut(17, 3, GetMsgString(406), 0, 0, 12, 0xFFFFFF);
    text(16, 2, GetMsgString(406));

    text(120, 30, GetMsgString(407));
    // TargetName returns a temporary that NameBeforeHash merely views, so the name is copied into
    // a string within the same statement.
    const std::string name(NameBeforeHash(TargetName(m_actorId)));
    text(160, 30, GetShortenedText(kNameWidth, name, 0, 12, false));
    text(120, 50, GetMsgString(408));
    text(160, 50, std::to_string(m_info.level));
    text(120, 70, GetMsgString(409));
    text(160, 70, std::to_string(m_info.hp));
    text(120, 90, GetMsgString(270));
    text(160, 90, std::to_string(m_info.defence));

    text(260, 30, GetMsgString(410));
    if (const auto size = SizeMsg(m_info.size)) {
        text(300, 30, GetMsgString(*size));
    }
    text(260, 50, GetMsgString(411));
    if (const auto race = RaceWord(m_info.race)) {
        text(300, 50, *race);
    }
    text(260, 70, GetMsgString(412));
    text(300, 70, std::to_string(m_info.magicDefence));
    text(260, 90, GetMsgString(413));
    if (const auto element = ElementMsg(m_info.element)) {
        text(300, 90, GetMsgString(*element));
    }

    const std::uint32_t outline = GetColorChipColor(22, 2);
    const std::uint32_t inside = GetColorChipColor(2, 2);
    for (int i = 0; i < 9; ++i) {
        // The boxes fill column by column: i = 5 lands in column 1, row 2, at x 200 and y 146,
        // with message 420. The labels are the messages ElementMsg gives for kinds 1 to 9; kind 0
        // has no box.
        DrawLabelValueBox(
            120 + 80 * (i / 3), 110 + 18 * (i % 3), GetMsgString(415 + i), m_info.elementValues[i], outline, inside);
    }

    // The job name comes from a table that checks the job; the resolver confines the name.
    const std::string jobName = g_clientState.GetJobName(m_info.job, -1);
    const std::string sprName = "몬스터\\" + jobName + ".spr";
    const std::string actName = "몬스터\\" + jobName + ".act";
    CResMgr& resources = InstanceCResMgr();
    // The picture is drawn last, so leaving here when either file is absent costs nothing but the
    // picture. Anything added below this point would be skipped too.
    if (!resources.IsExistFromString(sprName) || !resources.IsExistFromString(actName)) {
        return;
    }
    CSprRes* sprite = resources.GetAs<CSprRes>(sprName);
    CActRes* action = resources.GetAs<CActRes>(actName);
    if (sprite && action) {
        DrawActorSprite(sprite, action, 2, 19, 116, 152, 0, true, nullptr);
    }
}

void UIMonsterInfoWnd::OnMouseHover(int x, int y)
{
    // This is the strip where OnDraw puts the name: it starts at (160, 30) and is kNameWidth wide.
    if (!(x > 160 && x < 260 && y > 30 && y <= 41)) {
        return;
    }
    IGameModeView* view = GetGameModeView();
    if (!view) {
        return;
    }
    const std::string name(NameBeforeHash(view->GetActorName(view->GetMonsterInfoTarget())));
    if (GetTextWidth(name, 0, 0, 12) <= kNameWidth) {
        return;
    }
    int screenX = x;
    int screenY = y;
    // GetGlobalCoor changes its arguments in place, from window to screen coordinates, which is
    // what the balloon is given.
    GetGlobalCoor(screenX, screenY);
    GetUIHost().ShowBalloonText(name, screenX, screenY, 0xFFFFFFFF, false);
}

std::intptr_t UIMonsterInfoWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == kRecordMsg) {
        if (value1 != 0) {
            // The span takes its length on trust from the constant, so the sender must supply
            // kBytes readable bytes. Decode copies the values out, so the buffer is not needed
            // after this call.
            m_info = SMonsterInfo::Decode(std::span<const std::uint8_t, SMonsterInfo::kBytes>(
                reinterpret_cast<const std::uint8_t*>(value1), SMonsterInfo::kBytes));
        }
        Invalidate();
        return 0;
    }
    if (message == kButtonMsg && value1 == kOkButton) {
        // Deletion is deferred because this window's own method is still running.
        GetUIHost().PostDelete(this);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}
