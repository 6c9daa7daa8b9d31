#include "app/client.h"

#include "3dlib/fontcache.h"
#include "3dlib/grannymodelholder.h"
#include "3dlib/renderer.h"
#include "3dlib/texmgr.h"
#include "3dlib/trigtables.h"
#include "3dlib/uiresourcemgr.h"

#include "app/aifolderswap.h"
#include "app/browsersetup.h"
#include "app/clientinfoscope.h"
#include "app/clientlink.h"
#include "app/gamedataservices.h"
#include "app/guilddatahooks.h"
#include "app/itemdatahooks.h"
#include "app/navigationsetup.h"
#include "app/playreports.h"
#include "app/resourcetypes.h"
#include "app/runlimit.h"
#include "app/savewait.h"
#include "app/selfupdate.h"
#include "app/skins.h"
#include "app/tabledatahooks.h"
#include "app/teximagehooks.h"
#include "app/videoruntimesetup.h"
#include "app/wndproc.h"
#include "appbase/appstate.h"
#include "appbase/clientinfo.h"
#include "appbase/errormsg.h"
#include "appbase/framepacer.h"
#include "appbase/language.h"
#include "appbase/setupsettings.h"
#include "appbase/soundmgr.h"
#include "appbase/startupvalues.h"
#include "appbase/unhandledexceptionhandler.h"
#include "appmode/modehooks.h"
#include "appmode/modemgr.h"
#include "appmode/resactsprite.h"
#include "appmode/schedulehooks.h"
#include "contents/mcstoreinfobackup.h"
#include "contents/userhotkeymgr.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/mapinfomgr.h"
#include "gamedata/msgstringtable.h"
#include "net/logincipherkeys.h"
#include "net/network.h"
#include "net/packetlengthtable.h"
#include "net/qenconnection.h"
#include "net/replaymgr.h"
#include "platform/display.h"
#include "platform/fs.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "platform/windowmessage.h"
#include "resource/bitmapres.h"
#include "resource/errorbox.h"
#include "resource/filemgr.h"
#include "resource/resmgr.h"
#include "resource/textutil.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "state/displaysettings.h"
#include "ui/manager/uimessagebox.h"
#include "ui/manager/uiwindowmgr.h"
#include "windows/hud/worldviewdata.h"
#include "world/navigationmgr.h"

#include <cstdio>

