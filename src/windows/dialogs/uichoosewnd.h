#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class UIListBox;
struct SPlacementRecord;

// The choice menu of an NPC conversation (id 17): one row per line the server sent, lines
// holding the not-equipped text hidden; OK answers the chosen row's line number (1-based)
// through the shared press guard, cancel ends the conversation. At most 254 lines can be
// offered, because the answer is one byte in which 255 means cancel.
//
// Made by the window manager's factory; main thread only. Every message is refused while the
// mail compose window is open.
class UIChooseWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 17;
    static constexpr int kOkButton = 167;
    static constexpr int kCancelButton = 168;
    static constexpr int kChooseModeMsg = 23;
    static constexpr int kEndTalkModeMsg = 40;
    static constexpr int kMaxLines = 254;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void StoreInfo() override;
    // 6 press, 18/19 selection, 27 add a line, 28 NPC id, 34 placement, 123 replay state.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    // Blocks 21900 (start), 21903 per shown row, 21901 (end).
    std::vector<std::uint8_t> GetReplayData() override;

    UIListBox* GetList() const { return m_list; }

private:
    void AddLine(std::string_view line);
    void PressOk();
    void RestoreReplay(std::span<const std::uint8_t> bytes);

    UIListBox* m_list = nullptr;
    // The line number (0-based, hidden lines counted) of each row.
    std::vector<std::int32_t> m_rowLines;
    std::int32_t m_lineCounter = -1;
    std::int32_t m_npcId = 0;
    SPlacementRecord* m_layoutRecord = nullptr;
    bool m_overflowLogged = false;
};

// The destination list of a warp skill (id 39): OK answers the chosen destination's name as
// received, cancel answers "cancel". Made by the window manager's factory; main thread only.
class UIChooseWarpWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 39;
    static constexpr int kWarpModeMsg = 74;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 6 press, 18/19 selection, 27 add a destination, 59 skill id, 123 replay state.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    // Blocks 21950 (start), 21953 per destination as received, 21951 (end).
    std::vector<std::uint8_t> GetReplayData() override;

    UIListBox* GetList() const { return m_list; }

private:
    void AddDestination(std::string_view name);

    UIListBox* m_list = nullptr;
    std::vector<std::string> m_rawEntries;
    std::int32_t m_skillId = 0;
};
