#include "3dlib/actres.h"
#include "3dlib/sprres.h"
#include "actor/pc.h"
#include "appbase/framepacer.h"
#include "gamemodepacketfixture.h"
#include "mode/game/actorfactory.h"
#include "platform/msgbox.h"
#include "resource/errorbox.h"
#include "resource/resmgr.h"
#include "support/bytewriter.h"
#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<std::string> s_chat;

// A standing actor of the newest era (0x09FF) with a 6-byte name: object type, id, job.
std::vector<std::uint8_t> StandingPacket(std::uint8_t type, std::uint32_t actorId, std::uint16_t job)
{
    std::vector<std::uint8_t> p(84 + 6, 'n');
    std::fill(p.begin(), p.begin() + 84, 0);
    PatchLeU16(p, 0, 0x09FF);
    PatchLeU16(p, 2, static_cast<std::uint16_t>(p.size()));
    p[4] = type;
    PatchLeU32(p, 5, actorId);
    PatchLeU32(p, 9, actorId + 1);
    PatchLeU16(p, 23, job);
    return p;
}

// The game mode on an install without a single sprite or action file, with the actor classes
// of the program and the data readers' boxes going to the message boxes as the program has
// them; the resource manager's chat lines recorded.
class MissingDataFrameTest : public GameModePacketFixture {
protected:
    void SetUp() override
    {
        GameModePacketFixture::SetUp();
        s_chat.clear();
        CResMgr& resources = InstanceCResMgr();
        resources.RegisterType("spr", "data\\sprite\\", PrototypeOf<CSprRes>());
        resources.RegisterType("act", "data\\sprite\\", PrototypeOf<CActRes>());
        resources.UnloadAll();
        resources.ErrorSink().SetChatLine([](const std::string& text, std::uint32_t) { s_chat.push_back(text); });
        SetErrorBox([](const std::string& text) { plat::ShowMessageBox(text, "Error", {}); });
        SetActorFactory({ [] { return std::make_unique<CPc>(); }, &CGameMode::MakeNpcActor });
        mode->SetWorld(std::make_unique<CWorld>());
        ResetFrameClock(); // one logic step a frame
    }
    void TearDown() override
    {
        SetActorFactory({});
        mode.reset();
        SetErrorBox(nullptr);
        CResMgr& resources = InstanceCResMgr();
        resources.SetQuietLoads(false);
        resources.ErrorSink().SetChatLine(nullptr);
        resources.UnloadAll();
        GameModePacketFixture::TearDown();
    }
    // 40 player characters and 40 monsters of ten jobs each, ids from `firstId`.
    void InjectCrowd(std::uint32_t firstId)
    {
        for (std::uint32_t i = 0; i < 80; ++i) {
            const bool player = i < 40;
            const auto job = static_cast<std::uint16_t>(player ? i % 10 : 1002 + i % 10);
            ASSERT_TRUE(host.connection.InjectReceived(StandingPacket(player ? 0 : 5, firstId + i, job)));
        }
    }
    // The full names the manager reported, each as often as it was reported.
    static std::vector<std::string> ReportedNames()
    {
        std::vector<std::string> names;
        for (std::size_t i = 0; i + 2 < s_chat.size(); i += 3) {
            EXPECT_EQ(s_chat[i], "Resource File Loading fail");
            names.push_back(s_chat[i + 2]);
        }
        return names;
    }

    TempInstallRoot root;
    RecordingMessageSink boxes;
    ScopedMessageSink boxScope { boxes };
};

} // namespace

TEST_F(MissingDataFrameTest, AppearancesNamingMissingSpritesOpenNoBoxAndAreReportedOncePerName)
{
    InstanceCResMgr().SetQuietLoads(true);
    testing::internal::CaptureStderr();
    InjectCrowd(100000);
    mode->OnUpdate();
    EXPECT_EQ(host.connection.ReceiveQueue().GetSize(), 0u);
    EXPECT_EQ(mode->World()->Actors().size(), 80u) << "the actors go on without their files";
    const std::vector<std::string> first = ReportedNames();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), first.size());

    // The same looks again: nothing new to report.
    InjectCrowd(200000);
    mode->OnUpdate();
    mode->OnUpdate();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReportedNames(), first);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(boxes.BarredBoxes().empty()) << "quiet loads ask for no box at all";
    for (const std::string& name : first) {
        const std::string line = "Resource File Loading fail: " + name;
        std::size_t count = 0;
        for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) {
            ++count;
        }
        EXPECT_EQ(count, 1u) << name;
    }
}

TEST_F(MissingDataFrameTest, ABoxAskedForInsideAFrameIsNotOpened)
{
    // Even a load that would box (start-up's rule) opens none inside the frame, and the frame
    // ends with every packet taken.
    testing::internal::CaptureStderr();
    InjectCrowd(100000);
    mode->Packets().SetHandler(0x0187, [](const CPacketView&) { plat::ShowMessageBox("from a handler", "Error", {}); });
    ASSERT_TRUE(host.connection.InjectReceived(std::vector<std::uint8_t> { 0x87, 0x01, 1, 2, 3, 4 }));
    mode->OnUpdate();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(host.connection.ReceiveQueue().GetSize(), 0u);
    EXPECT_EQ(mode->World()->Actors().size(), 80u);
    EXPECT_TRUE(boxes.Boxes().empty());
    const std::vector<RecordingMessageSink::Box> barred = boxes.BarredBoxes();
    EXPECT_TRUE(std::any_of(barred.begin(), barred.end(), [](const auto& box) { return box.text == "from a handler"; }));
    EXPECT_NE(log.find("Error: Spr :: Cannot find File : "), std::string::npos);
    EXPECT_NE(log.find("Error: from a handler"), std::string::npos);
}
