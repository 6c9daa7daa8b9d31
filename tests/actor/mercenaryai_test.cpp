/*
 * Drives the companion AI host through small Lua scripts and checks what comes out: return codes,
 * error boxes, chat lines and packets. A test writes a script under the temporary install root,
 * loads it into a CMercenaryAI and moves the fake clock past the run interval before calling Run.
 * Scripts report back with TraceValue, whose lines land in the chat recorder, while movement and
 * attack requests reach the recorded packet list. Tests of script choice and reloading go through
 * CNpc::OnProcess instead, since the NPC makes and reloads its own host there. Client state and
 * world flags are globals, so the tests depend on their being put back.
 */
#include "actordoubles.h"

#include "actor/aicommand.h"
#include "actor/aiscriptfunctions.h"
#include "actor/aiscriptsandbox.h"
#include "actor/actorpacketsender.h"
#include "actor/mercenaryai.h"
#include "actor/npc.h"

#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "support/ownunits.h"
#include "support/recordingmessagesink.h"
#include "world/world.h"
#include "gamedata/guildinfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

constexpr std::uint32_t kAiOwnAid = 2000001;
// In the packets below this id appears low byte first: 3000 is 0x0BB8, so the bytes are B8 0B 00
// 00.
constexpr std::uint32_t kAiHomunId = 3000;
constexpr std::uint32_t kAiMercId = 3001;

using AiPacket = std::vector<std::uint8_t>;

// The own homunculus and mercenary in a world, the AI files in the install root, recorded
// boxes, chat lines and packets.
class MercenaryAiTest : public ActorWorldFixture {
protected:
    // The base set-up comes first because the actors are added to the world it provides. The
    // companion ids are registered in the own-unit slots, the homunculus in slot 1 and the
    // mercenary in slot 2. Only the homunculus is given a cell, (90, 195), which the distance
    // checks in the Move tests are measured from.
    void SetUp() override
    {
        ActorWorldFixture::SetUp();
        ResetCompanionAiStatics();
        g_clientState.m_accountId = int(kAiOwnAid);
        SetOwnUnits(-1, int(kAiHomunId), int(kAiMercId), -1);
        g_clientState.m_companionAi = {};
        g_clientState.m_hasHomun = true;
        g_clientState.m_hasMerc = true;
        homun = AddActor<TestActor>(int(kAiHomunId));
        homun->m_objectType = 8;
        homun->m_job = 6001;
        PlaceAtCell(*homun, 90, 195);
        merc = AddActor<TestActor>(int(kAiMercId));
        merc->m_objectType = 9;
        merc->m_job = 6020;
        // The bytes are copied out of the span, so a test can compare a packet after the call that
        // sent it has returned. The lambda captures this fixture, which is why TearDown has to
        // unhook it.
        SetActorPacketSender([this](std::span<const std::uint8_t> packet) { sent.emplace_back(packet.begin(), packet.end()); });
    }
    // Undoes the global changes of SetUp, and also m_onHoUserAI, which single tests switch on. The
    // packet sender goes first because it points into this fixture.
    void TearDown() override
    {
        SetActorPacketSender(nullptr);
        SetOwnUnits(-1, -1, -1, -1);
        g_clientState.m_accountId = 0;
        g_clientState.m_companionAi = {};
        g_clientState.m_hasHomun = false;
        g_clientState.m_hasMerc = false;
        g_clientState.m_onHoUserAI = 0;
        ResetCompanionAiStatics();
        ActorWorldFixture::TearDown();
    }

    // Puts the actor in the middle of a cell: cells are 5 units wide and the world origin lies at
    // the corner where cell 50 begins. Cell (90, 195) becomes x = 40 * 5 + 2.5 = 202.5 and z = 145
    // * 5 + 2.5 = 727.5, which GetV(1, id) turns back into 90,195.
    static void PlaceAtCell(CGameActor& actor, int x, int y)
    {
        actor.m_pos = { float(x - 50) * 5 + 2.5f, 0, float(y - 50) * 5 + 2.5f };
    }

    void WriteAi(const std::string& name, std::string_view text) { m_root.WriteFile(name, text); }

