/*
 * Keeps window placement, shortcut slots and skill use levels in the registry under the machine
 * root. For the layout, LayoutFields pairs each value name with a pointer to the live variable,
 * and loading, listing and saving all walk that one list, so a name cannot drift between them.
 * Without a saved layout the defaults for the current screen are used. Shortcuts and skill levels
 * use value names built from the selected character slot, so that slot, and for shortcuts the
 * world name, must be set before they are loaded or saved.
 */
#include "appbase/setupsettings.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/skillinfo.h"
#include "platform/fs.h"
#include "platform/registry.h"
#include "state/clientstate.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/window/uitext.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <type_traits>
#include <variant>

namespace {

constexpr const char* kLayoutSubkey = "\\UIRectInfo";
constexpr const char* kShortcutSubkey = "\\ShortcutItem\\";
constexpr const char* kSkillUseLevelSubkey = "\\SkillUseLevelInfo";
constexpr const char* kSharedServerName = "Pelume";
// The layout uses this number both as the count of sub-records and as the saved mark that all of
// them are present.
constexpr int kItemStoreSubRecords = 8;
// One byte less than the 32-byte field, so a terminating zero always fits.
constexpr std::size_t kShortcutTextBytes = 31;

// What a layout value takes when it is missing at load.
enum class EMissing : std::uint8_t {
    Keep,
    Zero,
    One,
    DragAll, // 1 unless present and 0
    Color, // translucent unless present and opaque
};

std::string LayoutKey()
{
    return ProgramSubkey(kLayoutSubkey);
}

std::string ValueName(const char* format, int a, int b, int c)
{
    // Large enough for the longest name in use: the 17 characters of S_SKILL_USE_LEVEL and three
    // numbers of at most 11 characters each.
    char name[64];
    std::snprintf(name, sizeof(name), format, a, b, c);
    return name;
}

} // namespace

// One saved number: its value name, the variable behind it and how to treat a missing or narrow
// value. The target is a borrowed pointer into the manager, its layout store or the client state,
// so a list must not outlive them.
struct UIWindowMgr::SLayoutField {
    std::string name;
    std::variant<std::int32_t*, std::uint32_t*, std::uint8_t*, float*> target;
    EMissing missing = EMissing::Keep;
    bool lowByte = false; // a byte flag kept in a wider field
    bool storeSub = false; // an item store sub-record's, read only when all eight were saved
};

namespace {

// A further field of a placement record after X, Y, W and H.
struct SMoreField {
    const char* name;
    EMissing missing = EMissing::Keep;
    bool lowByte = false;
};

} // namespace

