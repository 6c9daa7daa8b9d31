#pragma once

#include "appbase/windowinput.h"
#include "nlib/hookmembers.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {
class Window;
struct WindowMessage;
} // namespace plat
class UIWindow;

// What the start-up configuration decides for the language object: the service, its code
// page, whether players type in other languages than the service's, and the two languages
// the desktop reports (Windows language ids; see languagelocale.h for where they come from).
struct SLanguageConfig {
    int serviceType = 0;
    int serviceCodePage = 949;
    bool multiLanguageInput = false;
    std::uint16_t keyboardLanguage = 0x0412;
    std::uint16_t userLanguage = 0x0409;
};

// An input method's candidate list as the window system gives it: the candidates in UTF-8,
// which one is selected and how many fit one page.
struct SCandidateList {
    std::vector<std::string> candidatesUtf8;
    int selection = 0;
    int pageSize = 9;
};

// The answers the language object needs from layers above it, registered at start-up. An
// unset hook means that service does not exist yet: no resource is found, and no window has
// the focus.
struct SLanguageHooks {
    // Whether a resource of that name exists in the resource manager's view.
    std::function<bool(std::string_view name)> resourceExists;
    // The window with the keyboard focus, and the answer field of the macro-detection window.
    std::function<const UIWindow*()> focusWindow;
    std::function<const UIWindow*()> macroAnswerField;
};

// The one language object of the process handles all typed text. It holds the text of the
// focused edit control as bytes in the current code page, a cursor and a selection anchor
// (byte offsets), the input method's composition and candidates, and the language rules of
// the service. Edit controls hand it their text when they take the focus and read it back;
// the window procedure offers it every key, character and input-method message first. The
// base class serves every service; the Traditional Chinese, Thai and Arabic variants derive
// from it. Main thread only.
class CLanguage : public ITextInput {
public:
    explicit CLanguage(const SLanguageConfig& config);
    ~CLanguage() override;
    CLanguage(const CLanguage&) = delete;
    CLanguage& operator=(const CLanguage&) = delete;

    // The phonetic reading being typed (Traditional Chinese only) and its length; the window
    // procedure shows the reading window while the length is not 0.
    virtual const std::string& GetReadingText();
    int GetReadingLength() const override;
    // The virtual key of a key the input method took.
    void AddReadingKey(int virtualKey) override;
    // The reading the input method shows for the keys typed so far (current code page; empty
    // when it shows none). Only a language with a keystroke display keeps it.
    virtual void UpdateReading(std::string_view readingBytes);
    // Takes the input-method messages (start, composition with its text or its reading, end,
    // and the candidate list's changes) with the answer 0; every other message is left to the
    // caller.
    bool HandleImeMessage(const plat::WindowMessage& message, std::intptr_t& result) override;
    // The offset of the character after the one at `pos`, stepped in the service's code page.
    virtual std::size_t CharNext(std::string_view text, std::size_t pos) const;
    // Stores the input method's composition string (already in the current code page), cut at
    // 256 bytes on a character boundary.
    virtual void UpdateComposition(std::string_view compositionBytes);
    virtual void OnStartComposition();
    virtual void OnEndComposition();
    virtual void OnCompositionChanged();

    // Editing. Offsets are bytes into the input text.
    // Replaces the selection by `text` and puts cursor and anchor behind it; returns the cursor.
    int InsertText(std::string_view text);
    void DeleteSelection();
    void CursorLeft();
    void CursorRight();
    void MoveCursorLeftBy(int bytes);
    void MoveCursorRightBy(int bytes);
    void SetSelection(int anchor, int cursor);
    void GetSelection(int& anchor, int& cursor) const;
    void GetSelectionRange(int& start, int& end) const;
    // Password fields also switch the input method's composition off, so that nothing typed
    // ever shows in a pre-edit window.
    void SetPasswordMode(bool password);
    bool IsPasswordMode() const { return m_password; }
    // Cancels the composition and empties text, selection, reading and candidates.
    void ClearInput();
    // The input text with the composition, when there is one, inserted at the cursor.
    std::string GetInputText() const;
    // One byte of typed text (a double-byte character arrives as two calls), or backspace.
    void OnChar(std::uintptr_t code, std::intptr_t keyData) override;
    // Cursor keys, Home, End, Delete and the clipboard keys.
    void OnKeyDown(std::uintptr_t virtualKey, std::intptr_t keyData) override;
    void Copy();
    void Cut();
    void Paste();

