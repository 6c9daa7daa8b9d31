// The windows of the window manager itself (message boxes, the input-method windows, the
// illustration, the hotkey guide), of the frame window family (the login flow, the notice, the
// chat room, the bank, the companions' and the monster's information, the emotion, replay and
// tool windows) and of the game mode (the camera information, the render target, the gauges),
// filled as a server, the player or the program fills them: through the game mode's packet
// handlers where a packet opens or fills the window, else through the operations its opener
// calls.
#include "galleryscene.h"
#include "galleryscenesupport.h"

#include "support/bytewriter.h"

#include "3dlib/renderer.h"
#include "actor/actormsg.h"
#include "actor/gameactor.h"
#include "appmode/modemsg.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/gamemode.h"
#include "mode/packets/wireencodings.h"
#include "state/clientstate.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uiplayergage.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/manager/candidatepage.h"
#include "ui/manager/uicandidatewnd.h"
#include "ui/manager/uikeystrokewnd.h"
#include "ui/manager/uimessagebox.h"
#include "ui/manager/uimessageboxautoreturn.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uibitmapeditctrl.h"
#include "ui/text/uieditctrl.h"
#include "ui/text/uieditctrl_custom.h"
#include "ui/uicntwnd.h"
#include "ui/window/uiwindow.h"
#include "windows/login/uiloginotpwnd.h"
#include "windows/login/uiloginwnd.h"
#include "windows/login/uimakecharwnd.h"
#include "windows/replays/uireplaylistbox.h"
#include "windows/replays/uireplayreccontrolwnd.h"
#include "windows/replays/uiselectreplaydatawnd.h"
#include "windows/tools/uibargainsaletoolwnd.h"
#include "windows/tools/uitalkboxtrapinputwnd.h"
#include "world/world.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using SetScene = std::function<UIWindow*(CGalleryStage& stage, std::string& why)>;

// Every scene is registered under one of these three groups: the manager's own windows, the frame
// windows, and the windows that belong to the game mode.
constexpr const char* kManagerKind = "manager windows";
constexpr const char* kFrameKind = "login and information windows";
constexpr const char* kGameModeKind = "game mode windows";
// Windows that no window id names (boxes, gauges and the counter input) carry the id of none.
constexpr int kNoWindowId = 547;

// The default size of the boxes below. A text that needs more room keeps this width and asks for a
// greater height, as the long question does with 160.
constexpr int kMessageBoxWidth = 280;
constexpr int kMessageBoxHeight = 120;
constexpr const char* kMessageTitle = "메시지";

// Where the companions and the monster stand: beside the player in the middle of the field.
constexpr int kBesideX = 42;
// The helpers shift this cell so that each kind of unit has its own: the homunculus stands at (42,
// 40), the mercenary at (42, 42), the pet at (44, 40) and the monster at (42, 38).
constexpr int kBesideY = 40;
// These ids must differ from one another. The packet that makes a unit appear, the packets that
// describe it and the one that removes it find each other through the id alone. The room mate's id
// only names the speaker of chat lines; no unit appears under it.
constexpr std::uint32_t kHomunId = 150000001;
constexpr std::uint32_t kMercId = 150000002;
constexpr std::uint32_t kPetId = 150000003;
constexpr std::uint32_t kMonsterId = 150000004;
constexpr std::uint32_t kRoomMateId = 150000005;
// Object types of the appearing packet: a monster, a pet, a homunculus, a mercenary.
constexpr std::uint8_t kMonsterType = 5;
constexpr std::uint8_t kPetType = 7;
constexpr std::uint8_t kHomunType = 8;
constexpr std::uint8_t kMercType = 9;
constexpr std::int16_t kHomunJob = 6001;
constexpr std::int16_t kArcherMercJob = 6017;
// Used for the monster and for the pet alike: a pet appears with a monster's job and is told apart
// by its object type.
constexpr std::int16_t kSampleMonsterJob = 1002;

// Without a renderer the width falls back to 640, the width the placement formulas below are based
// on, so their centring term (width - 640) / 2 becomes 0.
int ScreenWidth()
{
    return g_Renderer ? g_Renderer->Width() : 640;
}

int ScreenHeight()
{
    return g_Renderer ? g_Renderer->Height() : 480;
}

// Only stores the scene; `set` runs later, when the scene is shown. A setter must therefore not
// refer to locals of the function that registers it, and may refer only to static data or to its
// own copies. `settle` is passed on unread: 3 for most scenes, 1 for the hotkey guide and 12 for
// character creation.
void Add(std::vector<SGalleryScene>& scenes, const char* kind, int id, std::string state, SetScene set, int settle = 3)
{
    scenes.push_back(SGalleryScene { kind, id, std::move(state), std::move(set), settle });
}

// The newest listed window that is not `except`: a window a scene's step opened.
UIWindow* NewestWindow(const UIWindow* except)
{
    const std::vector<UIWindow*>& windows = g_WindowMgr->Windows();
    // Walks from the back of the list, where the newest window stands. The window that asked the
    // question is still listed, so callers pass it as `except` to avoid getting it back as the
    // answer.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (*it != except) {
            return *it;
        }
    }
    return nullptr;
}

// Returns the first match from the front of the list, that is the lowest in the drawing order, and
// null when there is none. Classes derived from `Window` match as well, so when several such
// windows are open the caller may get another than the one it has in mind.
template <class Window> Window* FindOpen()
{
    for (UIWindow* window : g_WindowMgr->Windows()) {
        if (auto* found = dynamic_cast<Window*>(window)) {
            return found;
        }
    }
    return nullptr;
}

// Looks at direct children only; a control nested inside another child is not found and gives
// null.
UIWindow* ChildOfId(UIWindow& window, int id)
{
    for (UIWindow* child : window.Children()) {
        if (child->GetId() == id) {
            return child;
        }
    }
    return nullptr;
}