namespace {

constexpr std::uint32_t kLogicStepsPerSecond = 60;
constexpr const char* kUpdateCopySuffix = ".new";
constexpr const char* kSetupProgramName = "setup";
constexpr const char* kLoginWorld = "login.rsw";
constexpr const char* kMainArchive = "data.vxa";

CRunLimit s_runLimit;
std::function<void(plat::Window&)> s_onFrame;

// The message pump the modes run once a frame: a scripted run's input first, then the
// window's; a reached run limit closes the window as the player would.
void PumpWithRunLimit()
{
    if (s_onFrame && MainWindow()) {
        s_onFrame(*MainWindow());
    }
    PumpMainWindow();
    if (s_runLimit.OnFrame()) {
        plat::WindowMessage close;
        close.id = plat::WM_CLOSE;
        WndProc(close);
    }
}

// The archives opened at start-up are closed again however the run ends.
struct SArchivesOpen {
    SArchivesOpen() { CFileMgr::AddArchive(kMainArchive); }
    ~SArchivesOpen() { CFileMgr::RemoveArchives(); }
    SArchivesOpen(const SArchivesOpen&) = delete;
    SArchivesOpen& operator=(const SArchivesOpen&) = delete;
};

void ShowDataErrorBox(const std::string& text)
{
    ErrorMsg(text);
}

void ShowDataErrorNumberBox(int number)
{
    ErrorMsgNumber(number);
}

// Text for the clipboard belongs to the main window, as the language object's copies do.
bool WriteMainWindowClipboard(std::string_view textBytes)
{
    plat::Window* window = MainWindow();
    return window && window->SetClipboardText(textBytes);
}

bool InstallCrashReports()
{
    return CUnhandledExceptionHandler::CreateInstance(nullptr);
}

// The crash handler stays installed to the end; only its instance goes with the last step of
// shut-down, whichever way RunClient returns.
// The data readers' error boxes are the program's boxes while it runs, and their log lines again
// once it has ended.
struct SDataErrorBoxes {
    SDataErrorBoxes()
    {
        SetErrorBox(&ShowDataErrorBox);
        SetErrorNumberBox(&ShowDataErrorNumberBox);
    }
    ~SDataErrorBoxes()
    {
        SetErrorBox(nullptr);
        SetErrorNumberBox(nullptr);
    }
    SDataErrorBoxes(const SDataErrorBoxes&) = delete;
    SDataErrorBoxes& operator=(const SDataErrorBoxes&) = delete;
};

struct SCrashReportsInstance {
    SCrashReportsInstance() = default;
    ~SCrashReportsInstance() { CUnhandledExceptionHandler::DestroyInstance(); }
    SCrashReportsInstance(const SCrashReportsInstance&) = delete;
    SCrashReportsInstance& operator=(const SCrashReportsInstance&) = delete;
};

// The options read and write their volumes in the sound manager while it exists.
void SetVolumeHooks(bool on)
{
    SClientStateHooks hooks = ClientStateHooks();
    hooks.effectVolume = nullptr;
    hooks.setEffectVolume = nullptr;
    hooks.setEffect3dVolume = nullptr;
    hooks.bgmVolume = nullptr;
    hooks.setBgmVolume = nullptr;
    hooks.bgmTargetVolume = nullptr;
    hooks.setBgmTargetVolume = nullptr;
    if (on) {
        hooks.effectVolume = [] { return g_SoundMgr->GetEffectVolume(); };
        hooks.setEffectVolume = [](int volume) { g_SoundMgr->SetEffectVolume(volume); };
        hooks.setEffect3dVolume = [](int volume) { g_SoundMgr->SetEffect3dVolume(volume); };
        hooks.bgmVolume = &CSoundMgr::GetBgmVolume;
        hooks.setBgmVolume = [](int volume) { g_SoundMgr->SetBgmVolume(volume); };
        hooks.bgmTargetVolume = [] { return g_SoundMgr->GetBgmTargetVolume(); };
        hooks.setBgmTargetVolume = [](int volume) { g_SoundMgr->SetBgmTargetVolume(volume); };
    }
    SetClientStateHooks(hooks);
}

// The sound manager goes after every other manager, whichever way RunClient returns.
struct SSoundMgrInstance {
    SSoundMgrInstance() = default;
    ~SSoundMgrInstance()
    {
        SModeHooks hooks = ModeHooks();
        hooks.fadeInMusic = nullptr;
        hooks.fadeOutMusic = nullptr;
        SetModeHooks(hooks);
        SetVolumeHooks(false);
        CSoundMgr::DestroyInstance();
    }
    SSoundMgrInstance(const SSoundMgrInstance&) = delete;
    SSoundMgrInstance& operator=(const SSoundMgrInstance&) = delete;
};

// Opens the sound manager on the environment's output and hands the modes its music fades
// and the listener its angle tables. False when the output cannot be opened.
bool StartSound(const SClientEnvironment& environment)
{
    CSoundMgr::AudioFactory openAudio = environment.openAudio;
    if (!openAudio) {
        const plat::AudioBackend backend = environment.audioBackend;
        openAudio = [backend](const plat::AudioConfig& config) { return plat::CreateAudio(backend, config); };
    }
    if (!CSoundMgr::CreateInstance(g_setupSettings, openAudio, InstanceCResMgr())) {
        return false;
    }
    g_SoundMgr->SetAngleFunctions(&GetSin, &GetCos);
    SModeHooks hooks = ModeHooks();
    hooks.fadeInMusic = [] { g_SoundMgr->FadeInBgm(); };
    hooks.fadeOutMusic = [] { g_SoundMgr->FadeOutBgm(); };
    SetModeHooks(hooks);
    SetVolumeHooks(true);
    return true;
}

// The headless back-end's display offers its desktop at the two depths of the settings.
std::vector<plat::DisplayMode> HeadlessDisplayModes()
{
    const plat::WindowSize desktop = plat::kHeadlessDesktop;
    return { { desktop.width, desktop.height, 16 }, { desktop.width, desktop.height, 32 } };
}

// The main window's client area on the desktop; false while there is no main window.
bool MainWindowPosition(int& x, int& y)
{
    const plat::Window* window = MainWindow();
    if (!window) {
        return false;
    }
    const plat::WindowPoint position = window->Position();
    x = position.x;
    y = position.y;
    return true;
}

// The client state is built empty before the process entry runs. Its construction steps come
// before anything else and its destruction steps after the last step of shut-down, whichever
// way RunClient returns.
struct SClientStateLifetime {
    explicit SClientStateLifetime(plat::WindowBackend backend)
    {
        SClientStateHooks hooks = ClientStateHooks();
        hooks.fontRaster = [] { return &g_FontCache.Raster(); };
        hooks.setNavigationBridge = [](CLuaBridge& lua) { g_NavigationMgr.LoadNaviData(lua); };
        hooks.loadWorldViewData = [](CLuaBridge& lua) { g_WorldViewData.Load(lua); };
        hooks.windowPosition = &MainWindowPosition;
        if (!hooks.userHotkeyMgr.create) { // a test's probe row stays
            hooks.userHotkeyMgr = { &CUserHotkeyMgr::CreateInstance, &CUserHotkeyMgr::DestroyInstance };
        }
        hooks.storeInfoBackup = { &CMCStoreInfoBackup::CreateInstance, &CMCStoreInfoBackup::DestroyInstance };
        SetItemDataHooks(hooks);
        SetTableDataHooks(hooks);
        SetGuildDataHooks(hooks);
        CUIResourceMgr::RegisterStateBuilders(hooks);
        if (backend == plat::WindowBackend::Headless) {
            hooks.listDisplayModes = &HeadlessDisplayModes;
        }
        SetClientStateHooks(hooks);
        InstallNavigation();
        g_clientState.Construct();
    }
    // The map information made by the construction goes with the normal shut-down; a start-up
    // that ends early removes it here.
    ~SClientStateLifetime()
    {
        g_clientState.Destroy();
        CMapInfoMgr::DestroyInstance();
        UninstallNavigation();
    }
    SClientStateLifetime(const SClientStateLifetime&) = delete;
    SClientStateLifetime& operator=(const SClientStateLifetime&) = delete;
};

// The window procedure reaches the client state and the connection through this link for
// the whole run, the main window's last messages included.
struct SClientLinkSet {
    SClientLinkSet() { SetClientLink(&link); }
    ~SClientLinkSet() { SetClientLink(nullptr); }
    SClientLinkSet(const SClientLinkSet&) = delete;
    SClientLinkSet& operator=(const SClientLinkSet&) = delete;