    // Loads a script with an "AI" that runs `body` and runs it once for the homunculus.
    int RunScript(CMercenaryAI& host, const std::string& body)
    {
        // The body is wrapped in the function, so a body that parses is not executed by
        // LoadScript; its errors show up in the result of Run.
        WriteAi("AI/AI.lua", "function AI(id)\n" + body + "\nend\n");
        EXPECT_EQ(host.LoadScript("./AI/AI.lua"), 0);
        // Without this step a second call on the same host would fall inside the run interval and
        // the script would be skipped.
        m_clock.AdvanceMs(CMercenaryAI::kRunIntervalMs);
        return host.Run(kAiHomunId);
    }

    std::vector<std::string> ChatTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& line : ActorChatRecorder::s_lines) {
            texts.push_back(line.text);
        }
        return texts;
    }

    // The sink is declared before the scope that refers to it, so it is constructed first and
    // destroyed last.
    RecordingMessageSink boxes;
    ScopedMessageSink boxScope { boxes };
    TestActor* homun = nullptr;
    TestActor* merc = nullptr;
    std::vector<AiPacket> sent;
};

// A null name gives 1 and leaves the loaded state in place, while a script that does not parse and
// a file that does not exist both give 3 and bring up one box each. The caption carries the file
// name without its folder.
TEST_F(MercenaryAiTest, LoadScriptResults)
{
    CMercenaryAI host(0);
    WriteAi("AI/AI.lua", "function AI(id) end");
    EXPECT_EQ(host.LoadScript("./AI/AI.lua"), 0);
    EXPECT_EQ(host.LoadScript(nullptr), 1);
    EXPECT_TRUE(host.HasState());

    WriteAi("AI/AI.lua", "function AI(id");
    EXPECT_EQ(host.LoadScript("./AI/AI.lua"), 3);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "AI.lua error");
    EXPECT_EQ(boxes.Boxes()[0].text.back(), '\n');

    EXPECT_EQ(host.LoadScript("./AI/none.lua"), 3);
    EXPECT_EQ(boxes.Boxes().size(), 2u);
}

// Loading only runs the chunk, so the absent function is not noticed until Run tries to call it.
// That failure returns 1, shows a box and drops the Lua state, after which HasState is false.
TEST_F(MercenaryAiTest, AScriptWithoutAIFailsOnItsFirstRun)
{
    CMercenaryAI host(0);
    WriteAi("AI/AI.lua", "x = 1");
    EXPECT_EQ(host.LoadScript("./AI/AI.lua"), 0);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(host.Run(kAiHomunId), 1);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_FALSE(host.HasState());
}

// After a script error the companion loads its script again and goes on once the error is
// gone; an error already shown for the file as it stands brings up no second box, a changed
// file shows its errors again.
TEST_F(MercenaryAiTest, AFailedScriptIsLoadedAgainAndShowsEachErrorOnceUntilItChanges)
{
    // The script fails before tick 10000 and after tick 30000 and works in between, so moving the
    // clock alone breaks and repairs it while the file stays the same.
    WriteAi("AI/AI.lua",
        "function AI(id) local t = GetTick() if t < 10000 or t > 30000 then error('off') end TraceValue('ran') end");
    // The NPC gets an id of its own and takes over the homunculus slot, so its OnProcess drives
    // the AI instead of a host made by the test.
    auto* npc = static_cast<CNpc*>(m_world->AddActor(std::make_unique<CNpc>()));
    npc->m_gid = int(kAiHomunId + 30);
    SetOwnUnit(1, npc->m_gid);
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            m_clock.AdvanceMs(CMercenaryAI::kRunIntervalMs);
            npc->OnProcess();
        }
    };
    frames(8); // make, load, fail, load again, fail again...
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(ChatTexts().empty());
    m_clock.AdvanceMs(10000);
    frames(3);
    ASSERT_FALSE(ChatTexts().empty());
    EXPECT_EQ(ChatTexts().back(), "ran");
    // This carries the clock past 30000, so the script that just ran fails again. The count stays
    // at one box because the file has not changed since that error was shown.
    m_clock.AdvanceMs(20000);
    frames(4);
    EXPECT_EQ(boxes.Boxes().size(), 1u);

    WriteAi("AI/AI.lua", "function AI(id) error('changed') end");
    frames(4);
    EXPECT_EQ(boxes.Boxes().size(), 2u);
}

