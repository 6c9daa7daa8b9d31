/*
 * Checks the manager that takes airplane routes and needed items from a Lua script. A test writes
 * its script under the temporary root, has the manager load it and asks what it holds. A failed
 * creation shows one box and leaves the global pointer null, while a reload adds to the entries
 * already there.
 */
#include "gamedata/privateairplanemgr.h"
#include "tablemgrtest.h"

#include <string>
#include <vector>

namespace {

constexpr const char* kAirplaneScript = "System/PrivateAirplane_True.lub";

class PrivateAirplaneMgr : public TableMgrTest {
protected:
    // Destroying the manager here also cleans up after a test that an ASSERT ended early.
    ~PrivateAirplaneMgr() override { CPrivateAirplaneMgr::DestroyInstance(); }
};

TEST_F(PrivateAirplaneMgr, RoutesAndNeededItems)
{
    // The script function adds ".gat" to a map name. An item id is read from the argument below
    // the last one, so (12.9, 'Wing') gives 12, and a lone argument gives 0. Repeated ids collapse
    // and the rest are sorted. The number 5 passes as main's text because Lua converts numbers to
    // strings.
    WriteScript(kAirplaneScript, R"(
        InsertStartableMap('raduveri')
        InsertStartableMap('raduveri')
        InsertEndableMap('harbor')
        InsertNeedItem(501, 'Red Potion')
        InsertNeedItem(501, 'again')
        InsertNeedItem(12.9, 'Wing')
        InsertNeedItem('Only a name')
        InsertNeedItem(700)
        function main() return true, 5 end)");
    ASSERT_TRUE(CPrivateAirplaneMgr::CreateInstance());
    const CPrivateAirplaneMgr& airplane = *g_PrivateAirplaneMgr;
    EXPECT_TRUE(airplane.IsStartableMap("raduveri.gat"));
    EXPECT_FALSE(airplane.IsStartableMap("raduveri"));
    EXPECT_FALSE(airplane.IsStartableMap("Raduveri.gat"));
    EXPECT_FALSE(airplane.IsEndableMap("raduveri.gat"));
    EXPECT_TRUE(airplane.IsEndableMap("harbor.gat"));
    ASSERT_EQ(airplane.GetNeedItemCount(), 3) << "0 from the rows without a number below the text, 12 and 501";
    EXPECT_EQ(airplane.GetNeedItem(0), 0);
    EXPECT_EQ(airplane.GetNeedItem(1), 12);
    EXPECT_EQ(airplane.GetNeedItem(2), 501);
    // The answer 0 is also a stored item here, so only the count tells the two apart.
    EXPECT_EQ(airplane.GetNeedItem(3), 0) << "past the end";
    EXPECT_EQ(airplane.GetNeedItem(-1), 0);
    EXPECT_TRUE(airplane.HasNeedItem(501));
    EXPECT_FALSE(airplane.HasNeedItem(700)) << "a number alone is the text; there is no id below it";
    EXPECT_TRUE(sink.Boxes().empty());
}

TEST_F(PrivateAirplaneMgr, AFailedLoadLeavesNoManager)
{
    struct SCase {
        const char* source; // null: no script
        const char* box;
    };
    const SCase cases[] = {
        { "function main() return true, {} end", "second return value is not string..." },
        { "function main() return false, 't' end", "error : t" },
        { nullptr, "cannot open System\\PrivateAirplane_True.lub" },
    };
    for (const SCase& c : cases) {
        // A sink for each case keeps its box count apart from the boxes of the cases before it.
        RecordingMessageSink caseSink;
        ScopedMessageSink scoped(caseSink);
        if (c.source) {
            WriteScript(kAirplaneScript, c.source);
        } else {
            // The script of the previous case is still on disk and would be loaded again.
            std::filesystem::remove(root.Path() / kAirplaneScript);
        }
        EXPECT_FALSE(CPrivateAirplaneMgr::CreateInstance()) << c.box;
        EXPECT_EQ(g_PrivateAirplaneMgr, nullptr);
        ASSERT_EQ(caseSink.Boxes().size(), 1u);
        EXPECT_EQ(caseSink.Boxes()[0].caption, "CPrivateAirplaneMgr");
        EXPECT_EQ(caseSink.Boxes()[0].text, c.box);
    }
}

TEST_F(PrivateAirplaneMgr, ReloadRunsTheScriptOverWhatIsHeld)
{
    CPrivateAirplaneMgr airplane;
    // Unlike the script function, this call takes the map name with its extension.
    airplane.AddStartableMap("kept.gat");
    airplane.AddNeedItem(1);
    WriteScript(kAirplaneScript, "InsertStartableMap('new') function main() return true, '' end");
    ASSERT_TRUE(airplane.Reload());
    EXPECT_TRUE(airplane.IsStartableMap("kept.gat"));
    EXPECT_TRUE(airplane.IsStartableMap("new.gat"));
    EXPECT_TRUE(airplane.HasNeedItem(1));
}

} // namespace
