/*
 * Builds the table that ties effect ids to the functions that make their objects. Two fixed lists
 * feed it, id ranges for the clip effect and rows for the other classes, and a third set of ids is
 * sized at run time by the data scripts. Every range is expanded into one row per id, which gives
 * the flat list that CEffectMgr::RegisterEffects takes. That method refuses the whole list when an
 * id comes twice, so a new id must be absent from all three sources.
 */
#include "effect/classes/animatedemittereffect.h"
#include "effect/classes/driftspriteeffects.h"
#include "effect/classes/emittereffect.h"
#include "effect/classes/energyorbeffect.h"
#include "effect/classes/ez2streffect.h"
#include "effect/classes/fallenangeleffect.h"
#include "effect/classes/healeffect.h"
#include "effect/classes/holvanecontroleffect.h"
#include "effect/classes/jupitelthunderhit.h"
#include "effect/classes/level150effect.h"
#include "effect/classes/level150subeffect.h"
#include "effect/classes/level99effect.h"
#include "effect/classes/level99orbeffect.h"
#include "effect/classes/meteoreffect.h"
#include "effect/classes/newcloudkilleffect.h"
#include "effect/classes/orbitquadeffects.h"
#include "effect/classes/randomopteffect.h"
#include "effect/classes/rangemarkereffects.h"
#include "effect/classes/ribboneffects.h"
#include "effect/classes/rotateitemeffect.h"
#include "effect/classes/severerainstorm.h"
#include "effect/classes/spriteeffect.h"
#include "effect/classes/spriteflighteffects.h"
#include "effect/classes/spritestatuseffects.h"
#include "effect/classes/staremperoreffect.h"
#include "effect/classes/tetraballeffect.h"
#include "effect/classes/throwitemeffect.h"
#include "effect/classes/triangleshotarrow.h"
#include "effect/classes/warningplaneeffect.h"
#include "effect/effectidrange.h"
#include "effect/effectlimits.h"
#include "effect/effectmgr.h"
// Light spheres, floors and chains, ground quads, paw, song and fence, showers, shots, grass,
// smoke and clouds.
#include "effect/classes/bindtrapeffect.h"
#include "effect/classes/cartcannon.h"
#include "effect/classes/cloud.h"
#include "effect/classes/cloudkilleffect.h"
#include "effect/classes/commonflooreffect.h"
#include "effect/classes/evillandeffect.h"
#include "effect/classes/evilspaweffect.h"
#include "effect/classes/friggsongeffect.h"
#include "effect/classes/lightsphereeffect.h"
#include "effect/classes/magicflooreffect.h"
#include "effect/classes/mapchaineffect.h"
#include "effect/classes/nyanggrasseffect.h"
#include "effect/classes/powderingeffect.h"
#include "effect/classes/rectupeffect.h"
#include "gamedata/luabridge.h"
#include "gamedata/mainlua.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Gives every class the same plain function signature, so that its address fits an EffectFactory.
// T needs a default constructor and must derive from CEffect, whose destructor has to be virtual
// because the object is deleted through the base pointer. The function receives no id: the objects
// for all ids of a row are made the same way, and what sets them apart has to be applied
// afterwards.
template <class T> std::unique_ptr<CEffect> Make()
{
    // The nothrow form turns a failed allocation into the null result that EffectFactory allows;
    // an exception from the constructor of T would still pass through.
    return std::unique_ptr<CEffect>(new (std::nothrow) T());
}

// The fixed ids of the clip effect.
constexpr SEffectIdRange kClipIds[] = { { 141, 141 }, { 204, 211 }, { 992, 999 }, { 1001, 1001 }, { 1008, 1012 },
    { 1034, 1036 }, { 1061, 1064 }, { 1066, 1068 }, { 1074, 1079 }, { 1083, 1087 }, { 1089, 1092 }, { 1094, 1095 },
    { 1098, 1098 }, { 1101, 1103 }, { 1105, 1105 }, { 1107, 1109 }, { 1116, 1116 }, { 1119, 1119 }, { 1121, 1121 },
    { 1123, 1124 }, { 1126, 1127 }, { 1129, 1129 }, { 1133, 1134 }, { 1136, 1139 }, { 1141, 1142 }, { 1161, 1163 },
    { 1218, 1221 }, { 1228, 1230 }, { 1238, 1239 }, { 1243, 1255 }, { 1258, 1261 }, { 1266, 1275 }, { 1277, 1285 },
    { 1287, 1290 }, { 1293, 1323 }, { 1347, 1356 }, { 1358, 1376 }, { 1378, 1391 }, { 1400, 1408 }, { 1410, 1417 },
    { 1421, 1423 }, { 1428, 1447 }, { 1450, 1464 }, { 1466, 1524 }, { 1526, 1530 }, { 1532, 1544 }, { 1570, 1574 },
    { 1576, 1583 }, { 1585, 1593 }, { 1595, 1599 }, { 1607, 1609 }, { 1611, 1616 }, { 1620, 1654 } };

