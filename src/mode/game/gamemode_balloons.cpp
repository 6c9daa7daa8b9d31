/*
 * Shows name balloons for the object under the mouse and for the current target.
 * SetMouseOverObject sorts the hovered id into actor, own character or item; actors go through
 * FillNameBalloon, which the target balloon shares, while items are filled in place. Both paths
 * first make sure the window exists, then set text, picture and colours, and move it last, because
 * PlaceNameBalloon reads the window's size. The two balloons are told apart by their window
 * serials. An actor's texts come from its name card, so its balloon is not filled until that card
 * is ready.
 */
#include "mode/game/gamemode.h"

#include "3dlib/renderer.h"
#include "actor/gameactor.h"
#include "actor/item.h"
#include "actor/pc.h"
#include "appbase/clientinfo.h"
#include "gamedata/guildmgr.h"
#include "gamedata/mannerwords.h"
#include "mode/game/chatcommandswitches.h"
#include "mode/game/gamemodehost.h"
#include "mode/game/worldinputids.h"
#include "state/clientstate.h"
#include "ui/controls/uinameballoontext.h"
#include "world/world.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr std::uint32_t kItemNameColor = 0x95EFFF;
constexpr std::uint32_t kStrongerMonsterColor = 0x0000FF;
constexpr std::uint32_t kWeakerMonsterColor = 0x9B9B9B;
// The event NPCs of service type 12 that are named in blue on grey (two of the range are not).
constexpr int kEventNpcService = 12;
constexpr std::uint32_t kEventNpcFirst = 1610001;
constexpr std::uint32_t kEventNpcLast = 1610010;
constexpr std::uint32_t kEventNpcColor = 0x0000FF;
constexpr std::uint32_t kEventNpcBackground = 0x646464;
// A monster of this display job shows no mark, whatever its mark byte.
constexpr int kUnmarkedMonsterJob = 20269;

bool IsEventNpc(std::uint32_t id)
{
    return GetServiceType() == kEventNpcService && id >= kEventNpcFirst && id <= kEventNpcLast && id != 1610005
        && id != 1610008;
}

SNameCardView CardView(const CActorNameCard& card)
{
    SNameCardView view;
    // The order matters: FillNameBalloon overwrites texts[0], the name, when it hides or masks it.
    view.texts = { card.name, card.partyName, card.guildName, card.positionName, card.titleName, card.extraLine };
    view.group = card.groupNumber;
    return view;
}

// Both ranges include their ends: 3998 still counts, 3999 does not. GetNameColor uses this test,
// while FillNameBalloon asks CClientState::IsMonsterJob.
bool IsMonsterJobRange(int job)
{
    return (job >= 1001 && job <= 3998) || (job >= 20021 && job <= 31999);
}

} // namespace

void CGameMode::SetMouseOverObject(std::uint32_t id)
{
    if (id == 0) {
        return;
    }
    // Moving straight from one object to another only records the new id and raises hoverChanged;
    // the balloon is filled when the same id is passed again.
    if (hoveredId != 0 && hoveredId != id) {
        hoverChanged = 1;
        hoveredId = id;
        return;
    }
    hoveredId = id;
    if (auto* actor = m_world ? dynamic_cast<CGameActor*>(m_world->GetGameActorByAID(id)) : nullptr) {
        if (actor->GetDisplayJob() == worldinput::kWarpPortalJob) {
            return;
        }
        hoverChanged = 0;
        ShowActorNameBalloon(*actor);
        // Copy-name mode also writes a hovered player's name to the chat, for privileged accounts
        // only, on each call that reaches this point.
        if (copyNameMode != 0 && CClientState::IsPcJob(actor->m_job)
            && IsPrivilegedAid(static_cast<std::uint32_t>(g_clientState.m_accountId))) {
            m_host.AddChatHistory(GetActorName(id));
        }
        return;
    }
    // Reached when the world lookup gave no actor for the id: the own account id can still find
    // the own character through OwnPlayer.
    if (id == static_cast<std::uint32_t>(g_clientState.m_accountId)) {
        if (CGameActor* own = OwnPlayer()) {
            hoverChanged = 0;
            ShowActorNameBalloon(*own);
        }
        return;
    }
    auto* item = m_world ? dynamic_cast<CItem*>(m_world->GetItemByAID(id)) : nullptr;
    if (!item) {
        return;
    }
    MakeNameBalloon(hoverBalloon);
    auto* balloon = dynamic_cast<UINameBalloonText*>(m_host.FindWindowBySerial(hoverBalloon));
    if (!balloon) {
        return;
    }
    balloon->SetText(item->m_name);
    balloon->SetEmblem("", 0);
    balloon->SetTextColor(kItemNameColor);
    balloon->SetShadowColor(0);
    balloonWidth = balloon->GetWidth();
    balloonHeight = balloon->GetHeight();
    PlaceNameBalloon(*balloon, *item);
}

