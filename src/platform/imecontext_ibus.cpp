#include "platform/clock.h"
#include "platform/imecontext.h"

#include <ibus.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// IBus's client library speaks to its daemon over D-Bus on a worker thread of GLib and hands
// answers and signals to GLib's default main context, which only Pump (and the bounded waits of
// start-up) run, on the main thread; nothing else in the process uses that context.
namespace plat {
namespace {

constexpr const char* kClientName = "quenmark";
// What IBus sends the client instead of drawing it in its own panel.
constexpr guint32 kCapabilities
    = IBUS_CAP_PREEDIT_TEXT | IBUS_CAP_AUXILIARY_TEXT | IBUS_CAP_LOOKUP_TABLE | IBUS_CAP_FOCUS;
// Dispatches handled in one Pump, so a flood of signals cannot hold up a frame.
constexpr int kDispatchesPerPump = 256;

IBusBus* s_bus = nullptr;

// Runs GLib's default main context until `done` holds or `waitMs` passed.
template <class Done> bool WaitFor(std::uint32_t waitMs, Done done)
{
    const std::uint32_t start = Ms32();
    while (!done()) {
        if (Ms32() - start >= waitMs) {
            return false;
        }
        if (!g_main_context_iteration(nullptr, FALSE)) {
            SleepMs(1);
        }
    }
    return true;
}

// Without a window system of a desktop there is no input method to speak to, and a test run on
// SDL's off-screen driver must not reach the desktop's daemon of the person running it.
bool HasDesktop()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        return false;
    }
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

bool ConnectBus(std::uint32_t waitMs)
{
    if (!HasDesktop()) {
        return false;
    }
    ibus_init();
    // No address: no daemon runs for this display (its address file is missing or names a
    // process that is gone).
    if (!ibus_get_address()) {
        return false;
    }
    s_bus = ibus_bus_new_async();
    if (WaitFor(waitMs, [] { return ibus_bus_is_connected(s_bus); })) {
        return true;
    }
    g_object_unref(s_bus);
    s_bus = nullptr;
    return false;
}

std::string TextOf(IBusText* text)
{
    const gchar* utf8 = text ? ibus_text_get_text(text) : nullptr;
    return utf8 ? utf8 : "";
}

// The IBus input context of the main window. The calls that wait for an answer carry a shared
// anchor, so an answer that comes after the context is gone finds nothing to report to.
class IbusContext final : public ImeContext {
public:
    explicit IbusContext(IBusBus* bus)
        : m_bus(IBUS_BUS(g_object_ref(bus)))
        , m_anchor(std::make_shared<Anchor>(Anchor { this }))
    {
        m_busHandlers[0] = g_signal_connect(m_bus, "disconnected", G_CALLBACK(OnDisconnected), this);
        m_busHandlers[1] = g_signal_connect(m_bus, "connected", G_CALLBACK(OnConnected), this);
    }
    ~IbusContext() override
    {
        m_anchor->context = nullptr;
        for (const gulong handler : m_busHandlers) {
            g_signal_handler_disconnect(m_bus, handler);
        }
        Detach(true);
        g_object_unref(m_bus);
    }
    IbusContext(const IbusContext&) = delete;
    IbusContext& operator=(const IbusContext&) = delete;

    // Makes the daemon's input context, waiting at most `waitMs`; false when it did not come.
    bool Open(std::uint32_t waitMs)
    {
        StartCreate();
        return WaitFor(waitMs, [this] { return m_context != nullptr || !m_creating; }) && m_context;
    }

    void SetEvents(ImeContextEvents* events) override { m_events = events; }
    void ProcessKey(std::uint64_t serial, const ImeKey& key) override
    {
        if (!m_context) {
            m_unanswered.push_back(serial);
            return;
        }
        auto* call = new KeyCall { m_anchor, serial };
        ibus_input_context_process_key_event_async(
            m_context, key.keysym, key.keycode, key.state, -1, nullptr, &OnKeyAnswered, call);
    }
    void FocusIn() override
    {
        if (m_context) {
            ibus_input_context_focus_in(m_context);
        }
    }
    void FocusOut() override
    {
        if (m_context) {
            ibus_input_context_focus_out(m_context);
        }
    }
    void Reset() override
    {
        if (m_context) {
            ibus_input_context_reset(m_context);
        }
    }
    void SetCursorRect(int x, int y, int width, int height) override
    {
        if (m_context) {
            ibus_input_context_set_cursor_location(m_context, x, y, width, height);
        }
    }
    void Pump() override
    {
        for (int i = 0; i < kDispatchesPerPump && g_main_context_iteration(nullptr, FALSE); ++i) { }
        // Keys sent while no context existed are answered here, never inside ProcessKey.
        const std::vector<std::uint64_t> unanswered = std::move(m_unanswered);
        m_unanswered.clear();
        for (const std::uint64_t serial : unanswered) {
            if (m_events) {
                m_events->OnKeyAnswer(serial, false);
            }
        }
    }

private:
    struct Anchor {
        IbusContext* context;
    };
    struct KeyCall {
        std::shared_ptr<Anchor> anchor;
        std::uint64_t serial;
    };
    struct CreateCall {
        std::shared_ptr<Anchor> anchor;
    };
    // What the daemon shows, kept so that a show or hide signal can report the whole state.
    struct Shown {
        std::string text;
        int cursor = 0;
        bool visible = false;
    };

