#pragma once

#include "platform/browsercontrol.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The container a game browser puts around its page control: one client site per browser and
// five companions, each answering one kind of question the control asks. Almost every answer
// is fixed; together they keep the control from showing context menus, script-error dialogs or
// a 3-D border, and turn a page's request for a new window into a new game browser. The
// objects are owned by the client site, which the browser owns; AddRef and Release count
// nothing. Main thread only.

// The questions the control may ask an object for.
enum class EHostInterface {
    Unknown,
    OleClientSite,
    OleInPlaceSite,
    DocHostUIHandler,
    Dispatch,
    OleCommandTarget,
    OleInPlaceFrame,
    OleWindow,
};

enum class EHostResult {
    Ok,
    False,
    NotImpl,
    NoInterface,
    UnknownGroup,
    NotSupported,
};

// The control's view of its host: flags and double-click behaviour.
struct SHostInfo {
    static constexpr std::uint32_t kNo3dBorder = 4;
    static constexpr std::uint32_t kDoubleClickDefault = 0;
    std::uint32_t size = 0;
    std::uint32_t flags = 0;
    std::uint32_t doubleClick = 0;
};

// The in-place frame the control is told about.
struct SInPlaceFrameInfo {
    bool isMdiApp = true;
    std::uintptr_t frameWindow = 0;
    std::uintptr_t accelerators = 1;
    int acceleratorCount = -1;
};

struct SHostRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

enum class EHostCommandGroup {
    None,
    DocHostCommandHandler,
    Other,
};

// The commands of the document-host group that the host claims to have handled.
inline constexpr int kHostCmdShowScriptError = 40;
inline constexpr int kHostCmdShowMessage = 41;
// The event of a page that asks for a new window.
inline constexpr int kDispidNewWindow3 = 273;

class COleClientSiteEx;
class CIOleInPlaceFrameEx;

// What every host object answers: the same object for the same question, wherever it is asked.
class CHostObject {
public:
    virtual ~CHostObject() = default;
    // Sets `object` to the answering object (null with NoInterface).
    virtual EHostResult QueryInterface(EHostInterface which, CHostObject*& object) = 0;
    std::uint32_t AddRef() { return 1; }
    std::uint32_t Release() { return 1; }
};

// A companion: its questions go to its client site.
class CHostCompanion : public CHostObject {
public:
    explicit CHostCompanion(COleClientSiteEx& site)
        : m_site(site)
    {
    }
    EHostResult QueryInterface(EHostInterface which, CHostObject*& object) override;

protected:
    COleClientSiteEx& m_site;
};

class CIOleInPlaceFrameEx final : public CHostCompanion {
public:
    using CHostCompanion::CHostCompanion;
    EHostResult GetWindow(std::uintptr_t& window) const;
    EHostResult ContextSensitiveHelp(bool) { return EHostResult::NotImpl; }
    EHostResult GetBorder(SHostRect&) { return EHostResult::NotImpl; }
    EHostResult RequestBorderSpace(const SHostRect&) { return EHostResult::NotImpl; }
    EHostResult SetBorderSpace(const SHostRect&) { return EHostResult::NotImpl; }
    EHostResult InsertMenus() { return EHostResult::NotImpl; }
    EHostResult RemoveMenus() { return EHostResult::NotImpl; }
    EHostResult TranslateAccelerator() { return EHostResult::NotImpl; }
    EHostResult SetActiveObject() { return EHostResult::Ok; }
    EHostResult SetMenu() { return EHostResult::Ok; }
    EHostResult SetStatusText(std::string_view) { return EHostResult::Ok; }
    EHostResult EnableModeless(bool) { return EHostResult::Ok; }
};

class CIOleInPlaceSiteEx final : public CHostCompanion {
public:
    explicit CIOleInPlaceSiteEx(COleClientSiteEx& site);
    EHostResult GetWindow(std::uintptr_t& window) const;
    EHostResult ContextSensitiveHelp(bool) { return EHostResult::Ok; }
    EHostResult CanInPlaceActivate() { return EHostResult::Ok; }
    EHostResult OnInPlaceActivate() { return EHostResult::Ok; }
    EHostResult OnUIActivate() { return EHostResult::Ok; }
    // The frame is this site's own; there is no document window. The frame information's
    // size and rectangles are left as given.
    EHostResult GetWindowContext(CIOleInPlaceFrameEx*& frame, CHostObject*& document, SInPlaceFrameInfo& info);
    EHostResult Scroll(int, int) { return EHostResult::NotImpl; }
    EHostResult OnUIDeactivate(bool) { return EHostResult::Ok; }
    EHostResult OnInPlaceDeactivate() { return EHostResult::Ok; }
    EHostResult DiscardUndoState() { return EHostResult::NotImpl; }
    EHostResult DeactivateAndUndo() { return EHostResult::NotImpl; }
    // The control takes the rectangle's size.
    EHostResult OnPosRectChange(const SHostRect& rect);
    CIOleInPlaceFrameEx& Frame() { return m_frame; }

private:
    CIOleInPlaceFrameEx m_frame;
};