// The first Run needs no clock step. The next comes 100 ms later, inside the interval, and is
// skipped; the one at 200 ms is late enough but is held back by the attack motion.
TEST_F(MercenaryAiTest, TheScriptRunsAtMostEvery140MsAndNotDuringAnAttackMotion)
{
    CMercenaryAI host(0);
    WriteAi("AI/AI.lua", "n = 0 function AI(id) n = n + 1 TraceValue('run ' .. n) end");
    ASSERT_EQ(host.LoadScript("./AI/AI.lua"), 0);
    EXPECT_EQ(host.Run(kAiHomunId), 0);
    m_clock.AdvanceMs(100);
    host.Run(kAiHomunId);
    EXPECT_EQ(ChatTexts(), std::vector<std::string> { "run 1" });

    m_clock.AdvanceMs(100);
    homun->m_actionKind = 2;
    homun->m_motionDone = 0;
    host.Run(kAiHomunId);
    EXPECT_EQ(ChatTexts().size(), 1u);
    // The clock does not move between the held call and this one, yet the script runs now, so the
    // held call did not restart the interval. Finishing the motion also puts m_actionKind back to
    // 0.
    homun->m_motionDone = 1;
    host.Run(kAiHomunId);
    EXPECT_EQ(ChatTexts().size(), 2u);
    EXPECT_EQ(homun->m_actionKind, 0);
    EXPECT_EQ(host.Run(999), 0); // no such companion
}

// The first Run with the rest action pending starts the rest motion and skips the script. The hold
// ends only when more than kRestMotionMs has passed: at exactly that age the action is still
// pending, and 1 ms later it is cleared and the homunculus stands.
TEST_F(MercenaryAiTest, APendingRestActionHoldsTheHomunculusThenItStands)
{
    CMercenaryAI host(0);
    WriteAi("AI/AI.lua", "function AI(id) TraceValue('run') end");
    ASSERT_EQ(host.LoadScript("./AI/AI.lua"), 0);
    g_clientState.m_homunInfo.job = 6050;
    g_clientState.m_companionAi.homunPendingAction = CMercenaryAI::kRestAction;
    host.Run(kAiHomunId);
    EXPECT_EQ(homun->m_baseAction, 48);
    EXPECT_TRUE(ChatTexts().empty());
    m_clock.AdvanceMs(CMercenaryAI::kRestMotionMs);
    host.Run(kAiHomunId); // the hold lasts; the script runs meanwhile
    EXPECT_EQ(ChatTexts().size(), 1u);
    EXPECT_EQ(g_clientState.m_companionAi.homunPendingAction, CMercenaryAI::kRestAction);
    m_clock.AdvanceMs(1);
    host.Run(kAiHomunId);
    EXPECT_EQ(g_clientState.m_companionAi.homunPendingAction, 0);
    EXPECT_EQ(homun->m_actionKind, 0);
}

// TraceValue stands outside AI(id) in these scripts, so the line is written when the file is
// loaded and tells which file was chosen. Each new NPC makes its own host and therefore picks its
// script afresh.
TEST_F(MercenaryAiTest, TheUserScriptIsCopiedOnceAndNeverOverwritten)
{
    g_clientState.m_onHoUserAI = 1;
    WriteAi("AI/AI.lua", "TraceValue('stock') function AI(id) end");
    auto* npc = static_cast<CNpc*>(m_world->AddActor(std::make_unique<CNpc>()));
    npc->m_gid = int(kAiHomunId + 10);
    SetOwnUnit(1, npc->m_gid);
    npc->OnProcess();
    EXPECT_TRUE(ChatTexts().empty()) << "the first frame makes the host; the script loads on the next";
    npc->OnProcess();
    EXPECT_EQ(ChatTexts(), std::vector<std::string> { "stock" });
    EXPECT_TRUE(std::filesystem::is_regular_file(m_root.Path() / "AI/USER_AI/AI.lua"));

    // The user copy now differs from the stock script. If the next host copied the stock file over
    // it, the last line would read "stock" instead of "mine".
    WriteAi("AI/USER_AI/AI.lua", "TraceValue('mine') function AI(id) end");
    auto* second = static_cast<CNpc*>(m_world->AddActor(std::make_unique<CNpc>()));
    second->m_gid = int(kAiHomunId + 11);
    SetOwnUnit(1, second->m_gid);
    second->OnProcess();
    second->OnProcess();
    EXPECT_EQ(ChatTexts().back(), "mine");

    // With the option off the stock script is loaded, although the user copy is still on disk.
    g_clientState.m_onHoUserAI = 0;
    auto* third = static_cast<CNpc*>(m_world->AddActor(std::make_unique<CNpc>()));
    third->m_gid = int(kAiHomunId + 12);
    SetOwnUnit(1, third->m_gid);
    third->OnProcess();
    third->OnProcess();
    EXPECT_EQ(ChatTexts().back(), "stock");
}