// Builds the list anew on each call. The order matters in two places: further fields are assigned
// to record slots by position, and the item store count has to come before the sub-records that
// depend on it.
std::vector<UIWindowMgr::SLayoutField> UIWindowMgr::LayoutFields()
{
    static constexpr const char* kRect[] = { "X", "Y", "W", "H" };
    std::vector<SLayoutField> fields;
    SLayoutValues& v = m_layoutValues;
    const auto add = [&fields](std::string name, auto* target, EMissing missing = EMissing::Keep) {
        fields.push_back({ std::move(name), target, missing, false, false });
    };
    // A record's first `rect` fields of X, Y, W and H, then its further fields in order.
    const auto record = [&](const std::string& prefix, int key, int rect, std::initializer_list<SMoreField> more = {},
                            bool storeSub = false) {
        // The record is used without a null check, so each key passed in must exist in the layout
        // store.
        SPlacementRecord& r = *m_layout.Record(key);
        std::int32_t* const rectFields[] = { &r.x, &r.y, &r.w, &r.h };
        for (int i = 0; i < rect; ++i) {
            fields.push_back({ prefix + "." + kRect[i], rectFields[i], EMissing::Keep, false, storeSub });
        }
        // The slot in r.more follows from the position in the list, not from the name. For
        // ITEMWNDINFO, ORGHEIGHT is more[0] and CURTAB more[1]; inserting a field before them
        // would shift the later ones to other slots.
        std::size_t index = 0;
        for (const SMoreField& field : more) {
            fields.push_back({ prefix + "." + field.name, &r.more[index++], field.missing, field.lowByte, false });
        }
    };
    const auto plain = [&record](const char* prefix, int key) { record(prefix, key, 4); };

    add("m_minimapZoomWnd", &v.minimapZoom);
    add("M_ISDRAGALL", &m_shopMoveAll, EMissing::DragAll);
    add("M_ISDRAWCOMPASS", &v.drawCompass, EMissing::Zero);
    add("M_MINIMAPARGB", &v.minimapColor, EMissing::Color);
    add("M_CHATWNDSTATUS", &v.chatStatus);
    add("M_CHATWNDHEIGHT", &m_chatHeight);
    add("M_CHATWNDX", &m_chatX);
    add("M_CHATWNDY", &m_chatY);
    add("M_CHATWNDSHOW", &m_chatShown);
    plain("SAYDIALOGWNDINFO", 16);
    plain("CHOOSEWNDINFO", 17);
    record("BASICINFOWNDINFO", 0, 4, { { .name = "ISSHOW", .lowByte = true } });
    record("ITEMWNDINFO", 8, 4, { { "ORGHEIGHT" }, { "CURTAB" }, { "CURRADIO1" }, { "CURRADIO2" }, { "CURRADIO3" }, { "SHOW" } });
    record("QUESTWNDINFO", 321, 4, { { "ORGHEIGHT" }, { "CURTAB" }, { "SHOW" } });
    // No rectangle is saved for this record, only its one further field.
    record("QUESTDISPWNDINFO", 204, 0, { { "QUESTDISPLAY" } });
    record("STATUSWNDINFO", 11, 4, { { "ORGHEIGHT" }, { "SHOW", EMissing::Zero } });
    record("EQUIPWNDINFO", 10, 4, { { "ORGHEIGHT" }, { "SHOW", EMissing::Zero } });
    record("OPTIONWNDINFO", 13, 4, { { "ORGHEIGHT" }, { "SHOW", EMissing::Zero } });
    record("SHORTENITEMWNDINFO", UILayoutStore::kShortenItemRecord, 4, { { "SHOW", EMissing::Zero } });
    record("SHORTCUTWNDINFO", 36, 4);
    // Saved under the record's prefix, but kept in the manager's own member instead of the
    // record's further fields.
    add("SHORTCUTWNDINFO.SHOW", &m_shortcutShown, EMissing::Zero);
    plain("CHATROOMWNDINFO", 28);
    record("ITEMSTOREWNDINFO", 33, 4, { { "subWnd" } });
    // Must stay ahead of the sub-records below: LoadLayout reads the fields in this order and
    // checks the count it has just loaded.
    add("ITEMSTOREWNDNUM", &v.itemStoreCount);
    for (int i = 0; i < kItemStoreSubRecords; ++i) {
        // The first seven sub-records have the keys 146 to 152. The eighth needs a key of its own,
        // since 146 + 7 is 153, which ITEMSTOREFINDWNDINFO uses.
        const int key = i < kItemStoreSubRecords - 1 ? 146 + i : UILayoutStore::kLastStoreSubRecord;
        record("ITEMSTOREWNDINFO_" + std::to_string(i), key, 4, {}, true);
    }
    // more[0] of this record already holds subWnd, so findWnd is bound to the next slot by hand.
    add("ITEMSTOREWNDINFO.findWnd", &m_layout.Record(33)->more[1]);
    plain("ITEMSTOREFINDWNDINFO", 153);
    plain("BOOKINGLISTWNDINFO", 169);
    plain("BOOKINGMBWNDINFO", 168);
    plain("BOOKINGWNDINFO", 164);
    plain("BOOKINGMBCHECKWNDINFO", 170);
    plain("ITEMSHOPWNDINFO", 22);
    plain("ITEMSELLWNDINFO", 24);
    plain("ITEMPURCHASEWNDINFO", 23);
    record("MESSENGERGROUPWNDINFO", 34, 4, { { "SHOW", EMissing::Zero }, { "RADIO", EMissing::One }, { "SIZEMODE", EMissing::Zero } });
    plain("EXCHANGEACCEPTWNDINFO", 32);
    record("SKILLLISTWNDINFO", 37, 4, { { "SHOW", EMissing::Zero } });
    record("MERCHANTITEMWNDINFO", 40, 4, { { "SHOW", EMissing::Zero } });
    plain("MERCHANTMIRRORITEMWNDINFO", 42);
    plain("MERCHANTSHOPMAKEWNDINFO", 41);
    plain("MERCHANTITEMSHOPWNDINFO", 43);
    plain("MERCHANTITEMMYSHOPWNDINFO", 45);
    plain("MERCHANTITEMPURCHASEWNDINFO", 44);
    plain("ITEMCOLLECTIONWNDINFO", 12);
    plain("COMBINEDCARDITEMCOLLECTIONWNDINFO", 82);
    plain("ITEMPARAMCHANGEDISPLAYWNDINFO", 50);
    plain("PARTYSETTINGWNDINFO", 53);
    plain("WHISPERWNDINFO", 67);
    plain("FRIENDOPTIONWNDINFO", 68);
    plain("ITEMCOMPOSITIONWNDINFO", 74);
    plain("ITEMIDENTIFYWNDINFO", 73);
    plain("SUBCHATWNDST", 130);
    plain("SUBCHATWNDBT", 131);
    add("CHATWNDSTICKON", &v.chatStickOn);
    add("ONSTSUBCHAT", &v.subChatTop);
    add("ONBTSUBCHAT", &v.subChatBottom);
    // These two live in the client state, so loading the layout also writes outside the manager.
    add("MEMORIALDUNWND.X", &g_clientState.m_memorialDunWndX);
    add("MEMORIALDUNWND.Y", &g_clientState.m_memorialDunWndY);
    plain("QUICKSLOTWNDINFO", 159);
    plain("BATTLEFIELDWNDINFO", 157);
    plain("GUILDHELPERWNDINFO", 212);
    plain("BUYINGSTOREMAKEWNDINFO", 174);
    plain("BUYINGSTOREMIRRORITEMWNDINFO", 175);
    plain("BUYINGSTOREITEMMYSHOPWNDINFO", 176);
    plain("BUYINGSTOREITEMSHOPWNDINFO", 177);
    plain("BUYINGSTOREITEMSELLWNDINFO", 178);
    plain("BUYINGSTOREMIRRORSELLLISTWNDINFO", 179);
    plain("REPLAYRECCONTROLWNDINFO", 198);
    record("NAVIGATIONWNDINFO", 203, 4, { { .name = "ISSCREEN", .lowByte = true } });
    // Only X and Y are saved here; width and height come from the screen defaults that LoadLayout
    // sets first.
    record("MINIMAPWNDINFO", 273, 2, { { "SHOWQUEST" }, { "WHOWNPC" }, { "WHOWMEMBER" } });
    record("ACHTRACINGWNDINFO", 271, 2);
    record("PREVIEWEQUIPWNDINFO", 294, 2);
    record("SWAPEQUIPMENTWNDINFO", UILayoutStore::kSwapEquipmentRecord, 2);
    plain("DETAILLEVELWNDINFO", 305);
    plain("PETINFOWNDINFO", 88);
    plain("HOMUNINFOWNDINFO", 113);
    plain("MERINFOWNDINFO", 125);
    return fields;
}

