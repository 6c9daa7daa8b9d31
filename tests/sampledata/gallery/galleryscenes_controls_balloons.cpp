// The balloons and boards that float over the game view as windows of their own: the speech
// and tooltip balloons with a long text, the name balloons of a character with party and guild,
// the achievement banner, and the boards of a chat room and a shop over their owners.
#include "gallerycontrolscenes.h"
#include "galleryscenesupport.h"

#include "actor/actormsg.h"
#include "actor/gameactor.h"
#include "actor/pc.h"
#include "appmode/mode.h"
#include "mode/game/gamemode.h"
#include "state/clientstate.h"
#include "ui/controls/chatroominfo.h"
#include "ui/controls/uiachballoontext.h"
#include "ui/controls/uichatroomtitle.h"
#include "ui/controls/uicolortransballoontext.h"
#include "ui/controls/uimerchantshoptitle.h"
#include "ui/controls/uinameballoontext.h"
#include "ui/controls/uitransballoontext.h"
#include "ui/controls/uiverticalnameballoontext.h"
#include "ui/controls/uiworddisplaywnd.h"
#include "ui/manager/uiwindowmgr.h"
#include "world/world.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

// Where a balloon over a character in the middle of the screen stands.
constexpr int kOverActorX = 420;
constexpr int kOverActorY = 250;
// The player who stands beside the own character with a guild emblem.
constexpr std::uint32_t kEmblemBearerId = 2000451;

constexpr const char* kLongText
    = "Welcome, traveller! The fountain in the middle of the town is where the adventurers meet before they "
      "set out, and the Kafra Employee by the gate keeps their things safe while they are away.";

// The newest listed window of the class (one of the scene's own).
template <class Window> Window* NewestOf()
{
    Window* found = nullptr;
    for (UIWindow* window : g_WindowMgr->Windows()) {
        if (auto* of = dynamic_cast<Window*>(window)) {
            found = of;
        }
    }
    return found;
}

template <class Balloon> Balloon* ListOverActor(Balloon* balloon, bool underOthers)
{
    if (underOthers) {
        g_WindowMgr->AddWindowFront(balloon);
    } else {
        g_WindowMgr->AddWindow(balloon);
    }
    balloon->Move(kOverActorX, kOverActorY);
    return balloon;
}

void AddTextBalloons(std::vector<SGalleryScene>& scenes)
{
    // A character's speech, wrapped as an actor wraps it, in the default and a font style.
    const auto speech = [](std::int16_t style) {
        return [style](CGalleryStage&) -> UIWindow* {
            auto* balloon = new UITransBalloonText;
            balloon->Create(8, 8);
            balloon->SetFontStyle(style);
            balloon->SetText(kLongText, '#');
            return ListOverActor(balloon, true);
        };
    };
    AddTopLevelControl(scenes, "long-text", speech(0));
    AddTopLevelControl(scenes, "font-style", speech(3));
    AddTopLevelControl(scenes, "line-colours", [](CGalleryStage&) -> UIWindow* {
        auto* balloon = new UITransBalloonText;
        balloon->Create(8, 8);
        balloon->SetStringList("Red Potion", 0x0000FF);
        balloon->AddStringItem("Restores 45 hit points.", 0);
        balloon->AddStringItem("Weight : 7", 0x00C0C0C0);
        return ListOverActor(balloon, false);
    });
    // The tooltip every control shows, through the mode, as a control's hover asks for it.
    AddTopLevelControl(scenes, "tooltip", [](CGalleryStage& stage) -> UIWindow* {
        stage.Mode().ShowBalloonText(kLongText, kOverActorX, kOverActorY, 0xFFFFFF, false);
        return NewestOf<UITransBalloonText>();
    });
    // The server list's tooltip with its colour codes.
    AddTopLevelControl(scenes, "colour-codes", [](CGalleryStage&) -> UIWindow* {
        auto* balloon = new UIColorTransBalloonText;
        balloon->Create(8, 8);
        balloon->SetColorCodes(true);
        balloon->SetText("^00FF00Open^FFFFFF to every player, ^FF8000busy", 60);
        return ListOverActor(balloon, false);
    });
    // The achievement banner across the screen.
    AddTopLevelControl(scenes, "two-lines", [](CGalleryStage&) -> UIWindow* {
        auto* balloon = new UIAchBalloonText;
        balloon->Create(1024, 50);
        balloon->SetText("Achievement completed: the first steps in the town, and a second line of it", 72);
        balloon->SetFontSize(20);
        balloon->SetTextColor(0xFFFFFF);
        balloon->SetShadowColor(0);
        g_WindowMgr->AddWindowFront(balloon);
        balloon->Move(0, 50);
        return balloon;
    });
}

