/*
 * Collects error boxes and debug texts in two static lists by installing hooks for its lifetime.
 * The lists are shared by all instances, so scopes must not overlap: a new one clears them, and
 * the first to end removes the hooks.
 */
#pragma once

#include "resource/debugoutput.h"
#include "resource/errorbox.h"

#include <string>
#include <vector>

// Records the error boxes and debug texts the picture resources raise, for one test's scope.
class ScopedImageMessages {
public:
    ScopedImageMessages()
    {
        Boxes().clear();
        DebugTexts().clear();
        // The hooks capture nothing and reach the lists through the static accessors.
        SetErrorBox([](const std::string& text) { Boxes().push_back(text); });
        SetDebugOutput([](const std::string& text) { DebugTexts().push_back(text); });
    }
    ~ScopedImageMessages()
    {
        SetErrorBox(nullptr);
        SetDebugOutput(nullptr);
    }
    ScopedImageMessages(const ScopedImageMessages&) = delete;
    ScopedImageMessages& operator=(const ScopedImageMessages&) = delete;

    static std::vector<std::string>& Boxes()
    {
        static std::vector<std::string> boxes;
        return boxes;
    }
    static std::vector<std::string>& DebugTexts()
    {
        static std::vector<std::string> texts;
        return texts;
    }
};