class CIDocHostUIHandlerEx final : public CHostCompanion {
public:
    using CHostCompanion::CHostCompanion;
    // Claimed, so no context menu appears.
    EHostResult ShowContextMenu() { return EHostResult::Ok; }
    EHostResult GetHostInfo(SHostInfo& info);
    EHostResult ShowUI() { return EHostResult::Ok; }
    EHostResult HideUI() { return EHostResult::Ok; }
    EHostResult UpdateUI() { return EHostResult::Ok; }
    EHostResult EnableModeless(bool) { return EHostResult::Ok; }
    EHostResult OnDocWindowActivate(bool) { return EHostResult::Ok; }
    EHostResult OnFrameWindowActivate(bool) { return EHostResult::Ok; }
    EHostResult ResizeBorder(const SHostRect&) { return EHostResult::Ok; }
    EHostResult TranslateAccelerator() { return EHostResult::False; }
    EHostResult GetOptionKeyPath() { return EHostResult::False; }
    EHostResult GetDropTarget() { return EHostResult::False; }
    EHostResult GetExternal(CHostObject*& external);
    EHostResult TranslateUrl(std::string*& translated);
    EHostResult FilterDataObject(CHostObject*& filtered);
};

// The arguments of an event the control raises.
struct SDispatchParams {
    std::string urlUtf8;
    bool* cancel = nullptr;
};

class CIDispatchEx final : public CHostCompanion {
public:
    using CHostCompanion::CHostCompanion;
    EHostResult GetTypeInfoCount() { return EHostResult::Ok; }
    EHostResult GetTypeInfo() { return EHostResult::Ok; }
    EHostResult GetIDsOfNames() { return EHostResult::Ok; }
    // Handles a page's request for a new window (kDispidNewWindow3): cancels the control's own
    // window and opens a game pop-up browser of 0.7 times the screen at the address. Every
    // other event and ambient-property request is answered Ok with nothing done.
    EHostResult Invoke(int dispatchId, SDispatchParams& params);
};

class CCmdTargetEx final : public CHostCompanion {
public:
    using CHostCompanion::CHostCompanion;
    EHostResult QueryStatus() { return EHostResult::Ok; }
    // Script errors and messages of the document host count as shown, so the control shows
    // nothing; everything else is not for this host.
    EHostResult Exec(EHostCommandGroup group, int commandId);
};

// The client site: owns the companions, holds the host handle and uses the control. It is
// also the control's event sink, turning each event into the dispatch object's Invoke.
class COleClientSiteEx final : public CHostObject, public plat::BrowserEvents {
public:
    COleClientSiteEx(std::uintptr_t hostWindow, plat::BrowserControl* control);
    ~COleClientSiteEx() override;

    EHostResult QueryInterface(EHostInterface which, CHostObject*& object) override;
    EHostResult SaveObject() { return EHostResult::NotImpl; }
    EHostResult GetMoniker() { return EHostResult::NotImpl; }
    EHostResult GetContainer(CHostObject*& container);
    EHostResult ShowObject() { return EHostResult::Ok; }
    EHostResult OnShowWindow(bool) { return EHostResult::NotImpl; }
    EHostResult RequestNewObjectLayout() { return EHostResult::NotImpl; }

    void OnNewWindow(std::string_view urlUtf8, bool& cancel) override;

    std::uintptr_t HostWindow() const { return m_hostWindow; }
    plat::BrowserControl* Control() const { return m_control; }
    CIOleInPlaceSiteEx& InPlaceSite() { return *m_inPlaceSite; }
    CIDocHostUIHandlerEx& DocHostHandler() { return *m_docHost; }
    CIDispatchEx& Dispatch() { return *m_dispatch; }
    CCmdTargetEx& CommandTarget() { return *m_commandTarget; }

private:
    std::uintptr_t m_hostWindow;
    plat::BrowserControl* m_control;
    std::unique_ptr<CIOleInPlaceSiteEx> m_inPlaceSite;
    std::unique_ptr<CIDocHostUIHandlerEx> m_docHost;
    std::unique_ptr<CIDispatchEx> m_dispatch;
    std::unique_ptr<CCmdTargetEx> m_commandTarget;
};