void CGameMode::ClearMouseOverObject()
{
    // Zero means nothing is hovered, so the next SetMouseOverObject call skips the switch case and
    // can fill the balloon at once.
    hoveredId = 0;
    hoverChanged = 1;
}

// serial is read and written: a window still found under it is reused, otherwise a new one is made
// and its serial stored. The position style is passed only at creation, so a later change does not
// reach an existing window from here.
void CGameMode::MakeNameBalloon(std::uint32_t& serial)
{
    if (m_host.FindWindowBySerial(serial)) {
        return;
    }
    serial = m_host.MakeNameBalloon(nameBalloonPos == 2 || nameBalloonPos == 3);
}

void CGameMode::FillNameBalloon(std::uint32_t& serial, CGameActor& actor, bool target)
{
    MakeNameBalloon(serial);
    auto* balloon = dynamic_cast<UINameBalloonText*>(m_host.FindWindowBySerial(serial));
    const auto id = static_cast<std::uint32_t>(actor.m_gid);
    const CActorNameCard card = m_nameCards.GetCard(id);
    if (!balloon || !card.ready) {
        return;
    }
    const int job = actor.m_job;
    const bool monster = CClientState::IsMonsterJob(job);
    const bool pcJob = CClientState::IsPcJob(job);
    SNameCardView view = CardView(card);
    if (ShowsNameAsHidden(actor)) {
        view.texts[0] = "??????";
    }
    if (!monster && !target && (actor.m_objectType == 7 || actor.m_objectType == 8)) {
        // A pet's or homunculus' name is its owner's choice: listed words are masked.
        FilterMannerWords(view.texts[0]);
    }
    // Only monsters hand their mark byte on; the other two cases pass 0.
    if (monster) {
        balloon->SetNameCard(view, !pcJob, actor.GetDisplayJob() == kUnmarkedMonsterJob ? 0 : actor.m_markByte);
    } else if (target || actor.m_objectType == 7 || actor.m_objectType == 8) {
        balloon->SetNameCard(view, !pcJob, 0);
    } else {
        balloon->SetNameCard(view, !pcJob || g_clientState.IsNpcKindActor(static_cast<int>(id), job), 0);
    }
    // The picture: an NPC's or monster's group, the guild emblem of a guild member while guild
    // emblems are shown (framed on maps of the second map flag, the emblem flag, while the
    // emblem border is on), else, over the hovered actor only, the clan emblem of a clan member.
    std::string picture;
    int framed = 0;
    // The first matching case wins. Group 12 gives group_12.bmp; group 0 means no group and falls
    // through to the guild test.
    if ((CClientState::IsNpcJob(job) || monster) && card.groupNumber != 0) {
        char name[96];
        std::snprintf(name, sizeof name, "유저인터페이스\\group\\group_%d.bmp", card.groupNumber);
        picture = name;
    } else if (actor.GetGuildId() != 0 && g_guildEmblemsOn != 0 && g_GuildMgr) {
        picture = g_GuildMgr->GetEmblemFileName(actor.GetGuildId());
        framed = m_world && m_world->m_mapFlagA != 0 && g_clientState.m_msg3526Option == 1 ? 1 : 0;
    } else if (!target && actor.m_clanFlag != 0) {
        char name[96];
        // The number is padded to two digits: emblem 3 gives clan_emblem03.bmp.
        std::snprintf(name, sizeof name, "유저인터페이스\\clan_system\\clan_emblem%02d.bmp", actor.m_clanEmblem);
        picture = name;
    }
    balloon->SetEmblem(picture, framed);
    std::uint32_t color = GetNameColor(job, id);
    std::uint32_t background = 0;
    if (!target) {
        balloonWidth = balloon->GetWidth();
        balloonHeight = balloon->GetHeight();
        if (IsEventNpc(id)) {
            color = kEventNpcColor;
            background = kEventNpcBackground;
        }
        const CGameActor* own = OwnPlayer();
        if (monster && !pcJob && actor.m_level > 0 && own) {
            // Own level 50 against 61 gives -11 and the stronger colour, against 34 gives 16 and
            // the weaker one; differences from -10 to 15 keep the colour chosen before.
            const int difference = static_cast<std::int16_t>(own->m_level) - static_cast<std::int16_t>(actor.m_level);
            if (difference < -10) {
                color = kStrongerMonsterColor;
            } else if (difference > 15) {
                color = kWeakerMonsterColor;
            }
        }
    }
    balloon->SetTextColor(color);
    balloon->SetShadowColor(background);
    PlaceNameBalloon(*balloon, actor);
}

