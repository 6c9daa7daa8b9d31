/*
 * Runs chat commands by their numbers against a mode that has a small map, an own character and a
 * camera, and compares the packets and chat lines that reach the host's log. Run empties the log
 * before a command, so Sent sees that command's packets alone. Character pose, angle and clock are
 * set by hand, since the expected bytes depend on them. The sit and stand test has a fixture of
 * its own, because it needs a real CPlayer on the map.
 */
#include "gamemodemapfixture.h"

#include "actor/player.h"

#include "appbase/clientinfo.h"
#include "mode/game/cellgeometry.h"
#include "state/clientstatehooks.h"
#include "world/view.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

const std::vector<std::string_view> kLocalCmdMap = {
    "......",
    "......",
    "......",
    "......",
};

// The own character and camera on a small map; the packets are read from the host's log.
class GameModeLocalCommandMapTest : public GameModeMapFixture {
protected:
    void SetUp() override
    {
        GameModeMapFixture::SetUp();
        EnterMap(kLocalCmdMap, 2, 1);
    }
    void Run(int id, std::array<std::string, 3> args = {})
    {
        host.log.clear();
        mode->ExecuteChatCommand(id, &args);
    }
    std::vector<std::string> Sent() const
    {
        std::vector<std::string> sent;
        for (const std::string& line : host.log) {
            if (line.starts_with("send ")) {
                sent.push_back(line.substr(5));
            }
        }
        return sent;
    }
    static std::string Hex4(float value)
    {
        // The float's bits go out low byte first: 300.0f is 0x43960000 and reads "00 00 96 43".
        const auto bits = std::bit_cast<std::uint32_t>(value);
        char text[16];
        std::snprintf(text, sizeof text, "%02X %02X %02X %02X", bits & 0xFF, (bits >> 8) & 0xFF, (bits >> 16) & 0xFF,
            bits >> 24);
        return text;
    }
};

TEST_F(GameModeLocalCommandMapTest, TurningStoresTheAngleAndSendsItsDirection)
{
    for (const int id : { 109, 110 }) {
        player->m_dirAngle = 90.0f;
        // Read before the command runs, because the command overwrites the angle from which the
        // expected value is worked out.
        const int view = player->GetViewDirection(90.0f);
        // Command 109 adds an eighth turn and 110 takes one off. With a view direction of 2 the
        // base is 270, giving 315 or 225; with 0 the base is 360, so 405 wraps to 45.
        int want = (8 - view) * 45 + (id == 109 ? 45 : -45);
        want = want >= 360 ? want - 360 : want < 0 ? want + 360 : want;
        Run(id);
        EXPECT_EQ(player->m_dirAngle, static_cast<float>(want)) << id;
        char packet[32];
        std::snprintf(packet, sizeof packet, "61 03 00 00 %02X", DirectionFromAngle(static_cast<float>(want)));
        EXPECT_EQ(Sent(), std::vector<std::string> { packet }) << id;
    }
}

TEST_F(GameModeLocalCommandMapTest, SixSeatedHeadShakesWithinTwoToThreeSecondsSendTheRequestOnce)
{
    player->m_actionKind = 6;
    player->m_dirAngle = 0.0f;
    // Six shakes have five gaps between the first and the last: 400 ms makes 2,000 ms and counts
    // as a round, 250 ms makes only 1,250 ms and is too quick.
    const auto shakes = [this](std::uint32_t gapMs) {
        int requests = 0;
        for (int i = 0; i < 6; ++i) {
            Run(108);
            for (const std::string& packet : Sent()) {
                requests += packet == "E7 01" ? 1 : 0;
            }
            clock.AdvanceMs(gapMs);
        }
        return requests;
    };
    // The fixture's clock starts at 5 s: the first shakes alone are no full round.
    EXPECT_EQ(shakes(400), 1);
    EXPECT_EQ(mode->headShakeCount, 0u);
    EXPECT_EQ(shakes(250), 0);

    // Standing, the head turns but nothing is counted.
    player->m_actionKind = 0;
    // Drops whatever the too quick round left in the counter, so the zero checked below shows that
    // standing shakes add nothing.
    mode->headShakeCount = 0;
    EXPECT_EQ(shakes(400), 0);
    EXPECT_EQ(mode->headShakeCount, 0u);
}

