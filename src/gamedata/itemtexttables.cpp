/*
 * Loads the item text tables and answers questions about them. LoadItemTables clears the old
 * contents, reads the item files or, when neither exists, the event tables and script records,
 * then adds the common tables, the defaults and the move restrictions. That order matters, since
 * later steps overwrite or extend what earlier ones stored. The readers split a file into fields,
 * and the callbacks copy the texts into the item and card tables or into the three maps here,
 * which the lookup functions read.
 */
#include "gamedata/itemtexttables.h"

#include "appbase/errormsg.h"
#include "gamedata/iteminfomgr.h"
#include "gamedata/itemtable.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/texttablereader.h"
#include "platform/codepage.h"
#include "resource/file.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace {

constexpr std::size_t kReservedFields = 20000;
// The id and the eight flags that follow it.
constexpr std::size_t kMoveRecordNumbers = 9;
// Searched for in the file's text exactly as spelled here; with another spelling, such records
// would be read as having an unidentified name of their own.
constexpr std::string_view kSameAsIdentified = "idenitfied equal unidentified";
constexpr const char* kItemScriptError = "item.txt 스크립트를 확인해주세요.";

std::map<int, std::vector<std::string>> s_bookTable;
std::map<int, std::vector<std::string>> s_metalProcessTable;
std::map<int, SItemMoveInfo> s_moveTable;

// A walk over block-marked fields: a field is followed by a null mark when a '#' closed it.
class CFieldCursor {
public:
    explicit CFieldCursor(std::span<const char* const> fields)
        : m_fields(fields)
    {
    }

    bool AtEnd() const { return m_at >= m_fields.size(); }

    // One field and the mark after it; false when the fields are used up.
    bool TakeField(std::string& field)
    {
        if (AtEnd()) {
            return false;
        }
        const char* text = m_fields[m_at++];
        // A mark standing where a field is expected counts as an empty field.
        field = text ? text : "";
        // Passes the closing mark, so the next call starts at the next field: from "501", null,
        // "Red_Potion" the first call takes "501" and leaves the cursor on "Red_Potion".
        if (!AtEnd() && !m_fields[m_at]) {
            ++m_at;
        }
        return true;
    }

    // The lines up to the next mark, which is passed; false when the fields end first.
    bool TakeLines(std::vector<std::string>& lines)
    {
        // A mark right at the start gives no lines, which is a valid empty block.
        for (; !AtEnd() && m_fields[m_at]; ++m_at) {
            lines.emplace_back(m_fields[m_at]);
        }
        // A block without its closing mark counts as cut off, even when lines were taken from it.
        if (AtEnd()) {
            return false;
        }
        ++m_at;
        return true;
    }

private:
    std::span<const char* const> m_fields;
    std::size_t m_at = 0;
};

// One record as read from the file, kept apart from the item table until it is complete.
struct SItemTextRecord {
    std::string id;
    std::string name;
    std::vector<std::string> desc;
    bool sameAsIdentified = false;
    std::string unidentifiedName;
    std::vector<std::string> unidentifiedDesc;
};