// The count is set only when the store reports a reset, so that it agrees with the eight
// sub-records then in place.
void UIWindowMgr::ResetLayout()
{
    if (m_layout.ResetLayout({ ScreenWidth(), ScreenHeight() })) {
        m_layoutValues.itemStoreCount = kItemStoreSubRecords;
    }
}

// Reads field by field into the live variables. A missing value follows the field's EMissing rule,
// so a layout saved with fewer values still loads.
void UIWindowMgr::LoadLayout()
{
    const plat::RegistryStore& registry = plat::Registry();
    const std::string key = LayoutKey();
    // A missing key means nothing was ever saved here, so the whole layout takes its defaults
    // instead of going through the rules for single values.
    if (!registry.KeyExists(plat::RegRoot::Machine, key)) {
        ResetLayout();
        return;
    }
    const SLayoutScreen screen { ScreenWidth(), ScreenHeight() };
    // The minimap record's second position and size always come from the screen.
    UILayoutStore::SetDefault(273, *m_layout.Record(273), screen);
    for (const SLayoutField& field : LayoutFields()) {
        // The count was loaded earlier in this same loop. With any count other than eight the
        // saved sub-records are passed over and get defaults after the loop.
        if (field.storeSub && m_layoutValues.itemStoreCount != kItemStoreSubRecords) {
            continue;
        }
        const std::optional<std::uint32_t> raw = registry.QueryNumber32(plat::RegRoot::Machine, key, field.name);
        switch (field.missing) {
        case EMissing::Keep:
            break;
        case EMissing::Zero:
        case EMissing::One:
            // Writes the fallback and then leaves at the test for a missing value below; a value
            // that is present takes the normal path.
            if (!raw) {
                *std::get<std::int32_t*>(field.target) = field.missing == EMissing::One ? 1 : 0;
            }
            break;
        // Only a stored 0 turns this off: a missing value, 1 and 7 all give 1. The target is final
        // here, so the general store below is skipped.
        case EMissing::DragAll:
            *std::get<std::int32_t*>(field.target) = raw && *raw == 0 ? 0 : 1;
            continue;
        // Normalises to one of two colours: whatever is not exactly the opaque one becomes
        // translucent.
        case EMissing::Color:
            *std::get<std::uint32_t*>(field.target) = raw && *raw == SLayoutValues::kMinimapOpaque
                ? SLayoutValues::kMinimapOpaque
                : SLayoutValues::kMinimapTranslucent;
            continue;
        }
        if (!raw) {
            continue;
        }
        // The registry holds 32 bits for each field and the target's type decides how they are
        // read. A float takes them as its bit pattern, a byte takes the low eight, and an int32
        // gets its sign back, so 0xFFFFFFFF loads as -1.
        std::visit(
            [&field, value = *raw](auto* target) {
                using T = std::remove_pointer_t<decltype(target)>;
                if constexpr (std::is_same_v<T, float>) {
                    // Out of range or not a number would later reach integer conversions.
                    const float zoom = std::bit_cast<float>(value);
                    *target = std::isnan(zoom) ? SLayoutValues::kMinZoom
                                               : std::clamp(zoom, SLayoutValues::kMinZoom, SLayoutValues::kMaxZoom);
                } else if constexpr (std::is_same_v<T, std::uint8_t>) {
                    *target = std::uint8_t(value & 0xFF);
                } else {
                    *target = T(field.lowByte ? value & 0xFF : value);
                }
            },
            field.target);
    }
    // With a saved count of 5, for example, no sub-record was read. All eight now get defaults,
    // the count becomes 8 so that the next save is complete, and record 33 is reset too, which
    // discards the values just loaded for it.
    if (m_layoutValues.itemStoreCount != kItemStoreSubRecords) {
        for (int i = 0; i < kItemStoreSubRecords; ++i) {
            const int subKey = i < kItemStoreSubRecords - 1 ? 146 + i : UILayoutStore::kLastStoreSubRecord;
            UILayoutStore::SetDefault(subKey, *m_layout.Record(subKey), screen);
        }
        m_layoutValues.itemStoreCount = kItemStoreSubRecords;
        UILayoutStore::SetDefault(33, *m_layout.Record(33), screen);
    }
}