// Runs the window's own handling of a button by sending it message 6 with the button's id, so no
// pointer position or drawn button is needed. The sender is null, which leaves the id as the only
// sign of which button was meant.
void Press(UIWindow& window, int buttonId)
{
    window.SendMsg(nullptr, 6, buttonId, 0, 0, 0);
}

// ---- packets as the map server sends them ----

std::vector<std::uint8_t> Appearing(std::uint8_t type, std::uint32_t id, std::int16_t job, int x, int y)
{
    ByteWriter packet;
    // The fields carry no tags, so their order and widths are the format. The zeros stand for
    // fields the scenes do not care about and keep the later ones at their offsets: 37 bytes come
    // before the packed position.
    packet.U16(0x007C).U8(type).U32(id).I16(150).Zeros(6).I16(0).I16(0).I16(0).I16(job).Zeros(12).U8(0).U8(0);
    // The cell and the direction share bits in the packed form, so they are appended as raw bytes
    // from the common encoder and not as separate numbers.
    for (const std::uint8_t byte : EncodePosDir(x, y, 0)) {
        packet.U8(byte);
    }
    packet.U8(0).U8(0).I16(12);
    return packet.Data();
}

std::vector<std::uint8_t> ActorName(std::uint32_t id, std::string_view name)
{
    return ByteWriter().U16(0x0095).U32(id).Fixed(name, 24).Data();
}

// Sets one of the player's own values, chosen by `code`. The gauge scene uses 5 for hit points and
// 7 for spell points; money goes through packet 0x00B1, which has the same layout.
std::vector<std::uint8_t> OwnValue(std::uint16_t code, std::int32_t value)
{
    return ByteWriter().U16(0x00B0).U16(code).I32(value).Data();
}

std::vector<std::uint8_t> ChatLine(std::uint32_t speaker, std::string_view text)
{
    ByteWriter packet;
    // The second field is a placeholder for the length, filled in once the text is known. The
    // closing zero counts too: "Bo : Only near the warp." has 24 characters, so the packet is 2 +
    // 2 + 4 + 24 + 1 = 33 bytes long.
    packet.U16(0x008D).U16(0).U32(speaker).Bytes(text).U8(0);
    return WithPacketLength(packet);
}

// ---- message boxes ----

UIWindow* OpenMessageBox(std::string_view text, int kind, bool defaultYes, std::uint32_t countdownMs, int height)
{
    // As the manager's question makes it, without the loop that waits for the answer.
    auto* box = new UIMessageBox;
    box->Setup(text, kind, defaultYes, countdownMs, kMessageTitle, kMessageBoxWidth, height, 1, nullptr);
    // The box is handed over as a raw pointer and nothing here deletes it; from this call on it
    // belongs to the manager's list. It is set up first, so it is never listed half made.
    g_WindowMgr->AddWindow(box);
    return box;
}

void AddMessageBoxScenes(std::vector<SGalleryScene>& scenes)
{
    struct SBox {
        const char* state;
        const char* text;
        int kind;
        bool defaultYes;
        std::uint32_t countdownMs;
        int height;
    };
    // Must be static: the setters registered below keep references to these rows and read them
    // long after this function has returned. The countdown is in milliseconds, so 30000 gives the
    // party question 30 seconds.
    static constexpr SBox kBoxes[] = {
        { "ok", "The item was stored.", UIMessageBox::kKindOk, false, 0, kMessageBoxHeight },
        { "yes-no", "종료 하시겠습니까?", UIMessageBox::kKindYesNo, true, 0, kMessageBoxHeight },
        { "cancel", "Waiting for the other player to answer.", UIMessageBox::kKindCancel, false, 0, kMessageBoxHeight },
        { "ok-link", "Visit the home page for the news of the season.", UIMessageBox::kKindOkLink, false, 0,
            kMessageBoxHeight },
        { "no-buttons", "Connecting to the server.", UIMessageBox::kKindNone, false, 0, kMessageBoxHeight },
        { "countdown", "The party closes in %d seconds.", UIMessageBox::kKindYesNo, false, 30000, kMessageBoxHeight },
        { "long-text",
            "A long question that the box wraps over several lines of its text viewer: do you really want to "
            "leave the guild that you founded with your friends a long time ago, and give its leadership to "
            "the member who has been in it the longest?",
            UIMessageBox::kKindYesNo, false, 0, 160 },
    };
    for (const SBox& box : kBoxes) {
        Add(scenes, kManagerKind, kNoWindowId, std::string("message-box-") + box.state,
            [&box](CGalleryStage&, std::string&) -> UIWindow* {
                return OpenMessageBox(box.text, box.kind, box.defaultYes, box.countdownMs, box.height);
            });
    }
    Add(scenes, kManagerKind, kNoWindowId, "message-box-modeless", [](CGalleryStage&, std::string& why) -> UIWindow* {
        // The one caller's own question: the browser's failed sign-in.
        g_WindowMgr->ShowModelessMsgBox("sns auth failed", 0, false, 0, "message", 280, 120, nullptr);
        // The manager's call is not used for a pointer, so the box is looked up by its class. The
        // search starts at the front of the list, which means the scene relies on no older message
        // box being open.
        return Made(FindOpen<UIMessageBox>(), why, "the manager opened no modeless box");
    });
    Add(scenes, kManagerKind, kNoWindowId, "autoreturn-box", [](CGalleryStage&, std::string&) -> UIWindow* {
        auto* box = new UIMessageBoxAutoreturn;
        // This box takes only a text and a time in milliseconds, here 10 seconds; it is given no
        // title, size or button kind.
        box->Setup("The map closes in %d seconds.", 10000);
        g_WindowMgr->AddWindow(box);
        return box;
    });
}

