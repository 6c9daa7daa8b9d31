#pragma once

#include "appbase/clientinfo.h"
#include "mode/game/chatcommandswitches.h"
#include "state/clientstate.h"
#include "support/tempinstallroot.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Chat saving of a privileged own account into "Chat.txt" of a temporary install root, for
// the tests of the packets whose lines reach the chat log; the lines are read back from the
// file. The own account id must be set before it is made.
class ChatLogCapture {
public:
    ChatLogCapture()
    {
        Info().privilegedAids.push_back(static_cast<std::uint32_t>(g_clientState.m_accountId));
        g_chatLogFileName = "Chat.txt";
    }
    ~ChatLogCapture()
    {
        g_chatLogFileName.clear();
        Info().privilegedAids.clear();
    }
    ChatLogCapture(const ChatLogCapture&) = delete;
    ChatLogCapture& operator=(const ChatLogCapture&) = delete;

    // Each line as written before its zero byte and CR LF.
    std::vector<std::string> Lines() const
    {
        std::ifstream in(m_root.Path() / "Chat.txt", std::ios::binary);
        const std::string bytes { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
        static const std::string kEnd("\0\r\n", 3);
        std::vector<std::string> lines;
        for (std::size_t from = 0, end = 0; (end = bytes.find(kEnd, from)) != std::string::npos; from = end + 3) {
            lines.push_back(bytes.substr(from, end - from));
        }
        return lines;
    }

private:
    static SClientInfo& Info() { return const_cast<SClientInfo&>(GetClientInfo()); }
    TempInstallRoot m_root;
};