    CClientLink link;
};

// The main window's last messages: those still queued, then WM_DESTROY (which may open the
// service's home page).
void EndMainWindowMessages()
{
    SetWindowMessagePump(nullptr);
    PumpMainWindow();
    plat::WindowMessage destroy;
    destroy.id = WM_DESTROY;
    WndProc(destroy);
}

void ForgetMainWindow(std::unique_ptr<plat::Window>& window)
{
    SetMainWindow(nullptr);
    window.reset();
}

// Destroys the main window as shut-down does: its last messages, then the window.
void DestroyMainWindow(std::unique_ptr<plat::Window>& window)
{
    EndMainWindowMessages();
    ForgetMainWindow(window);
}

// The main window's size, mode and place: the display settings of the options (the window
// size is the one the options copied from the screen size). The place saved at the last
// shut-down defaults to the centre of a desktop of `desktop` size.
SWindowPlacement DisplayPlacement(plat::WindowSize desktop)
{
    SWindowPlacement placement;
    placement.width = g_windowWidth;
    placement.height = g_windowHeight;
    placement.fullScreen = g_isFullScreenMode != 0;
    placement.bitPerPixel = g_bitPerPixel;
    placement.oldScreenWidth = g_oldScreenWidth;
    placement.oldScreenHeight = g_oldScreenHeight;
    placement.savedX = g_clientState.GetOptionValue("Window_XPos", (desktop.width - placement.width) / 2);
    placement.savedY = g_clientState.GetOptionValue("Window_YPos", (desktop.height - placement.height) / 2);
    return placement;
}

// The device the setup values name; none chosen (all zero), the platform's default device.
SDeviceGuid ChosenDevice(const SSetupSettings& settings)
{
    return settings.guidDevice != SDeviceGuid {} ? settings.guidDevice : DefaultDevice().deviceGuid;
}

C3dDevice::DeviceFactory DeviceFactoryFor(const SClientEnvironment& environment)
{
    if (environment.deviceFactory || environment.windowBackend != plat::WindowBackend::Headless) {
        return environment.deviceFactory;
    }
    // The OpenGL device needs a real window; a headless one draws into the recording device.
    return
        [](plat::Window&, int width, int height, std::string*) { return plat::CreateHeadlessDevice3D(width, height); };
}

// Opens the 3-D device on the main window in the display mode of the options (the screen
// size); false when it cannot be made.
bool InitDevice(const SClientEnvironment& environment, plat::Window& window, const SWindowPlacement& placement)
{
    g_3dDevice.SetDeviceFactory(DeviceFactoryFor(environment));
    g_3dDevice.SetSettingsStore(&plat::Registry());
    g_3dDevice.SetTrilinearFilter(g_setupSettings.trilinearFilter != 0);
    const SDisplayModeRequest mode { std::uint32_t(g_screenWidth), std::uint32_t(g_screenHeight),
        std::uint32_t(placement.bitPerPixel), 0 };
    const SDeviceGuid device = ChosenDevice(g_setupSettings);
    const SDeviceGuid& driver = g_setupSettings.guidDriver;
    const std::uint32_t flags = placement.fullScreen ? 7 : 6;
    return g_3dDevice.Init(&window, driver != SDeviceGuid {} ? &driver : nullptr, &device, &mode, flags) >= 0;
}

void ReleaseDevice()
{
    // The cached textures belong to the device: they go while it exists.
    g_TexMgr.ReleaseAll();
    g_3dDevice.DeleteRenderer(g_Renderer);
    g_Renderer = nullptr;
    g_3dDevice.ReleaseAll();
    g_3dDevice.SetSettingsStore(nullptr);
}

// Takes down what start-up made after the main window: the managers, the device and the
// window.
void StopAfterFailure(const SClientEnvironment& environment, std::unique_ptr<plat::Window>& window)
{
    DestroySingletons(environment.earlyShutdownDestroyOrder);
    DestroySingletons(environment.shutdownDestroyOrder);
    ReleaseDevice();
    DestroyMainWindow(window);
}

void SendIfConnected(std::span<const std::uint8_t> packet)
{
    CQenConnection& connection = InstanceCQenConnection();
    if (connection.IsConnected()) {
        connection.Send(packet);
    }
}

// The connection starts (unless a replay plays) and becomes what the timed tasks send
// through; the password-field cipher keys of the start-up configuration are handed over.
bool StartNetwork(const SClientEnvironment& environment, bool replay)
{
    const SClientInfo& info = GetClientInfo();
    if (info.passwordKey && info.passwordKey2) {
        SetLoginCipherKeys(*info.passwordKey, *info.passwordKey2);
    }
    if (replay) {
        return true;
    }
    if (!InitNetwork(environment.startNetworkLibrary)) {
        return false;
    }
    SScheduleHooks hooks = ScheduleHooks();
    hooks.sendPacket = [](std::span<const std::uint8_t> packet) {
        CQenConnection& connection = InstanceCQenConnection();
        return connection.IsConnected() && connection.Send(packet);
    };
    SetScheduleHooks(hooks);
    SClientStateHooks stateHooks = ClientStateHooks();
    stateHooks.sendPacket = &SendIfConnected;
    stateHooks.packetLength = [](int packetId) {
        const SPacketInfo info = CPacketLengthTable::GetInfo(packetId);
        return info.kind == 1 ? info.length : -1;
    };
    SetClientStateHooks(stateHooks);
    SGameDataHooks dataHooks = GameDataHooks();
    dataHooks.sendPacket = &SendIfConnected;
    SetGameDataHooks(dataHooks);
    return true;
}

void StopNetwork()
{
    SScheduleHooks hooks = ScheduleHooks();
    hooks.sendPacket = nullptr;
    SetScheduleHooks(hooks);
    SClientStateHooks stateHooks = ClientStateHooks();
    stateHooks.sendPacket = nullptr;
    stateHooks.packetLength = nullptr;
    SetClientStateHooks(stateHooks);
    SGameDataHooks dataHooks = GameDataHooks();
    dataHooks.sendPacket = nullptr;
    SetGameDataHooks(dataHooks);
    ShutdownNetwork();
    ClearLoginCipherKeys();
}

// The steps of shut-down that reach outside the process, first, so that a busy session does
// them all within the quit signal's grace: the map server's link closes (the server lets the
// character go), a recording still open (suspended by a move between map servers) gets its
// final header and index, every window stores its place and settings and the layout is saved,
// the browser program ends, the options are written, the main window's last messages run, the
// web service's saves get their time before the workers stop, and the service's page opens
// after a display change in the graphic settings. A process that ends right after keeps the
// windows' memory.
void StoreAndClose(bool processEnds)
{
    StopNetwork();
    if (g_ReplayMgr) {
        g_ReplayMgr->CloseFile();
    }
    if (g_WindowMgr) {
        if (processEnds) {
            g_WindowMgr->LeaveAllWindows();
        } else {
            g_WindowMgr->RemoveAllWindows();
        }
        g_WindowMgr->SaveLayout();
    }
    StopGameBrowsers();
    g_clientState.SaveOptionInfo();
    StopSkins();
    EndMainWindowMessages();
    WaitForPendingSaves(GetSaveWait());
    StopBackgroundWorkers();
    if (g_startup.restartPage) {
        plat::OpenUrl(GetMsgStringRaw(UIMessageBox::kHomePageMsg));
    }
}

// The rest gives back memory and handles, which the end of the process does as well: the map
// information (with its banner's picture), the world map's pictures, the resources, the
// textures, the renderer and the device, the main window and the managers in their orders.
void ReleaseAll(const SClientEnvironment& environment, std::unique_ptr<plat::Window>& window)
{
    if (g_WindowMgr) {
        g_WindowMgr->FreeWallpaper();
    }
    CMapInfoMgr::DestroyInstance();
    // The world map's pictures hold textures, which go with the device just below.
    g_WorldViewData.Clear();
    InstanceCResMgr().UnloadAll();
    ReleaseDevice();
    ForgetMainWindow(window);
    DestroySingletons(environment.earlyShutdownDestroyOrder);
    DestroySingletons(environment.shutdownDestroyOrder); // the sound manager follows last (SSoundMgrInstance)
}

void Shutdown(const SClientEnvironment& environment, std::unique_ptr<plat::Window>& window)
{
    StoreAndClose(environment.endProcess != nullptr);
    if (environment.endProcess) {
        environment.endProcess(kExitNormal);
    }
    ReleaseAll(environment, window);
}

// "scr_logo.bmp" as screenshots stamp it, read anew for each screenshot (the sweeps may free
// the resource between them); null when the picture is missing.
const SScreenLogo* ScreenShotLogo()
{
    static SScreenLogo logo;
    const CBitmapRes* bitmap = InstanceCResMgr().GetAs<CBitmapRes>("scr_logo.bmp");
    if (!bitmap || !bitmap->Pixels()) {
        return nullptr;
    }
    logo = { bitmap->Width(), bitmap->Height(), bitmap->Pixels() };
    return &logo;
}
} // namespace