// ---- the input-method windows, the illustration and the hotkey guide ----

// The candidates as the window procedure pages them: `total` of them, `selected` chosen.
SCandidatePage CandidatePage(int total, int selected)
{
    static constexpr std::array<const char*, 9> kWords = { "韓", "漢", "寒", "限", "恨", "閑", "汗", "旱", "翰" };
    std::vector<std::string> candidates;
    for (int i = 0; i < total; ++i) {
        // The nine words repeat, and from the tenth candidate on a second character is added to
        // tell the rounds apart: index 0 gives "韓", index 9 "韓字" and index 10 "漢字". The suffix
        // does not change again, so index 18 repeats index 9 and only the first 18 entries differ.
        candidates.push_back(std::string(kWords[std::size_t(i) % kWords.size()]) + (i < 9 ? "" : "字"));
    }
    return SCandidatePage::FromList(candidates, selected);
}

UIWindow* FillCandidates(UIWindow* window, int total, int selected, std::string& why)
{
    // Covers the callers that pass the factory's result straight in, so they need no check of
    // their own.
    if (!window) {
        why = "the window factory made no candidate window";
        return nullptr;
    }
    // The page is a local whose address travels inside the message as an integer. It is gone when
    // this function returns, so the window has to take what it needs during the call.
    const SCandidatePage page = CandidatePage(total, selected);
    window->SendMsg(nullptr, UICandidateWnd::kSetCandidatesMsg, reinterpret_cast<std::intptr_t>(&page), 0, 0, 0);
    // The edit control that composes keeps the window on the screen as it grows.
    if (window->GetX() + window->GetWidth() > ScreenWidth()) {
        // Checked after the candidates are set, because they can change the width. The right edge
        // lands on the screen's edge: on a screen of 640, a window 292 wide moves to x = 348. The
        // height is left as it was.
        window->Move(ScreenWidth() - window->GetWidth(), window->GetY());
    }
    return window;
}

// The candidate window of another service's language, made and placed as the factory makes it
// for that language.
UIWindow* ForeignCandidateWindow(int languageType, int width, int height)
{
    auto* window = new UICandidateWnd(languageType);
    window->Create(width, height);
    // Puts the window in the bottom right corner. On a screen of 640 by 480, a window of 120 by
    // 212 goes to (520, 268) and one of 292 by 34 to (348, 446).
    window->Move(ScreenWidth() - width, ScreenHeight() - height);
    // A window from the stage's factory needs no such step, but one made by hand is unknown to the
    // manager until it is added.
    g_WindowMgr->AddWindow(window);
    return window;
}

void AddInputMethodScenes(std::vector<SGalleryScene>& scenes)
{
    Add(scenes, kManagerKind, UICandidateWnd::kWindowId, "filled", [](CGalleryStage& stage, std::string& why) {
        return FillCandidates(stage.MakeWindow(UICandidateWnd::kWindowId), 5, 0, why);
    });
    // The chosen index counts from 0, so 10 is the eleventh of the 20 candidates, which lies
    // beyond the first page.
    Add(scenes, kManagerKind, UICandidateWnd::kWindowId, "second-page", [](CGalleryStage& stage, std::string& why) {
        return FillCandidates(stage.MakeWindow(UICandidateWnd::kWindowId), 20, 10, why);
    });
    Add(scenes, kManagerKind, UICandidateWnd::kWindowId, "column-layout", [](CGalleryStage&, std::string& why) {
        return FillCandidates(ForeignCandidateWindow(2, 120, 212), 20, 10, why);
    });
    // Index 19 is the last of the 20 candidates, so the scene shows the end of the list with the
    // choice on it.
    Add(scenes, kManagerKind, UICandidateWnd::kWindowId, "selection-in-red", [](CGalleryStage&, std::string& why) {
        return FillCandidates(ForeignCandidateWindow(4, 292, 34), 20, 19, why);
    });
    Add(scenes, kManagerKind, 52, "filled", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* window = Made(stage.MakeWindow(52), why, "the window factory made no composition window");
        if (window) {
            // Static because the message carries only the address of the characters: the text
            // stays valid even if the window reads it again after the setter has returned.
            static const std::string kComposition = "한글 입력";
            window->SendMsg(nullptr, 66, reinterpret_cast<std::intptr_t>(kComposition.c_str()), 0, 0, 0);
        }
        return window;
    });
    Add(scenes, kManagerKind, 85, "phonetic-input", [](CGalleryStage&, std::string&) -> UIWindow* {
        // The keystroke window draws only for the phonetic input of the Traditional Chinese
        // service; made as the factory makes it there.
        auto* window = new UIKeyStrokeWnd(4);
        window->Create(60, 18);
        // The x offset is kept within a centred area 640 wide, while y scales with the screen's
        // height. At 640 by 480 this gives (185, 240), at 1024 by 768 it gives (377, 420). The
        // multiplication comes before the division, as 300 / 480 would be 0 in integers.
        window->Move((ScreenWidth() - 640) / 2 + 185, ScreenHeight() * 300 / 480 - 60);
        g_WindowMgr->AddWindow(window);
        return window;
    });
}

std::vector<std::uint8_t> Illustration(std::string_view name, std::uint8_t position)
{
    // The picture's name sits in a field of 64 bytes, wider than the 24 bytes that unit and member
    // names get. The same packet also takes the illustration away again: the clean-up sends it
    // with position 255.
    return ByteWriter().U16(0x01B3).Fixed(name, 64).U8(position).Data();
}