// The inverse of LoadLayout's conversion, with names in field order.
std::vector<std::pair<std::string, std::uint32_t>> UIWindowMgr::GetLayoutValues()
{
    std::vector<std::pair<std::string, std::uint32_t>> values;
    for (const SLayoutField& field : LayoutFields()) {
        const std::uint32_t value = std::visit(
            [&field](auto* target) -> std::uint32_t {
                using T = std::remove_pointer_t<decltype(target)>;
                if constexpr (std::is_same_v<T, float>) {
                    // Saves the bits, not a rounded number: a zoom of 1.0 is stored as 0x3F800000
                    // and loads back exactly.
                    return std::bit_cast<std::uint32_t>(*target);
                } else {
                    // Masks as loading does, so a flag in a wider field is saved without whatever
                    // its upper bytes hold.
                    return field.lowByte ? std::uint32_t(*target) & 0xFF : std::uint32_t(*target);
                }
            },
            field.target);
        values.emplace_back(field.name, value);
    }
    return values;
}

// Collects all values before touching the registry. If the key cannot be created, nothing is
// written and the caller is not told.
void UIWindowMgr::SaveLayout()
{
    std::vector<std::pair<std::string, plat::RegValue>> values;
    for (const auto& [name, value] : GetLayoutValues()) {
        values.push_back({ name, plat::Number32Value(value) });
    }
    plat::RegistryStore& registry = plat::Registry();
    const std::string key = LayoutKey();
    if (registry.CreateKey(plat::RegRoot::Machine, key)) {
        registry.SetValues(plat::RegRoot::Machine, key, values);
    }
}

std::string UIWindowMgr::ShortcutItemKey(std::string_view serverName)
{
    // Each world whose name contains the shared name uses one common key. Other names go through
    // SafeComponent, since they become part of a key path.
    const std::string server = serverName.find(kSharedServerName) != std::string_view::npos
        ? std::string(kSharedServerName)
        : plat::SafeComponent(serverName);
    return ProgramSubkey(kShortcutSubkey) + server;
}

