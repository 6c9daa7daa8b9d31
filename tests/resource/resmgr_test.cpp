#include "resource/resmgr.h"

#include "resource/errorbox.h"
#include "resource/frameresourcecache.h"
#include "support/manualclock.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

// A test type: loads succeed unless the name holds "missing"; a name holding "nested" asks the
// manager for another resource while it loads, as action files do for their sprites.
struct STstStats {
    // The counters are atomic because some tests load on several threads at once.
    std::atomic<int> loads { 0 };
    std::atomic<int> resets { 0 };
    std::atomic<int> updates { 0 };
    // Constructions minus destructions, so a clone that was never freed shows up as a surplus.
    std::atomic<int> liveObjects { 0 };
};
STstStats s_stats;
// Set only while a fixture is alive; without it, a "nested" name loads like any other.
CResMgr* s_loadingManager = nullptr;

class CTstRes : public CRes {
public:
    CTstRes() { ++s_stats.liveObjects; }
    ~CTstRes() override { --s_stats.liveObjects; }
    // Gives a fresh object rather than a copy, so nothing a prototype holds can reach the clone.
    std::unique_ptr<CRes> Clone() const override { return std::make_unique<CTstRes>(); }
    bool Load(const std::string& fullName) override
    {
        ++s_stats.loads;
        m_loadedAs = fullName;
        if (fullName.find("nested") != std::string::npos && s_loadingManager) {
            // The inner name does not hold "nested", so the recursion ends after one level.
            m_inner = s_loadingManager->GetFromString("inner.tst");
        }
        // Gives other threads a chance to ask for the same name while this load is still under
        // way.
        std::this_thread::yield();
        // "broken" fails with two message boxes, as a reader does on bad data, while "missing"
        // fails without a word.
        if (fullName.find("broken") != std::string::npos) {
            ShowErrorBox("Illegal File Format");
            ShowErrorBox(fullName);
            return false;
        }
        return fullName.find("missing") == std::string::npos;
    }
    void Reset() override { ++s_stats.resets; }
    void OnUpdate() override { ++s_stats.updates; }
    // Depends on the name stored by Load, so the answer is false for a prototype or a clone not
    // yet loaded.
    bool IsAnimated() const override { return m_loadedAs.find("anim") != std::string::npos; }

    std::string m_loadedAs;
    // Borrowed: the manager's cache owns the inner resource.
    CRes* m_inner = nullptr;
};

std::vector<std::pair<std::string, std::uint32_t>> s_chat;

class ResMgrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // liveObjects is left alone, since it must stay in step with objects that really exist;
        // tests compare it with m_prototypes instead.
        s_stats.loads = s_stats.resets = s_stats.updates = 0;
        s_chat.clear();
        s_loadingManager = &m_mgr;
        // Known type without a prototype: its names can be recognised but nothing can be made for
        // them.
        m_mgr.RegisterType("act", "sprite\\", nullptr);
        m_mgr.RegisterType("tst", "tst\\", PrototypeOf<CTstRes>());
        m_mgr.RegisterType("ebm", "..\\_tmpEmblem\\", PrototypeOf<CTstRes>());
        m_mgr.RegisterType("gat", "", PrototypeOf<CTstRes>());
        // Must come after the registrations, or the prototypes would later look like leaked
        // clones.
        m_prototypes = s_stats.liveObjects;
        m_mgr.ErrorSink().SetChatLine([](const std::string& text, std::uint32_t colour) { s_chat.emplace_back(text, colour); });
    }
    void TearDown() override
    {
        m_mgr.UnloadAll();
        s_loadingManager = nullptr;
    }

    CTstRes* Get(std::string_view name) { return m_mgr.GetAs<CTstRes>(name); }
    // Only writes the file; the aliases take effect when a test calls ReadResNameTable.
    void WriteAliases(std::string_view text) const
    {
        m_root.WriteFile("data/resnametable.txt", text);
    }

    int m_prototypes = 0; // the registered prototypes are live objects too
    // The member order matters: members are destroyed in reverse, so the manager goes first, while
    // the clock and the root folder still exist.
    ManualClock m_clock { 1000 };
    ScopedClock m_scopedClock { m_clock };
    TempInstallRoot m_root;
    CResMgr m_mgr;
};

} // namespace

