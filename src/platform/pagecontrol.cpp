/*
 * Drives browser pages that live in a separate program. PageControl turns the host's calls into
 * messages marked with its page, and Service brings the program's reports back and passes them to
 * the event handlers. Service has to be called regularly, since reports, moves of the game window
 * and the program's end are noticed only there. PageControlFactory shares one running program
 * among the controls it makes and starts another once that one has ended.
 */
#include "platform/pagecontrol.h"

#include "platform/browserprocess.h"
#include "platform/executable.h"
#include "platform/shell.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>

namespace plat {
namespace {

constexpr const char* kBrowserProgramName = "quenmark-browser";

// Where a window over the game goes on the screen.
WindowPoint PlaceOverGame(WindowPoint gameOrigin, WindowPoint offset)
{
    return { gameOrigin.x + offset.x, gameOrigin.y + offset.y };
}

} // namespace

std::string PageAddress(std::string_view typedUtf8)
{
    if (IsWebUrl(typedUtf8)) {
        return std::string(typedUtf8);
    }
    const std::size_t colon = typedUtf8.find(':');
    if (colon != std::string_view::npos) {
        const std::string_view head = typedUtf8.substr(0, colon);
        // The cast matters because isalpha is undefined for negative values, which UTF-8 bytes
        // above 0x7F become where char is signed.
        const bool scheme = !head.empty() && std::isalpha(static_cast<unsigned char>(head[0]))
            && head.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-.")
                == std::string_view::npos;
        // "localhost:3000/page" is a host and its port.
        const bool port
            = colon + 1 < typedUtf8.size() && std::isdigit(static_cast<unsigned char>(typedUtf8[colon + 1]));
        if (scheme && !port) {
            return {};
        }
    }
    std::string guessed = "http://" + std::string(typedUtf8);
    return IsWebUrl(guessed) ? guessed : std::string();
}

// The process must not be null. The page is taken from m_process, not from the moved-from
// parameter, so the class has to declare m_process before m_page: members are initialised in
// declaration order.
PageControl::PageControl(
    std::shared_ptr<BrowserProcess> process, const GameWindowInfo& game, const BrowserWindowLayout& layout)
    : m_process(std::move(process))
    , m_page(m_process->AddPage())
    , m_gameOrigin(game.origin)
    , m_overGame(layout.overGame)
    , m_offset(layout.offset)
{
    WindowPoint place {};
    if (m_overGame) {
        // The origin is remembered so that FollowGame sends a move only when it changes. An origin
        // of (100, 50) with an offset of (20, 30) places the window at (120, 80); without an
        // origin callback the offset alone counts.
        m_placedOrigin = m_gameOrigin ? m_gameOrigin() : WindowPoint {};
        place = PlaceOverGame(m_placedOrigin, m_offset);
    }
    BrowserMessage create { BrowserMessageKind::Create, m_page, { place.x, place.y, layout.width, layout.height },
        game.titleUtf8 };
    m_process->Send(create);
}

PageControl::~PageControl()
{
    Quit();
    m_process->RemovePage(m_page);
}

void PageControl::Request(BrowserMessageKind kind, std::int32_t first, std::int32_t second, std::string text)
{
    // After Quit every request is dropped silently, so the setters need no check of their own.
    if (!m_quit) {
        m_process->Send({ kind, m_page, { first, second, 0, 0 }, std::move(text) });
    }
}

bool PageControl::Navigate(std::string_view urlUtf8)
{
    const std::string address = PageAddress(urlUtf8);
    if (address.empty()) {
        std::fprintf(stderr, "quenmark: a game browser opens only http and https addresses\n");
        return false;
    }
    if (m_quit || !m_process->IsAlive()) {
        return false;
    }
    // Until the program shows a page of this navigation, the page before it no longer counts.
    ++m_navigation;
    m_location.clear();
    // The number travels as the first value, and a Location report is kept only if it brings the
    // same number back: once navigation 4 is sent, a late report for 3 is ignored.
    Request(BrowserMessageKind::Navigate, m_navigation, 0, address);
    return true;
}

void PageControl::SetVisible(bool visible)
{
    // Only a change is sent. Quit and a Closed report both reset m_visible, so showing a page
    // again after its window was closed counts as a change.
    if (visible != m_visible) {
        m_visible = visible;
        Request(BrowserMessageKind::Show, visible ? 1 : 0);
    }
}

void PageControl::SetSize(int width, int height)
{
    if (std::make_pair(width, height) != m_size) {
        m_size = { width, height };
        Request(BrowserMessageKind::Size, width, height);
    }
}

void PageControl::SetTop(int top)
{
    if (top != m_top) {
        m_top = top;
        Request(BrowserMessageKind::Top, top);
    }
}

void PageControl::Stop()
{
    Request(BrowserMessageKind::Stop);
}

void PageControl::Quit()
{
    // Has to come before m_quit is set, or Request would drop it. A second call, such as the
    // destructor's after an explicit Quit, sends nothing more.
    Request(BrowserMessageKind::Destroy);
    m_quit = true;
    m_visible = false;
    m_pointerOver = false;
}

void PageControl::Service()
{
    m_process->Pump();
    FollowGame();
    // Waiting reports are handled before the check for a dead program, so what it reported last
    // still reaches the host ahead of the Closed made up below.
    for (const BrowserMessage& report : m_process->TakeReports(m_page)) {
        Handle(report);
    }
    // The window went with its program: for the host it was closed, so the next browser
    // starts a program again.
    if (!m_process->IsAlive() && !m_quit && !m_windowGone) {
        // Set before the handler runs, so that the host hears of the loss once, however often
        // Service is called afterwards.
        m_windowGone = true;
        Handle({ BrowserMessageKind::Closed, m_page, {}, {} });
    }
}

void PageControl::FollowGame()
{
    if (!m_overGame || !m_gameOrigin || m_quit) {
        return;
    }
    const WindowPoint origin = m_gameOrigin();
    if (origin.x != m_placedOrigin.x || origin.y != m_placedOrigin.y) {
        m_placedOrigin = origin;
        const WindowPoint place = PlaceOverGame(origin, m_offset);
        Request(BrowserMessageKind::Move, place.x, place.y);
    }
}

void PageControl::Handle(const BrowserMessage& report)
{
    // Tested for each report, because a handler may call Quit while Service is still going through
    // the batch; the rest is then ignored.
    if (m_quit) {
        return;
    }
    switch (report.kind) {
    case BrowserMessageKind::Location:
        // A page of an earlier navigation, reported before the program took the latest one.
        if (report.values[0] == m_navigation) {
            m_location = report.text;
        }
        break;
    case BrowserMessageKind::NewWindow:
        if (m_events) {
            bool cancel = false;
            m_events->OnNewWindow(report.text, cancel);
        }
        break;
    case BrowserMessageKind::Closed:
        m_visible = false;
        m_pointerOver = false;
        if (m_windowEvents) {
            m_windowEvents->OnWindowClosed();
        }
        break;
    case BrowserMessageKind::Resized:
        if (m_windowEvents) {
            m_windowEvents->OnWindowResized(report.values[0], report.values[1]);
        }
        break;
    case BrowserMessageKind::Pointer:
        m_pointerOver = report.values[0] != 0;
        // Only the pointer's arrival is passed on; its leaving just clears the flag.
        if (m_pointerOver && m_windowEvents) {
            m_windowEvents->OnPointerEntered();
        }
        break;
    case BrowserMessageKind::AddressEntered:
        if (m_windowEvents) {
            m_windowEvents->OnAddressEntered(report.text);
        }
        break;
    default:
        break;
    }
}

PageControlFactory::PageControlFactory(std::filesystem::path program, GameWindowInfo game)
    : m_program(std::move(program))
    , m_game(std::move(game))
{
}

PageControlFactory::~PageControlFactory() = default;

std::unique_ptr<BrowserControl> PageControlFactory::Make(const BrowserWindowLayout& layout)
{
    // Controls made earlier keep their own share of the old process, so replacing m_process here
    // does not pull it from under them.
    if (!m_process || !m_process->IsAlive()) {
        std::vector<std::string> argv { m_program.string() };
        if (m_game.x11Window != 0) {
            argv.insert(argv.end(), { "--above", std::to_string(m_game.x11Window) });
        }
        m_process = BrowserProcess::Start(argv);
        if (!m_process) {
            return nullptr;
        }
    }
    return std::make_unique<PageControl>(m_process, m_game, layout);
}

std::filesystem::path BrowserProgramPath()
{
    const std::filesystem::path folder = ExecutableFolder();
    // An empty path tells the caller that no browser program this user may execute lies beside the
    // game's own executable.
    if (folder.empty() || access((folder / kBrowserProgramName).c_str(), X_OK) != 0) {
        return {};
    }
    return folder / kBrowserProgramName;
}

} // namespace plat