void AddNameBalloons(std::vector<SGalleryScene>& scenes)
{
    // A character with a party, a guild and its title, a monster of the boss kind, and the
    // same character set in a column.
    const auto name = [](UINameBalloonText* (*make)(), bool monster) {
        return [make, monster](CGalleryStage&) -> UIWindow* {
            UINameBalloonText* balloon = make();
            balloon->Create(8, 8);
            SNameCardView card;
            if (monster) {
                card.texts[0] = "Giant Beetle";
                balloon->SetNameCard(card, true, 1);
            } else {
                card.texts = { "Sample Hero", "Walkers", "The Guild of the Fountain", "Captain", "", "" };
                balloon->SetNameCard(card, false, 0);
            }
            balloon->SetEmblem("", 0);
            return ListOverActor(balloon, true);
        };
    };
    AddTopLevelControl(
        scenes, "party-and-guild", name([]() -> UINameBalloonText* { return new UINameBalloonText; }, false));
    AddTopLevelControl(
        scenes, "boss-monster", name([]() -> UINameBalloonText* { return new UINameBalloonText; }, true));
    AddTopLevelControl(scenes, "framed-emblem", [](CGalleryStage&) -> UIWindow* {
        auto* balloon = new UINameBalloonText;
        balloon->Create(8, 8);
        SNameCardView card;
        card.texts = { "Sample Hero", "", "The Guild of the Fountain", "Captain", "", "" };
        balloon->SetNameCard(card, false, 0);
        balloon->SetEmblem("유저인터페이스\\basic_interface\\grp_online.bmp", 1);
        return ListOverActor(balloon, true);
    });
    AddTopLevelControl(scenes, "item-name", [](CGalleryStage&) -> UIWindow* {
        auto* balloon = new UINameBalloonText;
        balloon->Create(8, 8);
        balloon->SetText("Red Potion");
        balloon->SetEmblem("", 0);
        return ListOverActor(balloon, true);
    });
    AddTopLevelControl(
        scenes, "party-and-guild", name([]() -> UINameBalloonText* { return new UIVerticalNameBalloonText; }, false));
}

// The board an actor shows over itself, through the actor's own message, the actor kept while
// the board is drawn.
template <class Board> UIWindow* BoardOfActor(CGalleryStage& stage, int message, std::intptr_t title)
{
    auto owner = std::make_shared<CPc>();
    owner->SendMsg(nullptr, message, title, 0, 0, 0);
    stage.Keep(owner);
    Board* board = NewestOf<Board>();
    if (board) {
        board->Move(kOverActorX, kOverActorY);
    }
    return board;
}

void AddBoards(std::vector<SGalleryScene>& scenes)
{
    // A public room with its member count, a private one and one of a long title.
    const auto room = [](SChatRoomInfo info) {
        return [info](CGalleryStage& stage) -> UIWindow* {
            auto kept = std::make_shared<SChatRoomInfo>(info);
            stage.Keep(kept);
            return BoardOfActor<UIChatRoomTitle>(
                stage, AMSG_CHATROOM_TITLE, reinterpret_cast<std::intptr_t>(kept.get()));
        };
    };
    AddTopLevelControl(scenes, "public", room({ "Party for the dungeon", "", 1, 2, 20, 1 }));
    AddTopLevelControl(scenes, "private", room({ "Guild talk", "secret", 0, 5, 8, 2 }));
    AddTopLevelControl(
        scenes, "long-title", room({ "A room with a title far too long for its board", "", 1, 12, 20, 3 }));
    AddTopLevelControl(scenes, "without-count", room({ "Listen here", "", 3, 1, 1, 4 }));
    // A buying shop's board (the vending one is among the window ids).
    AddTopLevelControl(scenes, "buying", [](CGalleryStage& stage) -> UIWindow* {
        static constexpr const char* kTitle = "Buying herbs and potions";
        return BoardOfActor<UIMerchantShopTitle>(stage, AMSG_BUY_SIGN, reinterpret_cast<std::intptr_t>(kTitle));
    });
    // A guild emblem as the game mode makes it for a player standing beside the own character
    // (never for the own character, over whom it would stay parked off the screen), and a
    // battlefield marker made for the player's character.
    AddTopLevelControl(scenes, "other-character", [](CGalleryStage& stage) -> UIWindow* {
        stage.Receive(PlayerStanding(kEmblemBearerId, 0, 1, 1, 42, 41));
        AfterPicture(stage, [&stage] { stage.Receive(Vanishing(kEmblemBearerId)); });
        CWorld* world = stage.Mode().World();
        auto* bearer = world ? dynamic_cast<CGameActor*>(world->GetGameActorByAID(kEmblemBearerId)) : nullptr;
        UIWindow* window = g_WindowMgr->FindWindowBySerial(stage.Mode().MakeEmblemWnd(bearer, 1));
        if (window) {
            window->Move(kOverActorX, kOverActorY);
        }
        return window;
    });
    AddTopLevelControl(scenes, "own-character", [](CGalleryStage&) -> UIWindow* {
        auto* window = new UIWordDisplayWnd;
        window->SendMsg(nullptr, 34, g_clientState.m_accountId, 0, 0, 0);
        g_WindowMgr->AddWindow(window);
        window->Move(kOverActorX, kOverActorY);
        return window;
    });
}

} // namespace

void AddBalloonControlScenes(std::vector<SGalleryScene>& scenes)
{
    AddTextBalloons(scenes);
    AddNameBalloons(scenes);
    AddBoards(scenes);
}