TEST_F(ResMgrTest, RegistrationGivesIndexesInOrderAndRefusesRepeats)
{
    // SetUp registered four types with indexes 0 to 3, so the next is 4. A repeated extension gets
    // -1 even with another folder.
    EXPECT_EQ(m_mgr.RegisterType("wav", "wav\\", nullptr), 4);
    EXPECT_EQ(m_mgr.RegisterType("tst", "other\\", nullptr), -1);
}

TEST_F(ResMgrTest, CachesByLowerCasedFullName)
{
    CTstRes* upper = Get("A.TST");
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(upper, Get("a.tst"));
    EXPECT_EQ(upper, Get("tst\\a.tst")); // the folder is not added twice
    EXPECT_EQ(s_stats.loads, 1);
    EXPECT_EQ(upper->GetName(), "tst\\a.tst");
    EXPECT_EQ(upper->m_loadedAs, "tst\\a.tst");
    // Get hands out a borrowed pointer and takes no reference. A caller that keeps it must call
    // AddRef, or a sweep may free it.
    EXPECT_EQ(upper->GetRefCount(), 0);
    EXPECT_EQ(upper->GetTypeIndex(), 1);
    EXPECT_EQ(Get("map.gat")->GetName(), "map.gat"); // an empty folder adds nothing
}

TEST_F(ResMgrTest, NamesThatCannotBeResourcesGiveNullWithoutReport)
{
    // These 264 characters are too many by themselves. The later name has 249, which would fit the
    // 251 of a name key, but the folder brings it to 253.
    const std::string tooLong = std::string(260, 'x') + ".tst";
    for (const char* name : { "noextension", "a.unknown", "a.act", "", ".", tooLong.c_str() }) {
        EXPECT_EQ(m_mgr.Get(name), nullptr) << name;
    }
    EXPECT_EQ(m_mgr.Get(nullptr), nullptr);
    // A full name longer than a name key holds is refused rather than cut.
    EXPECT_EQ(m_mgr.GetFromString(std::string(245, 'y') + ".tst"), nullptr);
    EXPECT_TRUE(s_chat.empty());
    EXPECT_EQ(s_stats.loads, 0);
}

TEST_F(ResMgrTest, MissingFileIsReportedOnceAndEmblemsNever)
{
    EXPECT_EQ(Get("Missing.TST"), nullptr);
    // One failure makes three chat lines: a heading, the name as it was asked for, and the full
    // lower-cased name.
    const std::vector<std::pair<std::string, std::uint32_t>> expected = {
        { "Resource File Loading fail", 255 }, { "Missing.TST", 255 }, { "tst\\missing.tst", 255 }
    };
    EXPECT_EQ(s_chat, expected);
    // Another spelling of the same file: reports are remembered by the lower-cased full name, so
    // nothing is added.
    EXPECT_EQ(Get("missing.tst"), nullptr);
    EXPECT_EQ(s_chat.size(), 3u);
    EXPECT_EQ(Get("missing.ebm"), nullptr);
    EXPECT_EQ(s_chat.size(), 3u);
    EXPECT_EQ(s_stats.liveObjects, m_prototypes); // failed clones are gone
    EXPECT_EQ(m_mgr.CachedCount(), 0u);
    EXPECT_EQ(m_mgr.ErrorSink().ReportedNames(), std::vector<std::string> { "tst\\missing.tst" });
}

