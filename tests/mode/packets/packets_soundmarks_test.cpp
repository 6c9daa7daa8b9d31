/*
 * Feeds hand-built packets to the game mode and compares what they leave behind: lines in the fake
 * host's log, fields of the mode, global client state and the wave requests that a replaced sound
 * callback records. The first fixture turns those records into plain strings, so a whole sequence
 * can be compared at once and a failure shows what differed. A second fixture enters a small map
 * and puts its packets through the connection, since cell changes need real map attributes. Party
 * settings and the quit hook are global, so they are put back after use.
 */
#include "actorworldpacketfixture.h"
#include "appbase/appstate.h"
#include "appbase/soundmgr.h"
#include "appmode/modemgr.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/serverlistlimits.h"
#include "gamemodemapfixture.h"
#include "net/packetlengthtable.h"
#include "support/bytewriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Lives at file scope because the quit hooks below are lambdas without captures and can reach
// nothing that belongs to the fixture.
bool g_soundMarkQuitSaves = false;

class SoundMarkPacketsTest : public ActorWorldPacketFixture {
protected:
    void SetUp() override
    {
        ActorWorldPacketFixture::SetUp();
        // Replaces the mode's sound output with a recorder, so no audio is needed. A record reads
        // "name x y z maxDistance minDistance"; the casts to int drop any fraction, which is why
        // the tests use whole coordinates.
        mode->playSkillWave = [this](const SWaveRequest& request) {
            waves.push_back(std::string(request.waveName) + " " + std::to_string(int(request.x)) + " "
                + std::to_string(int(request.y)) + " " + std::to_string(int(request.z)) + " "
                + std::to_string(request.maxDistance) + " " + std::to_string(request.minDistance));
        };
    }
    void TearDown() override
    {
        // The settings are global and outlive the fixture, so a value stored by the party test
        // would otherwise still be there for the next test.
        g_clientState.m_partySettings = {};
        ActorWorldPacketFixture::TearDown();
    }
    void Sound(const char* name, std::uint8_t action, std::int32_t interval, std::uint32_t actorId)
    {
        // The fields add up to 35 bytes: 2 for the id, 24 for the name, 1 for the action, 4 for
        // the interval and 4 for the actor. The framing test at the end expects the same 35.
        Deliver(ByteWriter().U16(0x01D3).Fixed(name, 24).U8(action).I32(interval).U32(actorId).Data());
    }
    // Gives the repeating sounds as "name interval" in the order in which the mode holds them, so
    // the tests check both membership and order.
    std::vector<std::string> TimedSounds() const
    {
        std::vector<std::string> sounds;
        for (const STimedSound& sound : mode->TimedSounds()) {
            sounds.push_back(sound.waveName + " " + std::to_string(sound.intervalMs));
        }
        return sounds;
    }
    std::vector<std::string> SecondChat() const
    {
        std::vector<std::string> lines;
        for (const std::string& line : host.log) {
            // Searching backwards from position 0 can match at the very start alone, which makes
            // this a prefix test.
            if (line.rfind("second chat ", 0) == 0) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    std::vector<std::string> waves;
};

TEST_F(SoundMarkPacketsTest, ScriptSoundsPlayRepeatAndStopByName)
{
    player->m_pos = { 10, 0, 20 };
    actors[0]->m_pos = { 4, 3, 5 };
    // With action 0 the sound plays once, placed by the player's position less the actor's: 10 - 4
    // = 6 and 20 - 5 = 15, while the height stays 0 although the actor stands at 3. Id 4242
    // belongs to no actor, and the sound then plays at 0 0 0 instead of being dropped.
    Sound("bell.wav", 0, 0, kActorWorldMemberId);
    Sound("bell.wav", 0, 0, 4242);
    EXPECT_EQ(waves, (std::vector<std::string> { "bell.wav 6 0 15 250 40", "bell.wav 0 0 0 250 40" }));

    waves.clear();
    // Action 1 plays the sound at once and also keeps it for repeating. The same name may be held
    // twice with different intervals, and a negative interval is kept as 0. The position is 0 0 0
    // even for the member, so the offset seen above does not apply here.
    Sound("rain.wav", 1, 100, 0);
    Sound("rain.wav", 1, 200, 0);
    Sound("wind.wav", 1, -5, kActorWorldMemberId);
    EXPECT_EQ(waves,
        (std::vector<std::string> { "rain.wav 0 0 0 250 40", "rain.wav 0 0 0 250 40", "wind.wav 0 0 0 250 40" }));
    EXPECT_EQ(TimedSounds(), (std::vector<std::string> { "rain.wav 100", "rain.wav 200", "wind.wav 0" }));

    // Three packets take away one entry. The name must match in case, or "RAIN.wav" would have
    // removed a second one; a stop takes the oldest match, leaving the 200 entry; and the unknown
    // action 7 changes nothing.
    Sound("RAIN.wav", 2, 0, 0);
    Sound("rain.wav", 2, 0, 0);
    Sound("rain.wav", 7, 0, 0);
    EXPECT_EQ(TimedSounds(), (std::vector<std::string> { "rain.wav 200", "wind.wav 0" }));
}

// A script that never stops its sounds keeps only the newest ones repeating.
TEST_F(SoundMarkPacketsTest, RepeatingSoundsPastTheBoundDropTheOldest)
{
    // The loop includes the bound itself and so sends one sound too many: s0 is pushed out, s1
    // becomes the front and the last one sent is at the back.
    for (std::size_t n = 0; n <= kMaxTimedSounds; ++n) {
        Sound(("s" + std::to_string(n) + ".wav").c_str(), 1, 1000, 0);
    }
    const std::vector<std::string> kept = TimedSounds();
    ASSERT_EQ(kept.size(), kMaxTimedSounds);
    EXPECT_EQ(kept.front(), "s1.wav 1000");
    EXPECT_EQ(kept.back(), "s" + std::to_string(kMaxTimedSounds) + ".wav 1000");
}

TEST_F(SoundMarkPacketsTest, CutInImagesShowAndClose)
{
    // The picture name is stored in lower case and keeps an extension it already has.
    Deliver(ByteWriter().U16(0x01B3).Fixed("Face.PNG", 64).U8(2).Data());
    EXPECT_EQ(mode->illustName, "face.png");
    EXPECT_EQ(mode->illustPos, 2);
    // This older form has a name field of 16 bytes, which 15 letters and a terminator fill
    // exactly. A name without an extension gets ".bmp".
    Deliver(ByteWriter().U16(0x0145).Fixed("npc01_face_long", 16).U8(0).Data());
    EXPECT_EQ(mode->illustName, "npc01_face_long.bmp");
    EXPECT_EQ(mode->illustPos, 0);

    host.existingWindows.insert(78);
    host.log.clear();
    // Position 255 means close: it is stored as -1 and window 78 is deleted. The window is
    // registered with the host first so that there is something to delete.
    Deliver(ByteWriter().U16(0x01B3).Fixed("face", 64).U8(255).Data());
    EXPECT_EQ(mode->illustPos, -1);
    EXPECT_EQ(host.Count("delete 78"), 1);

    // A close needs no picture: a name that could not become a path does not stop it.
    Deliver(ByteWriter().U16(0x01B3).Fixed("Face.PNG", 64).U8(2).Data());
    host.log.clear();
    // Both names hold a path separator. The close still goes through for each, giving two
    // deletions, and the picture name from the packet before stays as it was.
    for (const char* name : { "..\\x", "dir/x.bmp" }) {
        Deliver(ByteWriter().U16(0x01B3).Fixed(name, 64).U8(255).Data());
        EXPECT_EQ(mode->illustPos, -1) << name;
        EXPECT_EQ(mode->illustName, "face.png") << name;
    }
    EXPECT_EQ(host.Count("delete 78"), 2);
}

TEST_F(SoundMarkPacketsTest, NumberInputOpensOnlyForAnActorInView)
{
    // No actor has id 4242, so window 56 must not be made. The stranger is in view but not in the
    // party, which shows that being in view is enough; the new window then gets message 28.
    Deliver(ByteWriter().U16(0x0142).U32(4242).Data());
    EXPECT_EQ(host.Count("make 56"), 0);
    Deliver(ByteWriter().U16(0x0142).U32(kActorWorldStrangerId).Data());
    EXPECT_EQ(host.Count("make 56"), 1);
    EXPECT_EQ(host.Count("window 56 msg 28"), 1);
}

TEST_F(SoundMarkPacketsTest, MinimapMarksAreSetAndRemovedById)
{
    // Kind and id are the two fields under test; the position, the colour value and the first
    // number are the same for each mark.
    const auto mark = [this](std::int32_t kind, std::uint8_t id) {
        Deliver(ByteWriter().U16(0x0144).U32(1).I32(kind).I32(30).I32(40).U8(id).U32(0x00123456).Data());
    };
    // Kinds 1 and 0 add marks 7 and 8, and kind 3 for the known id 7 leaves the count at two. Kind
    // 2 then removes mark 7, while the same kind for id 9, which was never set, does nothing, so
    // one mark is left.
    mark(1, 7);
    mark(0, 8);
    mark(3, 7);
    EXPECT_EQ(mode->BlinkMarkCount(), 2u);
    mark(2, 7);
    mark(2, 9);
    EXPECT_EQ(mode->BlinkMarkCount(), 1u);
}

TEST_F(SoundMarkPacketsTest, PartyExperienceSettingIsStoredAndAnnounced)
{
    const auto line = [](const std::string& text) { return "chat 00FFFF kind 11 " + text; };
    // Settings 0 and 1 share this opening and differ in the last word; setting 2 is built from a
    // format text of its own.
    const std::string head = std::string(GetMsgString(291)) + " - " + GetMsgString(292) + " : ";
    struct Case {
        std::int32_t setting;
        std::vector<std::string> lines;
    };
    // The unknown setting 5 prints no line, yet it is still stored and announced to both the
    // window manager and window 53.
    const Case cases[] = {
        { 0, { line(head + GetMsgString(287)) } },
        { 1, { line(head + GetMsgString(288)) } },
        { 2, { line(FormatMsg(373, GetMsgString(292), GetMsgString(288))) } },
        { 5, {} },
    };
    // Window 53 has to exist for its message to show in the log.
    host.existingWindows.insert(53);
    for (const Case& c : cases) {
        host.log.clear();
        Deliver(ByteWriter().U16(0x0101).I32(c.setting).Data());
        EXPECT_EQ(g_clientState.m_partySettings[0], c.setting);
        EXPECT_EQ(host.Count("manager msg 3"), 1) << c.setting;
        EXPECT_EQ(host.Count("window 53 msg 60"), 1) << c.setting;
        EXPECT_EQ(Chat(), c.lines) << c.setting;
    }
}

// Answer 1 refuses the quit: a line is printed and the save hook stays untouched. Answer 0 runs in
// a child process, where failed expectations would be lost to the parent; the child therefore
// turns them into exit code 1, and the parent accepts 0 alone. The child sets the hook again
// because the parent has just cleared it.
TEST_F(SoundMarkPacketsTest, QuitAnswers)
{
    SetQuitSaveHook([](bool) { g_soundMarkQuitSaves = true; });
    Deliver(ByteWriter().U16(0x018B).I16(1).Data());
    EXPECT_EQ(Chat(), (std::vector<std::string> { "chat 0000FF kind 0 " + std::string(GetMsgString(502)) }));
    EXPECT_FALSE(g_soundMarkQuitSaves);
    SetQuitSaveHook(nullptr);
    // The quit stops the program's mode manager, so it runs apart.
    EXPECT_EXIT(
        {
            SetQuitSaveHook([](bool) { g_soundMarkQuitSaves = true; });
            Deliver(ByteWriter().U16(0x018B).I16(0).Data());
            EXPECT_TRUE(g_soundMarkQuitSaves);
            EXPECT_FALSE(g_modeMgr.IsRunning());
            std::exit(HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(SoundMarkPacketsTest, NoticesAndPointAnswersPrintTheirLines)
{
    // Codes 0 and 2 of the first notice print the same text to the main chat and to the second
    // one; the expected pair lists the main chat first.
    const auto both = [](const std::string& colour, int msg) {
        return std::vector<std::string> { "chat " + colour + " kind 0 " + GetMsgString(msg),
            "second chat " + colour + " " + GetMsgString(msg) };
    };
    // Starts as pending so that a wrong reset would show: codes 0, 2 and 9 must leave it at 1, and
    // code 3 must clear it.
    mode->itemUsePending = 1;
    for (const std::int16_t code : { 0, 2, 9 }) {
        host.log.clear();
        Deliver(ByteWriter().U16(0x0189).I16(code).Data());
        // The two chats are gathered separately and joined, so the comparison does not depend on
        // which of them was written first.
        std::vector<std::string> lines = Chat();
        const std::vector<std::string> second = SecondChat();
        lines.insert(lines.end(), second.begin(), second.end());
        EXPECT_EQ(lines, code == 0 ? both("0000FF", 500) : code == 2 ? both("FFFF00", 1334) : std::vector<std::string> {});
    }
    EXPECT_EQ(mode->itemUsePending, 1);
    Deliver(ByteWriter().U16(0x0189).I16(3).Data());
    EXPECT_EQ(mode->itemUsePending, 0);

    struct Case {
        std::int32_t result;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        { 0, { "chat FFFF00 kind 0 " + std::string(GetMsgString(854)) } },
        { 3, { "chat 00FFFF kind 0 " + std::string(GetMsgString(830)) } },
        { 4, { "chat 00FFFF kind 0 " + std::string(GetMsgString(833)) } },
        { 1, {} },
    };
    // Result 1 has no line, and an empty list proves that nothing was printed rather than that the
    // wrong text was.
    for (const Case& c : cases) {
        host.log.clear();
        Deliver(ByteWriter().U16(0x014A).I32(c.result).Data());
        EXPECT_EQ(Chat(), c.lines) << c.result;
    }
    host.log.clear();
    // The two packets differ in their flag byte alone, and together they may print one line.
    Deliver(ByteWriter().U16(0x014B).U8(1).Fixed("Ann", 24).Data());
    Deliver(ByteWriter().U16(0x014B).U8(0).Fixed("Ann", 24).Data());
    EXPECT_EQ(Chat(), (std::vector<std::string> { "chat FFFF00 kind 0 " + FormatMsg(387, "Ann") }));
}

TEST_F(SoundMarkPacketsTest, AShortcutSetReachesTheShortcutBar)
{
    host.existingWindows.insert(36);
    // Set 2 stores nothing; the bar still hears of it.
    Deliver(ByteWriter().U16(0x0B20).I8(1).U16(2).Zeros(266).Data());
    EXPECT_EQ(host.Count("window 36 msg 143"), 1);
}

TEST_F(SoundMarkPacketsTest, EveryPacketIsFramedAsItsHandlerReadsIt)
{
    // Each length is the sum of the fields that the packets above write, for example 2 + 64 + 1 =
    // 67 for 0x01B3. A wrong length would make the reader cut the stream in the wrong place, so
    // packets after it would be misread as well.
    const std::pair<std::uint16_t, int> rows[] = { { 0x01D3, 35 }, { 0x01B3, 67 }, { 0x0145, 19 }, { 0x0142, 6 },
        { 0x0144, 23 }, { 0x0192, 24 }, { 0x0101, 6 }, { 0x018B, 4 }, { 0x0B20, 271 }, { 0x0189, 4 },
        { 0x014A, 6 }, { 0x014B, 27 } };
    for (const auto& [id, length] : rows) {
        EXPECT_EQ(CPacketLengthTable::GetInfo(id), (SPacketInfo { 1, length })) << id;
        EXPECT_EQ(mode->Packets().SlotOf(id), CGamePacketPump::ESlot::Handler) << id;
    }
}

using SoundMarkCellTest = GameModeMapFixture;

TEST_F(SoundMarkCellTest, ACellChangeInsideTheMapSetsItsTypeAndOutsideIsIgnored)
{
    EnterMap({ "....", "....", "...." }, 1, 1);
    // Goes through the connection and the mode's own packet loop instead of the direct delivery
    // used above. A failed ASSERT_TRUE leaves this lambda alone, not the test.
    const auto change = [this](std::int16_t x, std::int16_t y, std::int16_t type) {
        ASSERT_TRUE(host.connection.InjectReceived(
            ByteWriter().U16(0x0192).I16(x).I16(y).I16(type).Fixed("raduveri.gat", 16).Data()));
        mode->ProcessPackets();
    };
    // Cell (3, 2) is the last one of the map, 4 wide and 3 high. The next three changes each step
    // just outside one edge: right, bottom and left.
    change(3, 2, 5);
    change(4, 0, 1);
    change(0, 3, 1);
    change(-1, 0, 1);
    const C3dAttr* attr = mode->World()->Attr();
    ASSERT_NE(attr, nullptr);
    // Looks at all 12 cells, because an unchecked coordinate could land on a neighbour: in a
    // row-by-row array, x 4 in row 0 has index 4, which is cell (0, 1).
    for (std::int32_t y = 0; y < 3; ++y) {
        for (std::int32_t x = 0; x < 4; ++x) {
            EXPECT_EQ(attr->GetCell(x, y)->type, x == 3 && y == 2 ? 5 : 0) << x << " " << y;
        }
    }
}

} // namespace