void AddIllustrationScenes(std::vector<SGalleryScene>& scenes)
{
    static constexpr std::pair<const char*, std::uint8_t> kPlaces[] = {
        { "bottom-middle", 1 },
        { "centred-with-title", 3 },
        { "centred-closable", 4 },
    };
    for (const auto& [state, position] : kPlaces) {
        // `position` is captured by value, so the setter keeps its own copy after the loop has
        // moved on.
        Add(scenes, kManagerKind, 78, state, [position](CGalleryStage& stage, std::string& why) -> UIWindow* {
            stage.Receive(Illustration("sample_keeper", position));
            // The clean-up is handed over before the window is looked up, so it is in place even
            // when the scene fails. It keeps a reference to the stage, which therefore has to
            // outlive the deferred action.
            AfterPicture(stage, [&stage] { stage.Receive(Illustration("", 255)); });
            return Made(g_WindowMgr->GetWindow(78), why, "the illustration packet made no window");
        });
    }
}

void AddHotkeyGuideScenes(std::vector<SGalleryScene>& scenes)
{
    Add(
        scenes, kManagerKind, 303, "function-held",
        [](CGalleryStage& stage, std::string& why) -> UIWindow* {
            UIWindow* guide = Made(stage.MakeWindow(303), why, "the window factory made no hotkey guide");
            // The player holds the options button down: its key lights on the keyboard.
            if (UIWindow* button = guide ? ChildOfId(*guide, 265) : nullptr) {
                button->SetState(2);
            }
            return guide;
        },
        1);
}

// ---- the login flow and the notice ----

void AddLoginScenes(std::vector<SGalleryScene>& scenes)
{
    Add(scenes, kFrameKind, UILoginWnd::kWindowId, "typed", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        // One check covers both failures: the cast gives null when the factory made nothing and
        // when it made a window of another class.
        auto* login = dynamic_cast<UILoginWnd*>(stage.MakeWindow(UILoginWnd::kWindowId));
        if (!login) {
            why = "the window factory made no login window";
            return nullptr;
        }
        login->NameEdit()->SetText("samplehero");
        login->PasswordEdit()->SetText("secret1");
        return login;
    });
    Add(scenes, kFrameKind, UILoginOTPWnd::kWindowId, "typed", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        auto* otp = dynamic_cast<UILoginOTPWnd*>(stage.MakeWindow(UILoginOTPWnd::kWindowId));
        if (!otp) {
            why = "the window factory made no one-time-password window";
            return nullptr;
        }
        otp->NumberEdit()->SetText("1234");
        return otp;
    });
    Add(
        scenes, kFrameKind, UIMakeCharWnd::kWindowId, "typed",
        [](CGalleryStage& stage, std::string& why) -> UIWindow* {
            auto* make = dynamic_cast<UIMakeCharWnd*>(stage.MakeWindow(UIMakeCharWnd::kWindowId));
            if (!make) {
                why = "the window factory made no character creation window";
                return nullptr;
            }
            make->NameEdit()->SetText("Newcomer");
            // The player turns the preview and moves both bars.
            Press(*make, UIMakeCharWnd::kRotateLeft);
            // Message 8 reports a moved bar, and here the sender matters: both calls use the same
            // message, so the window can tell hair style from hair colour only by the bar passed
            // as its first argument.
            make->SendMsg(make->HairStyleBar(), 8, 4, 0, 0, 0);
            make->SendMsg(make->HairColorBar(), 8, 3, 0, 0, 0);
            return make;
        },
        12);
    Add(scenes, kFrameKind, UISelectReplayDataWnd::kWindowId, "listed",
        [](CGalleryStage& stage, std::string& why) -> UIWindow* {
            auto* select = dynamic_cast<UISelectReplayDataWnd*>(stage.MakeWindow(UISelectReplayDataWnd::kWindowId));
            if (!select) {
                why = "the window factory made no replay selection window";
                return nullptr;
            }
            // The login mode lists the replay files and selects one; this one cannot be read.
            for (const char* name : { "20240101_sample01.rrf", "20240102_sample01.rrf", "20240103_hall.rrf" }) {
                select->List()->AddItem(name);
            }
            // Sent after the list is filled, because its value refers to one of the rows just
            // added.
            select->SendMsg(nullptr, 40, 1, 0, 0, 0);
            return select;
        });
    // The pairs live only as long as the loop. Each setter therefore copies `page`, and `Add`
    // turns `state` into a string of its own. Page 1 presses button 201, while page 0 stays on the
    // first page and scrolls it.
    for (const auto& [state, page] : { std::pair { "second-page", 1 }, std::pair { "scrolled", 0 } }) {
        Add(scenes, kFrameKind, 93, state, [page](CGalleryStage& stage, std::string& why) -> UIWindow* {
            UIWindow* notice = Made(stage.MakeWindow(93), why, "the window factory made no notice window");
            if (notice && page == 1) {
                Press(*notice, 201);
            } else if (notice) {
                notice->SendMsg(nullptr, 7, 6, 0, 0, 0);
            }
            return notice;
        });
    }
}

// ---- the emotion list ----

void AddEmotionScenes(std::vector<SGalleryScene>& scenes)
{
    Add(scenes, kFrameKind, 87, "second-page", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* list = Made(stage.MakeWindow(87), why, "the window factory made no emotion list");
        if (list) {
            list->SendMsg(nullptr, 98, 300, 0, 0, 0);
        }
        return list;
    });
    Add(scenes, kFrameKind, 87, "hovered", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* list = Made(stage.MakeWindow(87), why, "the window factory made no emotion list");
        if (list) {
            // The pointer rests on the second emotion of the second row.
            list->OnMouseMove(70, 90);
        }
        return list;
    });
}

// ---- the chat room ----

