#pragma once

#include "platform/browsercontrol.h"
#include "platform/browserprotocol.h"
#include "platform/display.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

// The page control of this system: each page is a window of the browser program
// (quenmark-browser, beside the game's executable), which renders it with WebKitGTK in a
// process of its own, so WebKit and GTK never run in the game or inside its frame. Main thread
// only.
namespace plat {

class BrowserProcess;

// The game window as the browser program needs it.
struct GameWindowInfo {
    std::string titleUtf8;
    // The X window the browser windows stay above; 0 for none.
    std::uint32_t x11Window = 0;
    // The client area's top left on the screen, now.
    std::function<WindowPoint()> origin;
};

// The game window's title, X window and place; an empty record for a window not on X.
GameWindowInfo DescribeGameWindow(Window& window);

// The address a page goes to for a typed one: an http or https address as it is; one written
// without a scheme ("www.example.com", "127.0.0.1:6903/page") with "http://" in front, as
// browsers take it; empty for any other scheme ("file:", "javascript:", "about:"), which a page
// refuses. UTF-8 in and out.
std::string PageAddress(std::string_view typedUtf8);

// One page: the game's side of one window of the browser program. Requests go out at once
// without waiting; what the program reports comes in with Service. Once the program is gone
// (ended, broken or stopped reading) the page keeps its last location, refuses navigations and
// tells its window's host, once, that the window was closed.
class PageControl final : public BrowserControl {
public:
    PageControl(std::shared_ptr<BrowserProcess> process, const GameWindowInfo& game, const BrowserWindowLayout& layout);
    ~PageControl() override;
    PageControl(const PageControl&) = delete;
    PageControl& operator=(const PageControl&) = delete;

    // Goes to PageAddress of the address; one it refuses is refused with a line on stderr.
    bool Navigate(std::string_view urlUtf8) override;
    // The address of the page the program last showed for the latest navigation; empty until
    // it shows one.
    std::string LocationUtf8() const override { return m_location; }
    bool IsVisible() const override { return m_visible; }
    void SetVisible(bool visible) override;
    std::pair<int, int> GetSize() const override { return m_size; }
    void SetSize(int width, int height) override;
    void SetTop(int top) override;
    bool IsCursorOverPage() const override { return m_pointerOver; }
    void Stop() override;
    // Closes the window; the control sends nothing afterwards.
    void Quit() override;
    // The program never opens a window of its own, so the answer to a new window is the
    // host's alone.
    void Advise(BrowserEvents* events) override { m_events = events; }
    void AdviseWindow(BrowserWindowEvents* events) override { m_windowEvents = events; }
    void Service() override;

private:
    void Request(BrowserMessageKind kind, std::int32_t first = 0, std::int32_t second = 0, std::string text = {});
    void Handle(const BrowserMessage& report);
    void FollowGame();

    std::shared_ptr<BrowserProcess> m_process;
    std::uint32_t m_page;
    std::function<WindowPoint()> m_gameOrigin;
    bool m_overGame;
    WindowPoint m_offset;
    WindowPoint m_placedOrigin;
    std::int32_t m_navigation = 0;
    std::string m_location;
    bool m_visible = false;
    std::pair<int, int> m_size { 0, 0 };
    int m_top = 0;
    bool m_pointerOver = false;
    bool m_quit = false;
    bool m_windowGone = false;
    BrowserEvents* m_events = nullptr;
    BrowserWindowEvents* m_windowEvents = nullptr;
};

// Makes the game browsers' page controls over one browser program, started by the first of
// them (the game's start pays nothing for it) and again by the first after it ended. Owned by
// whoever makes the game browsers; the program ends once this and every page are gone.
class PageControlFactory {
public:
    PageControlFactory(std::filesystem::path program, GameWindowInfo game);
    ~PageControlFactory();

    // A page over the running program; null when the program cannot be started.
    std::unique_ptr<BrowserControl> Make(const BrowserWindowLayout& layout);
    // The program that serves the pages now (null before the first page).
    const BrowserProcess* Process() const { return m_process.get(); }

private:
    std::filesystem::path m_program;
    GameWindowInfo m_game;
    std::shared_ptr<BrowserProcess> m_process;
};

// The browser program beside the running executable; empty when there is none.
std::filesystem::path BrowserProgramPath();

} // namespace plat
