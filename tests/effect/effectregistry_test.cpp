// The registry against the whole table of effect ids and the classes that play them: every id
// the program registers belongs to the class of its row, and a class is registered for all of
// its ids or for none.
#include "effect/effect.h"
#include "effect/effectmgr.h"
#include "nlib/typename.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// Checks a hand-written table of effect ids against the rows the program registers, in both
// directions. The test first expands the table into a map from id to class name, then has each
// registered row create its effect and compares the run-time type name with the map. That walk
// also counts rows per class, and the counts must match the number of ids the table lists. A new
// effect id therefore needs an entry here as well as in the registry, and the totals in the test
// move with it.
struct SClassIds {
    // Compared as text with what TypeName gives for the created object, so the spelling has to
    // match that exactly.
    const char* className;
    // Ids and inclusive ranges, "204-211".
    const char* ids;
};

// Every fixed id with its class; the hat-effect ids past 1658 come from the data scripts.
constexpr SClassIds kRegistryTable[] = {
    { "CSmokeEffect", "44" },
    { "CEZ2STREffect",
        "141, 204-211, 992-999, 1001, 1008-1012, 1034-1036, 1061-1064, 1066-1068, 1074-1079, 1083-1087, "
        "1089-1092, 1094, 1095, 1098, 1101-1103, 1105, 1107-1109, 1116, 1119, 1121, 1123, 1124, 1126, 1127, "
        "1129, 1133, 1134, 1136-1139, 1141, 1142, 1161-1163, 1218-1221, 1228-1230, 1238, 1239, 1243-1255, "
        "1258-1261, 1266-1275, 1277-1285, 1287-1290, 1293-1323, 1347-1356, 1358-1376, 1378-1391, 1400-1408, "
        "1410-1417, 1421-1423, 1428-1447, 1450-1464, 1466-1524, 1526-1530, 1532-1544, 1570-1574, 1576-1583, "
        "1585-1593, 1595-1599, 1607-1609, 1611-1616, 1620-1654" },
    { "CLevel99Effect", "200" },
    { "CEnergyOrbEffect", "228, 735-738, 1005" },
    { "CHealEffect", "253, 312, 313, 320, 325, 1113, 1143, 1144" },
    { "CThrowItemEffect", "298, 299, 308, 539, 541, 600, 613-616, 914, 980-983, 989" },
    { "CStormKickEffect", "435, 1223" },
    { "CEmitterEffect", "974" },
    { "CLevel99Orb1Effect", "976" },
    { "CLevel99Orb2Effect", "977" },
    { "CLevel150Effect", "978, 1022, 1226" },
    { "CLevel150SubEffect", "979, 1023, 1227" },
    { "CRotateItemEffect", "984" },
    { "CRotateLineEffect", "986, 1000" },
    { "CSpriteEffect", "990, 1130, 1147, 1151-1160, 1184, 1192, 1211-1213, 1231-1237, 1242, 1419, 1617-1619" },
    { "CSquareRangeEffect", "991" },
    { "CScatterEffect", "1002" },
    { "CCellRangeEffect", "1007" },
    { "CCherryBlossomEffect", "1013" },
    { "CMapChainEffect", "1024" },
    { "CMagicFloorEffect", "1025" },
    { "CEvilsPawEffect", "1039" },
    { "CCommonFloorEffect", "1056" },
    { "CFriggSongEffect", "1059" },
    { "CBindTrapEffect", "1069-1071" },
    { "CAnimatedEmitterEffect", "1073" },
    { "CCloudKillEffect", "1080" },
    { "CRectUpEffect", "1088" },
    { "CSpriteMableEffect", "1096" },
    { "CTunaPartyEffect", "1097" },
    { "CMeteorEffect", "1099, 1106, 1111, 1112" },
    { "CStemSpearEffect", "1100" },
    { "CPowderingEffect", "1104" },
    { "CRootTwistEffect", "1110" },
    { "CWarningPlaneEffect", "1114" },
    { "CNyanggrassEffect", "1125" },
    { "CSvgSpiritEffect", "1128" },
    { "CRichsCoinEffect", "1135" },
    { "CFallenAngelEffect", "1140" },
    { "CCloud", "1146" },
    { "CRandomOptEffect", "1186-1191" },
    { "CNewCloudKillEffect", "1196" },
    { "CLightSphereEffect", "1197-1199" },
    { "CJupitelThunderHit", "1200" },
    { "CHolvaneControlEffect", "1201" },
    { "CStarEmperorEffect", "1202, 1203" },
    { "CSunStanceEffect", "1214-1217" },
    { "CSoulUnityEffect", "1222" },
    { "CSoulCollectEffect", "1225" },
    { "CTetraBallEffect", "1262-1265" },
    { "CSevereRainStorm", "1276" },
    { "CTriangleShotArrow", "1324" },
    { "CCartCannon", "1357" },
    { "CEvilLandEffect", "1555" },
};