TEST_F(MercenaryAiTest, AUserScriptLinkIsNotFollowed)
{
    WriteAi("AI/AI.lua", "function AI(id) end");
    WriteAi("outside.lua", "keep");
    m_root.MakeFolder("AI/USER_AI");
    // The user script's place is taken by a link to a file above the AI folder. Copying the stock
    // script through it would overwrite "keep", and loading through it would run a file from
    // outside.
    std::filesystem::create_symlink(m_root.Path() / "outside.lua", m_root.Path() / "AI/USER_AI/AI.lua");
    g_clientState.m_onHoUserAI = 1;
    auto* npc = static_cast<CNpc*>(m_world->AddActor(std::make_unique<CNpc>()));
    npc->m_gid = int(kAiHomunId + 20);
    SetOwnUnit(1, npc->m_gid);
    npc->OnProcess();
    npc->OnProcess();
    std::ifstream outside(m_root.Path() / "outside.lua");
    std::stringstream text;
    text << outside.rdbuf();
    EXPECT_EQ(text.str(), "keep");
    // Nor is a script read through it.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find("outside the AI folder"), std::string::npos);
}

// Each case runs its body in AI(id) and expects either a clean run or exactly one error box with
// result 1. The bodies parse in both kinds of case, so the refusals happen while the script runs
// and not in LoadScript.
TEST_F(MercenaryAiTest, TheSandboxKeepsScriptsInsideTheAIFolder)
{
    WriteAi("AI/USER_AI/Const.lua", "CONST = 7");
    WriteAi("AI/Util.lua", "UTIL = 8 return 8");
    WriteAi("secret.lua", "SECRET = 1");
    struct SCase {
        const char* name;
        std::string body;
        bool fails;
    };
    const SCase cases[] = {
        { "no file, process or module access",
            "assert(os.execute == nil and os.remove == nil and io == nil and package == nil and debug == nil"
            " and load == nil)",
            false },
        { "the time functions stay", "assert(os.time() and os.clock() and os.date)", false },
        { "require and dofile inside AI",
            "require './AI/USER_AI/Const' assert(CONST == 7) assert(dofile('.\\\\ai\\\\util.LUA') == 8)", false },
        { "loadfile inside AI", "assert(loadfile('AI/Util.lua'))() assert(UTIL == 8)", false },
        { "a path outside AI", "dofile('AI/../secret.lua')", true },
        { "a bytecode string", "assert(loadstring(string.dump(function() end)))", true },
        { "an endless loop", "while true do end", true },
        { "a loop that catches the budget error", "while true do pcall(function() while true do end end) end", true },
        { "a loop in coroutines",
            "while true do coroutine.resume(coroutine.create(function() while true do end end)) end", true },
        { "memory past the cap", "local t, s = {}, string.rep('x', 1048576) for i = 1, 1e6 do t[i] = s .. i end", true },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh host per case keeps globals such as CONST and UTIL from leaking into the next
        // one. The boxes do pile up over the loop, hence the count taken beforehand.
        CMercenaryAI host(0);
        const std::size_t before = boxes.Boxes().size();
        EXPECT_EQ(RunScript(host, c.body), c.fails ? 1 : 0);
        EXPECT_EQ(boxes.Boxes().size(), before + (c.fails ? 1 : 0));
    }
}

TEST_F(MercenaryAiTest, APrecompiledScriptIsRefused)
{
    // The length is given because the data ends in a zero byte, which a plain C string would lose.
    // The leading escape byte and "Lua" are the mark of compiled Lua code.
    m_root.WriteFile("AI/AI.lua", std::string("\x1BLua\x51\x00", 6));
    CMercenaryAI host(0);
    EXPECT_EQ(host.LoadScript("./AI/AI.lua"), 3);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find("precompiled"), std::string::npos);
    // The name is normalized before it is judged: "." is dropped and ".." cancels the AI before
    // it, which leaves AI\x.lua. Absolute paths and paths with a drive letter give no name.
    EXPECT_EQ(AiFolderName("./AI/../AI/x.lua").value_or(""), "AI\\x.lua");
    EXPECT_FALSE(AiFolderName("/etc/passwd"));
    EXPECT_FALSE(AiFolderName("C:\\AI\\x.lua"));
}