    void StartCreate()
    {
        m_creating = true;
        ibus_bus_create_input_context_async(m_bus, kClientName, -1, nullptr, &OnCreated, new CreateCall { m_anchor });
    }

    void Attach(IBusInputContext* context)
    {
        m_context = context;
        ibus_input_context_set_capabilities(m_context, kCapabilities);
        g_signal_connect(m_context, "commit-text", G_CALLBACK(OnCommitText), this);
        g_signal_connect(m_context, "update-preedit-text", G_CALLBACK(OnUpdatePreedit), this);
        g_signal_connect(m_context, "show-preedit-text",
            G_CALLBACK((&OnVisibility<&IbusContext::m_preedit, &IbusContext::ReportPreedit, true>)), this);
        g_signal_connect(m_context, "hide-preedit-text",
            G_CALLBACK((&OnVisibility<&IbusContext::m_preedit, &IbusContext::ReportPreedit, false>)), this);
        g_signal_connect(m_context, "update-auxiliary-text", G_CALLBACK(OnUpdateAuxiliary), this);
        g_signal_connect(m_context, "show-auxiliary-text",
            G_CALLBACK((&OnVisibility<&IbusContext::m_auxiliary, &IbusContext::ReportAuxiliary, true>)), this);
        g_signal_connect(m_context, "hide-auxiliary-text",
            G_CALLBACK((&OnVisibility<&IbusContext::m_auxiliary, &IbusContext::ReportAuxiliary, false>)), this);
        g_signal_connect(m_context, "update-lookup-table", G_CALLBACK(OnUpdateLookupTable), this);
        g_signal_connect(m_context, "show-lookup-table",
            G_CALLBACK((&OnVisibility<&IbusContext::m_table, &IbusContext::ReportTable, true>)), this);
        g_signal_connect(m_context, "hide-lookup-table",
            G_CALLBACK((&OnVisibility<&IbusContext::m_table, &IbusContext::ReportTable, false>)), this);
    }

    // Drops the context; `destroy` also asks the daemon to forget it (it forgets the contexts
    // of a lost connection itself).
    void Detach(bool destroy)
    {
        if (!m_context) {
            return;
        }
        g_signal_handlers_disconnect_by_data(m_context, this);
        if (destroy) {
            ibus_proxy_destroy(IBUS_PROXY(m_context));
        }
        g_object_unref(m_context);
        m_context = nullptr;
        m_preedit = {};
        m_auxiliary = {};
        m_table = {};
        m_candidates.clear();
        m_pageSize = 0;
    }

    void ReportPreedit()
    {
        if (m_events) {
            m_events->OnPreedit(m_preedit.visible ? m_preedit.text : std::string(), m_preedit.cursor);
        }
    }
    void ReportAuxiliary()
    {
        if (m_events) {
            m_events->OnAuxiliary(m_auxiliary.visible ? m_auxiliary.text : std::string());
        }
    }
    void ReportTable()
    {
        if (m_events) {
            m_events->OnCandidates(m_table.visible ? m_candidates : std::vector<std::string>(),
                m_table.visible ? m_table.cursor : 0, m_table.visible ? m_pageSize : 0);
        }
    }

