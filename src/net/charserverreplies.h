#pragma once

#include "state/characterrecord.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Readers of the character server's answers. Each takes the framed packet (id first) and
// decodes it by offset; a packet shorter than its layout reads the missing fields as zeros
// and never reads past its end. Lists take whole records only and never more than the
// client keeps. A record's map name that is not a safe single file-name component is
// cleared (the record stays, without a map): it would name another file.

// The character list the login keeps.
inline constexpr std::size_t kMaxCharacterRecords = 68;
// A paged list holds at most 68 records in pages of 3, so more announced pages are not asked.
inline constexpr int kMaxCharacterPages = 23;
// Each list replaces the last one, so one packet bounds it: what a 16-bit length carries in
// 20-byte records behind the 4-byte head.
inline constexpr std::size_t kMaxMapStateEntries = (0xFFFF - 4) / 20;
// Each blocked entry names a character of the account.
inline constexpr std::size_t kMaxBlockedCharacters = kMaxCharacterRecords;

// The 20-byte billing block of the list heads. Three 32-bit values at block offsets 1, 5 and
// 9 come in network byte order; `values` holds them in host order.
struct SBillingBlock {
    static constexpr std::size_t kSize = 20;
    std::array<std::uint8_t, kSize> bytes {};
    std::array<std::uint32_t, 3> values {};
};

struct SCharacterList {
    bool hasBilling = false;
    SBillingBlock billing;
    std::vector<SCharacterRecord> records;
    // The size-error text to show when the records do not fill the packet exactly; empty
    // when they do.
    std::string sizeError;
};
// 0x006B (billing block at 4, records from 27; a remainder gives "CHARACTER_INFO size error!!
// character num : %d  CHARACTER_INFO size : %d" and the whole records are kept), 0x028B
// (billing block at 4, records from 24) and 0x0448 (records from 4). A packet shorter than its
// head gives no record.
SCharacterList ReadCharacterList(std::span<const std::uint8_t> packet);

// 0x099D, one page of the paged list (records from 4). A remainder refuses the whole page:
// no record and "CHARACTER_INFO size error!! CHARACTER_INFO size : 155".
SCharacterList ReadCharacterPage(std::span<const std::uint8_t> packet);

// What a paged record means: a sex byte of 99 stands for the account's sex, a non-zero
// deletion time arrives as the seconds left (the current time is added), and jobs 4001 to
// 4007 have look value 9 at least 1.
void ApplyPagedRecordDefaults(SCharacterRecord& record, std::uint8_t accountSex, std::uint32_t nowUnix);

// 0x082D: the head of a paged list: the five slot-count bytes in the client state's order
// (head offsets 4, 5, 6, 8, 7) and the billing block at 9.
struct SPagedListHead {
    std::array<std::uint8_t, 5> slotCounts {};
    SBillingBlock billing;
};
SPagedListHead ReadPagedListHead(std::span<const std::uint8_t> packet);

// 0x09A0: the number of pages the server announces, and the number of 0x09A1 requests that
// answer it (at most kMaxCharacterPages).
std::uint32_t ReadPageCount(std::span<const std::uint8_t> packet);
int CapPageCount(std::uint32_t announcedPages);

// 0x006D (created) and 0x08E3 (updated): the record at 2.
SCharacterRecord ReadCharacterRecordPacket(std::span<const std::uint8_t> packet);

// 0x082A (deleted), 0x0828 (deletion reserved; `seconds` until the deletion) and 0x082C
// (reservation cancelled): the character id at 2 and the result at 6.
struct SDeleteReply {
    std::uint32_t characterId = 0;
    std::int32_t result = 0;
    std::uint32_t seconds = 0; // 0x0828
};
SDeleteReply ReadDeleteReply(std::span<const std::uint8_t> packet);

// 0x0840: the maps the character may enter. Records of 20 bytes from 4: a state (0 =
// enterable) and a 16-byte map name. A remainder gives "mismatch MapState size(size = 20)"
// and no entry.
struct SMapStateEntry {
    int index = 0; // the record's index in the packet
    std::string mapName;
};
struct SMapStateList {
    std::vector<SMapStateEntry> enterable; // at most kMaxMapStateEntries
    std::string sizeError;
};
SMapStateList ReadMapStateList(std::span<const std::uint8_t> packet);

// 0x08B9 (value 1 at 2, value 2 at 6, state at 10) and 0x0AE9 (the same and the remaining
// tries at 12): the account's security-password state.
struct SSecondPasswordState {
    std::uint32_t value1 = 0;
    std::uint32_t value2 = 0;
    std::uint16_t state = 0;
    bool hasTriesLeft = false; // 0x0AE9
    std::uint8_t triesLeft = 0;
};
SSecondPasswordState ReadSecondPasswordState(std::span<const std::uint8_t> packet);

// 0x08BB, 0x08BD, 0x08BF and 0x08C4: the result of a security-password request (16-bit at 2)
// and value 1 (32-bit at 4).
struct SSecondPasswordReply {
    std::uint16_t result = 0;
    std::uint32_t value1 = 0;
};
SSecondPasswordReply ReadSecondPasswordReply(std::span<const std::uint8_t> packet);

// 0x020D: characters that may not be started until a time, 24-byte records from 4: the
// character id and a 20-byte text. At most kMaxBlockedCharacters.
struct SBlockedCharacter {
    std::uint32_t characterId = 0;
    std::string untilText;
};
std::vector<SBlockedCharacter> ReadBlockedCharacters(std::span<const std::uint8_t> packet);

// 0x0986: the shut-down notice: the end time (unsigned 32-bit seconds since 1970, widened)
// and the kind.
struct SShutdownNotice {
    std::int64_t endTimeUnix = 0;
    std::int32_t kind = 0;
};
SShutdownNotice ReadShutdownNotice(std::span<const std::uint8_t> packet);

// Clears the map name of a record (16 bytes at 122) unless it is a non-empty safe single
// file-name component; false when it was cleared. The readers above apply it to every record.
bool CheckRecordMapName(SCharacterRecord& record);