void UIWindowMgr::LoadShortcutItems()
{
    const plat::RegistryStore& registry = plat::Registry();
    const std::string key = ShortcutItemKey(g_clientState.m_worldName);
    // Without the key the current slots stay untouched; only the page is set back to 0.
    if (registry.KeyExists(plat::RegRoot::Machine, key)) {
        const int service = ServiceType();
        const int slot = g_clientState.m_login.selectedSlot;
        // Old contents are cleared before reading, so nothing of a previously selected character
        // remains in the slots.
        g_clientState.ResetShortcutItemNames();
        g_clientState.ClearShortcutItemValues();
        for (int i = 0; i < CClientState::kShortcutSlots; ++i) {
            // The page follows the slot index, so each slot is written while its own page is
            // selected.
            g_clientState.SetShortcutPage(i / CClientState::kShortcutPageSlots);
            // The numbers are joined without separators: index 5, service 0 and character slot 2
            // give SITEM502. SaveShortcutItems must use the same format and order.
            const auto value = registry.QueryValue(plat::RegRoot::Machine, key, ValueName("SITEM%d%d%d", i, service, slot));
            std::optional<std::string> text;
            if (value && value->type == plat::RegType::Text) {
                // The saved text is zero-padded; at most 32 bytes of it count.
                const std::string_view data(value->data.data(), std::min<std::size_t>(value->data.size(), 32));
                text = std::string(data.substr(0, data.find('\0')));
            }
            // A value that is missing or not text marks the slot as "nothing", whereas a stored
            // empty text is set as it is.
            if (!text) {
                g_clientState.SetShortcutItemText("nothing", i);
            } else if (!text->starts_with('#')) {
                g_clientState.SetShortcutItemText(*text, i);
            }
            // A missing level counts as 0.
            const int level = int(registry.QueryNumber32(plat::RegRoot::Machine, key,
                ValueName("S_SKILL_USE_LEVEL%d%d%d", i, service, slot))
                                      .value_or(0));
            g_clientState.SetShortcutItemValue(level, i);
            // Texts starting with '#' are set only now, because their call also takes the level
            // read just above.
            if (text && text->starts_with('#')) {
                g_clientState.SetShortcutItemName(*text, level, i);
            }
        }
    }
    // Undoes the page switching of the loop, and runs even when there was nothing to load.
    g_clientState.SetShortcutPage(0);
}

// Writes each slot, empty ones included, so a slot cleared since the last save overwrites its old
// value.
void UIWindowMgr::SaveShortcutItems()
{
    const int service = ServiceType();
    const int slot = g_clientState.m_login.selectedSlot;
    std::vector<std::pair<std::string, plat::RegValue>> values;
    for (int i = 0; i < CClientState::kShortcutSlots; ++i) {
        // The value is the slot's 32-byte text field: the text, then zeros to its end.
        std::string text = TruncateToBytes(g_clientState.GetShortcutItemName(i), kShortcutTextBytes);
        // Pads to the full 32 bytes: a 5-byte text is followed by 27 zeros, and one cut to 31
        // bytes still ends in a zero. The loader stops at the first zero.
        text.resize(kShortcutTextBytes + 1, '\0');
        values.push_back({ ValueName("SITEM%d%d%d", i, service, slot), plat::RegValue { plat::RegType::Text, text } });
        values.push_back({ ValueName("S_SKILL_USE_LEVEL%d%d%d", i, service, slot),
            plat::Number32Value(std::uint32_t(g_clientState.GetShortcutItemValue(i))) });
    }
    plat::RegistryStore& registry = plat::Registry();
    const std::string key = ShortcutItemKey(g_clientState.m_worldName);
    if (registry.CreateKey(plat::RegRoot::Machine, key)) {
        registry.SetValues(plat::RegRoot::Machine, key, values);
    }
}

// Once the key exists, each id in the three ranges is set, 5540 in all, so levels of a character
// loaded earlier do not linger. Without the key the levels stay as they are.
void UIWindowMgr::LoadSkillUseLevels()
{
    const plat::RegistryStore& registry = plat::Registry();
    const std::string key = ProgramSubkey(kSkillUseLevelSubkey);
    if (!registry.KeyExists(plat::RegRoot::Machine, key)) {
        return;
    }
    const std::string slot = std::to_string(g_clientState.m_login.selectedSlot);
    // A run of skill ids, both ends included, with the client state setter that stores their
    // levels.
    struct SRange {
        int first, last;
        void (CClientState::*set)(int, int);
    };
    static constexpr SRange kRanges[] = { { 1, 5252, &CClientState::SetSkillUseLevel },
        { 8000, 8044, &CClientState::SetSkillUseLevel8000 }, { 8200, 8442, &CClientState::SetSkillUseLevel8200 } };
    for (const SRange& range : kRanges) {
        for (int id = range.first; id <= range.last; ++id) {
            // The character slot is appended to the skill's name, so characters in different slots
            // keep separate levels under one key.
            const auto value = registry.QueryNumber32(plat::RegRoot::Machine, key, GetSkillIdName(id) + slot);
            // A stored level is ignored and becomes 0 when IsLevelUseSkill rejects the skill.
            const int level = value && IsLevelUseSkill(id) ? int(*value) : 0;
            (g_clientState.*range.set)(id, level);
        }
    }
}