// The first GetMsg returns the command as a table of type, x and y. It also removes it, so the
// second returns type 0 with no further fields, which prints as "0,nil".
TEST_F(MercenaryAiTest, GetMsgConsumesTheCommand)
{
    SAiCommand move;
    move.type = 1;
    move.x = 3;
    move.y = 4;
    homun->SetAIMsg(move.ToMessage(), 0);
    CMercenaryAI host(0);
    RunScript(host,
        "local m = GetMsg(id) TraceValue(m[1] .. ',' .. m[2] .. ',' .. m[3])"
        " local n = GetMsg(id) TraceValue(n[1] .. ',' .. tostring(n[2]))");
    EXPECT_EQ(ChatTexts(), (std::vector<std::string> { "1,3,4", "0,nil" }));
}

// The refusal happens inside GetMsg, so its chat line comes before the script's own. The script
// still receives type 3, but with target 0 in place of 4000.
TEST_F(MercenaryAiTest, AnAttackCommandOnAnUnmarkedPlayerIsRefusedWithALine)
{
    TestActor* stranger = AddActor<TestActor>(4000);
    stranger->m_job = 1;
    SAiCommand attack;
    attack.type = 3;
    attack.targetId = 4000;
    homun->SetAIMsg(attack.ToMessage(), 0);
    CMercenaryAI host(0);
    LoadMsgStringTable(); // the refusal texts are built in
    RunScript(host, "local m = GetMsg(id) TraceValue(m[1] .. ',' .. m[2])");
    ASSERT_EQ(ActorChatRecorder::s_lines.size(), 2u);
    EXPECT_EQ(ActorChatRecorder::s_lines[0].text, GetMsgString(3286));
    EXPECT_EQ(ActorChatRecorder::s_lines[0].color, 255u);
    EXPECT_EQ(ActorChatRecorder::s_lines[1].text, "3,0");
}

// Some queries exist for one kind of companion only: 7 answers for the homunculus and 12 for the
// mercenary, and the other kind gets no value at all, which select('#', ...) shows as 0. NaN,
// infinity and 1e300 cannot be turned into an actor id and give -1. Query 0 returns the owner's
// account id.
TEST_F(MercenaryAiTest, GetVAnswersByWhatAndKind)
{
    CMercenaryAI homunHost(0);
    RunScript(homunHost,
        "TraceValue(GetV(2, id, 5, 77)) TraceValue(GetV(7, id)) TraceValue(select('#', GetV(12, id)))"
        " local x, y = GetV(1, id) TraceValue(x .. ',' .. y) TraceValue(GetV(3, 0/0))"
        " TraceValue(GetV(3, math.huge)) TraceValue(GetV(3, 1e300)) TraceValue(GetV(0, id))");
    EXPECT_EQ(ChatTexts(), (std::vector<std::string> { "77", "1", "0", "90,195", "-1", "-1", "-1", "2000001" }));

    ActorChatRecorder::s_lines.clear();
    CMercenaryAI mercHost(1);
    WriteAi("AI/AI_M.lua", "function AI(id) TraceValue(select('#', GetV(7, id))) TraceValue(GetV(12, id)) end");
    ASSERT_EQ(mercHost.LoadScript("./AI/AI_M.lua"), 0);
    m_clock.AdvanceMs(CMercenaryAI::kRunIntervalMs);
    mercHost.Run(kAiMercId);
    EXPECT_EQ(ChatTexts(), (std::vector<std::string> { "0", "4" }));
}

