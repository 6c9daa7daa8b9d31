#pragma once

#include "gamedata/msgstringtable.h"
#include "itempacketfixture.h"
#include "support/numberedmsgtable.h"
#include "support/tempinstallroot.h"

#include <optional>
#include <string>

// The item packet fixture with a message table whose texts read "m<id>", for the handlers of
// content windows and notices whose lines and boxes are message texts.
class ContentPacketFixture : public ItemPacketFixture {
protected:
    void SetUp() override
    {
        ItemPacketFixture::SetUp();
        root.emplace();
        LoadNumberedMsgTable(*root);
    }
    void TearDown() override
    {
        root.reset();
        LoadMsgStringTable();
        ItemPacketFixture::TearDown();
    }
    // The host counts the window as open; `object` answers its typed calls (none: no object).
    void Open(int id, UIWindow* object = nullptr)
    {
        host.existingWindows.insert(id);
        if (object) {
            host.windowObjects[id] = object;
        }
    }
    static std::string Line(int msg, const char* colour = "0000FF") { return Chat(colour, "m" + std::to_string(msg)); }
    static std::string Chat(const char* colour, const std::string& text)
    {
        return std::string("chat ") + colour + " kind 0 " + text;
    }
    static std::string Box(int msg) { return "box 메시지 280x120 m" + std::to_string(msg); }

    std::optional<TempInstallRoot> root;
};
