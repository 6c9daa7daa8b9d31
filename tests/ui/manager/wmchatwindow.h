#pragma once

#include "gamedata/gamedatahooks.h"
#include "gamedata/msgstringtable.h"
#include "support/tempinstallroot.h"
#include "ui/manager/chatwindow.h"
#include "wmtestwindow.h"

#include <string>
#include <vector>

// A chat window for the window manager's tests: its chat lines are kept as "text|colour", and
// it has the whisper-name list and its position.
class WmChatWindow : public WmTestWindow, public IChatWindow {
public:
    using WmTestWindow::WmTestWindow;
    UIWindow* GetInputLine() const override { return nullptr; }
    UIWindow* GetSecondInputLine() const override { return nullptr; }
    void ClearInputLine() override { }
    void CommitSecondInputLine() override { }
    std::vector<std::string>* WhisperNames() override { return &names; }
    int* WhisperNamePosition() override { return &position; }
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override
    {
        if (message == 37) {
            lines.emplace_back(std::string(reinterpret_cast<const char*>(value1)) + "|" + std::to_string(value2));
        }
        return WmTestWindow::SendMsg(sender, message, value1, value2, value3, value4);
    }

    std::vector<std::string> lines;
    std::vector<std::string> names;
    int position = 0;
};

// For its lifetime the message strings of a non-Korean service, entry n reading "m<n>".
class WmMessageTable {
public:
    WmMessageTable()
    {
        std::string file;
        for (int id = 0; id < 3200; ++id) {
            file += "m" + std::to_string(id) + "#";
        }
        m_root.WriteFile("data/msgStringTable.txt", file);
        SetGameDataHooks({ .serviceType = [] { return 1; } });
        LoadMsgStringTable();
    }
    ~WmMessageTable()
    {
        SetGameDataHooks({});
        LoadMsgStringTable();
    }
    WmMessageTable(const WmMessageTable&) = delete;
    WmMessageTable& operator=(const WmMessageTable&) = delete;

private:
    TempInstallRoot m_root;
};
