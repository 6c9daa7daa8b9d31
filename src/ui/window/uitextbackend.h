#pragma once

#include "3dlib/textdc.h"

#include <cstdint>
#include <memory>
#include <string_view>

class CDC;

// One text job on a drawing surface: what the window text operations need of the text
// drawing context (font choice, colours, drawing and measuring 8-bit texts). The production
// job is CTextDC; layout tests install a job with fixed advances through SetUITextBackend.
// Made on the stack of one text operation; main thread only.
class UITextBackend {
public:
    virtual ~UITextBackend() = default;

    virtual void SelectFont(int fontIndex, int size, bool bold, bool italic) = 0;
    // GDI colours (red in the low byte).
    virtual void SetTextColor(std::uint32_t colorRef) = 0;
    virtual void SetBkColor(std::uint32_t colorRef) = 0;
    virtual void SetBkOpaque(bool opaque) = 0;
    virtual void TextOut(int x, int y, std::string_view text) = 0;
    virtual STextSize GetTextExtent(std::string_view text) = 0;
};

// Makes the job of one text operation on `surface`; null factory: CTextDC.
using UITextBackendFactory = std::unique_ptr<UITextBackend> (*)(CDC& surface);
void SetUITextBackend(UITextBackendFactory factory);
std::unique_ptr<UITextBackend> OpenUITextBackend(CDC& surface);
