/*
 * Stands in for the host that a game mode talks to. Most calls become one text line in `log`, in
 * call order, and calls that need an answer take it from public fields a test fills beforehand.
 * Tests then read the log back through Find, Count and Sent, which match by exact text, so
 * changing a line's wording breaks the tests that expect it. The callbacks onWindowMsg, onBox and
 * onProcess run inside a call, after its line is logged, so a test can act in the middle of the
 * mode's work. Windows are found by id or by serial, some borrowed from the test and some owned
 * after the mode hands them over.
 */
#pragma once

#include "mode/game/gamemodehost.h"
#include "net/qenconnection.h"
#include "ui/window/uiwindow.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Two upper-case digits for each byte with single spaces between: 0x7D, 0x00 gives "7D 00", and an
// empty span gives an empty string.
inline std::string GameModeHex(std::span<const std::uint8_t> bytes)
{
    std::string text;
    for (const std::uint8_t b : bytes) {
        // The longest part is a space, two digits and the ending zero, which fills the four bytes
        // exactly.
        char part[4];
        std::snprintf(part, sizeof part, "%s%02X", text.empty() ? "" : " ", b);
        text += part;
    }
    return text;
}

// The host as the game mode sees it, recording every call as a line; packets as hex. Its
// connection is a real one that no test connects unless it asks: received bytes are injected.
class CRecordingGameHost final : public IGameModeHost {
public:
    // The comma operator logs first and answers second, so a refused window leaves its line too. A
    // made window is not added to existingWindows; HasWindow changes only when the test changes
    // the fields.
    bool MakeWindow(int id) override { return Log("make " + std::to_string(id)), !unmakeableWindows.contains(id); }
    void OpenWaitWindow(std::string_view text) override { Log("wait " + std::string(text)); }
    // The shown window counts as existing even when existingWindows does not list it.
    bool HasWindow(int id) override { return id == shownWindow || existingWindows.contains(id); }
    // Only logs: shownWindow keeps its value, so IsWindowShown answers the same before and after.
    void ShowWindow(int id, bool shown) override { Log((shown ? "show " : "hide ") + std::to_string(id)); }
    void SetShownById(int id, bool shown) override
    {
        Log((shown ? "show every " : "hide every ") + std::to_string(id));
    }
    bool IsWindowShown(int id) override { return id == shownWindow; }
    void MoveWindow(int id, int x, int y) override
    {
        Log("move " + std::to_string(id) + " " + std::to_string(x) + " " + std::to_string(y));
    }
    void PostDeleteBySerial(std::uint32_t serial) override { Log("delete serial " + std::to_string(serial)); }
    void NotifyListedWnds(int aid, std::intptr_t hp, std::intptr_t maxHp) override
    {
        Log("listed " + std::to_string(aid) + " " + std::to_string(hp) + " " + std::to_string(maxHp));
    }
    // The position is left out, so every drag move gives the same line.
    void MoveDragWindow(int, int) override { Log("drag window"); }
    std::intptr_t SendWindowMsg(int id, int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3,
        std::intptr_t value4) override
    {
        // The four values stay out of the line because some are addresses, which differ from run
        // to run; a test that needs them reads them in onWindowMsg.
        Log("window " + std::to_string(id) + " msg " + std::to_string(message));
        if (onWindowMsg) {
            onWindowMsg(id, message, value1, value2, value3, value4);
        }
        return 0;
    }
    void SendManagerMsg(int message, std::intptr_t value1) override
    {
        // A zero value is left out: message 5 with 0 logs "manager msg 5", with 7 it logs "manager
        // msg 5 7".
        Log("manager msg " + std::to_string(message) + (value1 != 0 ? " " + std::to_string(value1) : ""));
    }
    std::string GetChatText() override { return chatText; }
    void SetChatText(std::string_view text) override
    {
        // Kept as well as logged, so a later GetChatText reads back what the mode wrote.
        chatText = text;
        Log("input text " + std::string(text));
    }
    void AddChatLine(std::string_view text, std::uint32_t color) override
    {
        char colour[16];
        // Six is the least number of digits: a value above 0xFFFFFF prints up to eight, which
        // still fits the buffer.
        std::snprintf(colour, sizeof colour, "%06X", color);
        Log("chat " + std::string(colour) + " " + std::string(text));
    }
    void AddChatLineOfKind(std::string_view text, std::uint32_t color, int kind) override
    {
        char colour[16];
        std::snprintf(colour, sizeof colour, "%06X", color);
        Log("chat " + std::string(colour) + " kind " + std::to_string(kind) + " " + std::string(text));
    }
    void ResetMapWindows() override { Log("reset windows"); }
    void HideChatWindow() override { Log("hide chat"); }
    bool IsModalOpen() override { return modalOpen; }
    int ShowMsgBox(std::string_view text, std::string_view title, int width, int height) override
    {
        Log("box " + std::string(title) + " " + std::to_string(width) + "x" + std::to_string(height) + " "
            + std::string(text));
        // Runs before boxAnswer is read, so the callback can choose the answer to this very box.
        if (onBox) {
            onBox();
        }
        return boxAnswer;
    }
    int ShowReplacingMsgBox(std::string_view text, std::string_view title, int width, int height) override
    {
        // Shares boxAnswer with the other boxes but does not call onBox; the same holds for the
        // yes-no box.
        Log("replacing box " + std::string(title) + " " + std::to_string(width) + "x" + std::to_string(height) + " "
            + std::string(text));
        return boxAnswer;
    }
    int ShowYesNoBox(std::string_view text, std::string_view title, int width, int height) override
    {
        Log("yes-no box " + std::string(title) + " " + std::to_string(width) + "x" + std::to_string(height) + " "
            + std::string(text));
        return boxAnswer;
    }
    void SetModalResult(int result) override { Log("modal result " + std::to_string(result)); }
    void DeleteWindow(int id) override { Log("delete " + std::to_string(id)); }
    std::uint32_t ShowNoticeBalloon(std::uint32_t serial, std::string_view text, std::string_view secondLine,
        std::uint32_t color, int fontSize) override
    {
        char colour[16];
        std::snprintf(colour, sizeof colour, "%06X", color);
        Log("notice " + std::to_string(serial) + " " + colour + " " + std::string(text) + " / "
            + std::string(secondLine) + (fontSize != 0 ? " (size " + std::to_string(fontSize) + ")" : std::string()));
        // A nonzero serial is echoed as the balloon's own; zero is answered with the fixed serial
        // 77, so the caller never gets zero back.
        return serial != 0 ? serial : 77;
    }
    int OnProcess() override
    {
        Log("process");
        // Runs before processResult is read, so the callback can still change what this call
        // returns.
        if (onProcess) {
            onProcess();
        }
        return processResult;
    }
    void ProcessWindows() override { Log("windows"); }
    void OnSecondTick() override { Log("second tick"); }
    void CenterWallpaper() override { Log("center wallpaper"); }
    void RenderWallpaper() override { Log("render wallpaper"); }
    void InvalidateAll() override { Log("invalidate"); }
    void SaveShortcutBar() override { Log("save shortcut bar"); }
    void ResetWindowOptions() override { Log("reset window options"); }
    // Sent finds packets by this "send " prefix and cuts it off, so the two must change together.
    void SendPacket(std::span<const std::uint8_t> packet) override { Log("send " + GameModeHex(packet)); }
    CQenConnection& Connection() override { return connection; }
    void ClearHeldSends() override { Log("clear held"); }
    void AddSecondChatLine(std::string_view text, std::uint32_t color) override
    {
        char colour[16];
        std::snprintf(colour, sizeof colour, "%06X", color);
        Log("second chat " + std::string(colour) + " " + std::string(text));
    }
    UIWindow* GetPrivateAirplaneWnd() override { return privateAirplane; }
    // Answers true for any serial and leaves modalOpen as it is.
    bool EndModalFor(std::uint32_t serial, int result) override
    {
        Log("end modal " + std::to_string(serial) + " " + std::to_string(result));
        return true;
    }
    // Looks only in windowObjects, apart from existingWindows: a test that wants HasWindow and
    // GetWindow to agree fills both.
    UIWindow* GetWindow(int id) override
    {
        const auto it = windowObjects.find(id);
        return it == windowObjects.end() ? nullptr : it->second;
    }
    bool IsWorldInputBlocked() override { return inputBlocked; }
    void ClearFocusEdit() override { Log("clear focus"); }
    void PressNaviButton() override { Log("navi button"); }
    void MarkRouletteWnd() override
    {
        // Leaves no line when the window is absent, so the log shows whether the mark could land.
        if (HasWindow(269)) {
            Log("roulette ready");
        }
    }
    void ReplayCloseWindow(int id) override
    {
        // Window 251 is kept and leaves no line; any other id logs the same "delete" line as a
        // direct DeleteWindow.
        if (id != 251) {
            DeleteWindow(id);
        }
    }
    std::uint32_t MakeNameBalloon(bool vertical) override
    {
        Log(vertical ? "make vertical name balloon" : "make name balloon");
        // The pointer decides and the serial is returned, so a test sets both: a window with its
        // serial left at 0 looks like a balloon that could not be made.
        return nameBalloonWindow ? nameBalloonSerial : 0;
    }
    std::uint32_t MakeCaptionBalloon() override
    {
        Log("make caption");
        // Once the captions run out the answer is 0, though the request has been logged. With two
        // windows the calls answer 900, 901, then 0.
        if (madeCaptions >= captionWindows.size()) {
            return 0;
        }
        return static_cast<std::uint32_t>(kFirstCaptionSerial + madeCaptions++);
    }