std::vector<std::uint8_t> RoomSettings(std::string_view title, std::int16_t count, std::int16_t limit, bool open)
{
    ByteWriter packet;
    // On the wire the limit comes before the count, the reverse of this function's parameters. The
    // player's own account id is written first, so the player is the owner of the room.
    packet.U16(0x00DF).U16(0).U32(g_clientState.m_accountId).U32(700).I16(limit).I16(count).U8(open ? 1 : 0);
    // Unlike a chat line, the title has no closing zero; it ends where the packet ends, so the
    // length must be exact. "Pond watchers" has 13 characters, which with 17 bytes before it makes
    // 30.
    packet.Bytes(title);
    return WithPacketLength(packet);
}

UIWindow* OpenChatRoom(CGalleryStage& stage, std::string_view title, std::string& why)
{
    // The packets follow the order of a real opening: the answer to the creation, the settings,
    // the members who join, then their talk. The later ones need a room to act on.
    stage.Receive(ByteWriter().U16(0x00D6).U8(0).Data());
    stage.Receive(RoomSettings(title, 3, 20, true));
    // The count includes the player, so the first guest makes 2 and the second 3, which is the
    // count the settings already announced.
    stage.Receive(ByteWriter().U16(0x00DC).I16(2).Fixed("Ann", 24).Data());
    stage.Receive(ByteWriter().U16(0x00DC).I16(3).Fixed("Bo", 24).Data());
    for (const char* line : { "Ann : Hello everyone, is the pond safe at night?", "Bo : Only near the warp.",
             "Ann : Thanks! I will bring a friend and a lamp, and maybe some bread for the ducks." }) {
        // One speaker id serves for both guests, since the name shown is part of the text itself.
        stage.Receive(ChatLine(kRoomMateId, line));
    }
    return Made(g_WindowMgr->GetWindow(28), why, "the room packets opened no chat room");
}

void AddChatRoomScenes(std::vector<SGalleryScene>& scenes)
{
    Add(scenes, kFrameKind, 28, "filled",
        [](CGalleryStage& stage, std::string& why) { return OpenChatRoom(stage, "Pond watchers", why); });
    Add(scenes, kFrameKind, 28, "long-name", [](CGalleryStage& stage, std::string& why) {
        return OpenChatRoom(stage, "A room with a title far too long for the line it is shown on", why);
    });
    Add(scenes, kFrameKind, 28, "resized", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* room = OpenChatRoom(stage, "Pond watchers", why);
        // On failure `OpenChatRoom` has already written the reason, so the null is just passed on.
        if (room) {
            // The player pulls the size grip out to the largest size.
            room->SendMsg(nullptr, 14, 7, 512, 384, 0);
        }
        return room;
    });
    // The leaving packet carries the count that remains, 2: the player and Ann.
    Add(scenes, kFrameKind, 28, "member-left", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* room = OpenChatRoom(stage, "Pond watchers", why);
        if (room) {
            // Bo leaves the room, then the player makes the room larger: the list shows who stays.
            stage.Receive(ByteWriter().U16(0x00DD).I16(2).Fixed("Bo", 24).U8(0).Data());
            room->SendMsg(nullptr, 14, 7, 344, 184, 0);
        }
        return room;
    });
}

// ---- the companions and the monster ----

UIWindow* HomunculusWindow(CGalleryStage& stage, std::string& why)
{
    // The order matters: the unit appears first, the second packet then names its id as the
    // player's own homunculus, and the third fills in its values. That third packet carries no id,
    // so it counts on the link made before it.
    stage.Receive(Appearing(kHomunType, kHomunId, kHomunJob, kBesideX, kBesideY));
    stage.Receive(ByteWriter().U16(0x0230).U8(0).I8(0).U32(kHomunId).I32(0).Data());
    ByteWriter info;
    info.U16(0x022E).Fixed("Lif", 24).U8(1).I16(23).I16(18).I16(260).I32(0);
    for (const std::int16_t stat : { 120, 45, 33, 60, 27, 41, 19, 500 }) {
        info.I16(stat);
    }
    // The first six numbers are pairs of a present value and its maximum: 812 of 1040 hit points,
    // 95 of 180 spell points and 6420 of 12000 experience. All are partly filled, so the bars show
    // a visible level.
    info.I16(812).I16(1040).I16(95).I16(180).I32(6420).I32(12000).I16(3).I16(1);
    stage.Receive(info.Data());
    // Two things are undone: the unit in the field and the flag that says the player has a
    // homunculus. Were either left behind, later scenes would start with a companion they did not
    // ask for.
    AfterPicture(stage, [&stage] {
        stage.Receive(Vanishing(kHomunId));
        g_clientState.m_hasHomun = 0;
    });
    // Asked for last, because the factory makes this window only when the client's state holds a
    // homunculus.
    return Made(stage.MakeWindow(113), why, "the homunculus packets left the factory refusing window 113");
}

UIWindow* MercenaryWindow(CGalleryStage& stage, std::string& why)
{
    stage.Receive(Appearing(kMercType, kMercId, kArcherMercJob, kBesideX, kBesideY + 2));
    ByteWriter info;
    // This packet names the mercenary's id itself, so no separate linking packet is needed as
    // there is for the homunculus.
    info.U16(0x029B).U32(kMercId);
    for (const std::int16_t stat : { 210, 60, 88, 40, 55, 71, 30, 600 }) {
        info.I16(stat);
    }
    info.Fixed("Dalia Archer", 24).I16(60).I32(4210).I32(5300).I32(230).I32(410);
    info.U32(1767225600).I16(27).I32(12).I32(1548).I16(9);
    stage.Receive(info.Data());
    // As with the homunculus, both the unit and the flag are put back, so the next scene finds no
    // mercenary.
    AfterPicture(stage, [&stage] {
        stage.Receive(Vanishing(kMercId));
        g_clientState.m_hasMerc = 0;
    });
    return Made(stage.MakeWindow(125), why, "the mercenary packets left the factory refusing window 125");
}