TEST_F(ResMgrTest, QuietLoadsOpenNoBoxAndLogEachFailedNameOnceWithItsReasons)
{
    // Static so that the lambda can reach it without a capture; it is cleared because it outlives
    // a single run of the test.
    static std::vector<std::string> s_boxes;
    s_boxes.clear();
    SetErrorBox([](const std::string& text) { s_boxes.push_back(text); });

    // Start-up: the reader's boxes are shown on every request; the name is reported once.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Get("broken1.tst"), nullptr);
    EXPECT_EQ(Get("broken1.tst"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Resource File Loading fail: tst\\broken1.tst\n");
    // Two requests with two boxes each.
    EXPECT_EQ(s_boxes.size(), 4u);
    EXPECT_EQ(s_chat.size(), 3u);

    // Play: no box at all; the reasons go with the one report, and each request still tries
    // the file.
    s_boxes.clear();
    m_mgr.SetQuietLoads(true);
    testing::internal::CaptureStderr();
    // Failures are not cached: 447 rounds of two names make 894 loads, and the two from start-up
    // bring the count to 896.
    for (int i = 0; i < 447; ++i) {
        EXPECT_EQ(Get("Broken2.tst"), nullptr);
        EXPECT_EQ(Get("missing.tst"), nullptr);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
        "Resource File Loading fail: tst\\broken2.tst | Illegal File Format | tst\\broken2.tst\n"
        "Resource File Loading fail: tst\\missing.tst\n");
    EXPECT_TRUE(s_boxes.empty());
    ASSERT_EQ(s_chat.size(), 9u);
    EXPECT_EQ(s_chat[4].first, "Broken2.tst");
    EXPECT_EQ(s_chat[8].first, "tst\\missing.tst");
    EXPECT_EQ(s_stats.loads, 2 + 2 * 447);
    // A box outside a load is not held back.
    ShowErrorBox("a box of its own");
    EXPECT_EQ(s_boxes, std::vector<std::string> { "a box of its own" });
    // The box handler is set outside the manager and would otherwise stay in place for later
    // tests.
    SetErrorBox(nullptr);
}

// Failures of ever new names (a server or a replay may name any file) are reported up to the
// sink's bound; past it one log line says so, and nothing more is kept or shown.
TEST_F(ResMgrTest, FailuresPastTheBoundAreNotReported)
{
    m_mgr.SetQuietLoads(true);
    testing::internal::CaptureStderr();
    // Asks for two names more than the bound. The first one past it brings the notice, the second
    // shows that the notice is not repeated. With a bound of 3 that would be five names, nine chat
    // lines and four log lines.
    for (std::size_t n = 0; n <= CResErrorSink::kMaxReportedNames + 1; ++n) {
        EXPECT_EQ(Get("missing" + std::to_string(n) + ".tst"), nullptr);
    }
    const std::string log = testing::internal::GetCapturedStderr();
    const std::vector<std::string> reported = m_mgr.ErrorSink().ReportedNames();
    EXPECT_EQ(reported.size(), CResErrorSink::kMaxReportedNames);
    // The notice goes to the log only, so the chat stays at three lines for each reported name.
    EXPECT_EQ(s_chat.size(), 3 * CResErrorSink::kMaxReportedNames);
    EXPECT_EQ(s_chat.back().first, "tst\\missing" + std::to_string(CResErrorSink::kMaxReportedNames - 1) + ".tst");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), std::ptrdiff_t(CResErrorSink::kMaxReportedNames + 1));
    EXPECT_NE(log.find("further failures are not reported"), std::string::npos);
}

TEST_F(ResMgrTest, FailureOnAnotherThreadIsShownOnTheMainThread)
{
    // Joining before the check means the failure is complete, and the chat is still empty because
    // the lines wait for the main thread.
    std::thread([this] { EXPECT_EQ(Get("missing1.tst"), nullptr); }).join();
    EXPECT_TRUE(s_chat.empty());
    // The per-frame update also hands over the waiting lines, even though nothing here is
    // animated.
    m_mgr.UpdateAnimated();
    ASSERT_EQ(s_chat.size(), 3u);
    EXPECT_EQ(s_chat[2].first, "tst\\missing1.tst");
    std::thread([this] { Get("missing2.tst"); }).join();
    EXPECT_EQ(Get("missing3.tst"), nullptr); // a main-thread failure brings the waiting lines first
    ASSERT_EQ(s_chat.size(), 9u);
    EXPECT_EQ(s_chat[5].first, "tst\\missing2.tst");
    EXPECT_EQ(s_chat[8].first, "tst\\missing3.tst");
    const std::vector<std::string> reported = { "tst\\missing1.tst", "tst\\missing2.tst", "tst\\missing3.tst" };
    EXPECT_EQ(m_mgr.ErrorSink().ReportedNames(), reported);
}