    std::uint32_t AddMadeWindow(std::unique_ptr<UIWindow> window, bool underAll) override
    {
        // Read before the move below, which leaves `window` empty. The window must not be null.
        const std::uint32_t serial = window->GetSerial();
        Log("add window " + std::to_string(serial) + (underAll ? " under all" : " on top"));
        // Owned here until the host goes away: DeleteWindow and PostDeleteBySerial only log, so
        // the window can still be found after them.
        madeWindows.push_back(std::move(window));
        return serial;
    }
    // The name balloon is tried first, then the captions, then the handed-over windows. A
    // handed-over window whose serial equals that of a caption already made is therefore hidden by
    // the caption.
    UIWindow* FindWindowBySerial(std::uint32_t serial) override
    {
        // nameBalloonSerial starts at 0, so without the zero test a lookup of serial 0 would match
        // a balloon nobody set up.
        if (serial != 0 && serial == nameBalloonSerial) {
            return nameBalloonWindow;
        }
        // Wraps to a huge number for serials below 900; the range test in the next condition keeps
        // it from being used as an index.
        const std::size_t caption = serial - kFirstCaptionSerial;
        // Only captions already handed out are found: after one call 900 is known and 901 is not.
        if (serial >= kFirstCaptionSerial && caption < madeCaptions) {
            return captionWindows[caption];
        }
        for (const std::unique_ptr<UIWindow>& window : madeWindows) {
            if (window && window->GetSerial() == serial) {
                return window.get();
            }
        }
        return nullptr;
    }