// Walks the text with one cursor: a number, an optional "-" and range end, then the separators.
// "141, 204-211" yields 141 and 204 to 211, nine ids. Empty text yields no ids, a backwards range
// adds nothing, and std::stoi throws where a number is expected but missing.
std::vector<int> ParseIds(const std::string& text)
{
    std::vector<int> ids;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t used = 0;
        // The count in used is relative to the substring, so it is added to the cursor. For
        // "204-211" it is 3, which leaves the cursor on the hyphen.
        const int first = std::stoi(text.substr(at), &used);
        at += used;
        // A single id is a range of one, so the loop below serves both forms.
        int last = first;
        if (at < text.size() && text[at] == '-') {
            // The hyphen must be stepped over first, or std::stoi would read "-211" as a negative
            // number and the range would come out empty.
            ++at;
            last = std::stoi(text.substr(at), &used);
            at += used;
        }
        for (int id = first; id <= last; ++id) {
            ids.push_back(id);
        }
        while (at < text.size() && (text[at] == ',' || text[at] == ' ')) {
            ++at;
        }
    }
    return ids;
}

TEST(EffectRegistryTableTest, EveryIdOfTheTableIsMadeByTheClassOfItsRow)
{
    std::map<int, std::string> classOfId;
    for (const SClassIds& row : kRegistryTable) {
        for (const int id : ParseIds(row.ids)) {
            // emplace keeps the first class of a repeated id and returns false, so a duplicate is
            // reported without replacing the earlier entry.
            EXPECT_TRUE(classOfId.emplace(id, row.className).second) << id << " is listed twice";
        }
    }
    ASSERT_EQ(classOfId.size(), 537u);
    EXPECT_EQ(std::size(kRegistryTable), 54u);

    // Without data scripts there are no hat-effect ids, so every row is a fixed id.
    std::map<std::string, std::size_t> registeredOfClass;
    for (const SEffectRegistryRow& row : EffectRegistryRows()) {
        SCOPED_TRACE(row.effectId);
        const auto listed = classOfId.find(row.effectId);
        // Has to be an ASSERT, because listed is dereferenced below and end() must not be.
        ASSERT_NE(listed, classOfId.end()) << "registered but in no row";
        const std::unique_ptr<CEffect> made = row.create();
        ASSERT_NE(made, nullptr);
        // Dereferencing matters: typeid on the object gives the derived class behind the CEffect
        // pointer.
        EXPECT_EQ(TypeName(typeid(*made)), listed->second);
        ++registeredOfClass[listed->second];
    }
    for (const SClassIds& row : kRegistryTable) {
        // A class that no registered row produced reads as 0 here, so it fails against its listed
        // count.
        EXPECT_EQ(registeredOfClass[row.className], ParseIds(row.ids).size()) << row.className << " has ids left out";
    }
    EXPECT_EQ(registeredOfClass.count("CEZ2STREffect"), 1u);

    // The emitters, sprite animations, thrown items, heal and level auras, clip-particle
    // effects and energy orbs: every one of their 80 ids is registered.
    constexpr const char* kCoreClasses[] = { "CEmitterEffect", "CAnimatedEmitterEffect", "CEnergyOrbEffect",
        "CSpriteEffect", "CThrowItemEffect", "CRotateItemEffect", "CHealEffect", "CLevel99Effect", "CLevel99Orb1Effect",
        "CLevel99Orb2Effect", "CLevel150Effect", "CLevel150SubEffect", "CTetraBallEffect", "CFallenAngelEffect",
        "CHolvaneControlEffect", "CSevereRainStorm", "CTriangleShotArrow" };
    std::size_t coreIds = 0;
    for (const char* className : kCoreClasses) {
        EXPECT_TRUE(registeredOfClass.contains(className)) << className << " is not registered";
        coreIds += registeredOfClass[className];
    }
    EXPECT_EQ(coreIds, 80u);
}

} // namespace
