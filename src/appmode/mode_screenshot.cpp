/*
 * Carries out a requested screenshot at the end of a frame. The stamp is drawn on the back buffer
 * first so that it is part of the saved picture; then the folder is created, a numbered file name
 * is chosen and the renderer writes the JPEG. The chat line appears only when that write
 * succeeded.
 */
#include "3dlib/renderer.h"
#include "appmode/mode.h"
#include "appmode/modehooks.h"
#include "appmode/modewindows.h"
#include "appmode/screenshotfile.h"
#include "gamedata/gamedatahooks.h"
#include "platform/clock.h"
#include "platform/fs.h"

namespace {

constexpr std::uint32_t kSavedLineColor = 0x00FF00;

// The numbers of this run's screenshots.
CScreenShotNumbering s_numbering;

// The stamp in the bottom-left corner: black at four offsets around it, white on top.
void DrawStamp(const std::string& stamp, int screenHeight)
{
    const auto textOut = ModeHooks().textOutScreen;
    if (!textOut) {
        return;
    }
    const int outline[4][2] = { { 5, -16 }, { 3, -16 }, { 4, -15 }, { 4, -17 } };
    for (const auto& at : outline) {
        textOut(at[0], screenHeight + at[1], stamp, 0x000000);
    }
    textOut(4, screenHeight - 16, stamp, 0xFFFFFF);
}

// One safe file-name component made of the screenshot's name part and the character's name.
std::string FileNameBase(const std::string& namePart, const std::string& characterName)
{
    return plat::SafeComponent(
        ReplaceInvalidFileNameChars(namePart) + "screen" + ReplaceInvalidFileNameChars(characterName));
}

} // namespace

void CMode::SaveScreenShot()
{
    if (!m_screenShotRequested) {
        return;
    }
    const SModeHooks& hooks = ModeHooks();
    // Without the hook the screenshot is still taken, with id 0 in the stamp and no character name
    // in the file name.
    const SScreenShotOwner owner = hooks.screenShotOwner ? hooks.screenShotOwner() : SScreenShotOwner {};
    if (g_Renderer) {
        DrawStamp(FormatScreenShotStamp(plat::LocalNow(), ServiceType(), owner.characterId), g_Renderer->Height());
    }
    // Cleared before the steps that can fail, so one request gives one attempt and not a new one
    // each frame.
    m_screenShotRequested = false;
    const std::string folder = ScreenShotFolder();
    if (!g_Renderer || !plat::CreateFolderPath(folder)) {
        return;
    }
    // The folder goes in front after the name was cleaned, so its own separators are left alone.
    const std::string base = folder + "\\" + FileNameBase(m_screenShotName, owner.characterName);
    const std::string file = s_numbering.NextFile(base);
    const SScreenLogo* logo = hooks.screenShotLogo ? hooks.screenShotLogo() : nullptr;
    if (g_Renderer->SaveJpgScreenShot(file, logo) && hooks.windows) {
        hooks.windows->AddChatLine(file + " is Saved.", kSavedLineColor);
    }
    m_screenShotName.clear();
}