UIWindow* PetWindow(CGalleryStage& stage, std::string_view name, std::int16_t intimacy, std::string& why)
{
    // The unit is made to appear two cells to the side, apart from the homunculus's cell. The
    // packet after it describes the pet by name and job and carries no unit id.
    stage.Receive(Appearing(kPetType, kPetId, kSampleMonsterJob, kBesideX + 2, kBesideY));
    stage.Receive(ByteWriter()
                      .U16(0x01A2)
                      .Fixed(name, 24)
                      .U8(1)
                      .U16(31)
                      .I16(60)
                      .I16(intimacy)
                      .U16(0)
                      .I16(kSampleMonsterJob)
                      .Data());
    AfterPicture(stage, [&stage] {
        stage.Receive(Vanishing(kPetId));
        // The absence of a pet is marked by the job -1, not by a flag as for the other companions.
        g_clientState.m_petInfo.job = -1;
    });
    return Made(stage.MakeWindow(88), why, "the pet packet left the factory refusing window 88");
}

UIWindow* MonsterWindow(CGalleryStage& stage, std::string_view name, std::string& why)
{
    stage.Receive(Appearing(kMonsterType, kMonsterId, kSampleMonsterJob, kBesideX, kBesideY - 2));
    // The name has to arrive in a packet of its own, since neither the appearing packet nor the
    // information packet carries it.
    stage.Receive(ActorName(kMonsterId, name));
    // The target the game mode records when the player asks for the monster's information.
    g_clientState.m_play.lastSkill93Target = kMonsterId;
    ByteWriter info;
    // The information holds the monster's job but no unit id. The target recorded just above is
    // what ties it to the unit that was named.
    info.U16(0x018C).I16(kSampleMonsterJob).I16(24).I16(1).I32(1830).I16(35).U16(2).I16(12).I16(23);
    for (const std::uint8_t value : { 100, 25, 125, 75, 100, 100, 50, 100, 150 }) {
        info.U8(value);
    }
    stage.Receive(info.Data());
    AfterPicture(stage, [&stage] {
        stage.Receive(Vanishing(kMonsterId));
        g_clientState.m_play.lastSkill93Target = 0;
    });
    // Nothing is excluded here: the information window opens last, so it stands at the back of the
    // list.
    return Made(NewestWindow(nullptr), why, "the monster information packet opened no window");
}

void AddCompanionScenes(std::vector<SGalleryScene>& scenes)
{
    Add(scenes, kFrameKind, 113, "filled", HomunculusWindow);
    Add(scenes, kFrameKind, 113, "feed-question", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* homun = HomunculusWindow(stage, why);
        // `why` was already written by `HomunculusWindow`, so a second message here would only
        // hide the real reason.
        if (!homun) {
            return nullptr;
        }
        Press(*homun, 273);
        return Made(NewestWindow(homun), why, "the feed button asked no question");
    });
    Add(scenes, kFrameKind, 125, "filled", MercenaryWindow);
    Add(scenes, kFrameKind, 88, "filled",
        [](CGalleryStage& stage, std::string& why) { return PetWindow(stage, "Poppy", 950, why); });
    Add(scenes, kFrameKind, 88, "long-name",
        [](CGalleryStage& stage, std::string& why) { return PetWindow(stage, "Sir Fluffington III", 120, why); });
    Add(scenes, kFrameKind, 88, "feed-question", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* pet = PetWindow(stage, "Poppy", 950, why);
        if (!pet) {
            return nullptr;
        }
        // The pet's feeding is a choice sent as message 39, not a press of a button, so `Press`
        // does not serve here.
        pet->SendMsg(nullptr, 39, 450, 0, 0, 0);
        return Made(NewestWindow(pet), why, "the feed choice asked no question");
    });
    Add(scenes, kFrameKind, 77, "filled",
        [](CGalleryStage& stage, std::string& why) { return MonsterWindow(stage, "Moss beetle", why); });
    Add(scenes, kFrameKind, 77, "long-name", [](CGalleryStage& stage, std::string& why) {
        return MonsterWindow(stage, "Grand moss beetle of the eastern pond#2", why);
    });
    Add(scenes, kGameModeKind, kNoWindowId, "homunculus-gauge",
        [](CGalleryStage& stage, std::string& why) -> UIWindow* {
            // Called for the state it leaves behind, the unit and its values; the information
            // window itself is not the picture of this scene, so its pointer is only tested.
            if (!HomunculusWindow(stage, why)) {
                return nullptr;
            }
            // The server's bar message for an own unit: the gauge reads the homunculus's values.
            auto* actor = stage.Mode().World()
                ? dynamic_cast<CGameActor*>(stage.Mode().World()->GetGameActorByAID(kHomunId))
                : nullptr;
            // Null here covers three cases: the mode has no world, no unit has the id, or the unit
            // is not a game actor.
            if (!actor) {
                why = "the homunculus did not appear";
                return nullptr;
            }
            // Sent after the homunculus packets, because the gauge takes its values from the state
            // they filled.
            actor->SendMsg(nullptr, AMSG_HP_BAR, 0, 0, 0, 0);
            // The gauge goes to the bottom of the drawing order, the front of the list.
            const std::vector<UIWindow*>& windows = g_WindowMgr->Windows();
            // The empty check comes first because calling `front()` on an empty vector is
            // undefined. The cast then makes sure that the window at the bottom really is a gauge.
            return Made(windows.empty() ? nullptr : dynamic_cast<UIPlayerGage*>(windows.front()), why,
                "the bar message made no gauge");
        });
}

// ---- the tool windows ----

std::vector<std::uint8_t> BankBalance(std::int64_t balance)
{
    // The balance has 64 bits but is written as two halves, the low one first. 123456789012
    // becomes 3197704724 and then 28, as 28 * 4294967296 + 3197704724 gives the balance back. The
    // unsigned copy keeps the shift and the cut free of sign effects.
    const auto wide = static_cast<std::uint64_t>(balance);
    return ByteWriter().U16(0x09A6).U32(std::uint32_t(wide)).U32(std::uint32_t(wide >> 32)).U16(0).Data();
}

