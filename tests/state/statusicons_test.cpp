/*
 * Checks how CClientState::GetEFSTImgFileName turns an id and a group into an image path. A loaded
 * Lua script is asked first, and an empty answer from it falls through to the built-in table. A
 * pair that the table lacks gives an empty optional. For some ids the value of m_job at the time
 * of the call also decides the image.
 */
#include "state/clientstate.h"
#include "support/recordingmessagesink.h"
#include "support/statelua.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

TEST(StatusIcons, TheScriptWinsOverTheBuiltInTable)
{
    RecordingMessageSink boxes;
    ScopedMessageSink scoped { boxes };
    CClientState state;
    ASSERT_EQ(OpenStateLua(state, "function GetEFSTImgFileName(id, group) if id == 8 then return 'mine.tga' end "
                                  "return '' end"),
        "");
    EXPECT_EQ(state.GetEFSTImgFileName(8, 1), "mine.tga");
    EXPECT_EQ(state.GetEFSTImgFileName(13, 1), "effect\\민첩성감소.tga") << "an empty answer falls back";
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(StatusIcons, BuiltInGroups)
{
    CClientState state; // no scripts: every name comes from the table
    struct Case {
        int id;
        int group;
        std::optional<std::string> file;
    };
    for (const Case& c : std::vector<Case> { { 8, 1, "effect\\콰그마이어.tga" }, { 8, 2, std::nullopt },
             { 8, 5, std::nullopt }, { 8, -1, std::nullopt }, { 762, 0, "effect\\SWORDCLAN.TGA" },
             { 1121, 2, "effect\\ICON05.tga" }, { 54, 3, "effect\\케미컬프로텍션[웨폰].tga" },
             { 723, 4, "effect\\KINGS_GRACE.tga" }, { 90, 1, "effect\\프레임런쳐.tga" } }) {
        EXPECT_EQ(state.GetEFSTImgFileName(c.id, c.group), c.file) << c.id << " in " << c.group;
    }
    // "콰" in CP949, so that a change of the execution character set shows.
    EXPECT_EQ(state.GetEFSTImgFileName(8, 1)->substr(7, 2), "\xC4\xE2");

    // Counts the hits per group over ids 0 to 1999, so an entry lost or added in that range
    // changes a total even when no case above names it. Group 5 must stay at 0.
    std::array<int, 6> sizes {};
    for (int group = 0; group < 6; ++group) {
        for (int id = 0; id < 2000; ++id) {
            sizes[static_cast<std::size_t>(group)] += state.GetEFSTImgFileName(id, group) ? 1 : 0;
        }
    }
    EXPECT_EQ(sizes, (std::array<int, 6> { 4, 50, 245, 22, 35, 0 }));
}

TEST(StatusIcons, ElementUsersSeeTheirOwnImages)
{
    CClientState state;
    struct Case {
        int job;
        int id;
        int group;
        std::string file;
    };
    // Job and id both have to match: 90 gives the fire image for job 4238 but the table image for
    // 4045, and 4238 still gets the table image for 8.
    for (const Case& c : std::vector<Case> { { 4238, 90, 1, "effect\\i_p_FIRE.tga" },
             { 4045, 90, 1, "effect\\프레임런쳐.tga" }, { 4046, 91, 2, "effect\\i_p_WATER.tga" },
             { 4244, 92, 2, "effect\\i_p_WIND.tga" }, { 4225, 93, 3, "effect\\i_p_EARTH.tga" },
             { 4227, 17, 4, "effect\\i_p_SAINT.tga" }, { 4049, 64, 4, "effect\\i_p_SAINT.tga" },
             { 4228, 64, 4, "effect\\아스페르시오.tga" }, { 4238, 8, 1, "effect\\콰그마이어.tga" } }) {
        state.m_job = c.job;
        EXPECT_EQ(state.GetEFSTImgFileName(c.id, c.group), c.file) << c.job << " " << c.id;
    }
}