TEST_F(GameModeLocalCommandMapTest, PositionPrintsTheMapAndCellOnBothBoxes)
{
    // The display names are kept by world file name, as the map-information table keeps them.
    const SClientStateHooks saved = ClientStateHooks();
    // The hooks are shared by the whole program, so the test changes a copy and puts the saved set
    // back at the end. The lookup gets the name with its ".rsw" ending, while the printed line
    // leaves the ending off.
    SClientStateHooks hooks = saved;
    hooks.mapDisplayName = [](std::string_view world) {
        return world == "raduveri.rsw" ? std::string("Raduveri Fields") : std::string("Unknown");
    };
    SetClientStateHooks(hooks);
    const std::string want = "Raduveri Fields(raduveri) : 2, 1";
    Run(9);
    EXPECT_EQ(host.log,
        (std::vector<std::string> { "manager msg 3", "chat 64FFFF " + want, "second chat 64FFFF " + want }));
    // With service type 10 the line for the second chat box is left out.
    const_cast<SClientInfo&>(GetClientInfo()).serviceType = 10;
    Run(9);
    const_cast<SClientInfo&>(GetClientInfo()).serviceType = 0;
    SetClientStateHooks(saved);
    EXPECT_EQ(host.log, (std::vector<std::string> { "manager msg 3", "chat 64FFFF " + want }));
}

// The program's own character, which turns "/sit" and "/stand" into its action request.
class GameModeSitCommandTest : public GameModeLocalCommandMapTest {
protected:
    void SetUp() override
    {
        // Calls the map fixture's SetUp directly and skips the parent's, which would enter the map
        // before the factory is set and leave the own character without the CPlayer behaviour.
        GameModeMapFixture::SetUp();
        SetWorldObjectFactory({ [] { return std::make_unique<CPlayer>(); }, {}, {} });
        EnterMap(kLocalCmdMap, 2, 1);
    }
};

// "/sit" (22) asks to sit down only while the own character stands, "/stand" (21) to stand up
// only while it sits.
TEST_F(GameModeSitCommandTest, SitAndStandAskForTheOtherPoseOnly)
{
    struct SRow {
        int command;
        int actionKind;
        std::vector<std::string> sent;
    };
    // The last byte is the pose asked for, 2 to sit and 3 to stand. Action 0 is standing and 6
    // sitting, so a command for the pose already taken expects no packet.
    const SRow rows[] = {
        { 22, 0, { "37 04 00 00 00 00 02" } },
        { 22, 6, {} },
        { 21, 6, { "37 04 00 00 00 00 03" } },
        { 21, 0, {} },
    };
    for (const SRow& row : rows) {
        ownCharacter->m_actionKind = row.actionKind;
        Run(row.command);
        EXPECT_EQ(Sent(), row.sent) << "command " << row.command << " from action " << row.actionKind;
    }
}

TEST_F(GameModeLocalCommandMapTest, CameraValuesPacket)
{
    // Three plain numbers are taken as distance, yaw and pitch in that order; a name with one
    // number replaces just that value and fills the others from the view.
    Run(226, { "300", "20", "-45" });
    EXPECT_EQ(Sent(),
        std::vector<std::string> { "77 0A 00 " + Hex4(300.0f) + " " + Hex4(20.0f) + " " + Hex4(-45.0f) });
    const CView& view = *mode->View();
    Run(226, { "range", "300" });
    EXPECT_EQ(Sent(),
        std::vector<std::string> { "77 0A 00 " + Hex4(300.0f) + " " + Hex4(view.Yaw()) + " " + Hex4(view.Pitch()) });
    // A value that is no number keeps the view's.
    Run(226, { "latitude", "nan" });
    EXPECT_EQ(Sent(),
        std::vector<std::string> { "77 0A 00 " + Hex4(view.Distance()) + " " + Hex4(view.Yaw()) + " "
            + Hex4(view.Pitch()) });
    // Command 225 sends the same packet with 1 in its third byte and twelve zero bytes in place of
    // the three floats.
    Run(225);
    EXPECT_EQ(Sent(), std::vector<std::string> { "77 0A 01 00 00 00 00 00 00 00 00 00 00 00 00" });
}

} // namespace
