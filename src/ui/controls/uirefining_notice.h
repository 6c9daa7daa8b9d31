#pragma once

#include "nlib/mstimer.h"
#include "ui/controls/uistatictext.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The notice line of the refining window: a static text (the mouse goes on to the window)
// that shows a persistent notice, or for a while a timed one, with a notice icon and in a
// warning or a plain colour. The text shown is the static text's own text. Owned by the
// refining window as its child; main thread only.
class UIRefining_Notice : public UIStaticText {
public:
    static constexpr const char* kIconName = "유저인터페이스\\refining_renewal\\ico_notice.bmp";
    static constexpr int kTextX = 18;
    static constexpr int kFontSize = 11;
    static constexpr int kLineHeight = 11;
    // GDI colours (0x00BBGGRR): (202, 21, 46) for a warning, else (28, 40, 196).
    static constexpr std::uint32_t kWarnColor = 0x002E15CA;
    static constexpr std::uint32_t kPlainColor = 0x00C4281C;

    // Shows `text` in the warning or the plain colour. With a duration the text lasts that
    // long, then the persistent notice comes back; a hidden notice is shown for that time.
    // Without one (0) the text becomes the persistent notice.
    void SetNotice(std::string_view text, std::uint32_t durationMs, bool warn);
    // Empties the shown and the persistent text and clears both warning flags.
    void ClearNotice();
    bool IsWarning() const { return m_warn; }

    // Once a timed notice has run out: the persistent notice again, hidden again when the
    // timed one had shown it.
    void OnProcess() override;
    // The icon at (0, 3) and the text wrapped to the width beside it, centred vertically.
    void OnDraw() override;

private:
    std::string m_persistentText;
    bool m_persistentWarn = false;
    bool m_warn = false;
    std::optional<SMsTimer> m_expiry;
    bool m_shownByTimer = false;
};