bool CGameMode::ShowsNameAsHidden(const CGameActor& actor) const
{
    return actor.m_nameHidden == 1 && OnFightMap();
}

bool CGameMode::OnFightMap() const
{
    return m_world && (m_world->m_mapFlagC != 0 || m_world->m_mapFlagA != 0);
}

void CGameMode::ShowActorNameBalloon(CGameActor& actor)
{
    FillNameBalloon(hoverBalloon, actor, false);
}

void CGameMode::ShowTargetNameBalloon(CGameActor& actor)
{
    FillNameBalloon(targetBalloon, actor, true);
}

std::uint32_t CGameMode::GetNameColor(int job, std::uint32_t id) const
{
    // The first match decides, so an operator keeps this colour even when the id also has a
    // reserved one.
    if (IsOperatorAid(id)) {
        return 0x00FFFF;
    }
    if (const std::uint32_t reserved = GetAidChatColor(id); reserved != 0) {
        return reserved;
    }
    if (g_clientState.IsNpcKindActor(static_cast<int>(id), job)) {
        return 0xF7B895;
    }
    if (IsMonsterJobRange(job)) {
        return 0xC3C3FF;
    }
    return 0xFFFFFF;
}

void CGameMode::PlaceNameBalloon(UIWindow& window, const CRenderObject& object)
{
    const int screenWidth = g_Renderer ? g_Renderer->Width() : 640;
    const int screenHeight = g_Renderer ? g_Renderer->Height() : 480;
    const int w = window.GetWidth();
    const int h = window.GetHeight();
    // Bounding the scale keeps the later float-to-int conversions in range; a scale that is not
    // finite counts as 1.
    const float s = std::isfinite(object.m_screenScale) ? std::clamp(object.m_screenScale, -64.0f, 64.0f) : 1.0f;
    const bool playerCharacter = dynamic_cast<const CPc*>(&object) != nullptr;
    const std::uint32_t style = playerCharacter ? nameBalloonPos : 0;
    const auto scaled = [s](int value) { return static_cast<int>(static_cast<float>(value) * s); };
    int dx = -w / 2;
    // Offsets are given for a 640 by 480 screen. At height 960 and scale 1.5 this is 40 * 1.5 = 60
    // pixels.
    int dy = scaled(20 * screenHeight / 480);
    if (style == 1) {
        dy = scaled(-100 * screenHeight / 480);
    } else if (style == 2 || style == 3) {
        // Styles 2 and 3 shift the balloon's centre sideways: at width 1280 and scale 1, style 2
        // moves it by -60 pixels.
        dx = scaled((style == 2 ? -30 : 30) * screenWidth / 640) - w / 2;
        dy = scaled(-25 * screenHeight / 480) - h / 2;
    }
    // The window may stick out three pixels at an edge: with a screen 640 wide and w 100, x stays
    // within -3 and 543. The upper bound is applied last, so it wins when the window is too wide
    // for both.
    const int x = std::min(std::max(object.m_screenX + dx, -3), screenWidth - w + 3);
    const int y = std::min(std::max(object.m_screenY + dy, -3), screenHeight - h + 3);
    window.Move(x, y);
}
