#pragma once

#include <span>

// One text of the message table compiled into the program for the Korean service.
struct SBuiltinMessage {
    int id;
    const char* text; // CP949
};

// The built-in Korean texts, in id order. Ids without a text read as "NO MSG", as they do
// when a service's message file is short. Some texts are data as well: the chat command words
// (a leading "/"), the option-file keys 3513 and 3526, the search words 2322 to 2325 and the
// price units 2474 and 2476; changing one changes what the program accepts, stores or counts.
std::span<const SBuiltinMessage> BuiltinKoreanMessages();
