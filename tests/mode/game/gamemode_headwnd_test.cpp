/*
 * Checks the windows a game mode hangs on its actors and the packing of guild emblem files. Making
 * a window stores its serial in the actor, and that stored serial then blocks a second one. Emblem
 * serials also go into a list in the mode, through which later notices reach the windows by way of
 * the host. The packing test stands apart from the actor fixture: it sets up the guild manager and
 * an install folder of its own and compares the bytes produced.
 */
#include "actorworldpacketfixture.h"
#include "appbase/clientinfo.h"
#include "gamedata/guildmgr.h"
#include "mode/game/gamemode.h"
#include "state/clientstate.h"
#include "support/tempinstallroot.h"
#include "ui/controls/uiemblemwnd.h"
#include "ui/controls/uiworddisplaywnd.h"
#include "ui/window/uiwindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// A window that keeps the messages it is sent.
class HeadWndProbe final : public UIWindow {
public:
    // Only the message number and the first value are kept, as "message value1"; the sender and
    // the other values are dropped.
    std::intptr_t SendMsg(UIWindow*, int message, std::intptr_t value1, std::intptr_t, std::intptr_t,
        std::intptr_t) override
    {
        received.push_back(std::to_string(message) + " " + std::to_string(value1));
        return 0;
    }
    std::vector<std::string> received;
};

class HeadWndTest : public ActorWorldPacketFixture {
protected:
    void TearDown() override
    {
        // The client info outlives a single test and is handed out as const, hence the cast.
        // Without this reset, a privileged list set here would still decide visibility in later
        // tests.
        const_cast<SClientInfo&>(GetClientInfo()).privilegedAids.clear();
        ActorWorldPacketFixture::TearDown();
    }
    static void SetPrivileged(std::vector<std::uint32_t> aids)
    {
        const_cast<SClientInfo&>(GetClientInfo()).privilegedAids = std::move(aids);
    }
};

} // namespace

TEST_F(HeadWndTest, EmblemAndWordWindowsAreMadeOnceAndKeptInTheActor)
{
    CRecordingGameActor& actor = *actors[0];
    EXPECT_EQ(mode->MakeEmblemWnd(&actor, 0), 0u) << "no guild, no emblem";
    EXPECT_EQ(actor.m_emblemWnd, 0u);
    const std::uint32_t emblem = mode->MakeEmblemWnd(&actor, 7);
    ASSERT_NE(emblem, 0u);
    EXPECT_EQ(actor.m_emblemWnd, emblem);
    EXPECT_EQ(mode->EmblemWindows(), std::vector<std::uint32_t> { emblem });
    const auto* window = dynamic_cast<UIEmblemWnd*>(host.FindWindowBySerial(emblem));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetActorId(), static_cast<int>(kActorWorldMemberId));
    EXPECT_EQ(window->GetGuildId(), 7);
    // A refused call returns 0, not the serial of the window already there, so callers must read
    // the actor's field for that.
    EXPECT_EQ(mode->MakeEmblemWnd(&actor, 7), 0u) << "the first window stays";
    EXPECT_EQ(mode->MakeEmblemWnd(nullptr, 7), 0u);

    const std::uint32_t word = mode->MakeWordDisplayWnd(actor);
    ASSERT_NE(word, 0u);
    EXPECT_EQ(actor.m_wordWnd, word);
    EXPECT_NE(dynamic_cast<UIWordDisplayWnd*>(host.FindWindowBySerial(word)), nullptr);
    EXPECT_EQ(mode->MakeWordDisplayWnd(actor), 0u);
    // The exact log also proves that the refused calls above added no window to the host.
    EXPECT_EQ(host.log,
        (std::vector<std::string> {
            "add window " + std::to_string(emblem) + " under all", "add window " + std::to_string(word) + " on top" }));
}

TEST_F(HeadWndTest, HiddenActorsGetNoWindowUnlessTheOwnAccountIsPrivileged)
{
    struct SCase {
        const char* what;
        std::int32_t option;
        std::vector<std::uint32_t> privileged;
        bool made;
    };
    // Bits 0x2, 0x4 and 0x40 each hide the actor, while 0x8 does not. Privilege on the own account
    // lifts that: option 0x2 gives no window with an empty list, but one with the own id listed.
    // It does not help when the actor itself is listed, as the last row shows.
    const SCase cases[] = {
        { "plain", 0, {}, true },
        { "option bit 1", 0x2, {}, false },
        { "option bit 2", 0x4, {}, false },
        { "option bit 6", 0x40, {}, false },
        { "option bit 3", 0x8, {}, true },
        { "hidden, seen by a privileged account", 0x2, { kActorWorldOwnId }, true },
        { "a privileged actor", 0, { kActorWorldStrangerId }, false },
        { "a privileged actor, seen by a privileged account", 0, { kActorWorldOwnId, kActorWorldStrangerId }, false },
    };
    CRecordingGameActor& actor = *actors[2];
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A serial left from an earlier row would make both calls return 0, so hidden rows would
        // pass for the wrong reason and the 0x8 row would fail.
        actor.m_emblemWnd = 0;
        actor.m_wordWnd = 0;
        actor.m_option = c.option;
        SetPrivileged(c.privileged);
        EXPECT_EQ(mode->MakeEmblemWnd(&actor, 3) != 0, c.made);
        EXPECT_EQ(mode->MakeWordDisplayWnd(actor) != 0, c.made);
    }
}