    bool DropOnWindow(int x, int y, SItemDragRecord&) override
    {
        Log("drop " + std::to_string(x) + " " + std::to_string(y));
        return dropTaken;
    }
    bool DropOnWindowById(int id, int x, int y, SItemDragRecord&) override
    {
        Log("drop on " + std::to_string(id) + " " + std::to_string(x) + " " + std::to_string(y));
        // Taken whenever the window exists, whatever dropTaken says; that field answers only
        // DropOnWindow.
        return HasWindow(id);
    }

    void FocusWhisperWindow(std::string_view name) override { Log("focus whisper " + std::string(name)); }
    void SendNameRequest(std::string_view name) override { Log("name request " + std::string(name)); }
    void OpenWhisperWindow(std::string_view name, const char* tag, const char* code) override
    {
        // A null tag or code prints as "-", which keeps it apart from an empty string.
        Log("whisper window " + std::string(name) + " / " + (tag ? tag : "-") + " / " + (code ? code : "-"));
    }
    int ScaleToScreenHeight(int value) override { return value; }
    int GetInterfaceHidingState() override { return interfaceHidingState; }
    void SendChatLine(
        int message, std::string_view text, std::uint32_t color, int kind, std::string_view extra) override
    {
        char colour[16];
        std::snprintf(colour, sizeof colour, "%06X", color);
        Log("line " + std::to_string(message) + " " + colour + " kind " + std::to_string(kind) + " " + std::string(text)
            + (extra.empty() ? "" : " / " + std::string(extra)));
    }
    bool RouteWhisper(std::string_view name, std::string_view line, std::uint32_t color, std::uint32_t charId) override
    {
        char colour[16];
        std::snprintf(colour, sizeof colour, "%06X", color);
        Log("route " + std::string(name) + " " + colour + " " + std::to_string(charId) + " " + std::string(line));
        // Only the name's presence counts, so an entry with a null window still takes the whisper.
        return whisperWindows.count(std::string(name)) != 0;
    }
    void AddWhisperName(std::string_view name) override { Log("whisper name " + std::string(name)); }
    void AddChatHistory(std::string_view text) override { Log("chat history " + std::string(text)); }
    void ToggleShopTitles() override { Log("toggle shop titles"); }
    void ActivateIdleChatInput() override { Log("activate chat input"); }
    void MakeMiniPartyWnds() override { Log("make mini party windows"); }