// Appends the record's lines to an entry's, moving them: an id listed twice keeps both.
void AppendLines(std::vector<std::string>& lines, std::vector<std::string>&& more)
{
    if (lines.empty()) {
        lines = std::move(more);
    } else {
        lines.insert(lines.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
}

void ApplyRecord(SItemTextRecord&& record)
{
    // Creates the entry for a new id; for a repeated one the later name wins while the identified
    // lines add up.
    ITEM_DESC& entry = GetItemTable()[ReadLeadingInt(record.id)];
    entry.m_identifiedName = UnderscoreToBlank(record.name);
    AppendLines(entry.m_identifiedDesc, std::move(record.desc));
    if (record.sameAsIdentified) {
        entry.m_unidentifiedName = entry.m_identifiedName;
        // Copies the whole identified list, lines from an earlier record of the id included, and
        // replaces the unidentified lines instead of appending to them.
        entry.m_unidentifiedDesc = entry.m_identifiedDesc;
        return;
    }
    entry.m_unidentifiedName = UnderscoreToBlank(record.unidentifiedName);
    AppendLines(entry.m_unidentifiedDesc, std::move(record.unidentifiedDesc));
}

// Reads one item file when it exists under the data folder; false when it does not.
bool LoadItemFile(std::string_view name)
{
    if (!CFile::IsFileExist(name, false)) {
        return false;
    }
    // Keeps the file's text that the field pointers refer to, so it has to live until the records
    // are copied.
    TableBufferList owner;
    std::vector<const char*> fields;
    fields.reserve(kReservedFields);
    if (LoadHashDelimitedTable(owner, fields, name, HashTableMode::BlockMarks) && !ReadItemTextRecords(fields)) {
        ErrorMsg(kItemScriptError);
    }
    // True means that the file exists, even when reading it failed: LoadItemTables turns to the
    // event tables only when both files are absent.
    return true;
}

// Calls `take` with each whole group of `groupSize` fields of a '#'-table; a partial group
// at the end is ignored.
template <class Take> bool ForEachGroup(std::string_view name, std::size_t groupSize, Take take)
{
    TableBufferList owner;
    std::vector<const char*> fields;
    if (!LoadHashDelimitedTable(owner, fields, name, HashTableMode::Fields)) {
        return false;
    }
    // The subtraction cannot wrap, because a step is taken only when a whole group is left. With 5
    // fields in groups of 2, groups start at 0 and 2, and the last field is dropped. groupSize
    // must not be 0, or the loop would not end.
    for (std::size_t at = 0; fields.size() - at >= groupSize; at += groupSize) {
        take(std::span<const char* const>(fields).subspan(at, groupSize));
    }
    return true;
}

// Calls `take` with each text of a list whose number-only fields set the id the texts after
// them belong to (0 before the first).
template <class Take> void ForEachTextUnderId(std::string_view name, Take take)
{
    TableBufferList owner;
    std::vector<const char*> fields;
    if (!LoadHashDelimitedTable(owner, fields, name, HashTableMode::FieldsAndLineEnds)) {
        return;
    }
    int id = 0;
    for (const char* field : fields) {
        const std::string_view text = field;
        if (text.empty()) {
            continue;
        }
        // The fields "501", "A", "B", "502", "C" give take(501, "A"), take(501, "B") and take(502,
        // "C").
        if (IsDigitText(text)) {
            id = ReadLeadingInt(text);
        } else {
            take(id, text);
        }
    }
}

int IdOf(std::span<const char* const> group)
{
    return ReadLeadingInt(group[0]);
}

void LoadEventTables()
{
    ItemTable& items = GetItemTable();
    ForEachGroup("EventNum2ItemDisplayNameTable.txt", 2,
        [&](auto group) { items[IdOf(group)].m_unidentifiedName = UnderscoreToBlank(group[1]); });
    const auto scrambled = [](std::string_view text) {
        // A copy is needed because the toggle changes the characters in place, and the field
        // itself is only viewed here.
        std::string line(text);
        ToggleTextScramble(line.data());
        return line;
    };
    ForEachTextUnderId("EventNum2itemDescTable.txt",
        [&](int id, std::string_view text) { items[id].m_unidentifiedDesc.push_back(scrambled(text)); });
    ForEachGroup("EventIdNum2ItemDisplayNameTable.txt", 2,
        [&](auto group) { items[IdOf(group)].m_identifiedName = UnderscoreToBlank(group[1]); });
    ForEachTextUnderId("EventIdNum2itemDescTable.txt",
        [&](int id, std::string_view text) { items[id].m_identifiedDesc.push_back(scrambled(text)); });
    // Merged after the event tables, so the script's names win and its description lines come
    // last.
    if (g_ItemInfoMgr) {
        g_ItemInfoMgr->SetItemInfo(items);
    }
}

void LoadCommonTables()
{
    ItemTable& items = GetItemTable();
    CardTable& cards = GetCardTable();
    // These run after the script records were merged, so a resource name listed here replaces the
    // one from the script.
    ForEachGroup("EventNum2ItemResNameTable.txt", 2,
        [&](auto group) { items[IdOf(group)].m_unidentifiedResName = group[1]; });
    ForEachGroup("EventIdNum2ItemResNameTable.txt", 2,
        [&](auto group) { items[IdOf(group)].m_identifiedResName = group[1]; });
    ForEachGroup("itemSlotTable.txt", 2,
        [&](auto group) { items[IdOf(group)].m_equipLocation = ReadLeadingInt(group[1]); });
    ForEachGroup("itemParamTable.txt", 3, [&](auto group) {
        // Rows with the same id add up: the value pairs 1, 2 and 3, 4 give the list 1, 2, 3, 4.
        std::vector<int>& params = items[IdOf(group)].m_params;
        params.push_back(ReadLeadingInt(group[1]));
        params.push_back(ReadLeadingInt(group[2]));
    });
    // The lookup alone creates an empty record, which is enough for IsCardItem to answer true.
    ForEachGroup("CardItemNameTable.txt", 1, [&](auto group) { cards[IdOf(group)]; });
    ForEachGroup("Num2CardIllustNameTable.txt", 2, [&](auto group) { cards[IdOf(group)].m_illustName = group[1]; });
    ForEachGroup("CardPrefixNameTable.txt", 2, [&](auto group) { cards[IdOf(group)].m_prefix = group[1]; });
    // Runs after the prefix table: a listed card's word goes after the item name instead.
    ForEachGroup("CardPostfixNameTable.txt", 1, [&](auto group) {
        SCardNameInfo& card = cards[IdOf(group)];
        // A prefix "of Fire" becomes the postfix "of Fire". The prefix is cleared explicitly
        // because a moved-from string has no guaranteed content.
        card.m_postfix = std::move(card.m_prefix);
        card.m_prefix.clear();
    });
    // IsBookItem asks only whether the id has an entry; the stored text is the id field itself.
    ForEachGroup("BookItemNameTable.txt", 1, [&](auto group) { s_bookTable[IdOf(group)].emplace_back(group[0]); });
    ForEachTextUnderId("MetalProcessItemList.txt",
        [&](int id, std::string_view text) { s_metalProcessTable[id].emplace_back(text); });
}

void LoadMoveTable()
{
    std::vector<std::int32_t> numbers;
    if (!ReadIntegerList(numbers, "ItemMoveInfoV5.txt")) {
        // The move table stays empty, so GetItemMoveInfo reports no restriction for any id.
        return;
    }
    for (std::size_t at = 0; numbers.size() - at >= kMoveRecordNumbers; at += kMoveRecordNumbers) {
        // Brings a number to 0 or 1, so 5 is stored as 1. The position n follows the field order
        // of SItemMoveInfo, from flag(1) for m_drop to flag(8) for m_guildStorage; reordering the
        // struct would shift the flags.
        const auto flag = [&](std::size_t n) { return static_cast<std::uint8_t>(numbers[at + n] != 0 ? 1 : 0); };
        const SItemMoveInfo record { numbers[at], flag(1), flag(2), flag(3), flag(4), flag(5), flag(6), flag(7),
            flag(8) };
        // emplace keeps the first record when an id is listed twice.
        s_moveTable.emplace(record.m_itemId, record);
    }
}

bool Matches(std::string_view name, std::string_view text, bool substring)
{
    // An empty text is found in any name when substring is set.
    return substring ? name.find(text) != std::string_view::npos : name == text;
}

} // namespace

bool ReadItemTextRecords(std::span<const char* const> fields)
{
    CFieldCursor cursor(fields);
    while (!cursor.AtEnd()) {
        SItemTextRecord record;
        cursor.TakeField(record.id);
        // A record needs its id, its name and a closed description block; anything less ends the
        // reading before ApplyRecord has touched the table.
        if (!cursor.TakeField(record.name) || !cursor.TakeLines(record.desc)) {
            return false;
        }
        std::string fourth;
        // The last record may end after its description. With no fourth field left, the
        // unidentified texts are taken from the identified ones, just as when the marker text is
        // found.
        record.sameAsIdentified = !cursor.TakeField(fourth) || fourth.find(kSameAsIdentified) != std::string::npos;
        if (!record.sameAsIdentified) {
            record.unidentifiedName = std::move(fourth);
            // Here the fourth field was a real name, so its own description block must follow and
            // be closed.
            if (!cursor.TakeLines(record.unidentifiedDesc)) {
                return false;
            }
        }
        ApplyRecord(std::move(record));
    }
    return true;
}

void LoadItemTables()
{
    ClearItemTables();
    s_bookTable.clear();
    s_metalProcessTable.clear();
    s_moveTable.clear();
    // Both results are stored before they are tested, so that eventItem.txt is read even when
    // item.txt was found. Its records then extend or overwrite those of item.txt.
    const bool itemFile = LoadItemFile("item.txt");
    const bool eventItemFile = LoadItemFile("eventItem.txt");
    if (!itemFile && !eventItemFile) {
        LoadEventTables();
    }
    LoadCommonTables();
    // Has to follow the tables above: only then is it known whether ids 0 and -1 have entries of
    // their own to receive the default texts.
    SetDefaultItemRecords();
    LoadMoveTable();
}

SItemMoveInfo GetItemMoveInfo(int itemId)
{
    const auto found = s_moveTable.find(itemId);
    // For an unlisted id m_itemId is 0, not the id asked for.
    return found != s_moveTable.end() ? found->second : SItemMoveInfo {};
}

bool IsBookItem(int itemId)
{
    return s_bookTable.contains(itemId);
}

const std::vector<std::string>& GetMetalProcessList(int itemId)
{
    // Static, so that the returned reference stays valid when the id has no list.
    static const std::vector<std::string> kNone;
    const auto found = s_metalProcessTable.find(itemId);
    return found != s_metalProcessTable.end() ? found->second : kNone;
}

std::vector<int> FindItemIdsByName(std::string_view text, bool cardsOnly, bool substring)
{
    std::vector<int> ids;
    const CardTable& cards = GetCardTable();
    for (const auto& [id, item] : GetItemTable()) {
        const auto card = cards.find(id);
        // An unset name and an empty one are both skipped, even when a card word of the id would
        // match.
        if ((cardsOnly && card == cards.end()) || !item.m_identifiedName || item.m_identifiedName->empty()) {
            continue;
        }
        if (Matches(*item.m_identifiedName, text, substring)
            || (card != cards.end()
                && (Matches(card->second.m_prefix, text, substring)
                    || Matches(card->second.m_postfix, text, substring)))) {
            ids.push_back(id);
        }
    }
    // The hashed table is walked in no fixed order, so the ids are sorted to give the same result
    // each time.
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::string UnderscoreToBlank(std::string_view text)
{
    std::string target(text);
    const int codePage = plat::AnsiCodePage();
    for (std::size_t i = 0; i < target.size();) {
        // Both bytes of a double-byte character are stepped over, so a second byte of 0x5F is not
        // changed into a blank. A lead byte at the very end has no partner and is handled as a
        // single byte.
        if (plat::IsLeadByte(codePage, static_cast<unsigned char>(target[i])) && i + 1 < target.size()) {
            i += 2;
            continue;
        }
        if (target[i] == '_') {
            target[i] = ' ';
        }
        ++i;
    }
    return target;
}
