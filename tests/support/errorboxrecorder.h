#pragma once

#include "resource/errorbox.h"

#include <string>
#include <vector>

// Records the texts of the data readers' error boxes while it lives; the boxes go back to
// standard error afterwards. One at a time.
class ErrorBoxRecorder {
public:
    ErrorBoxRecorder()
    {
        Texts().clear();
        SetErrorBox([](const std::string& text) { Texts().push_back(text); });
    }
    ~ErrorBoxRecorder() { SetErrorBox(nullptr); }
    ErrorBoxRecorder(const ErrorBoxRecorder&) = delete;
    ErrorBoxRecorder& operator=(const ErrorBoxRecorder&) = delete;

    // The texts shown so far, in order; Take also forgets them.
    const std::vector<std::string>& Boxes() const { return Texts(); }
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(Texts());
        return taken;
    }

private:
    static std::vector<std::string>& Texts()
    {
        static std::vector<std::string> texts;
        return texts;
    }
};
