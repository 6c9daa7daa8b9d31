/*
 * Connects the process-wide resource manager, error box and chat sink to static lists for the
 * length of a test. SetUp brings up the textures before anything can be loaded. TearDown unloads
 * the resources before the textures go, because a loaded sprite can hold textures.
 */
#include "spriteresfixture.h"

#include "3dlib/actres.h"
#include "3dlib/paletteres.h"
#include "3dlib/sprres.h"

std::vector<std::string> SpriteResources::s_boxes;
std::vector<std::string> SpriteResources::s_chat;

void SpriteResources::SetUp()
{
    HeadlessTextures::SetUp();
    CResMgr& manager = InstanceCResMgr();
    // Registering again answers -1 and changes nothing: every test finds the same types.
    manager.RegisterType("act", "sprite\\", PrototypeOf<CActRes>());
    manager.RegisterType("pal", "palette\\", PrototypeOf<CPaletteRes>());
    manager.RegisterType("spr", "sprite\\", PrototypeOf<CSprRes>());
    // The list is static, so the callback captures nothing and cannot outlive a test object it
    // points to.
    manager.ErrorSink().SetChatLine([](const std::string& text, std::uint32_t) { s_chat.push_back(text); });
    s_boxes.clear();
    s_chat.clear();
    SetErrorBox([](const std::string& text) { s_boxes.push_back(text); });
}

void SpriteResources::TearDown()
{
    InstanceCResMgr().UnloadAll();
    InstanceCResMgr().ErrorSink().SetChatLine(nullptr);
    SetErrorBox(nullptr);
    // These are globals: left set, they would halve the sprites of the next test.
    g_spriteHalfWidth = 0;
    g_spriteHalfHeight = 0;
    HeadlessTextures::TearDown();
}

void SpriteResources::WriteData(const std::string& relative, const std::vector<std::uint8_t>& bytes) const
{
    // The explicit length keeps zero bytes in the file.
    m_root.WriteFile("data/" + relative, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
