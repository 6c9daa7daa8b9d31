#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

struct SCharacterRecord;

// Builders of the requests to the character server. Each writes its fields by offset into a
// zero-filled packet and returns the packet's bytes.

// 0x0065 (17 bytes): the login to the character server with the account's login codes (a
// secret: wipe after sending) and the account's sex value.
std::vector<std::uint8_t> BuildCharServerLogin(
    std::uint32_t accountId, std::uint32_t loginCode1, std::uint32_t loginCode2, std::uint8_t accountSex);

// 0x0066 (3 bytes): enter the world with the character in this slot.
std::vector<std::uint8_t> BuildSelectCharacter(std::uint8_t slot);

// 0x0A39 (36 bytes): create the character the creation windows filled into `record`: its name,
// slot, the look values at record offsets 84 and 66, the job sign-extended to 32 bits and the
// sex.
std::vector<std::uint8_t> BuildCreateCharacter(const SCharacterRecord& record);

// The delete request with the player's deletion text: 0x01FB (56 bytes; the text cut at 49
// bytes and a zero) for service types 1, 10 and 12, else 0x0829 (12 bytes; at most 6 bytes of
// the text). Service type 0 sends a text of 5 bytes or fewer as empty.
std::vector<std::uint8_t> BuildDeleteCharacter(
    int serviceType, std::uint32_t characterId, std::string_view deletionText);

// 0x0841 (4 bytes): enter the map of the chosen map-state record.
std::vector<std::uint8_t> BuildMapStateChoice(std::uint8_t slot, std::uint8_t mapStateIndex);

// 0x09A1 (2 bytes): asks for one page of the paged character list.
std::vector<std::uint8_t> BuildCharacterPageRequest();

// 0x09A3 (14 bytes): answers the code request 0x09A2 with its value and at most 6 bytes of the
// code the player typed.
std::vector<std::uint8_t> BuildCodeAnswer(std::uint32_t requestValue, std::string_view code);

// 0x028F (6 bytes): confirms the rename of this character.
std::vector<std::uint8_t> BuildRenameConfirm(std::uint32_t renameCharacterId);

// 0x08FC (30 bytes): asks to rename this character; the new name takes at most 23 bytes of
// its 24-byte field, so the field always ends in a zero.
std::vector<std::uint8_t> BuildRenameRequest(std::uint32_t characterId, std::string_view newName);

// 0x028C (46 bytes): the characters of the account to keep when the account moves to a merged
// server: the account id, the number of ids, then nine character ids, the first `ids` (at most
// nine) and zeros after them.
std::vector<std::uint8_t> BuildKeepCharacters(std::uint32_t accountId, std::span<const std::uint32_t> ids);

// 0x0187 (6 bytes): the keep-alive of the character-server stage.
std::vector<std::uint8_t> BuildKeepAlive(std::uint32_t accountId);

// 0x0827 (6 bytes): asks to reserve this character's deletion.
std::vector<std::uint8_t> BuildDeleteReservation(std::uint32_t characterId);

// 0x082B (6 bytes): cancels this character's deletion reservation.
std::vector<std::uint8_t> BuildDeleteReservationCancel(std::uint32_t characterId);

// 0x08C5 (6 bytes): the account's request of the security-password setting.
std::vector<std::uint8_t> BuildSecondPasswordRequest(std::uint32_t accountId);

// 0x08D4 (8 bytes): moves the character of `sourceSlot` to `targetSlot`, with the moves it has
// left.
std::vector<std::uint8_t> BuildMoveCharacterSlot(
    std::uint16_t sourceSlot, std::uint16_t targetSlot, std::uint16_t movesLeft);