TEST_F(HeadWndTest, AStoredEmblemReachesTheListedWindowsThatStillExist)
{
    // The host owns the windows and these are bare pointers, so the second one must not be used
    // once its window is erased.
    std::vector<HeadWndProbe*> probes;
    for (int i = 0; i < 3; ++i) {
        auto probe = std::make_unique<HeadWndProbe>();
        probes.push_back(probe.get());
        mode->AddEmblemWnd(host.AddMadeWindow(std::move(probe), true));
    }
    const std::uint32_t gone = probes[1]->GetSerial();
    // Erasing straight from the host leaves the serial in the mode's list, which is the stale
    // entry the notice has to cope with.
    std::erase_if(host.madeWindows, [gone](const std::unique_ptr<UIWindow>& w) { return w->GetSerial() == gone; });

    mode->NotifyEmblemWindows(42);
    EXPECT_EQ(probes[0]->received, std::vector<std::string> { "60 42" });
    EXPECT_EQ(probes[2]->received, std::vector<std::string> { "60 42" });
    // Notifying also drops the serial that no longer resolves and keeps the others in order.
    EXPECT_EQ(mode->EmblemWindows(), (std::vector<std::uint32_t> { probes[0]->GetSerial(), probes[2]->GetSerial() }));
}

TEST(GuildEmblemPacking, OneBlockPerGuildAndRecordingWithinTheEmblemLimit)
{
    TempInstallRoot root;
    ASSERT_TRUE(CGuildMgr::CreateInstance());
    const auto write = [&root](int guildId, int version, const std::string& bytes) {
        g_GuildMgr->SetEmblemVersion(guildId, version);
        root.WriteFile(
            std::string(CGuildMgr::kEmblemFolder) + "/" + CGuildMgr::MakeEmblemFileName(guildId, version), bytes);
    };
    write(5, 3, "EMB");
    // One byte over the limit for guild 7 and exactly the limit for guild 8, to pin down both
    // sides of the comparison.
    write(7, 1, std::string(CGuildMgr::kEmblemBufferBytes + 1, 'x'));
    write(8, 1, std::string(CGuildMgr::kEmblemBufferBytes, 'x'));
    g_GuildMgr->SetEmblemVersion(6, 2); // no file

    std::vector<std::uint8_t> out;
    std::vector<std::string> packed;
    ASSERT_TRUE(CGameMode::PackGuildEmblemFile(out, packed, 5));
    const std::string name = CGuildMgr::MakeEmblemFileName(5, 3);
    // A block is the name's length in four bytes, lowest first, then the name without a
    // terminator, then the file's bytes.
    std::vector<std::uint8_t> expected { static_cast<std::uint8_t>(name.size()), 0, 0, 0 };
    expected.insert(expected.end(), name.begin(), name.end());
    expected.insert(expected.end(), { 'E', 'M', 'B' });
    EXPECT_EQ(out, expected);
    EXPECT_EQ(packed, std::vector<std::string> { name });

    // Guild 5 is already in the packed list, 0 and -1 are no guild ids, 6 has a version but no
    // file, 7 is too large and 9 has no version set.
    for (const int guildId : { 5, 0, -1, 6, 7, 9 }) {
        SCOPED_TRACE(guildId);
        EXPECT_FALSE(CGameMode::PackGuildEmblemFile(out, packed, guildId));
        EXPECT_EQ(out, expected) << "untouched";
    }
    EXPECT_TRUE(CGameMode::PackGuildEmblemFile(out, packed, 8)) << "exactly the limit";
    // The size counts guild 8's block alone: a successful call replaces the output instead of
    // appending to guild 5's block.
    EXPECT_EQ(out.size(), 4 + CGuildMgr::MakeEmblemFileName(8, 1).size() + CGuildMgr::kEmblemBufferBytes);
    CGuildMgr::DestroyInstance();
}