// Both ends are inclusive: { 204, 211 } appends eight rows and { 141, 141 } one. A range whose
// last id is below its first appends nothing. Ids already present are not looked for here.
void AddRange(std::vector<SEffectRegistryRow>& rows, SEffectIdRange range, EffectFactory create)
{
    for (int id = range.first; id <= range.last; ++id) {
        rows.push_back({ id, create });
    }
}

// The ids of the other classes, one row per class.
struct SClassRow {
    // Inclusive ranges that may lie far apart: 228, 735 to 738 and 1005 give CEnergyOrbEffect six
    // ids.
    std::vector<SEffectIdRange> ids;
    EffectFactory create;
};

// The table is built once, on the first call, and lives until the program ends, so the returned
// reference may be kept. The order of the rows does not decide which class an id gets, since an id
// may stand in one row only.
const std::vector<SClassRow>& ClassRows()
{
    // The ids 974, 1025, 1039 and 1073 are repeated as constants in the effect-tool code, which
    // steers these effects by number, so a change here needs the same change there. The fifth
    // steered id, 1412, is a clip and comes from the range { 1410, 1417 }.
    static const std::vector<SClassRow> rows = {
        { { { 974, 974 } }, &Make<CEmitterEffect> },
        { { { 1073, 1073 } }, &Make<CAnimatedEmitterEffect> },
        { { { 228, 228 }, { 735, 738 }, { 1005, 1005 } }, &Make<CEnergyOrbEffect> },
        { { { 990, 990 }, { 1130, 1130 }, { 1147, 1147 }, { 1151, 1160 }, { 1184, 1184 }, { 1192, 1192 },
              { 1211, 1213 }, { 1231, 1237 }, { 1242, 1242 }, { 1419, 1419 }, { 1617, 1619 } },
            &Make<CSpriteEffect> },
        { { { 1262, 1265 } }, &Make<CTetraBallEffect> },
        { { { 1140, 1140 } }, &Make<CFallenAngelEffect> },
        { { { 1201, 1201 } }, &Make<CHolvaneControlEffect> },
        { { { 1276, 1276 } }, &Make<CSevereRainStorm> },
        { { { 1324, 1324 } }, &Make<CTriangleShotArrow> },
        { { { 200, 200 } }, &Make<CLevel99Effect> },
        { { { 976, 976 } }, &Make<CLevel99Orb1Effect> },
        { { { 977, 977 } }, &Make<CLevel99Orb2Effect> },
        { { { 978, 978 }, { 1022, 1022 }, { 1226, 1226 } }, &Make<CLevel150Effect> },
        { { { 979, 979 }, { 1023, 1023 }, { 1227, 1227 } }, &Make<CLevel150SubEffect> },
        { { { 298, 299 }, { 308, 308 }, { 539, 539 }, { 541, 541 }, { 600, 600 }, { 613, 616 }, { 914, 914 },
              { 980, 983 }, { 989, 989 } },
            &Make<CThrowItemEffect> },
        { { { 984, 984 } }, &Make<CRotateItemEffect> },
        { { { 253, 253 }, { 312, 313 }, { 320, 320 }, { 325, 325 }, { 1113, 1113 }, { 1143, 1144 } },
            &Make<CHealEffect> },
        { { { 1099, 1099 }, { 1106, 1106 }, { 1111, 1112 } }, &Make<CMeteorEffect> },
        // Light spheres, floors and chains, ground quads, paw, song and fence, shots, grass,
        // smoke and clouds.
        { { { 1197, 1199 } }, &Make<CLightSphereEffect> },
        { { { 1025, 1025 } }, &Make<CMagicFloorEffect> },
        { { { 1024, 1024 } }, &Make<CMapChainEffect> },
        { { { 1069, 1071 } }, &Make<CBindTrapEffect> },
        { { { 1056, 1056 } }, &Make<CCommonFloorEffect> },
        { { { 1555, 1555 } }, &Make<CEvilLandEffect> },
        { { { 1039, 1039 } }, &Make<CEvilsPawEffect> },
        { { { 1059, 1059 } }, &Make<CFriggSongEffect> },
        { { { 1088, 1088 } }, &Make<CRectUpEffect> },
        { { { 1357, 1357 } }, &Make<CCartCannon> },
        { { { 1125, 1125 } }, &Make<CNyanggrassEffect> },
        { { { 1080, 1080 } }, &Make<CCloudKillEffect> },
        { { { 1104, 1104 } }, &Make<CPowderingEffect> },
        { { { 1146, 1146 } }, &Make<CCloud> },
        { { { 1202, 1203 } }, &Make<CStarEmperorEffect> },
        // Sprite flights and statuses, orbiting quads, warning planes, item glow, clouds,
        // markers, ribbons and drifting sprites.
        { { { 1110, 1110 } }, &Make<CRootTwistEffect> },
        { { { 1096, 1096 } }, &Make<CSpriteMableEffect> },
        { { { 1097, 1097 } }, &Make<CTunaPartyEffect> },
        { { { 1100, 1100 } }, &Make<CStemSpearEffect> },
        { { { 1128, 1128 } }, &Make<CSvgSpiritEffect> },
        { { { 1135, 1135 } }, &Make<CRichsCoinEffect> },
        { { { 1225, 1225 } }, &Make<CSoulCollectEffect> },
        { { { 1222, 1222 } }, &Make<CSoulUnityEffect> },
        { { { 1214, 1217 } }, &Make<CSunStanceEffect> },
        { { { 1114, 1114 } }, &Make<CWarningPlaneEffect> },
        { { { 1200, 1200 } }, &Make<CJupitelThunderHit> },
        { { { 1186, 1191 } }, &Make<CRandomOptEffect> },
        { { { 1196, 1196 } }, &Make<CNewCloudKillEffect> },
        { { { 1007, 1007 } }, &Make<CCellRangeEffect> },
        { { { 991, 991 } }, &Make<CSquareRangeEffect> },
        { { { 1013, 1013 } }, &Make<CCherryBlossomEffect> },
        { { { 435, 435 }, { 1223, 1223 } }, &Make<CStormKickEffect> },
        { { { 986, 986 }, { 1000, 1000 } }, &Make<CRotateLineEffect> },
        { { { 1002, 1002 } }, &Make<CScatterEffect> },
        { { { 44, 44 } }, &Make<CSmokeEffect> },
    };
    return rows;
}

} // namespace

