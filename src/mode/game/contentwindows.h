#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// Typed calls of the captcha, macro-report and content-window packet handlers into their
// windows, found by id through the window manager; a window without the interface counts as
// absent. Main thread only.

// A captcha picture window (the macro detector 285, the captcha preview 288). The picture
// arrives in pieces tagged with a 4-byte key; the window keeps the key of its stream. Pieces
// never grow the picture past the size given at its beginning, and a piece before any
// beginning is dropped: the window enforces both.
class ICaptchaPictureWindow {
public:
    using PictureKey = std::array<std::uint8_t, 4>;

    virtual PictureKey GetPictureKey() const = 0;
    virtual void SetPictureKey(const PictureKey& key) = 0;
    // Drops the pieces gathered so far.
    virtual void ClearImage() = 0;
    // The total size the pieces will fill.
    virtual void BeginImage(std::uint16_t sizeBytes) = 0;
    virtual void AddImageData(std::span<const std::uint8_t> data) = 0;

protected:
    ~ICaptchaPictureWindow() = default;
};

// The macro detector (285): the state of the player's answer as the server gives it.
class IMacroDetectorWindow {
public:
    virtual void SetAnswerState(std::uint8_t state, std::int32_t value) = 0;

protected:
    ~IMacroDetectorWindow() = default;
};

// The captcha registration window (284): its upload state, and the picture it holds for the
// upload.
class ICaptchaRegisterWindow {
public:
    virtual void SetUploadState(int state) = 0;
    virtual std::span<const std::uint8_t> GetPictureBytes() const = 0;

protected:
    ~ICaptchaRegisterWindow() = default;
};

// The macro report window (286): one suspect's account id added to its list.
class IMacroReporterWindow {
public:
    virtual void AddSuspect(std::uint32_t accountId) = 0;

protected:
    ~IMacroReporterWindow() = default;
};

// The item box windows (290, and the upgrade box 302): the box item the server opened them
// for, and their waiting state while a request is answered.
class IItemBoxWindow {
public:
    virtual void SetBoxItem(std::int32_t itemId) = 0;
    virtual void SetWaiting(bool waiting) = 0;

protected:
    ~IItemBoxWindow() = default;
};

// The refining window (295): the item to refine with the server's material records (9 bytes
// each, as the packet carries them) and its value.
class IRefineMaterialWindow {
public:
    virtual void SetRefineItem(
        std::uint16_t itemIndex, std::span<const std::uint8_t> records, std::size_t count, std::uint8_t value)
        = 0;

protected:
    ~IRefineMaterialWindow() = default;
};
