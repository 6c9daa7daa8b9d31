/*
 * Answers which sprite file, action file, effect kind and action belong to a message sprite kind,
 * from one constant table indexed by the kind itself. MsgSpriteRow returns a copy of the row, and
 * a kind outside the table gets the plain sign, so every lookup has a result. The file names are
 * string literals, so the pointers in a returned row stay valid for the whole run.
 */
#include "mode/game/msgspritetable.h"

#include <array>

namespace {

// Used both as row 15 and as the fallback, so a change here alters both. The table below is
// positional: a row inserted in the middle renumbers every later kind, so new rows belong at the
// end, with the array size raised to match. A size larger than the list would leave rows with null
// file names. Sprite and action files need not share a name: kind 22 pairs bluemsg.spr with
// msg.act.
constexpr SMsgSpriteRow kPlainSign { "이팩트\\msg.spr", "이팩트\\msg.act", 0, 0 };

// Rows by kind; kind 15 is the plain sign.
constexpr std::array<SMsgSpriteRow, 65> kRows { {
    { "이팩트\\mvp.spr", "이팩트\\mvp.act", 2, 0 },
    { "이팩트\\손수레.spr", "이팩트\\손수레.act", 3, 0 },
    { "이팩트\\emotion.spr", "이팩트\\emotion.act", 4, 8 },
    { "이팩트\\얼음땡.spr", "이팩트\\얼음땡.act", 5, 0 },
    { "이팩트\\얼음땡.spr", "이팩트\\얼음땡.act", 6, 1 },
    { "이팩트\\smoke.spr", "이팩트\\smoke.act", 6, 0 },
    { "이팩트\\Status-curse.spr", "이팩트\\Status-curse.act", 7, 0 },
    { "이팩트\\Status-sleep.spr", "이팩트\\Status-sleep.act", 8, 0 },
    { "이팩트\\Status-stun.spr", "이팩트\\Status-stun.act", 9, 0 },
    { "이팩트\\emotion.spr", "이팩트\\emotion.act", 10, 10 },
    { "이팩트\\msg.spr", "이팩트\\msg.act", 11, 1 },
    { "이팩트\\msg.spr", "이팩트\\msg.act", 12, 2 },
    { "이팩트\\msg.spr", "이팩트\\msg.act", 15, 2 },
    { "이팩트\\msg.spr", "이팩트\\msg.act", 17, 3 },
    { "이팩트\\매.spr", "이팩트\\매.act", 18, 0 },
    kPlainSign,
    { "이팩트\\손수레1.spr", "이팩트\\손수레1.act", 3, 0 },
    { "이팩트\\손수레2.spr", "이팩트\\손수레2.act", 3, 0 },
    { "이팩트\\손수레3.spr", "이팩트\\손수레3.act", 3, 0 },
    { "이팩트\\손수레4.spr", "이팩트\\손수레4.act", 3, 0 },
    { "이팩트\\msg.spr", "이팩트\\msg.act", 24, 1 },
    { "이팩트\\슈노손수레.spr", "이팩트\\슈노손수레.act", 3, 0 },
    { "이팩트\\bluemsg.spr", "이팩트\\msg.act", 25, 2 },
    { "이팩트\\매2.spr", "이팩트\\매2.act", 18, 0 },
    { "이팩트\\매.spr", "이팩트\\베이비매.act", 18, 0 },
    { "이팩트\\손수레.spr", "이팩트\\베이비손수레.act", 3, 0 },
    { "이팩트\\손수레1.spr", "이팩트\\베이비손수레1.act", 3, 0 },
    { "이팩트\\손수레2.spr", "이팩트\\베이비손수레2.act", 3, 0 },
    { "이팩트\\손수레3.spr", "이팩트\\베이비손수레3.act", 3, 0 },
    { "이팩트\\손수레4.spr", "이팩트\\베이비손수레4.act", 3, 0 },
    { "이팩트\\슈노손수레.spr", "이팩트\\베이비슈노손수레.act", 3, 0 },
    { "cursors.spr", "cursors.act", 26, 10 },
    { "몬스터\\demon_pungus.spr", "몬스터\\demon_pungus.act", 18, 0 },
    { "몬스터\\explosion.spr", "몬스터\\explosion.act", 18, 0 },
    { "몬스터\\lude.spr", "몬스터\\lude.act", 18, 0 },
    { "몬스터\\워그.spr", "몬스터\\워그.act", 27, 0 },
    { "이팩트\\emotion.spr", "이팩트\\emotion.act", 28, 80 },
    { "이팩트\\emotion.spr", "이팩트\\emotion.act", 28, 81 },
    { "이팩트\\emotion.spr", "이팩트\\emotion.act", 29, 82 },
    { "이팩트\\emotion.spr", "이팩트\\emotion.act", 29, 83 },
    { "이팩트\\emotion.spr", "이팩트\\emotion.act", 30, 84 },
    { "이팩트\\emotion.spr", "이팩트\\emotion.act", 30, 85 },
    { "몬스터\\워그.spr", "몬스터\\베이비워그.act", 31, 0 },
    { "이팩트\\shield.spr", "이팩트\\shield.act", 32, 0 },
    { "이팩트\\costumebody.spr", "이팩트\\costumebody.act", 33, 0 },
    { "이팩트\\손수레5.spr", "이팩트\\손수레5.act", 3, 0 },
    { "이팩트\\손수레5베이비.spr", "이팩트\\손수레5베이비.act", 3, 0 },
    { "이팩트\\손수레6.spr", "이팩트\\손수레6.act", 3, 0 },
    { "이팩트\\손수레6베이비.spr", "이팩트\\손수레6베이비.act", 3, 0 },
    { "이팩트\\손수레7.spr", "이팩트\\손수레7.act", 3, 0 },
    { "이팩트\\손수레7베이비.spr", "이팩트\\손수레7베이비.act", 3, 0 },
    { "이팩트\\손수레8.spr", "이팩트\\손수레8.act", 3, 0 },
    { "이팩트\\손수레8베이비.spr", "이팩트\\손수레8베이비.act", 3, 0 },
    { "이팩트\\OWL.spr", "이팩트\\OWL.act", 18, 0 },
    { "이팩트\\선물상자카트.spr", "이팩트\\선물상자카트.act", 3, 0 },
    { "이팩트\\선물상자카트_미니.spr", "이팩트\\선물상자카트_미니.act", 3, 0 },
    { "이팩트\\포링싣은카트.spr", "이팩트\\포링싣은카트.act", 3, 0 },
    { "이팩트\\포링싣은카트_미니.spr", "이팩트\\포링싣은카트_미니.act", 3, 0 },
    { "이팩트\\포링카트.spr", "이팩트\\포링카트.act", 3, 0 },
    { "이팩트\\포링카트_미니.spr", "이팩트\\포링카트_미니.act", 3, 0 },
    { "이팩트\\emotion.spr", "이팩트\\emotion.act", 34, 93 },
    { "이팩트\\emotion.spr", "이팩트\\emotion.act", 35, 94 },
    { "이팩트\\emotion.spr", "이팩트\\emotion.act", 30, 95 },
    { "이팩트\\emotion.spr", "이팩트\\emotion.act", 29, 96 },
    { "이팩트\\emotion.spr", "이팩트\\emotion.act", 36, 97 },
} };

} // namespace

SMsgSpriteRow MsgSpriteRow(int kind)
{
    // Both bounds are tested on the signed number before the cast, which would turn -1 into a huge
    // index. Kind 64 gives the last row; 65 and -1 give the plain sign.
    return kind >= 0 && kind < int(kRows.size()) ? kRows[std::size_t(kind)] : kPlainSign;
}
