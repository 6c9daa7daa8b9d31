#pragma once

#include <span>

// One text of the message table compiled into the program for the Korean service.
struct SBuiltinMessage {
    int id;
    const char* text; // CP949
};

// The built-in Korean texts, in id order. Ids without a text read as "NO MSG", as they do
// when a service's message file is short.
std::span<const SBuiltinMessage> BuiltinKoreanMessages();