// With no battle flag set, an ordinary target is refused unless the second argument is true. In a
// guild battle an allied guild (77) is accepted and an unrelated one (78) is not; in a team battle
// the target's team must equal the own side value.
TEST_F(MercenaryAiTest, HomunculusTargetRule)
{
    TestActor* target = AddActor<TestActor>(4100);
    EXPECT_FALSE(HomunculusTargetAllowed(4100, false));
    EXPECT_TRUE(HomunculusTargetAllowed(4100, true));

    m_world->m_mapFlagA = 1; // guild battle
    SGuildRelationInfo ally;
    ally.guildId = 77;
    ally.relation = CGuildInfo::kRelationAllied;
    g_GuildInfo.m_relations.push_back(ally);
    target->m_guildId = 77;
    EXPECT_TRUE(HomunculusTargetAllowed(4100, false));
    target->m_guildId = 78;
    EXPECT_FALSE(HomunculusTargetAllowed(4100, false));
    m_world->m_mapFlagA = 0;
    g_GuildInfo.m_relations.clear();

    // Team battle: the target's team against the own side the client state keeps.
    m_world->m_mapFlagB = 1;
    g_clientState.m_own.m_sideValue = 2;
    target->SetBattleTeam(2);
    EXPECT_TRUE(HomunculusTargetAllowed(4100, false));
    target->SetBattleTeam(1);
    EXPECT_FALSE(HomunculusTargetAllowed(4100, false));
    EXPECT_TRUE(HomunculusTargetAllowed(4100, true));
    m_world->m_mapFlagB = 0;
    g_clientState.m_own.m_sideValue = 0;
}

// From (90, 195) the first target is 25 cells away and the last has a negative x, so neither is
// sent. The final three bytes pack x and y into 10 bits each and leave 4 bits at zero: (100, 200)
// is 0001100100 0011001000 0000, which reads 19 0C 80.
TEST_F(MercenaryAiTest, MoveSendsThePackedCellOnlyNearTheCompanion)
{
    CMercenaryAI host(0);
    RunScript(host, "Move(id, 115, 195) Move(id, 100, 200) Move(id, 101, 201) Move(id, -1, 195)");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], (AiPacket { 0x32, 0x02, 0xB8, 0x0B, 0, 0, 0x19, 0x0C, 0x80 }));
    EXPECT_EQ(sent[1], (AiPacket { 0x32, 0x02, 0xB8, 0x0B, 0, 0, 0x19, 0x4C, 0x90 }));
}

// A blocked cell is replaced by the reachable cell toward the player, and that cell is the
// one tested for distance and sent.
TEST_F(MercenaryAiTest, MoveToABlockedCellGoesToTheReachableCellTowardIt)
{
    m_host.blockedCells = { { 110, 190 } };
    CMercenaryAI host(0);
    RunScript(host, "Move(id, 110, 190)");
    EXPECT_TRUE(sent.empty()) << "no reachable cell";

    // The packet below holds (100, 200), not the (110, 190) the script asked for.
    m_host.reachableCell = { 100, 200 };
    RunScript(host, "Move(id, 110, 190)");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (AiPacket { 0x32, 0x02, 0xB8, 0x0B, 0, 0, 0x19, 0x0C, 0x80 }));

    m_host.reachableCell = { 90, 220 }; // 25 steps from the homunculus at (90, 195)
    RunScript(host, "Move(id, 110, 190)");
    EXPECT_EQ(sent.size(), 1u);
}

// The attack delay is the homunculus's eighth combat value, as its information packet gives it.
TEST_F(MercenaryAiTest, AttackWaitsForTheAttackDelayAndRequestsAreCappedPerCall)
{
    TestActor* target = AddActor<TestActor>(4200);
    target->m_job = 1002;
    m_world->MarkActor(4200);
    g_clientState.m_homunInfo.stats[7] = 400; // ms: more than two script runs apart, less than three
    CMercenaryAI host(0);
    // Both calls fall at the same clock time, so the second is inside the delay and only one
    // packet goes out. Its last five bytes are the target, 4200 = 0x1068 low byte first, and a
    // zero.
    RunScript(host, "Attack(id, 4200) Attack(id, 4200)");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (AiPacket { 0x33, 0x02, 0xB8, 0x0B, 0, 0, 0x68, 0x10, 0, 0, 0 }));
    RunScript(host, "Attack(id, 4200)");
    EXPECT_EQ(sent.size(), 1u) << "within the delay";
    // Together with the step in RunScript this makes three intervals since the attack that was
    // sent, which is past 400 ms.
    m_clock.AdvanceMs(CMercenaryAI::kRunIntervalMs);
    RunScript(host, "Attack(id, 4200)");
    EXPECT_EQ(sent.size(), 2u) << "past the delay";
    g_clientState.m_homunInfo.stats = {};

    sent.clear();
    // Ten requests in a single Run show the cap, as only the first kRequestsPerCall of them are
    // sent.
    RunScript(host, "for i = 1, 10 do MoveToOwner(id) end");
    EXPECT_EQ(sent.size(), std::size_t(CMercenaryAI::kRequestsPerCall));
}

