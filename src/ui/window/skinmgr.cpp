/*
 * Lists the interface skins, remembers which one is current and unpacks a zipped one when its
 * images are first wanted. Four parallel vectors describe the skins, so one index addresses a
 * name, its folder and its two flags, and -1 stands for the built-in look. The chosen name has to
 * be set before LoadSkinList runs; image look-ups then go through PrepareCurrentSkin. The two
 * colour-chip functions stand apart and read single pixels of an interface bitmap.
 */
#include "ui/window/skinmgr.h"

#include "platform/fs.h"
#include "platform/zipextract.h"
#include "resource/bitmapres.h"
#include "resource/resmgr.h"
#include "ui/controls/uiimage.h"

CSkinMgr* g_SkinMgr = nullptr;

namespace {

constexpr std::string_view kZipExtension = ".zip";
constexpr std::uint32_t kOutsideChip = 0x00FF0000u;

// The extension from the last "." on, its single-byte letters lower-cased; empty without one.
std::string LowerExtension(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        return {};
    }
    std::string extension(name.substr(dot));
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') {
            c = char(c - 'A' + 'a');
        }
    }
    return extension;
}

void RemoveUnpackFolder()
{
    if (plat::ResolvePath(CSkinMgr::kUnpackFolder, plat::PathUse::Read)) {
        plat::DeleteFolderTree(CSkinMgr::kUnpackFolder);
    }
}

} // namespace

CSkinMgr::CSkinMgr() = default;

CSkinMgr::~CSkinMgr()
{
    RemoveUnpackFolder();
}

void CSkinMgr::LoadSkinList()
{
    m_names.clear();
    m_folders.clear();
    m_unpacked.clear();
    m_zipped.clear();
    m_current = -1;
    RemoveUnpackFolder();
    for (const plat::FolderEntry& entry : plat::ListFolder("skin\\*.*")) {
        std::string name;
        std::string folder;
        bool zipped = false;
        if (entry.isFolder) {
            name = entry.name;
            folder = "..\\..\\skin\\" + name + "\\";
        } else if (LowerExtension(entry.name) == kZipExtension) {
            // "Blue.ZIP" passes the lower-cased test and becomes "Blue"; a file called just ".zip"
            // yields an empty name and is skipped below.
            name = entry.name.substr(0, entry.name.size() - kZipExtension.size());
            folder = "..\\..\\_tmpskin_\\" + name + "\\";
            zipped = true;
        } else {
            continue;
        }
        // The name becomes a path component of the look-ups and of the unpack folder.
        if (name.empty() || plat::SafeComponent(name) != name) {
            continue;
        }
        // Has to come before the moves below, which take the name away. The size is the index this
        // entry is about to get; without a match the current index stays -1.
        if (name == m_chosenName) {
            m_current = int(m_names.size());
        }
        m_names.push_back(std::move(name));
        m_folders.push_back(std::move(folder));
        m_unpacked.push_back(0);
        m_zipped.push_back(zipped ? 1 : 0);
    }
}

std::string CSkinMgr::GetCurSkinName() const
{
    return GetSkinName(m_current);
}

std::string CSkinMgr::GetCurSkinPath() const
{
    // Without a skin this gives the basic skin's label, not a folder; PrepareCurrentSkin gives an
    // empty string in that case.
    return HasSkin(m_current) ? m_folders[std::size_t(m_current)] : std::string(kBasicSkin);
}

std::string CSkinMgr::GetSkinName(int index) const
{
    return HasSkin(index) ? m_names[std::size_t(index)] : std::string(kBasicSkin);
}

void CSkinMgr::SetCurSkin(int index)
{
    if (index != -1 && !HasSkin(index)) {
        return;
    }
    if (index != m_current) {
        m_current = index;
        // Runs on a real change only. Nothing is unpacked here; that waits for the next
        // PrepareSkin.
        InstanceCResMgr().UnloadType("bmp");
    }
}

void CSkinMgr::PrepareSkin()
{
    if (!HasSkin(m_current)) {
        return;
    }
    const std::size_t index = std::size_t(m_current);
    if (!m_zipped[index] || m_unpacked[index]) {
        return;
    }
    const std::string target = std::string(kUnpackFolder) + "\\" + m_names[index];
    // A target folder that already exists ends the call without setting the flag, and so does a
    // failure to create one, so a later call checks again.
    if (plat::IsFolder(target)) {
        return;
    }
    if (!plat::CreateFolderPath(kUnpackFolder) || !plat::CreateFolderPath(target)) {
        return;
    }
    plat::ExtractZip("skin\\" + m_names[index] + std::string(kZipExtension), target);
    m_unpacked[index] = 1;
}

std::string CSkinMgr::PrepareCurrentSkin()
{
    if (!HasSkin(m_current)) {
        return {};
    }
    PrepareSkin();
    return m_folders[std::size_t(m_current)];
}

void GetColorChipRGB(int x, int y, int& red, int& green, int& blue)
{
    const CBitmapRes* chips = GetUIBitmap("유저인터페이스\\colorchip.bmp");
    const std::uint32_t pixel = chips ? chips->GetPixel(x, y) : kOutsideChip;
    red = int(pixel >> 16 & 0xFF);
    green = int(pixel >> 8 & 0xFF);
    blue = int(pixel & 0xFF);
}

std::uint32_t GetColorChipColor(int x, int y)
{
    int red = 0, green = 0, blue = 0;
    GetColorChipRGB(x, y, red, green, blue);
    // The pixel holds red in bits 16 to 23, the result in bits 0 to 7: 0x00112233 becomes
    // 0x00332211.
    return std::uint32_t(red & 0xFF) | std::uint32_t(green & 0xFF) << 8 | std::uint32_t(blue & 0xFF) << 16;
}