    // Input-method results and candidates.
    // Replaces the selection by a result string (current code page, cut at 255 bytes on a
    // character boundary).
    void TakeResultString(std::string_view resultBytes);
    // Stores the cursor inside the composition (a byte offset, clamped to the composition).
    void UpdateCompositionCursor(int cursorBytes);
    // Takes a new candidate list; null (no input-method context) or an empty list closes it.
    void UpdateCandidates(const SCandidateList* list);
    // A candidate in the current code page, cut at 255 bytes; empty past the count.
    std::string GetCandidate(int index) const override;
    int GetCandidateCount() const override { return m_candidateCount; }
    int GetCandidateSelection() const override { return m_candidateSelection; }
    int GetCandidatePageSize() const { return m_candidatePageSize; }
    const std::string& GetCompositionText() const override { return m_composition; }
    int GetCompositionCursor() const { return m_compositionCursor; }
    // Cancels the composition of the main window's input method, when there is a window.
    void CancelImeComposition();

    // The keyboard layout changed (or was first read): its Windows language id.
    void SetKeyboardLanguage(std::uint16_t languageId);
    std::uint16_t GetKeyboardLanguage() const { return m_keyboardLanguage; }
    int GetCodePage() const { return m_codePage; }
    // "|xx", the character set of the user's (true) or the keyboard's (false) language in two
    // hexadecimal digits, which chat text carries; empty without multi-language input.
    std::string GetCharsetTag(bool useUserLanguage) const;
    // The path inside the language folder when that file or resource exists, else the path.
    // Services 0, 2 and 20 have no language folders.
    std::string GetLocalizedPath(std::string_view path) const;
    const std::string& GetLanguageFolder() const { return m_languageFolder; }
    // The player chose a language in the connection list (the Arabic service): the user
    // language id and its folder ("uae\\", "english\\").
    void ChooseUserLanguage(std::uint16_t languageId, std::string_view folder)
    {
        m_userLanguage = languageId;
        m_languageFolder = folder;
    }
    std::uint16_t GetUserLanguage() const { return m_userLanguage; }
    // Whether players may type in other languages than the service's (texts then carry
    // character-set tags).
    bool IsMultiLanguageInput() const { return m_config.multiLanguageInput; }
    // The live state of a key of the window the object is attached to; false without one.
    bool IsKeyHeld(int virtualKey) const;
    // Puts text in the current code page on the clipboard; false without a window or when the
    // clipboard refused it.
    bool SetClipboardText(std::string_view bytes);

    // The main window (borrowed; null before it exists and after it is gone): the clipboard,
    // the held keys, and the code page the window delivers typed text in.
    void AttachWindow(plat::Window* window);
    void SetHooks(SLanguageHooks hooks) { m_hooks = std::move(hooks); }
    const SLanguageHooks& Hooks() const { return m_hooks; }

protected:
    std::string m_readingText;
    int m_readingLength = 0;

private:
    // The character boundary before `pos`, scanned from the start of the text, so a trail
    // byte that looks like a lead byte is never taken for one.
    int PrevBoundary(int pos) const;
    int TextLength() const { return static_cast<int>(m_input.size()); }
    // `bytes` cut to at most `limit` bytes without splitting a character of the current page.
    std::string CutAtBoundary(std::string_view bytes, std::size_t limit) const;

    SLanguageConfig m_config;
    SLanguageHooks m_hooks;
    plat::Window* m_window = nullptr;
    std::vector<std::string> m_candidatesUtf8;
    int m_candidateCount = 0;
    int m_candidatePageSize = 0;
    int m_candidateSelection = 0;
    std::string m_input;
    int m_cursor = 0;
    int m_anchor = 0;
    std::string m_composition;
    int m_compositionCursor = 0;
    bool m_password = false;
    std::uint16_t m_keyboardLanguage = 0;
    int m_codePage = 0;
    std::string m_languageFolder;
    std::uint16_t m_userLanguage = 9;
};

// The current language object, chosen once at start-up (CreateLanguage) and owned by the
// start-up chain; null before.
extern CLanguage* g_Language;
// Every member of the record and whether it is set, in the record's order.
std::vector<SHookMemberState> ListLanguageHooks(const SLanguageHooks& hooks);

// Builds the language object of a service: the Traditional Chinese one for services 3 and 4,
// the Thai one (which loads the word-break lexicon, so the file manager must be ready) for 5,
// the Arabic one for 19, the base class for the others.
std::unique_ptr<CLanguage> CreateLanguage(const SLanguageConfig& config);

// At most `limit` bytes of the text, never splitting a character of the current language's code
// page (the system's before the language object exists).
std::string CutAtCharacter(std::string_view text, std::size_t limit);