int RunClient(const SClientEnvironment& environment)
{
    // 1. The video runtime, its sound on the sound manager's output once that exists.
    const CVideoRuntimeSetup videoRuntime;
    const SClientStateLifetime clientState(environment.windowBackend);
    const SClientLinkSet clientLink;
    const CGameDataServices gameDataServices;
    // 2. The crash handler.
    if (!(environment.installCrashHandler ? environment.installCrashHandler() : InstallCrashReports())) {
        ErrorMsg("minidump install fail");
        return kExitNormal;
    }
    const SCrashReportsInstance crashReports;
    const SDataErrorBoxes dataErrorBoxes;
    SetClipboardWriter(&WriteMainWindowClipboard);
    // 3, 4. The command line. The replay manager takes mode 1 when the start-up chain makes it.
    g_startup = ParseCommandLine(environment.commandLine);
    const SArchivesOpen archives; // 5
    // The start-up configuration looks for its loading screens in the resource manager.
    RegisterResourceTypes(InstanceCResMgr());
    const CClientInfoScope clientInfo(g_startup.configFile, g_startup.accountFile); // 6
    const int serviceType = GetServiceType();
    const int serverKind = GetServerKind();

    SwapAiFolders(); // 7

    // 8. The self-update.
    if (!environment.executable.empty()) {
        SSelfUpdate update;
        update.executable = environment.executable;
        update.updateCopy = environment.executable.string() + kUpdateCopySuffix;
        update.restartArgv = environment.restartArgv;
        update.serviceType = serviceType;
        if (ApplySelfUpdate(update) == EUpdateResult::Restarted) {
            return kExitNormal;
        }
    }
    g_clientState.Init(); // 9
    const std::string setupProgram = environment.executable.empty()
        ? std::string()
        : (environment.executable.parent_path() / kSetupProgramName).string();
    LoadSetupSettings(g_setupSettings, setupProgram); // 10
    plat::CreateFolderPath("savedata"); // 11
    // 12-13, 15: the floating-point precision, timer resolution and COM need nothing here.
    ResetFrameClock(); // 14
    // 16. The sound manager.
    if (!StartSound(environment)) {
        ErrorMsg("Audio System Init Failed");
        return kExitNormal;
    }
    const SSoundMgrInstance sound;
    if (!g_clientState.InitAfterAudio()) { // 17: a missing font file has shown its box
        return kExitNormal;
    }
    SModeHooks modeHooks = ModeHooks();
    modeHooks.cursorSprite = &CursorActSprite;
    modeHooks.underscoreToBlank = &CClientState::UnderscoreToBlank;
    modeHooks.screenShotOwner = [] {
        return SScreenShotOwner { static_cast<std::uint32_t>(g_clientState.m_charId), g_clientState.GetCharName() };
    };
    modeHooks.screenShotLogo = &ScreenShotLogo;
    modeHooks.textOutScreen = [](int x, int y, std::string_view text, std::uint32_t color) {
        if (g_Renderer) {
            g_Renderer->TextOutScreen(x, y, text, color);
        }
    };
    SetModeHooks(modeHooks);
    InstallTexImageHooks();
    InstallTableDrawingHooks();
    InstanceCResMgr().ReadResNameTable("resNameTable.txt"); // 18

    // 19. The main window.
    const plat::WindowBackend backend = environment.windowBackend;
    const plat::WindowSize desktop
        = plat::DesktopSize(backend).value_or(plat::WindowSize { g_screenWidth, g_screenHeight });
    const SWindowPlacement placement = DisplayPlacement(desktop);
    const WindowMaker make = environment.makeWindow
        ? environment.makeWindow
        : [backend](const plat::WindowOptions& options) { return plat::CreateWindow(backend, options); };
    std::unique_ptr<plat::Window> window = CreateMainWindow(placement, desktop, make);
    if (!window) {
        return kExitStartFailed;
    }
    SetMainWindow(window.get());
    SetWindowMessagePump(&PumpWithRunLimit);
    if (g_Language) {
        g_Language->AttachWindow(window.get());
    }

    // 20. The 3-D device.
    if (!InitDevice(environment, *window, placement)) {
        ErrorMsg("Cannot init d3d OR vxa file has problem.");
        DestroyMainWindow(window);
        return kExitStartFailed;
    }

    // 21. The managers.
    const SCreateSingletonsResult singletons = CreateSingletons(environment.singletonChain);
    if (!singletons.ok) {
        plat::ShowMessageBox(singletons.name, "ERROR", { plat::MessageButtons::Ok, plat::MessageIcon::Error });
        StopAfterFailure(environment, window);
        return kExitStartFailed;
    }
    g_Renderer = g_3dDevice.CreateRenderer(); // 22
    if (!StartNetwork(environment, g_startup.replay)) { // 23
        StopNetwork();
        StopBackgroundWorkers();
        StopAfterFailure(environment, window);
        return kExitStartFailed;
    }
    SetFrameRate(kLogicStepsPerSecond); // 24
    window->Focus(); // 25
    if (g_3dDevice.IsFullScreen()) {
        window->ShowCursor(false);
    }
    if (g_WindowMgr) { // 26: the screen size, then the saved layout (its defaults on a first run)
        g_WindowMgr->SetScreenSize(g_Renderer->Width(), g_Renderer->Height());
        g_WindowMgr->LoadLayout();
    }
    // 27: the guild flag's model; without a model runtime that can read it, nothing is shown.
    g_GrannyModelHolder.LoadModel("model\\3dmob\\guildflag90_1.gr2", 5, 0);
    StartSkins(); // 28
    BuildTrigTables();
    g_startup.loginFirstSubState = ChooseLoginFirstSubState(serviceType, serverKind, g_startup.replay); // 29
    for (const char* folder : { "memo", "Replay", "Navigationdata" }) { // 30
        plat::CreateFolderPath(folder);
    }

    g_app.quitEndsProcess = environment.endProcess != nullptr;
    s_runLimit = CRunLimit(environment.quitAfterMs, environment.maxFrames);
    s_runLimit.Start();
    s_onFrame = environment.onFrame;
    {
        const CPlayReports playReports;
        g_modeMgr.Run(CModeMgr::kLoginMode, kLoginWorld); // 31
    }
    s_onFrame = nullptr;

    Shutdown(environment, window);
    return kExitNormal;
}