// The table is a run of tokens ended by "#", taken in turn as key and value. Line ends between
// tokens are skipped, so a pair may span two lines, and a last key without a value makes no alias.
TEST_F(ResMgrTest, AliasTable)
{
    WriteAliases("old.tst#new.tst#\r\n"
                 "abc@def.tst#\nat.tst#\n"
                 "abcd@x.tst#seven.tst#\n"
                 "old.tst#second.tst#\n"
                 "#skipped.tst#first.tst#\n"
                 "BIG.TST#never.tst#\n"
                 "tail#");
    m_mgr.ReadResNameTable("resNameTable.txt");
    CTstRes* viaOld = Get("OLD.tst");
    ASSERT_NE(viaOld, nullptr);
    EXPECT_EQ(viaOld->GetName(), "tst\\new.tst");
    // Old and new name lead to one cached object, because the alias is applied before the cache is
    // searched.
    EXPECT_EQ(viaOld, Get("new.tst"));
    EXPECT_EQ(m_mgr.ResolveAlias("old.tst"), "new.tst"); // the first pair for a key wins
    EXPECT_EQ(m_mgr.ResolveAlias("abc@def.tst"), "at.tst"); // key and value on two lines
    // "@" at position 7: characters 3 to 5 go before the second look-up.
    EXPECT_EQ(m_mgr.ResolveAlias("abcXYZd@x.tst"), "seven.tst");
    EXPECT_EQ(m_mgr.ResolveAlias("abXYZc@def.tst"), "at.tst");
    EXPECT_EQ(m_mgr.ResolveAlias("XYZ@def.tst"), "XYZ@def.tst"); // "@" before position 4
    EXPECT_EQ(m_mgr.ResolveAlias("skipped.tst"), "first.tst"); // the empty token is no key
    // The key was stored with its capitals, so a lower-cased name never matches it.
    EXPECT_EQ(m_mgr.ResolveAlias("big.tst"), "big.tst"); // lookups use the lower-cased name
    EXPECT_EQ(Get("BIG.TST")->GetName(), "tst\\big.tst");
    EXPECT_EQ(m_mgr.ResolveAlias("tail"), "tail");
}

TEST_F(ResMgrTest, MapNamesFollowTheAliasTable)
{
    // A map name is looked up with ".gat" added and the ending is taken off the result. An alias
    // with another ending, such as odd.rsw, is ignored and the map keeps its own name.
    WriteAliases("harbor.gat#new_1-1.gat#\nodd.gat#odd.rsw#\n");
    m_mgr.ReadResNameTable("");
    EXPECT_EQ(m_mgr.ResolveMapName("harbor"), "new_1-1");
    EXPECT_EQ(m_mgr.ResolveMapName("plain"), "plain");
    EXPECT_EQ(m_mgr.ResolveMapName("odd"), "odd");
}

TEST_F(ResMgrTest, MissingAliasFileLeavesNoAliases)
{
    WriteAliases("a.tst#b.tst#");
    m_mgr.ReadResNameTable("");
    std::filesystem::remove(m_root.Path() / "data/resnametable.txt");
    // Reading again replaces the table, so with the file gone the pair from the first read must
    // not survive.
    m_mgr.ReadResNameTable("");
    EXPECT_EQ(m_mgr.ResolveAlias("a.tst"), "a.tst");
}

TEST_F(ResMgrTest, IsExistSkipsAliasesAndStampsCachedHits)
{
    m_root.WriteFile("data/tst/ondisk.tst", "x");
    WriteAliases("alias.tst#ondisk.tst#");
    m_mgr.ReadResNameTable("");
    EXPECT_TRUE(m_mgr.IsExist("ONDISK.tst"));
    // Get would follow this alias to a file that exists; IsExist looks for the name itself.
    EXPECT_FALSE(m_mgr.IsExist("alias.tst"));
    EXPECT_FALSE(m_mgr.IsExist("ondisk.unknown"));
    EXPECT_FALSE(m_mgr.IsExist(nullptr));
    // There is no such file on disk; the test type loads without one, so the later true can only
    // come from the cache.
    CTstRes* cached = Get("cached.tst");
    m_clock.SetMs(9000);
    EXPECT_TRUE(m_mgr.IsExistFromString("cached.tst"));
    EXPECT_EQ(cached->GetLastUseTime(), 9000u);
}

// An unreferenced resource goes once its last use lies more than 15 s back; a referenced one stays
// whatever its age.
TEST_F(ResMgrTest, IdleSweepHonoursAgeAndReferences)
{
    CTstRes* idle = Get("idle.tst");
    CTstRes* held = Get("held.tst");
    held->AddRef();
    // Both are 14 s old at the first sweep and 16 s old at the second, where only the reference
    // saves held.tst.
    m_clock.AdvanceMs(14000);
    m_mgr.UnloadIdle();
    EXPECT_EQ(m_mgr.CachedCount(), 2u);
    m_clock.AdvanceMs(2000);
    m_mgr.UnloadIdle();
    EXPECT_EQ(m_mgr.CachedCount(), 1u);
    EXPECT_EQ(s_stats.resets, 1);
    EXPECT_EQ(Get("held.tst"), held);
    (void)idle;
    // Release stamps the time: the released resource stays for another 15 s.
    m_clock.AdvanceMs(20000);
    held->Release();
    // An age of exactly 15000 ms still stays; one more millisecond frees it.
    m_clock.AdvanceMs(15000);
    m_mgr.UnloadIdle();
    EXPECT_EQ(m_mgr.CachedCount(), 1u);
    m_clock.AdvanceMs(1);
    m_mgr.UnloadIdle();
    EXPECT_EQ(m_mgr.CachedCount(), 0u);
}