// In the call format "s>d" the part before the sign stands for the string passed in, the part
// after it for the integer written to count. The scripts are asked anew on every call, so the
// answer follows their state at that moment.
int HatEffectCount()
{
    int count = 0;
    CLuaBridge* lua = MainLuaBridge();
    // A missing bridge and a failed call both count as no hats, whatever the call may have left in
    // count.
    if (!lua || !lua->Call("GetTableSizeForC", "s>d", "hatEffectTable", &count)) {
        return 0;
    }
    // The limit keeps a script from growing the registry without end: a size of -3 becomes 0, and
    // one above kMaxHatEffects becomes kMaxHatEffects.
    return std::clamp(count, 0, kMaxHatEffects);
}

// Call this once the scripts can answer: a list built earlier has no hat rows, and nothing here
// adds them later.
std::vector<SEffectRegistryRow> EffectRegistryRows()
{
    std::vector<SEffectRegistryRow> rows;
    for (const SEffectIdRange& range : kClipIds) {
        AddRange(rows, range, &Make<CEZ2STREffect>);
    }
    for (const SClassRow& row : ClassRows()) {
        for (const SEffectIdRange& range : row.ids) {
            AddRange(rows, range, row.create);
        }
    }
    const int hats = HatEffectCount();
    if (hats > 0) {
        // Hat ids start one above the base, so three hats give kHatIdBase + 1 to kHatIdBase + 3
        // and the base itself gets no row.
        AddRange(rows, { CEZ2STREffect::kHatIdBase + 1, CEZ2STREffect::kHatIdBase + hats }, &Make<CEZ2STREffect>);
    }
    return rows;
}
