#pragma once

#include <cstdint>

// What a status start or end shows: a chat text by message id, a side effect of its own, or
// nothing. A silent id still gets the common end (icons, the own actor's message); an
// unhandled id only rebuilds the icons.
enum class StatusKind : std::uint8_t { Message, Special, Silent, Unhandled };

struct SStatusClass {
    StatusKind kind = StatusKind::Unhandled;
    int msgId = 0; // Message: the text's message id (0: no line)
    std::uint32_t color = 0; // Message: a colour of the row's own, else 0
};

// The class of a status id in one direction (`on`: the status starts).
SStatusClass ClassifyStatus(std::uint32_t statusId, bool on);

// The status ids the own-status list does not track (40 and 42): the own-status lookup
// answers that they are not active, and a new start of one keeps its earlier entries.
bool IsUntrackedStatusId(std::uint32_t statusId);

// The class of a status id in the notices of the oldest status packet, which has rows and
// silent sets of its own: Message (a text, with a colour of its own or 0), Silent, or
// Unhandled. Its special steps are the handler's.
SStatusClass ClassifyStatusNotice(std::int32_t statusId, bool on);