TEST_F(ResMgrTest, IdleSweepIsSafeAtClockStartAndAcrossTheWrap)
{
    // 0xFFFFF000 is 4096 ms before the wrap, so 5000 ms later the clock reads 904. The unsigned
    // difference is still 5000. The starts at 0 and 5000 catch a limit computed as now minus 15 s,
    // which would fall below zero.
    for (const std::uint32_t start : { 0u, 5000u, 0xFFFFF000u }) {
        m_clock.SetMs(start);
        Get("fresh.tst");
        m_clock.AdvanceMs(5000);
        m_mgr.UnloadIdle();
        EXPECT_EQ(m_mgr.CachedCount(), 1u) << start;
        m_clock.AdvanceMs(11000);
        m_mgr.UnloadIdle();
        EXPECT_EQ(m_mgr.CachedCount(), 0u) << start;
    }
}

TEST_F(ResMgrTest, IdleSweepOfOneTypeLeavesTheOtherTypesAndWhatIsInUse)
{
    Get("idle.tst");
    Get("held.tst")->AddRef();
    Get("idle.gat");
    // At the sweep idle.tst and idle.gat are 16 s old and recent.tst is 6 s old, so only idle.tst
    // has both the age and the type.
    m_clock.AdvanceMs(10000);
    Get("recent.tst");
    m_clock.AdvanceMs(6000);
    m_mgr.UnloadIdleType("tst");
    // An extension that was never registered frees nothing.
    m_mgr.UnloadIdleType("nope");
    EXPECT_EQ(m_mgr.CachedCount(), 3u) << "held.tst, recent.tst and idle.gat stay";
    EXPECT_EQ(s_stats.resets, 1);
}

// Sweeps by type or by missing reference spare a.tst and d.gat, which are held. Unload and
// UnloadAll free a resource even when it is referenced, so pointers to it are dead afterwards.
TEST_F(ResMgrTest, OtherSweeps)
{
    Get("a.tst")->AddRef();
    Get("b.tst");
    Get("c.gat");
    Get("d.gat")->AddRef();
    // Frees b.tst alone; a.tst is of the same type but held.
    m_mgr.UnloadType("tst");
    EXPECT_EQ(m_mgr.CachedCount(), 3u);
    m_mgr.UnloadType("nope");
    m_mgr.UnloadUnreferenced();
    EXPECT_EQ(m_mgr.CachedCount(), 2u);
    CTstRes* a = Get("a.tst");
    m_mgr.Unload(a);
    EXPECT_EQ(m_mgr.CachedCount(), 1u);
    m_mgr.UnloadAll();
    EXPECT_EQ(m_mgr.CachedCount(), 0u);
    // One Reset for each of the four resources, whichever way it was freed.
    EXPECT_EQ(s_stats.resets, 4);
    EXPECT_EQ(s_stats.liveObjects, m_prototypes);
}

// The frame cache keeps plain pointers without references. It may use them only while the
// manager's generation is unchanged, since a change means that a pointer may be dead or a name may
// lead elsewhere.
TEST_F(ResMgrTest, FrameCacheKeepsResourcesAndMissesUntilTheManagerFreesAny)
{
    CFrameResourceCache<CTstRes> cache(m_mgr);
    const std::uint64_t generation = m_mgr.CacheGeneration();
    CTstRes* kept = cache.Get("Kept.tst");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(cache.Get("Kept.tst"), kept);
    EXPECT_EQ(Get("other.tst")->m_loadedAs, "tst\\other.tst");
    EXPECT_EQ(m_mgr.CacheGeneration(), generation) << "loads free nothing";

    // Asked for on every frame, the kept resource is stamped often enough to outlive the
    // idle sweep; the unused one goes.
    for (int second = 0; second < 20; ++second) {
        m_clock.AdvanceMs(1000);
        // With this many looks in each second the kept resource's stamp never gets 15 s old, while
        // other.tst is 20 s old when the sweep comes.
        for (int look = 0; look < CFrameResourceCache<CTstRes>::kLooksPerStamp; ++look) {
            EXPECT_EQ(cache.Get("Kept.tst"), kept);
        }
    }
    m_mgr.UnloadIdle();
    EXPECT_EQ(m_mgr.CachedCount(), 1u);
    EXPECT_NE(m_mgr.CacheGeneration(), generation);
    // The new generation makes the cache drop its pointer and ask the manager, which still has the
    // resource, so the load count stays at 2.
    EXPECT_EQ(cache.Get("Kept.tst"), kept) << "fetched again, still the cached one";
    EXPECT_EQ(s_stats.loads, 2);

    m_mgr.UnloadAll();
    CTstRes* again = cache.Get("Kept.tst");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(s_stats.loads, 3) << "a freed resource is never handed out";
    EXPECT_EQ(m_mgr.CachedCount(), 1u);

    // A name that gives nothing gives nothing without a load until the manager's cache
    // changes; then the name is asked for once more.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(cache.Get("missing.tst"), nullptr);
    }
    EXPECT_EQ(s_stats.loads, 4);
    m_mgr.ReadResNameTable("resnametable.txt");
    EXPECT_EQ(cache.Get("missing.tst"), nullptr);
    EXPECT_EQ(cache.Get("missing.tst"), nullptr);
    EXPECT_EQ(s_stats.loads, 5);
}