    static void OnKeyAnswered(GObject* source, GAsyncResult* result, gpointer data)
    {
        const std::unique_ptr<KeyCall> call(static_cast<KeyCall*>(data));
        GError* error = nullptr;
        const gboolean handled
            = ibus_input_context_process_key_event_async_finish(IBUS_INPUT_CONTEXT(source), result, &error);
        if (error) {
            g_error_free(error);
        }
        IbusContext* self = call->anchor->context;
        if (self && self->m_events) {
            self->m_events->OnKeyAnswer(call->serial, handled != FALSE);
        }
    }
    static void OnCreated(GObject* source, GAsyncResult* result, gpointer data)
    {
        const std::unique_ptr<CreateCall> call(static_cast<CreateCall*>(data));
        GError* error = nullptr;
        IBusInputContext* context = ibus_bus_create_input_context_async_finish(IBUS_BUS(source), result, &error);
        if (error) {
            std::fprintf(stderr, "quenmark: the input method gave no input context: %s\n", error->message);
            g_error_free(error);
        }
        IbusContext* self = call->anchor->context;
        if (!self) {
            if (context) {
                ibus_proxy_destroy(IBUS_PROXY(context));
                g_object_unref(context);
            }
            return;
        }
        self->m_creating = false;
        if (!context) {
            return;
        }
        const bool restored = self->m_lost;
        self->m_lost = false;
        self->Attach(context);
        if (restored && self->m_events) {
            self->m_events->OnRestored();
        }
    }
    static void OnDisconnected(IBusBus*, gpointer data)
    {
        auto* self = static_cast<IbusContext*>(data);
        self->Detach(false);
        self->m_lost = true;
        if (self->m_events) {
            self->m_events->OnLost();
        }
    }
    static void OnConnected(IBusBus*, gpointer data)
    {
        auto* self = static_cast<IbusContext*>(data);
        if (self->m_lost && !self->m_creating) {
            self->StartCreate();
        }
    }
    static void OnCommitText(IBusInputContext*, IBusText* text, gpointer data)
    {
        auto* self = static_cast<IbusContext*>(data);
        if (self->m_events) {
            self->m_events->OnCommit(TextOf(text));
        }
    }
    static void OnUpdatePreedit(IBusInputContext*, IBusText* text, guint cursor, gboolean visible, gpointer data)
    {
        auto* self = static_cast<IbusContext*>(data);
        self->m_preedit = { TextOf(text), static_cast<int>(cursor), visible != FALSE };
        self->ReportPreedit();
    }
    static void OnUpdateAuxiliary(IBusInputContext*, IBusText* text, gboolean visible, gpointer data)
    {
        auto* self = static_cast<IbusContext*>(data);
        self->m_auxiliary = { TextOf(text), 0, visible != FALSE };
        self->ReportAuxiliary();
    }
    // A show or hide signal: the part's last text, shown or not.
    template <Shown IbusContext::*part, void (IbusContext::*report)(), bool visible>
    static void OnVisibility(IBusInputContext*, gpointer data)
    {
        auto* self = static_cast<IbusContext*>(data);
        (self->*part).visible = visible;
        (self->*report)();
    }
    static void OnUpdateLookupTable(IBusInputContext*, IBusLookupTable* table, gboolean visible, gpointer data)
    {
        auto* self = static_cast<IbusContext*>(data);
        self->m_candidates.clear();
        const guint count = table ? ibus_lookup_table_get_number_of_candidates(table) : 0;
        for (guint i = 0; i < count; ++i) {
            self->m_candidates.push_back(TextOf(ibus_lookup_table_get_candidate(table, i)));
        }
        const int cursor = table ? static_cast<int>(ibus_lookup_table_get_cursor_pos(table)) : 0;
        self->m_pageSize = table ? static_cast<int>(ibus_lookup_table_get_page_size(table)) : 0;
        self->m_table = { {}, cursor, visible != FALSE };
        self->ReportTable();
    }

    IBusBus* m_bus;
    std::shared_ptr<Anchor> m_anchor;
    gulong m_busHandlers[2] = {};
    IBusInputContext* m_context = nullptr;
    ImeContextEvents* m_events = nullptr;
    std::vector<std::uint64_t> m_unanswered;
    bool m_creating = false;
    bool m_lost = false;
    Shown m_preedit;
    Shown m_auxiliary;
    Shown m_table;
    std::vector<std::string> m_candidates;
    int m_pageSize = 0;
};

} // namespace

bool ReachIbus(std::uint32_t waitMs)
{
    static std::optional<bool> reached;
    if (!reached) {
        reached = ConnectBus(waitMs);
    }
    return *reached;
}

std::unique_ptr<ImeContext> CreateIbusContext(std::uint32_t waitMs)
{
    if (!s_bus || !ibus_bus_is_connected(s_bus)) {
        return nullptr;
    }
    auto context = std::make_unique<IbusContext>(s_bus);
    if (!context->Open(waitMs)) {
        return nullptr;
    }
    return context;
}

} // namespace plat
