#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <string>
#include <vector>

struct ProhibitionLogEntry;

// The moderators' list of one account's chat prohibitions on the current server (window
// 103, opened with message 34 and the account id). Its command list gives, lifts or shortens
// a prohibition through the game mode; a command is carried out only for the own account ids
// of the configured operator and privileged lists (the server decides in the end).
//
// Made and owned by the window manager; main thread only.
class UIProhibitListWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 103;
    static constexpr int kCommandButton = 251;
    // The commands of the list, by entry index.
    enum ECommand { kGive = 0, kLift = 1, kShorten = 2 };

    void OnCreate(int width, int height) override;
    // Draws anew when the number of logged prohibitions changed.
    void OnProcess() override;
    void OnDraw() override;
    // 6 (184 close, 251 the command list), 34 the account id, 39 a chosen command; others are
    // ignored.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The lines drawn for the entries of the account on the current server (two header
    // lines before the first entry; none without entries).
    std::vector<std::string> ListLines() const;
    static std::string EntryLine(const ProhibitionLogEntry& entry);
    std::int32_t GetAccountId() const { return m_accountId; }

protected:
    // The number input window of a give or shorten command, not yet listed; tests record it.
    virtual UIWindow* MakeNumberInput();

private:
    void OpenCommandList();
    void RunCommand(int index);
    void AskMinutes(int modeMessage, int promptMessage);

    std::int32_t m_entryCount = 0;
    std::int32_t m_accountId = 0;
};