// A new table can send a name to another resource although nothing was freed, so anyone who keeps
// results by name has to ask again.
TEST_F(ResMgrTest, ReadingTheAliasTableChangesTheCacheGeneration)
{
    const std::uint64_t generation = m_mgr.CacheGeneration();
    m_mgr.ReadResNameTable("resnametable.txt");
    EXPECT_NE(m_mgr.CacheGeneration(), generation);
}

TEST_F(ResMgrTest, AnimatedResourcesUpdateUntilUnloaded)
{
    Get("anim.tst");
    Get("still.tst");
    m_mgr.UpdateAnimated();
    m_mgr.UpdateAnimated();
    // Two passes over one animated resource; still.tst gets no update.
    EXPECT_EQ(s_stats.updates, 2);
    m_mgr.Unload(Get("anim.tst"));
    // Unloading has to take the resource off the animated list too, or this pass would call into a
    // freed object.
    m_mgr.UpdateAnimated();
    EXPECT_EQ(s_stats.updates, 2);
}

TEST_F(ResMgrTest, NestedGetDuringLoadDoesNotDeadlock)
{
    // The launch policy forces a thread of its own. A deferred call would not start during
    // wait_for, which would then not return ready.
    auto done = std::async(std::launch::async, [this] { return Get("nested.tst"); });
    ASSERT_EQ(done.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    CTstRes* outer = done.get();
    ASSERT_NE(outer, nullptr);
    // The inner request comes while the outer Load is still running, so a lock held across Load
    // would have to let the same thread in again.
    EXPECT_EQ(outer->m_inner, Get("inner.tst"));
}

TEST_F(ResMgrTest, TwoThreadsAskingForOneNameShareOneLoad)
{
    // Sized before the threads start: each one writes only its own slot and the vector never moves
    // under them.
    std::vector<CTstRes*> got(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < got.size(); ++i) {
        // The index is captured by value because the loop changes it while earlier threads may
        // still be running.
        threads.emplace_back([this, &got, i] { got[i] = Get("shared.tst"); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Later callers must wait for the load in progress or find its result; a second load would
    // give some threads another object.
    EXPECT_EQ(s_stats.loads, 1);
    for (CTstRes* each : got) {
        EXPECT_EQ(each, got[0]);
    }
}

TEST_F(ResMgrTest, DumpNamesWritesOneLineEach)
{
    Get("a.tst");
    Get("b.gat");
    ASSERT_EQ(m_mgr.DumpNames("names.txt"), 1);
    std::ifstream in(m_root.Path() / "names.txt");
    std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(all.find("tst\\a.tst\n"), std::string::npos);
    EXPECT_NE(all.find("b.gat\n"), std::string::npos);
    // names.txt is now a file, so nothing can be created below it and the call returns 0.
    EXPECT_EQ(m_mgr.DumpNames("names.txt/inside.txt"), 0);
}

// If the count could fall to -1, the next AddRef would bring it only to 0 and a sweep could free a
// resource in use.
TEST(ResRefCount, ReleaseBelowZeroStaysAtZero)
{
    CTstRes res;
    EXPECT_EQ(res.AddRef(), 1);
    res.Release();
    res.Release();
    EXPECT_EQ(res.GetRefCount(), 0);
}