    void Log(std::string line) { log.push_back(std::move(line)); }
    // The position of the first line equal to `line` at or after `from`; -1 when absent.
    int Find(const std::string& line, int from = 0) const
    {
        // `from` must lie between 0 and the log's size. Passing one past an earlier hit finds the
        // next one, but an earlier answer of -1 plus one starts again at the top.
        const auto it = std::find(log.begin() + from, log.end(), line);
        return it == log.end() ? -1 : static_cast<int>(it - log.begin());
    }
    int Count(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }
    // The packets the mode sent, in order, as hex.
    std::vector<std::string> Sent() const
    {
        std::vector<std::string> packets;
        for (const std::string& line : log) {
            // Searching backwards from position 0 can match only at the start of the line, so a
            // chat text containing "send " is not taken for a packet.
            if (line.rfind("send ", 0) == 0) {
                packets.push_back(line.substr(5));
            }
        }
        return packets;
    }

    // The host only appends; a test that looks at one step alone clears it first.
    std::vector<std::string> log;
    CQenConnection connection;
    std::function<void()> onProcess;
    // What OnProcess answers: 0 the mouse is over the world, 1 over a window.
    int processResult = 0;
    // Called by ShowMsgBox only, after its line is logged.
    std::function<void()> onBox;
    // Sees each window message's four values while they are valid (texts and records
    // are passed by address).
    std::function<void(int id, int message, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t)> onWindowMsg;
    // The one answer that all three box calls return.
    int boxAnswer = 0;
    // What IsModalOpen answers.
    bool modalOpen = false;
    // The chat input line's pending text.
    std::string chatText;
    // The whisper windows by name (borrowed).
    std::map<std::string, UIWindow*> whisperWindows;
    int interfaceHidingState = 0;
    // Whether a window under the point takes a dropped item.
    bool dropTaken = false;
    // One id at most is shown at a time; -1 means none.
    int shownWindow = -1;
    std::set<int> existingWindows;
    // The windows MakeWindow cannot make.
    std::set<int> unmakeableWindows;
    // The windows GetWindow finds, by id (borrowed).
    std::map<int, UIWindow*> windowObjects;
    // The window manager's private-airplane slot (borrowed).
    UIWindow* privateAirplane = nullptr;
    // The windows the mode handed over, in order; FindWindowBySerial finds them (and the name
    // balloon and the captions below).
    std::vector<std::unique_ptr<UIWindow>> madeWindows;
    // The world takes no press while set.
    bool inputBlocked = false;
    // The caption windows MakeCaptionBalloon hands out in order, by serials from 900
    // (borrowed).
    static constexpr std::uint32_t kFirstCaptionSerial = 900;
    // The window at index i gets serial 900 + i, so the order must not change once captions are
    // handed out.
    std::vector<UIWindow*> captionWindows;
    std::size_t madeCaptions = 0;
    // The name balloon MakeNameBalloon answers with (borrowed; none when null).
    UIWindow* nameBalloonWindow = nullptr;
    std::uint32_t nameBalloonSerial = 0;
};