TEST_F(MercenaryAiTest, IsMonsterByJobTypeAndWorldFlags)
{
    enum class EFlag { None, FirstFight, SecondFight, GuildBattle };
    struct SCase {
        const char* name;
        int job;
        std::uint8_t type;
        int option;
        EFlag flag;
        bool inParty;
        bool ownGuild;
        int expected;
    };
    // On both kinds of fight map the party decides and the guild is ignored; in a guild battle it
    // is the other way round. The job alone does not make a monster either: object type 9 with a
    // monster job still gives 0.
    const SCase cases[] = {
        { "monster", 1002, 5, 0, EFlag::None, false, false, 1 },
        { "hidden monster", 1002, 5, 1 << 6, EFlag::None, false, false, 0 },
        { "monster-job mercenary", 1002, 9, 0, EFlag::None, false, false, 0 },
        { "player outside fight maps", 1, 0, 0, EFlag::None, false, false, 0 },
        { "player on a fight map", 1, 0, 0, EFlag::FirstFight, false, false, 1 },
        { "party member on a fight map", 1, 0, 0, EFlag::FirstFight, true, false, 0 },
        { "guild member outside the party on a fight map", 1, 0, 0, EFlag::FirstFight, false, true, 1 },
        { "player on a second fight map", 1, 0, 0, EFlag::SecondFight, false, false, 1 },
        { "party member on a second fight map", 1, 0, 0, EFlag::SecondFight, true, false, 0 },
        { "player of another guild in a guild battle", 1, 0, 0, EFlag::GuildBattle, false, false, 1 },
        { "player of the own guild in a guild battle", 1, 0, 0, EFlag::GuildBattle, false, true, 0 },
        { "party member of another guild in a guild battle", 1, 0, 0, EFlag::GuildBattle, true, false, 1 },
        { "NPC", 46, 1, 0, EFlag::FirstFight, false, false, 0 },
    };
    const SClientStateHooks savedHooks = ClientStateHooks();
    SClientStateHooks hooks = savedHooks;
    // The own guild is fixed at 55, so an actor with guild 55 counts as a guild mate and one with
    // 56 as a stranger. The saved hooks are put back after the loop.
    hooks.ownPlayerGuildId = []() -> std::optional<int> { return 55; };
    SetClientStateHooks(hooks);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestActor* actor = AddActor<TestActor>(4300);
        actor->m_job = c.job;
        actor->m_objectType = c.type;
        actor->m_option = c.option;
        actor->m_guildId = c.ownGuild ? 55 : 56;
        if (c.inParty) {
            SMemberInfo member;
            member.m_aid = 4300;
            g_clientState.AddPartyMember(member);
        }
        m_world->m_mapFlagC = c.flag == EFlag::FirstFight ? 1 : 0;
        m_world->m_mapFlagD = c.flag == EFlag::SecondFight ? 1 : 0;
        m_world->m_mapFlagA = c.flag == EFlag::GuildBattle ? 1 : 0;
        CMercenaryAI host(0);
        RunScript(host, "TraceValue(IsMonster(4300))");
        EXPECT_EQ(ChatTexts().back(), std::to_string(c.expected));
        // The next case adds an actor under the same id 4300, so this one and its party entry have
        // to go first.
        m_world->RemoveObject(actor);
        g_clientState.m_partyList.clear();
    }
    m_world->m_mapFlagA = m_world->m_mapFlagC = m_world->m_mapFlagD = 0;
    SetClientStateHooks(savedHooks);
}

// A line equal to the one just written is skipped, so a, a, b leaves two lines. The stamp writes
// its numbers without leading zeros, and the minute and second not set here come out as 0.
TEST_F(MercenaryAiTest, TraceAIAppendsEachNewLineOnce)
{
    g_clientState.m_companionAi.traceOn = 1;
    plat::LocalTime now;
    now.year = 2026;
    now.month = 12;
    now.day = 14;
    now.hour = 7;
    m_clock.SetLocalTime(now);
    CMercenaryAI host(0);
    RunScript(host, "TraceAI('a') TraceAI('a') TraceAI('b')");
    // Binary mode keeps the "\r\n" line ends as they are on disk, whatever the platform.
    std::ifstream file(m_root.Path() / "TraceAI.txt", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    const std::string stamp = "2026년 12월 14일 7시 0분 0초 ";
    EXPECT_EQ(text.str(), stamp + "a\r\n" + stamp + "b\r\n");
}

} // namespace
