/*
 * Keeps a compile-time table that tells, by window id, how a window is set up: reuse mode, slot,
 * size, place, placement record, constructor argument and layer. Small constexpr helpers turn a
 * short notation into size, place and record groups, and Row flattens those groups into one row;
 * Own, SharedSlot and AsMsg53 are variations on it. The screen size is not known here, so a row
 * carries the coefficients of a formula and whoever reads the row applies them. Rows must stay in
 * strictly rising id order, because FindWindowIdRow does a binary search over them.
 */
#include "ui/manager/windowidtable.h"

#include <algorithm>
#include <array>

namespace {

using R = EWindowReuse;

// The four numbers of an axis are a multiplier, a subtrahend, a divisor and an addend, read as
// (multiplier * s - subtrahend) / divisor + addend, where s is the screen's width or height. Here
// the multiplier is 0, so the screen drops out: Fixed(17) is (0 * s - 0) / 1 + 17 = 17. The
// divisor is 1 because it must not be 0 even when there is nothing to divide.
constexpr SScreenAxis Fixed(int value)
{
    return { 0, 0, 1, value };
}
// s - value
constexpr SScreenAxis FromEnd(int value)
{
    // The offset is stored negated because the last number of an axis is added. On a 1024-wide
    // screen FromEnd(43) gives 1024 - 43 = 981, which sets a window 43 wide flush with the right
    // edge. The helper does not know the window's size, so a row whose width changes needs a new
    // number here too.
    return { 1, 0, 1, -value };
}
// (s - sub) / div + add
constexpr SScreenAxis Part(int sub, int div, int add = 0)
{
    // With the window's own extent as `sub` and 2 as `div` the window is centred: row 275 at 1024
    // x 768 gets x = (1024 - 280) / 2 = 372 and y = (768 - 154) / 2 = 307. With `sub` 0 the place
    // counts from the middle of the screen: Part(0, 2, -100) in row 7 gives 512 - 100 = 412.
    return { 1, sub, div, add };
}
// In a 640-pixel column centred on the screen.
constexpr SScreenAxis CentredX(int x)
{
    // At 1024 wide the column starts at (1024 - 640) / 2 = 192, so an x of 185 lands at 377; at
    // 640 wide it starts at 0 and x is used as it is. On a narrower screen the start turns
    // negative, and it is not clamped here.
    return Part(640, 2, x);
}

// The axes count only when the kind is Axes; the constants for the other kinds leave them empty.
// The default kind None is what lets kNone be written as a bare {}.
struct SPlace {
    EWindowPlace kind = EWindowPlace::None;
    SScreenAxis x, y;
};
// Unlike a place, a size defaults to Axes, so an empty SSize would claim to hold axes that nobody
// filled in. That is why the constants for the other kinds name their kind explicitly.
struct SSize {
    EWindowSize kind = EWindowSize::Axes;
    SScreenAxis width, height;
};
// What the key means depends on the kind: the number of a placement record, or a plain value. Row
// copies it into recordKey in both cases, so the kind has to be looked at before the key.
struct SRecord {
    EWindowRecord kind = EWindowRecord::None;
    int key = 0;
};

// Goes through Fixed so that a pixel size and a screen-relative size have the same form, and Row
// can copy either without asking which it is.
constexpr SSize Size(int width, int height)
{
    return { EWindowSize::Axes, Fixed(width), Fixed(height) };
}
// Multiplier 1, divisor 1 and nothing added or subtracted leave s itself, the full width and the
// full height.
constexpr SSize kScreenSize { EWindowSize::Axes, { 1, 0, 1, 0 }, { 1, 0, 1, 0 } };
// The divisor applies to each axis separately: 1024 x 768 gives 256 x 192, a quarter of each side
// and so a sixteenth of the area.
constexpr SSize kQuarterScreen { EWindowSize::Axes, { 1, 0, 4, 0 }, { 1, 0, 4, 0 } };
// In this constant and the three after it the kind alone carries the meaning. The empty axes are
// only fillers and must not be read as a size of the window.
constexpr SSize kGuildSize { EWindowSize::Guild, {}, {} };
constexpr SSize kChatSize { EWindowSize::Chat, {}, {} };
constexpr SSize kMinimapSize { EWindowSize::Minimap, {}, {} };
// Size and place are deferred independently of each other: row 53 defers its size but has a fixed
// formula for its place, while row 199 gives 540 x 365 and defers only the place.
constexpr SSize kOwnSize { EWindowSize::Deferred, {}, {} };

// Neither this nor kOwnPlace holds coordinates, but they store different kinds, None and Deferred,
// so one cannot stand in for the other in a row.
constexpr SPlace kNone {};
constexpr SPlace kCentred { EWindowPlace::Centered, {}, {} };
constexpr SPlace kOwnPlace { EWindowPlace::Deferred, {}, {} };
constexpr SPlace At(SScreenAxis x, SScreenAxis y)
{
    return { EWindowPlace::Axes, x, y };
}
// Shorthand for two plain pixel positions. A row that mixes a pixel position with a
// screen-relative one uses the axis overload and wraps the plain number itself, as row 14 does
// with At(FromEnd(145), Fixed(17)).
constexpr SPlace At(int x, int y)
{
    return At(Fixed(x), Fixed(y));
}
// S(x, y) shifted up by `up`: a 640-wide column centred on the screen, the height scaled from 480.
constexpr SPlace S(int x, int y, int up = 0)
{
    // The y value serves as the multiplier, so the height is scaled before `up` is taken off, and
    // `up` itself stays in unscaled pixels. S(185, 300, 80) at 1024 x 768 gives x = 192 + 185 =
    // 377 and y = 300 * 768 / 480 - 80 = 400. A negative `up` moves the window down: row 259 with
    // -46 gets y = 320 + 46 = 366.
    return At(CentredX(x), SScreenAxis { y, 0, 480, -up });
}
// K(x, y): a 640 x 480 box centred on the screen.
constexpr SPlace K(int x, int y)
{
    // Here y is shifted with the box and not scaled, which is the difference from S. At 1024 x
    // 768, K(185, 180) gives y = (768 - 480) / 2 + 180 = 324, where S(185, 180) would give 180 *
    // 768 / 480 = 288. At 640 x 480 the two agree.
    return At(CentredX(x), Part(480, 2, y));
}

constexpr SRecord kNoRecord {};
// The key need not be the row's own id. Rows 22, 160, 254 and 334 name record 22, and the guild
// rows 60 to 66 name record 60, so changing the key in one of them cuts that window off from the
// record the others use.
constexpr SRecord Shared(int key)
{
    return { EWindowRecord::Record, key };
}
// Puts the number in the same field as a record key. Value(0) and kNoRecord both leave 0 there, so
// only the kind tells rows 1 and 234 apart from rows without a record.
constexpr SRecord Value(int value)
{
    return { EWindowRecord::Value, value };
}

// The record comes before the constructor argument, so a row that wants an argument but no record
// has to spell out kNoRecord, as rows 213 and 215 do to pass 0 and 1. The argument lets one window
// class serve several ids with a different number for each.
constexpr SWindowIdRow Row(
    int id, R reuse, bool slot, SSize size, SPlace place, SRecord record = kNoRecord, int argument = 0, int layer = 0)
{
    SWindowIdRow row;
    row.id = id;
    row.reuse = reuse;
    // A window's slot has the same number as its id. No slot is written as -1 and not 0, because 0
    // is a real slot, the one of row 0.
    row.slot = slot ? id : -1;
    row.size = size.kind;
    row.width = size.width;
    row.height = size.height;
    row.place = place.kind;
    row.x = place.x;
    row.y = place.y;
    row.record = record.kind;
    row.recordKey = record.key;
    row.constructorArgument = argument;
    row.layer = layer;
    return row;
}
// A row whose window gets its own placement record.
constexpr SWindowIdRow Own(int id, R reuse, bool slot, SSize size, SPlace place, int argument = 0, int layer = 0)
{
    // Own(8, ...) is Row with Shared(8) filled in. The constructor argument therefore directly
    // follows the place here, while in Row that position belongs to the record; a line changed
    // from one helper to the other needs its trailing arguments adjusted.
    return Row(id, reuse, slot, size, place, Shared(id), argument, layer);
}
// Works on a copy of a finished row and overrides the slot that Row took from the id. Row 207
// would get slot 207 but is given 53, the slot of row 53, whose record key it names as well.
constexpr SWindowIdRow SharedSlot(SWindowIdRow row, int slot)
{
    row.slot = slot;
    return row;
}
// Changes only the kind of record and keeps the key, so the wrapped row has to bring one: row 28
// is built with Own and keeps key 28. Around a row without a record the key would be 0.
constexpr SWindowIdRow AsMsg53(SWindowIdRow row)
{
    row.record = EWindowRecord::RecordAsMsg53;
    return row;
}

// Named so that the long rows do not carry a bare true or false. Having a slot is a separate
// choice from the reuse mode: rows 2 and 3 are both New, yet only row 3 has a slot.
constexpr bool kSlot = true;
constexpr bool kNoSlot = false;

// Sorted by id. Ids that build nothing of their own (59, 69) and ids the factory refuses have
// no row.
constexpr SWindowIdRow kRows[] = {
    Own(0, R::Show, kSlot, Size(220, 55), At(0, 0)), // UIBasicInfoWnd
    Row(1, R::Show, kSlot, kChatSize, kNone, Value(0)), // UINewChatWnd
    Row(2, R::New, kNoSlot, Size(280, 200), S(185, 300, 80)), // UISelectServerWnd
    Row(3, R::New, kSlot, Size(301, 132), S(185, 300)), // UILoginWnd
    Row(4, R::New, kNoSlot, Size(150, 286), kCentred), // UIMakeCharWnd
    Row(6, R::New, kNoSlot, Size(280, 120), S(185, 300)), // UIWaitWnd
    Row(7, R::Show, kSlot, Size(240, 15), At(Part(0, 2, -100), Part(0, 2, 160))), // UILoadingWnd
    Own(8, R::Show, kSlot, Size(280, 120), At(0, 120)), // UIItemWnd
    Row(9, R::New, kNoSlot, Size(200, 120), S(185, 300)), // UIToolTipWnd
    Own(10, R::Show, kSlot, Size(280, 167), S(185, 300)), // UIEquipWnd
    Own(11, R::Show, kSlot, Size(280, 120), S(185, 300)), // UIStatusWnd
    Own(12, R::Show, kSlot, Size(280, 120), S(185, 300)), // UIItemCollectionWnd
    Row(14, R::Show, kSlot, Size(128, 140), At(FromEnd(145), Fixed(17))), // UIMinimapZoomWnd
    Row(15, R::Keep, kSlot, Size(182, 46), S(200, 200)), // UIItemDropCntWnd
    Own(16, R::Show, kSlot, Size(280, 180), S(200, 100)), // UISayDialogWnd
    Own(17, R::Show, kSlot, Size(280, 120), S(200, 300)), // UIChooseWnd
    Row(18, R::Show, kSlot, Size(4, 4), S(200, 300)), // UIMenuWnd
    Row(19, R::Show, kSlot, Size(280, 120), S(185, 300)), // UIRestartWnd
    Row(20, R::New, kNoSlot, Size(280, 120), S(185, 300)), // UINoticeConfirmWnd
    Row(21, R::Show, kSlot, Size(43, 43), At(FromEnd(43), FromEnd(43))), // UINotifyLevelUpWnd
    Row(22, R::Show, kSlot, Size(280, 120), At(0, 200), Shared(22)), // UIItemShopWnd
    Row(23, R::Show, kSlot, Size(280, 120), At(300, 200), Shared(23)), // UIItemPurchaseWnd
    Row(24, R::Show, kSlot, Size(280, 120), At(300, 200), Shared(24)), // UIItemSellWnd
    Row(25, R::Show, kSlot, Size(280, 120), S(185, 300)), // UIChooseSellBuyWnd
    Row(26, R::Show, kSlot, Size(16, 16), S(200, 300)), // UIComboBoxWnd
    Row(27, R::Show, kSlot, Size(280, 120), S(185, 300)), // UIChatRoomMakeWnd
    AsMsg53(Own(28, R::Show, kSlot, Size(280, 120), S(200, 300))), // UIChatRoomWnd
    Row(29, R::Show, kSlot, Size(176, 46), S(200, 200)), // UIPasswordWnd
    Row(30, R::Show, kSlot, Size(280, 120), S(185, 300)), // UIChatRoomChangeWnd
    Row(31, R::Show, kSlot, Size(560, 377), S(100, 100)), // UIExchangeWnd
    Own(32, R::Show, kSlot, Size(280, 120), S(200, 200)), // UIExchangeAcceptWnd
    Own(33, R::Show, kSlot, Size(280, 458), S(200, 200)), // UIItemStoreWnd
    Own(34, R::Show, kSlot, Size(273, 326), S(200, 200)), // UIMessengerGroupWnd
    Row(35, R::Show, kSlot, Size(280, 120), S(200, 200)), // UIJoinPartyAcceptWnd
    Own(36, R::Keep, kSlot, Size(290, 34), S(200, 200)), // UIShortCutWnd
    Own(37, R::Show, kSlot, Size(560, 400), S(50, 50)), // UINewSkillListWnd
    Row(38, R::Show, kSlot, Size(280, 180), S(200, 120)), // UITipOfTheDayWnd
    Row(39, R::Show, kSlot, Size(280, 120), S(200, 300)), // UIChooseWarpWnd
    Own(40, R::Show, kSlot, Size(280, 120), S(200, 120)), // UIMerchantItemWnd
    Own(41, R::Show, kSlot, Size(400, 260), S(185, 200), 0), // UIMerchantShopMakeWnd
    Own(42, R::Show, kSlot, Size(280, 120), S(0, 120), 0), // UIMerchantMirrorItemWnd
    Own(43, R::Show, kSlot, Size(280, 120), At(0, 200), 0), // UIMerchantItemShopWnd
    Own(44, R::Show, kSlot, Size(280, 120), At(300, 200), 0), // UIMerchantItemPurchaseWnd
    Own(45, R::Show, kSlot, Size(280, 120), At(0, 200), 0), // UIMerchantItemMyShopWnd
    Row(46, R::Show, kSlot, Size(280, 120), S(185, 300, 120)), // UISkillDescribeWnd
    Row(47, R::Show, kSlot, Size(300, 417), S(0, 0)), // UICardItemIllustWnd
    Row(48, R::Show, kSlot, Size(280, 120), S(185, 300)), // UIQuitWnd
    Row(49, R::Show, kSlot, Size(43, 43), At(Fixed(0), FromEnd(43))), // UINotifyJobLevelUpWnd
    Own(50, R::Show, kSlot, Size(280, 34), S(185, 300, 34)), // UIItemParamChangeDisplayWnd
    Row(51, R::Show, kSlot, kOwnSize, kOwnPlace), // UICandidateWnd
    Row(52, R::Show, kSlot, Size(34, 34), At(0, 0)), // UICompositionWnd
    Row(53, R::Show, kSlot, kOwnSize, S(200, 120), Shared(53)), // UIPartySettingWnd
    Row(55, R::Show, kSlot, Size(280, 48), K(185, 180)), // UISkillNameChangeWnd
    Row(56, R::Show, kSlot, Size(176, 46), S(200, 200)), // UINpcEditDialogWnd
    Row(58, R::Show, kSlot, Size(180, 32), At(CentredX(220), Fixed(75))), // UINotifyItemObtainWnd
    Row(60, R::Show, kSlot, kGuildSize, At(0, 147), Shared(60)), // UIGuildInfoManageWnd
    Row(61, R::Show, kSlot, kGuildSize, At(0, 147), Shared(60)), // UIGuildMemberManageWnd
    Row(62, R::Show, kSlot, kGuildSize, At(0, 147), Shared(60)), // UIGuildPositionManageWnd
    Row(63, R::Show, kSlot, kGuildSize, At(0, 147), Shared(60)), // UIGuildSkillWnd
    Row(64, R::Show, kSlot, kGuildSize, At(0, 147), Shared(60)), // UIGuildBanishedMemberWnd
    Row(65, R::Show, kSlot, kGuildSize, At(0, 147), Shared(60)), // UIGuildNoticeWnd
    Row(66, R::Show, kSlot, kGuildSize, At(0, 147), Shared(60)), // UIGuildTotalInfoWnd
    Own(68, R::Show, kSlot, Size(213, 90), S(200, 120)), // UIFriendOptionWnd
    Row(70, R::Show, kSlot, Size(280, 120), S(200, 200)), // UIJoinGuildAcceptWnd
    Row(72, R::Show, kSlot, Size(280, 120), S(200, 200)), // UIAllyGuildAcceptWnd
    Own(73, R::Show, kSlot, Size(200, 200), S(200, 200)), // UIItemIdentifyWnd
    Own(74, R::Show, kSlot, Size(200, 200), S(200, 200)), // UIItemCompositionWnd
    Row(75, R::Show, kSlot, Size(280, 80), S(200, 120)), // UIGuildLeaveReasonDescWnd
    Row(76, R::Show, kSlot, Size(280, 80), S(200, 120)), // UIGuildBanReasonDescWnd
    Row(77, R::New, kNoSlot, Size(400, 200), At(0, 0)), // UIMonsterInfoWnd
    Row(78, R::Show, kSlot, Size(4, 4), S(200, 120)), // UIIllustWnd
    Row(79, R::Show, kSlot, Size(280, 150), S(185, 300, 60)), // UIMakeTargetListWnd
    Row(80, R::Show, kSlot, Size(280, 150), S(185, 300, 60)), // UIMakeTargetProcessWnd
    Row(81, R::Show, kSlot, Size(280, 120), S(185, 300, 60)), // UIMakeTargetResultWnd
    Row(82, R::Show, kSlot, Size(280, 120), S(185, 300), Shared(82)), // UICombinedCardItemCollectionWnd
    Row(84, R::New, kNoSlot, Size(280, 120), S(185, 300, 60)), // UITalkboxTrapInputWnd
    Row(85, R::Show, kSlot, Size(60, 18), S(185, 300, 60)), // UIKeyStrokeWnd
    Own(86, R::Show, kSlot, Size(375, 260), S(185, 300, 60)), // UIEmotionWnd
    Own(87, R::Show, kSlot, Size(246, 330), S(185, 400, 60)), // UIEmotionListWnd
    Own(88, R::Show, kSlot, Size(280, 160), S(185, 400, 60)), // UIPetInfoWnd
    Row(90, R::Show, kSlot, Size(200, 200), S(200, 200)), // UIPetEggListWnd
    Row(91, R::Show, kSlot, Size(196, 256), kCentred), // UIPetTamingDeceiveWnd
    Row(93, R::New, kNoSlot, Size(600, 400), K(33, 40)), // UINoticeWnd
    Row(94, R::Show, kSlot, Size(200, 200), S(200, 200)), // UIMakingArrowListWnd
    Row(95, R::Show, kSlot, Size(385, 98), S(200, 200)), // UISelectCartWnd
    Row(99, R::New, kSlot, Size(200, 200), S(200, 200)), // UISpellListWnd
    Row(100, R::Show, kSlot, Size(346, 46), S(200, 200)), // UINpcTextEditDialogWnd
    Row(101, R::New, kNoSlot, Size(280, 120), S(185, 300, 60)), // UIGraffiStrboxWnd
    Row(103, R::Show, kSlot, Size(500, 400), S(100, 100)), // UIProhibitListWnd
    Row(104, R::Show, kSlot, Size(280, 120), S(200, 200)), // UICoupleAcceptWnd
    Row(105, R::Show, kSlot, Size(280, 120), S(200, 200)), // UIBabyAcceptWnd
    Row(106, R::Show, kSlot, Size(600, 420), S(0, 0)), // UIBookWnd
    Row(107, R::Show, kSlot, Size(280, 150), S(185, 300, 60)), // UIItemRepairWnd
    Row(109, R::Show, kSlot, Size(280, 120), S(200, 200)), // UIJoinFriendAcceptWnd
    Row(110, R::Show, kSlot, Size(280, 120), S(200, 200)), // UIBabyAcceptWnd2
    Row(111, R::Show, kSlot, Size(280, 150), S(185, 300, 60)), // UIWeaponRefineWnd
    Row(112, R::Show, kSlot, Size(250, 200), S(400, 200)), // UICommandListWnd
    Own(113, R::Show, kSlot, Size(280, 208), S(185, 400, 60)), // UIHomunInfoWnd
    Own(114, R::Show, kSlot, Size(280, 120), S(200, 200)), // UISkillListWnd
    Row(116, R::Show, kSlot, Size(280, 48), K(185, 180)), // UIAutoMessageWnd
    Row(119, R::Show, kSlot, Size(280, 120), S(200, 200)), // UIStarPlaceAcceptWnd
    Own(125, R::Show, kSlot, Size(280, 180), S(185, 400, 60)), // UIMerInfoWnd
    Own(126, R::Show, kSlot, Size(280, 120), S(200, 200)), // UISkillListWnd
    Row(127, R::New, kSlot, kOwnSize, kCentred), // UISelCharForUServerWnd
    Row(128, R::Show, kSlot, Size(184, 105), K(260, 180)), // UIChangeNameWnd
    Row(129, R::Show, kSlot, Size(280, 143), S(185, 300)), // UIRebirthWnd
    Own(130, R::Show, kSlot, Size(300, 95), kNone), // UISubChatHisWnd
    Own(131, R::Show, kSlot, Size(300, 95), kNone), // UISubChatHisWnd
    Row(132, R::Show, kSlot, Size(280, 200), S(400, 200)), // UIBattleMsgOptionWnd
    Row(133, R::Show, kSlot, Size(5, 5), kNone), // UISubChatMiniWnd
    Row(137, R::Show, kSlot, Size(200, 150), kOwnPlace), // UIMemorialDunWnd
    Row(138, R::Show, kSlot, Size(280, 120), S(200, 200)), // UIYourItemWnd
    Row(139, R::Show, kSlot, Size(280, 167), S(185, 300)), // UIEquipWnd
    Row(140, R::Show, kSlot, kScreenSize, At(0, 0)), // UIVqMapWnd
    Row(143, R::Show, kSlot, Size(43, 43), At(FromEnd(43), FromEnd(43))), // UINotifyQuestWnd
    Own(146, R::Show, kSlot, Size(140, 145), kNone), // UIItemStoreSubWnd
    Own(147, R::Show, kSlot, Size(140, 145), kNone), Own(148, R::Show, kSlot, Size(140, 145), kNone),
    Own(149, R::Show, kSlot, Size(140, 145), kNone), Own(150, R::Show, kSlot, Size(140, 145), kNone),
    Own(151, R::Show, kSlot, Size(140, 145), kNone), Own(152, R::Show, kSlot, Size(140, 145), kNone),
    Own(153, R::Show, kSlot, Size(140, 145), S(200, 200)), // UIItemStoreFindWnd
    Row(155, R::Show, kSlot, Size(280, 143), S(185, 300)), // UIEscOptionWnd
    Row(156, R::FindShow, kNoSlot, kOwnSize, kOwnPlace), // scripted size and place
    Own(157, R::FindShow, kNoSlot, Size(350, 350), kNone), // UIEntryQueueWnd
    Row(158, R::FindShow, kNoSlot, kOwnSize, kOwnPlace), Row(159, R::FindShow, kNoSlot, kOwnSize, kOwnPlace),
    Row(160, R::Show, kSlot, Size(280, 120), At(0, 200), Shared(22)), // UIItemShopWnd2
    Row(161, R::Show, kSlot, Size(280, 120), At(300, 200), Shared(24)), // UIItemSellWnd2
    Row(163, R::Show, kSlot, Size(280, 120), S(200, 200)), // UIMixAcceptWnd
    Own(164, R::Show, kSlot, Size(152, 199), S(200, 200)), // UISeekPartyWnd
    Row(165, R::FindShow, kNoSlot, kOwnSize, kOwnPlace), Row(166, R::FindShow, kNoSlot, kOwnSize, kOwnPlace),
    Row(167, R::FindShow, kNoSlot, kOwnSize, kOwnPlace),
    Own(168, R::Refuse, kSlot, Size(360, 350), S(200, 200)), // UISeekPartyMBWnd
    Own(169, R::Refuse, kSlot, Size(550, 350), S(200, 200)), // UISeekPartyListWnd
    Own(170, R::Refuse, kSlot, Size(152, 199), S(200, 200)), // UIJobListWnd
    Row(173, R::Refuse, kSlot, Size(320, 199), S(200, 200)), // UIPartyBookingHelpWnd
    Own(174, R::Show, kSlot, Size(360, 289), S(185, 200), 1), // UIMerchantShopMakeWnd
    Own(175, R::Show, kSlot, Size(280, 120), S(0, 120), 1), // UIMerchantMirrorItemWnd
    Own(176, R::Show, kSlot, Size(280, 120), At(0, 200), 1), // UIMerchantItemMyShopWnd
    Own(177, R::Show, kSlot, Size(350, 120), At(0, 200), 1), // UIMerchantItemShopWnd
    Own(178, R::Show, kSlot, Size(280, 120), At(300, 200), 1), // UIMerchantItemPurchaseWnd
    Own(179, R::Show, kSlot, Size(280, 120), At(300, 0), 2), // UIMerchantMirrorItemWnd
    Row(180, R::New, kSlot, Size(280, 142), S(185, 300)), // UILoginOTPWnd
    Row(181, R::FindShow, kNoSlot, kOwnSize, kOwnPlace), Row(182, R::FindShow, kNoSlot, kOwnSize, kOwnPlace),
    Row(183, R::FindShow, kNoSlot, kOwnSize, kOwnPlace),
    Own(184, R::Show, kSlot, Size(640, 540), S(0, 30)), // UInCashWnd
    Row(186, R::New, kNoSlot, Size(280, 311), K(180, 80)), // UISelectReplayDataWnd
    Row(187, R::Refuse, kSlot, Size(197, 138), At(FromEnd(197), FromEnd(138))), // UIReplayControlWnd
    Row(190, R::Show, kSlot, Size(43, 43), At(FromEnd(187), Fixed(16))), // UInCash_CallWnd
    Row(191, R::FindShow, kNoSlot, kOwnSize, kOwnPlace),
    Row(196, R::Show, kSlot, Size(196, 256), kCentred), // CUICollectionSystemWnd
    Own(198, R::Refuse, kSlot, Size(194, 34), K(259, 230)), // UIReplayRECControlWnd (1 while recording)
    Row(199, R::Show, kSlot, Size(540, 365), kOwnPlace), // UISecondPasswordInputWnd
    Row(200, R::Show, kSlot, Size(540, 365), kOwnPlace), // UISecondPasswordEditWnd
    Row(201, R::Show, kSlot, Size(100, 150), S(0, 0)), // UIMonsterDisplayWnd
    Own(203, R::Refuse, kSlot, Size(272, 338), kNone), // UINavigationV4Wnd
    Own(204, R::Refuse, kSlot, Size(250, 400), kOwnPlace, 0, 5), // UIQuestDisplay
    SharedSlot(Row(207, R::Show, kSlot, Size(130, 220), S(200, 120), Shared(53)), 53), // UIPartySettingWnd
    Row(208, R::Show, kSlot, Size(150, 100), S(200, 120)), // UIPartyInvitationToWnd
    Row(209, R::FindShow, kNoSlot, kOwnSize, kNone), // UIEntryQueueStandByWnd
    Row(210, R::FindShow, kNoSlot, kOwnSize, kNone), // UIEntryQueueRequestWnd
    Row(211, R::FindShow, kNoSlot, Size(100, 100), kNone), // UIEntryQueueHelpWnd
    Own(212, R::Show, kSlot, Size(200, 100), K(220, 120)), // UIGuildHelperWnd
    Row(213, R::Show, kSlot, Size(150, 100), K(200, 120), kNoRecord, 0), // UICreateGuildWnd
    Row(214, R::Show, kSlot, Size(330, 230), kNone), // UIGuildTipWnd
    Row(215, R::Show, kSlot, Size(150, 100), K(200, 120), kNoRecord, 1), // UICreateGuildWnd
    Row(227, R::FindKeep, kNoSlot, Size(1, 1), At(Part(0, 2), Part(0, 2))), // CMergeItemWnd
    Row(229, R::FindRefuse, kNoSlot, Size(310, 200), At(100, 100)), // UINavigationHelpWnd
    Row(230, R::New, kNoSlot, Size(300, 150), kCentred), // UIMerchantItemPurchaseMSGWnd
    Row(234, R::Show, kSlot, Size(280, 120), kNone, Value(0)), // UIItemCollection_ComparisonWnd
    Own(237, R::Show, kSlot, Size(400, 317), At(0, 147)), // UIClanInfoManageWnd
    Row(250, R::Show, kSlot, Size(280, 120), S(185, 300), Shared(82)), // UICombinedCardItemCollection_ComparisonWnd
    Row(252, R::FindKeep, kNoSlot, Size(390, 280), S(185, 300)), // UIBargainSaleToolWnd
    Row(253, R::Show, kSlot, Size(400, 250), At(Part(600, 2), Part(450, 2))), // UIGuild_Storage_Log
    Row(254, R::Show, kSlot, Size(280, 120), At(0, 200), Shared(22)), // UIParaItemShopWnd
    Row(255, R::Show, kSlot, Size(280, 120), At(300, 200), Shared(23)), // UIParaItemPurchaseWnd
    Row(256, R::Show, kSlot, Size(280, 120), At(300, 200), Value(0)), // UIParaResultWnd
    Row(257, R::FindKeep, kNoSlot, Size(450, 152), At(0, 200), kNoRecord, 0), // UIMerchantItemLogWnd
    Row(258, R::FindKeep, kNoSlot, Size(450, 152), At(0, 200), kNoRecord, 1), // UIMerchantItemLogWnd
    Row(259, R::FindKeep, kSlot, Size(395, 205), S(200, 200, -46)), // UISecondCostumeWnd
    Row(260, R::Show, kSlot, Size(16, 16), S(200, 300)), // UIComboBoxIDWnd
    Row(261, R::FindShow, kNoSlot, Size(290, 400), kCentred), // UIPetEvolutionWnd
    Row(262, R::Show, kSlot, Size(43, 43), At(FromEnd(234), Fixed(16))), // UIOpenMailBoxWnd
    Row(263, R::Show, kSlot, Size(309, 416), S(100, 100)), // UIVamelInboxWnd
    Row(264, R::Show, kSlot, Size(300, 400), S(120, 120)), // UIVamelComposeWnd
    Row(265, R::Show, kSlot, Size(300, 400), S(120, 120)), // UIVamelContentsWnd
    Row(267, R::FindShow, kNoSlot, kOwnSize, kOwnPlace), // UIMileageWnd
    Row(268, R::Show, kSlot, Size(43, 43), At(FromEnd(187), Fixed(71))), // UIOpenRoulletteWnd
    Row(269, R::Show, kSlot, Size(640, 497), K(0, 0)), // UIRoulletteWnd
    Row(270, R::FindKeep, kNoSlot, Size(750, 468), kCentred), // UIAchievementWnd
    Own(271, R::FindKeep, kNoSlot, Size(300, 150), At(FromEnd(350), Part(150, 2)), 0, 5), // UIAchTracingWnd
    Own(273, R::Refuse, kSlot, kMinimapSize, kNone), // UIMiniMapWnd
    Row(274, R::Refuse, kSlot, Size(250, 42), kOwnPlace), // UIEditctrlWnd
    Row(275, R::Show, kSlot, Size(280, 153), At(Part(280, 2), Part(154, 2))), // UIBank_NewWnd
    Row(276, R::FindShow, kSlot, Size(100, 200), S(185, 300, 120)), // UIRoundBoxTooltipWnd
    Row(277, R::New, kSlot, kOwnSize, kOwnPlace), // UINewSelectCharWnd
    Row(278, R::New, kNoSlot, Size(794, 422), kOwnPlace), // UINewMakeCharWnd
    Row(281, R::FindShow, kNoSlot, Size(400, 250), kCentred), // UIStylingShopWnd
    Row(282, R::FindKeep, kNoSlot, Size(318, 382), kCentred), // UIConnectTwitterWnd
    Row(283, R::FindKeep, kNoSlot, kScreenSize, kNone), // UIControlRectWnd
    Row(284, R::Show, kSlot, Size(290, 211), kCentred), // UICaptchaRegisterWnd
    Row(285, R::Show, kSlot, Size(340, 312), kCentred), // UIMacroDetectorWnd
    Own(286, R::Show, kSlot, Size(209, 308), At(FromEnd(259), Part(308, 2))), // UIMacroReporterWnd
    Row(287, R::Show, kSlot, Size(200, 37), kCentred), // UIMacroUserInfoWnd
    Row(288, R::Show, kSlot, Size(220, 90), kCentred), // UICaptchaPreviewWnd
    // Beside the minimap when it is open: the id's own creation step.
    Row(289, R::FindShow, kNoSlot, Size(150, 100), kOwnPlace, kNoRecord, 0,
        1), // UIViewCameraInfoWnd
    Row(290, R::FindRefuse, kNoSlot, Size(400, 250), kCentred), // UITavineBoxWnd
    Row(291, R::FindShow, kNoSlot, Size(30, 40), kNone), // UITransMenuWnd
    Row(293, R::FindRefuse, kNoSlot, kQuarterScreen, At(0, 0)), // UIRenderTargetWnd
    Own(294, R::FindKeep, kNoSlot, Size(280, 260), kCentred), // UIPreviewEquipWnd
    Row(295, R::FindKeep, kNoSlot, Size(264, 346), kOwnPlace), // UIRefiningWnd
    Row(302, R::FindKeep, kNoSlot, Size(400, 250), kCentred), // UITavineUpgradeBoxWnd
    Row(303, R::FindKeep, kNoSlot, Size(934, 498), kCentred), // UIHotkeyGuideWnd
    Row(304, R::FindKeep, kNoSlot, kScreenSize, At(0, 0)), // UIVideoWnd
    Own(305, R::FindShow, kNoSlot, Size(400, 350), S(200, 200)), // UIGraphicSettingWnd
    Row(306, R::FindRefuse, kNoSlot, Size(158, 102), kOwnPlace), // UINavigationroadiconWnd
    Row(307, R::FindKeep, kNoSlot, Size(220, 197), At(0, 225)), // UIMenuIconWnd
    Row(308, R::FindShow, kNoSlot, Size(280, 120), S(200, 300)), // UIShowWarpWnd
    Own(309, R::Show, kSlot, Size(140, 145), S(200, 200)), // UIItemStoreSubWnd
    Row(314, R::FindRefuse, kNoSlot, Size(150, 338), kOwnPlace), // UINavigationRuideWnd
    Row(315, R::FindShow, kSlot, Size(480, 365), S(120, 120)), // UITipboxWnd
    Row(318, R::FindKeep, kSlot, Size(723, 540), kCentred, Value(0)), // UICashShopWnd
    Own(321, R::FindShow, kNoSlot, Size(381, 466), kCentred), // UIRenewQuestWnd
    Row(322, R::FindShow, kNoSlot, Size(342, 412), kOwnPlace), // UIRenewDetailQuestInfoWnd
    Row(325, R::FindKeep, kSlot, Size(301, 132), S(185, 300)), // UIRPImageWnd2
    Row(328, R::FindKeep, kNoSlot, Size(488, 413), kCentred), // UICheckAttendanceWnd
    Row(333, R::FindKeep, kNoSlot, Size(358, 275), kOwnPlace, Value(3221)), // UINoteWnd
    Row(334, R::FindKeep, kSlot, Size(280, 400), At(0, 200), Shared(22)), // UIBartermarketWnd
    Row(335, R::FindKeep, kSlot, Size(280, 120), At(300, 200), Shared(23)), // UIBarterItemPurchaseWnd
};

// Compares each row with the one before it, which is enough to prove the order of the whole table.
// The loop starts at 1 so that the first row has a predecessor to look at; being constexpr, it can
// run during compilation.
constexpr bool IsSortedById()
{
    for (std::size_t i = 1; i < std::size(kRows); ++i) {
        // Equal ids fail as well, not just falling ones. With two rows for one id the search would
        // return the first and the second would be silently ignored.
        if (kRows[i - 1].id >= kRows[i].id) {
            return false;
        }
    }
    return true;
}
// Stops the build when a row is added out of order or twice. Without it a misplaced row would
// still compile, and the binary search could miss that id or others near it.
static_assert(IsSortedById());

} // namespace

// Returns the row of the id, or null when the table has none, so the caller has to check before
// using it. The pointer leads into the constant table: it stays valid for the whole run and must
// not be freed. The table is built at compile time, so a lookup needs no set-up beforehand.
const SWindowIdRow* FindWindowIdRow(int id)
{
    // Finds the first row whose id is not below the wanted one. That is the row itself if it
    // exists, otherwise the next higher id, or the end of the table when the wanted id is above
    // the last.
    const auto* found = std::lower_bound(
        std::begin(kRows), std::end(kRows), id, [](const SWindowIdRow& row, int wanted) { return row.id < wanted; });
    // The end test has to come first, since the end position must not be dereferenced: id 400
    // stops there and gives null. The second test catches gaps: id 59 lands on row 60, and a
    // negative id lands on row 0, so both give null instead of another window's row.
    return found != std::end(kRows) && found->id == id ? found : nullptr;
}