constexpr std::uint16_t kMoneyCode = 20;

UIWindow* BankWindow(CGalleryStage& stage, std::int64_t balance, std::int32_t money, std::string& why)
{
    // Both values are read before the packets overwrite them, and are later copied into the
    // clean-up, which runs after these locals are gone.
    const std::int32_t oldMoney = g_clientState.m_own.m_money;
    const std::int64_t oldBalance = g_clientState.m_own.m_bankBalance;
    // Money goes first because the balance packet is the one that opens the window, which can then
    // show both amounts at once.
    stage.Receive(ByteWriter().U16(0x00B1).U16(kMoneyCode).I32(money).Data());
    stage.Receive(BankBalance(balance));
    AfterPicture(stage, [&stage, oldMoney, oldBalance] {
        stage.Receive(ByteWriter().U16(0x00B1).U16(kMoneyCode).I32(oldMoney).Data());
        // The balance is written straight into the state: sending its packet again would also open
        // the bank window. The money's packet opens nothing, so it can be used for the way back.
        g_clientState.m_own.m_bankBalance = oldBalance;
    });
    return Made(g_WindowMgr->GetWindow(275), why, "the bank balance packet opened no bank window");
}

// Returns the window's own class and not the base, because the callers go on to type into its
// numbered lines.
UIBargainSaleToolWnd* BargainWindow(CGalleryStage& stage, std::string& why)
{
    stage.Receive(ByteWriter().U16(0x09B5).Data());
    auto* tool = dynamic_cast<UIBargainSaleToolWnd*>(g_WindowMgr->GetWindow(UIBargainSaleToolWnd::kWindowId));
    if (!tool) {
        why = "the bargain sale packet opened no tool window";
    }
    return tool;
}

void AddToolScenes(std::vector<SGalleryScene>& scenes)
{
    // The balance is more than 32 bits can hold, so the picture also depends on the upper half of
    // the packet being read.
    Add(scenes, kFrameKind, 275, "filled",
        [](CGalleryStage& stage, std::string& why) { return BankWindow(stage, 123456789012, 1500000, why); });
    Add(scenes, kFrameKind, 275, "refused", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* bank = BankWindow(stage, 5000, 0, why);
        if (bank) {
            // Deposit with nothing typed: the window says why in red.
            Press(*bank, 445);
        }
        return bank;
    });
    Add(scenes, kFrameKind, 252, "item-found", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIBargainSaleToolWnd* tool = BargainWindow(stage, why);
        if (!tool) {
            return nullptr;
        }
        // The name is typed before the answer arrives, as the answer holds only a result, an item
        // id and a price, here 0, 501 and 50.
        tool->Line(0)->SetText("Red_Potion");
        stage.Receive(ByteWriter().U16(0x09AD).U16(0).U32(501).U32(50).Data());
        for (const auto& [line, text] : { std::pair { 1, "300" }, std::pair { 2, "12" }, std::pair { 3, "24" },
                 std::pair { 4, "18" }, std::pair { 5, "30" }, std::pair { 6, "6" } }) {
            tool->Line(line)->SetText(text);
        }
        // The server refused a registration: the viewer keeps the answers.
        stage.Receive(ByteWriter().U16(0x09AF).I16(2).Data());
        // A second answer with another result follows, so that the viewer has two entries to keep.
        stage.Receive(ByteWriter().U16(0x09AF).I16(1).Data());
        return tool;
    });
    Add(scenes, kFrameKind, 252, "item-not-found", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIBargainSaleToolWnd* tool = BargainWindow(stage, why);
        if (!tool) {
            return nullptr;
        }
        tool->Line(0)->SetText("Unknown_Item");
        // Result 1 means that no item was found, so the id and the price are sent as 0.
        stage.Receive(ByteWriter().U16(0x09AD).U16(1).U32(0).U32(0).Data());
        return tool;
    });
    Add(scenes, kFrameKind, 84, "typed", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* trap = Made(stage.MakeWindow(84), why, "the window factory made no talk-box trap window");
        if (trap) {
            // The player object hands the pending skill over, then the player types.
            const std::array<std::int32_t, 4> skill = { 125, kBesideX, kBesideY, 5 };
            // The four numbers are passed by the address of a local array, so the window has to
            // copy them before this call returns. The cell they contain is the one beside the
            // player, (42, 40).
            trap->SendMsg(nullptr, 68, reinterpret_cast<std::intptr_t>(skill.data()), 0, 0, 0);
            // The message above works on any window, but typing needs the edit control of the
            // class itself, hence the cast only at this point.
            if (auto* typed = dynamic_cast<UITalkboxTrapInputWnd*>(trap)) {
                typed->Input()->SetText("Beware of the moss beetles!");
            }
        }
        return trap;
    });
    Add(scenes, kFrameKind, 72, "invited", [](CGalleryStage& stage, std::string& why) {
        stage.Receive(ByteWriter().U16(0x0171).I32(4711).Fixed("Knights of the Pond", 24).Data());
        return Made(g_WindowMgr->GetWindow(72), why, "the alliance request opened no window");
    });
    Add(scenes, kFrameKind, kNoWindowId, "counter-input", [](CGalleryStage&, std::string&) -> UIWindow* {
        // As the game mode asks for the minutes by which a chat ban grows.
        auto* count = new UICntWnd;
        count->Create(182, 46);
        // At 640 by 480 this is (200, 200); at 1024 by 768 it is (392, 320). As with the keystroke
        // window, x follows the centred area and y scales with the height.
        count->Move((ScreenWidth() - 640) / 2 + 200, ScreenHeight() * 200 / 480);
        g_WindowMgr->AddWindow(count);
        // The counter is a general control, so it has to be told which game mode message its
        // number is for, and then which text to show.
        count->SendMsg(nullptr, 80, GMSG_CHAT_BAN_INCREASE, 0, 0, 0);
        count->SendMsg(nullptr, 29, reinterpret_cast<std::intptr_t>(GetMsgString(390)), 0, 0, 0);
        count->SendMsg(nullptr, 81, 1, 0, 0, 0);
        return count;
    });
}

