/*
 * Serves message texts by id from one table of pointers, filled either from compiled-in texts or
 * from a file whose buffers are kept alongside. GetMsgString adds a charset tag where the language
 * mode wants one and caches the tagged copy, while the raw and field look-ups return the stored
 * pointers. Ids without a text are noted as they are asked for. The remaining functions pick an
 * interface picture among several candidate paths, scramble text and recognise certain account
 * ids, each depending on the service type.
 */
#include "gamedata/msgstringtable.h"

#include "gamedata/builtinmessages.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/texttablereader.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <set>
#include <vector>

namespace {

constexpr const char* kNoMsg = "NO MSG";
constexpr const char* kMsgStringFile = "msgStringTable.txt";
constexpr int kTagRebuildService = 19;
// The user-interface folder's Korean name and its backslash.
constexpr std::string_view kUIFolder = "유저인터페이스\\";
constexpr std::size_t kUIFolderBytes = kUIFolder.size();

struct SMsgTable {
    // Null until the first load; Entry treats null like "NO MSG", so a look-up before loading is
    // answered too.
    std::array<const char*, kMsgStringCount> entries {};
    // The file's buffers, owned here and not in the start-up list, so that the texts outlive
    // FreeTableTextBuffers.
    TableBufferList buffers;
    // Holds all fields of the file, also those past kMsgStringCount, which only GetMsgFileField
    // can reach.
    std::vector<const char*> fileFields;
    std::vector<std::string> tagged;
    std::string outOfRange;
    std::set<int> askedWithoutText;
};

SMsgTable s_table;

// The id must already be checked against the table, since it is used as an index directly. A text
// equal to "NO MSG" counts as missing, whether it came from the initial fill or from the file.
const char* Entry(int id)
{
    const char* entry = s_table.entries[static_cast<std::size_t>(id)];
    if (!entry || std::strcmp(entry, kNoMsg) == 0) {
        s_table.askedWithoutText.insert(id);
        return kNoMsg;
    }
    return entry;
}

bool IsInTable(int id)
{
    return id >= 0 && id < kMsgStringCount;
}

// Without the hook nothing counts as existing, so ResolveUIImagePath then gives back the name it
// was given.
bool ResourceExists(const std::string& name)
{
    const auto exists = GameDataHooks().resourceExists;
    return exists && exists(name);
}

} // namespace

void LoadMsgStringTable()
{
    // Filling first means ids that the source doesn't supply read as "NO MSG". The tagged copies
    // are dropped as well, because they were built from the old texts.
    s_table.entries.fill(kNoMsg);
    s_table.fileFields.clear();
    s_table.tagged.clear();
    s_table.askedWithoutText.clear();
    TableBufferList buffers;
    if (ServiceType() == 0) {
        for (const SBuiltinMessage& message : BuiltinKoreanMessages()) {
            s_table.entries[static_cast<std::size_t>(message.id)] = message.text;
        }
    } else if (LoadHashDelimitedTable(buffers, s_table.fileFields, kMsgStringFile, HashTableMode::Fields)) {
        // Surplus fields are not copied: a file of 4000 fields fills the 3701 entries, and a file
        // of 100 leaves ids 100 and up as "NO MSG".
        const std::size_t count = std::min<std::size_t>(s_table.fileFields.size(), kMsgStringCount);
        std::copy_n(s_table.fileFields.begin(), count, s_table.entries.begin());
    }
    // The entries and fields point into these buffers, so they must be kept as long as the table.
    // Replacing them drops those of an earlier load.
    s_table.buffers = std::move(buffers);
}

const char* GetMsgString(int id)
{
    if (!IsInTable(id)) {
        s_table.askedWithoutText.insert(id);
        // One shared string holds this text, which is why the next unknown id overwrites it.
        s_table.outOfRange = "NO MSG : " + std::to_string(id);
        return s_table.outOfRange.c_str();
    }
    const char* entry = Entry(id);
    if (!IsMultiLanguageMode() || entry[0] == '/' || std::strcmp(entry, kNoMsg) == 0) {
        return entry;
    }
    if (s_table.tagged.empty()) {
        // Sized once for all ids, so the strings never move and the pointers handed out for other
        // ids stay good.
        s_table.tagged.resize(kMsgStringCount);
    }
    std::string& tagged = s_table.tagged[static_cast<std::size_t>(id)];
    if (tagged.empty() || ServiceType() == kTagRebuildService) {
        const auto charsetTag = GameDataHooks().charsetTag;
        tagged = (charsetTag ? charsetTag() : std::string()) + entry;
    }
    return tagged.c_str();
}

const char* GetMsgStringRaw(int id)
{
    assert(IsInTable(id));
    return IsInTable(id) ? Entry(id) : kNoMsg;
}

const char* GetMsgFileField(int index)
{
    if (ServiceType() == 0) {
        return "";
    }
    if (index < 0 || static_cast<std::size_t>(index) >= s_table.fileFields.size()) {
        return kNoMsg;
    }
    return s_table.fileFields[static_cast<std::size_t>(index)];
}

std::vector<int> MsgIdsAskedWithoutText()
{
    return { s_table.askedWithoutText.begin(), s_table.askedWithoutText.end() };
}

std::string ResolveUIImagePath(std::string_view path)
{
    // The candidates are tried from the most specific to the least, and each is used only if the
    // resource exists. The name itself comes last and is returned untested.
    if (path.empty()) {
        return {};
    }
    const std::string_view rest = path.size() > kUIFolderBytes ? path.substr(kUIFolderBytes) : std::string_view();
    const SGameDataHooks& hooks = GameDataHooks();
    // Only interface images have skin copies.
    if (path.starts_with(kUIFolder) && hooks.isGameModeRunning && hooks.isGameModeRunning()
        && hooks.prepareCurrentSkin) {
        const std::string skinFolder = hooks.prepareCurrentSkin();
        if (!skinFolder.empty()) {
            // The parts are joined without a separator, so the skin folder must end with its own.
            std::string skinPath = skinFolder + std::string(rest);
            if (ResourceExists(skinPath)) {
                return skinPath;
            }
        }
    }
    if (ServiceType() != 0) {
        std::string localized = LocalizedPath(path);
        if (ResourceExists(localized)) {
            return localized;
        }
        std::string fallback = "UI\\" + std::string(rest);
        if (ResourceExists(fallback)) {
            return fallback;
        }
    }
    return std::string(path);
}

char* ToggleTextScramble(char* text)
{
    if (ServiceType() != 0) {
        return text;
    }
    for (char* at = text; *at; ++at) {
        // Letters move 13 places, so 'a' becomes 'n' and 'n' becomes 'a' again. For 176 to 191 the
        // low four bits are flipped: 176 becomes 191 and back. No byte turns into zero, so the
        // length stays the same.
        const auto byte = static_cast<unsigned char>(*at);
        if (byte >= 'a' && byte <= 'z') {
            *at = static_cast<char>('a' + (byte - 'a' + 13) % 26);
        } else if (byte >= 'A' && byte <= 'Z') {
            *at = static_cast<char>('A' + (byte - 'A' + 13) % 26);
        } else if (byte >= 176 && byte <= 191) {
            *at = static_cast<char>(byte ^ 0x0F);
        }
    }
    return text;
}

bool IsKoreanOperatorAid(std::uint32_t aid)
{
    if (ServiceType() != 0) {
        return false;
    }
    // 2919553 lies between the accepted ids but is not one of them.
    return (aid >= 2919549 && aid <= 2919552) || aid == 2919554;
}
