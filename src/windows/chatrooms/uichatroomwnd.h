#pragma once

#include "mode/game/handlerwindows.h"
#include "ui/manager/chatlogwindow.h"
#include "ui/window/uiframewnd.h"
#include "windows/social/menuitem.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class UIChatEditCtrl;
class UIChatHisBox2;
class UIMemberListBox;
class UIResizer;
class UIStaticText;
struct SChatRoomInfo;
struct SPlacementRecord;

// The window of the chat room the player is in (id 28): the title line, the room's chat
// lines, the member list and an input line. The packet handlers drive it with messages 34
// (settings), 37 (a line) and 43 to 46 (members, at most kMaxChatRoomMembers of them: a further
// name is not taken); the player's lines and menu choices become game-mode messages 11 (whisper
// to a member), 42 (chat), 46 (hand over the owner role), 47 (expel) and 48 (leave). Its state
// goes into replay recordings and comes back by message 123.
//
// Made and owned by the window manager (one at a time); main thread only.
class UIChatRoomWnd : public UIFrameWnd, public IChatLogWindow, public IChatRoomSettings {
public:
    static constexpr int kWindowId = 28;
    static constexpr int kSendButton = 167;
    static constexpr int kAddHistoryValue = 330;
    static constexpr int kMinWidth = 280;
    static constexpr int kMaxWidth = 512;
    static constexpr int kMinHeight = 120;
    static constexpr int kMaxHeight = 384;
    static constexpr int kSizeStep = 32;
    // Fixed sizes of texts: a speaker name, a line to send, a replayed title, password or name.
    static constexpr std::size_t kMaxSpeakerBytes = 24;
    static constexpr std::size_t kMaxSendBytes = 255;
    static constexpr std::size_t kMaxReplayTextBytes = 259;
    static constexpr std::uint32_t kOwnerColor = 0x808000;
    // Replay blocks of the window's state.
    enum : std::uint16_t {
        kReplayStart = 20500,
        kReplayEnd = 20501,
        kReplayLayout = 20502,
        kReplayTitle = 20503,
        kReplayPassword = 20504,
        kReplayKind = 20505,
        kReplayCount = 20506,
        kReplayLimit = 20507,
        kReplayRoomId = 20508,
        kReplayOwner = 20510,
        kReplayMember = 20511,
    };

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void StoreInfo() override;
    // The window's state as replay blocks (the window manager's name: GetInfoRecord). The
    // password block is written empty: replay files are shared, and playback needs no password.
    std::vector<std::uint8_t> GetReplayData() override;
    // The messages of the room (see the class comment); 3 and 4 page the chat lines, 6 the
    // buttons (167 send, 184 leave, 330 the name in value 2 to the whisper history), 14 the
    // size grip, 48 a menu choice by index, 49 the menu, 53 the layout record, 123 a replayed
    // state (bytes, count). Others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    // Writes the chat lines to "Chat\<title>.txt" under the install root, or to the first free
    // "Chat\<title>NNN.txt"; the title is made a safe file name first. Tells the chat window
    // when written, nothing when not.
    void SaveChatLog() override;

    // The speaker of a chat line (empty when none, when longer than kMaxSpeakerBytes, or when it
    // is the player's own name); `otherSide` takes the text behind the marker instead, as the
    // right-to-left service shows its lines.
    static std::string FindSpeaker(std::string_view line, std::string_view ownName, bool otherSide);
    // A requested size limited to the window's range, in steps of 32 from the smallest.
    static int SnapWidth(int width);
    static int SnapHeight(int height);

    const std::string& GetTitle() const { return m_title; }
    const std::string& GetPassword() const { return m_password; }
    std::int32_t GetKindFlag() const { return m_kindFlag; }
    std::int32_t GetMemberCount() const { return m_memberCount; }
    std::int32_t GetMemberLimit() const { return m_memberLimit; }
    std::int32_t GetRoomId() const { return m_roomId; }
    SChatRoomInfo GetRoomSettings() const override
    {
        return { m_title, m_password, m_kindFlag, m_memberCount, m_memberLimit, m_roomId };
    }
    const std::map<std::string, int>& GetMembers() const { return m_members; }
    const std::vector<SMenuItem>& GetMenuItems() const { return m_menuItems; }
    const SPlacementRecord* GetLayoutRecord() const { return m_layoutRecord; }
    UIChatEditCtrl* InputLine() const { return m_input; }
    UIChatHisBox2* HistoryBox() const { return m_history; }
    UIMemberListBox* MemberList() const { return m_memberList; }
    UIStaticText* TitleText() const { return m_titleText; }
    UIResizer* SizeGrip() const { return m_resizer; }
    UIWindow* CloseButton() const { return m_closeButton; }

private:
    void ResizeTo(int width, int height);
    void ApplySettings(const SChatRoomInfo& info);
    void SendLine(int kind);
    void AddChatLine(std::string_view text, std::uint32_t color);
    void SetMember(const std::string& name, int role);
    void RemoveMember(const std::string& name);
    void ChangeRole(const std::string& name, int role);
    void RebuildMemberList();
    void AddMemberRow(const std::string& name, int role);
    void OpenMenu();
    void RunMenuCommand(int index);
    void RestoreReplay(std::span<const std::uint8_t> bytes);
    void ApplyReplayBlock(std::uint16_t tag, std::span<const std::uint8_t> payload);
    // The selected member's name; empty with nobody selected.
    std::string SelectedName() const;
    int RoleOf(const std::string& name) const;

    std::string m_title;
    std::string m_password;
    std::int32_t m_kindFlag = 0;
    std::int32_t m_memberCount = 0;
    std::int32_t m_memberLimit = 0;
    std::int32_t m_roomId = 0;
    std::map<std::string, int> m_members;
    std::vector<SMenuItem> m_menuItems;
    SPlacementRecord* m_layoutRecord = nullptr; // the window manager's
    // Children.
    UIResizer* m_resizer = nullptr;
    UIChatEditCtrl* m_input = nullptr;
    UIChatHisBox2* m_history = nullptr;
    UIMemberListBox* m_memberList = nullptr;
    UIStaticText* m_titleText = nullptr;
    UIWindow* m_closeButton = nullptr;
};