// ---- the replay windows ----

void AddReplayScenes(std::vector<SGalleryScene>& scenes)
{
    Add(scenes, kFrameKind, 187, "playing", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* control = Made(stage.MakeWindow(187), why, "the window factory made no playback window");
        if (control) {
            // The start button's release: the pause button takes its place; then faster.
            control->SendMsg(nullptr, 35, 0, 0, 0, 0);
            control->SendMsg(nullptr, 60, 0, 0, 0, 0);
        }
        return control;
    });
    Add(scenes, kFrameKind, UIReplayRECControlWnd::kWindowId, "options",
        [](CGalleryStage& stage, std::string& why) -> UIWindow* {
            UIWindow* record = Made(
                stage.MakeWindow(UIReplayRECControlWnd::kWindowId), why, "the window factory made no recording window");
            if (record) {
                Press(*record, 406);
            }
            return record;
        });
    Add(scenes, kFrameKind, UIReplayRECControlWnd::kWindowId, "name-entry",
        [](CGalleryStage& stage, std::string& why) -> UIWindow* {
            auto* record = dynamic_cast<UIReplayRECControlWnd*>(stage.MakeWindow(UIReplayRECControlWnd::kWindowId));
            if (!record) {
                why = "the window factory made no recording window";
                return nullptr;
            }
            // The player ticks the own file name, then presses start: the name is asked first.
            UICheckBox* nameBox = record->UserNameBox();
            // For a check box, message 6 also carries the new state after the id, 1 for ticked.
            // The tick has to come before the press of start, since it decides whether a name is
            // asked for.
            record->SendMsg(nameBox, 6, UIReplayRECControlWnd::kCheckBoxId, 1, 0, 0);
            Press(*record, 403);
            // Typed only after start is pressed, because the name is asked for at that point.
            record->NameEdit()->SetText("pond_walk");
            AfterPicture(stage, [] {
                // The window is looked up again instead of keeping `record`, which may have been
                // closed and deleted by the time the clean-up runs. If none is open, nothing is
                // done.
                if (auto* open = FindOpen<UIReplayRECControlWnd>()) {
                    open->SendMsg(open->UserNameBox(), 6, UIReplayRECControlWnd::kCheckBoxId, 0, 0, 0);
                }
            });
            return record;
        });
}

// ---- the game mode's windows ----

void AddGameModeScenes(std::vector<SGalleryScene>& scenes)
{
    Add(scenes, kGameModeKind, 289, "switched-on", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        // One packet serves for both directions, as each arrival flips the camera information. The
        // scene therefore expects it to be off at the start, and the clean-up keeps a copy of the
        // bytes to switch it off again.
        const std::vector<std::uint8_t> toggle = ByteWriter().U16(0x0A78).U8(1).Zeros(12).Data();
        stage.Receive(toggle);
        AfterPicture(stage, [&stage, toggle] { stage.Receive(toggle); });
        return Made(g_WindowMgr->GetWindow(289), why, "the camera packet made no camera window");
    });
    Add(scenes, kGameModeKind, kNoWindowId, "own-gauge-low", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        // The old values are kept because the packets below overwrite the only copy.
        const int oldHp = g_clientState.m_own.m_hp;
        const int oldSp = g_clientState.m_own.m_sp;
        stage.Receive(OwnValue(5, g_clientState.m_own.m_maxHp / 5));
        // Evaluated from left to right, so the product comes before the division: a maximum of 50
        // gives 150 / 4 = 37, whereas 3 / 4 taken first would be 0. The hit points go down to a
        // fifth, 200 of 1000.
        stage.Receive(OwnValue(7, g_clientState.m_own.m_maxSp * 3 / 4));
        // The values go back through the same packets that changed them, so whatever follows them
        // in the client is told as well.
        AfterPicture(stage, [&stage, oldHp, oldSp] {
            stage.Receive(OwnValue(5, oldHp));
            stage.Receive(OwnValue(7, oldSp));
        });
        UIWindow* gauge = FindOpen<UIPlayerGage>();
        if (gauge) {
            // The gauge was on the screen before the scene began, so it is marked for redrawing to
            // make the picture show the lowered values.
            gauge->Invalidate();
        }
        return Made(gauge, why, "the game mode shows no gauge of the player");
    });
    Add(scenes, kGameModeKind, 276, "restricted-item", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* tooltip = Made(stage.MakeWindow(276), why, "the window factory made no rounded tooltip");
        if (tooltip) {
            tooltip->SendMsg(nullptr, 147, 7001, 0, 0, 0);
        }
        return tooltip;
    });
}

} // namespace

// The one entry point of these scenes. It only appends to the list, in the order of the calls, and
// opens no window itself; a new group of scenes has to be called here to be shown at all.
void AddF2Scenes(std::vector<SGalleryScene>& scenes)
{
    AddMessageBoxScenes(scenes);
    AddInputMethodScenes(scenes);
    AddIllustrationScenes(scenes);
    AddHotkeyGuideScenes(scenes);
    AddLoginScenes(scenes);
    AddEmotionScenes(scenes);
    AddChatRoomScenes(scenes);
    AddCompanionScenes(scenes);
    AddToolScenes(scenes);
    AddReplayScenes(scenes);
    AddGameModeScenes(scenes);
}
