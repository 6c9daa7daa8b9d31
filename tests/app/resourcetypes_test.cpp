// The data file types as the program registers them, looked at through the resources they
// load: a 3-D model finds the file of its first motion by the client state's job name.
#include "app/resourcetypes.h"

#include "3dlib/3dgrannymodelres.h"
#include "3dlib/grannymodelholder.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "support/fakegrannyruntime.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The job whose file holds the first motion of model kind 2.
constexpr int kKind2Job = 1324;

class ResourceTypesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::InstallGrannyRuntime(&m_fake);
        m_jobNames = g_clientState.m_jobNames;
        RegisterResourceTypes(InstanceCResMgr());
    }
    void TearDown() override
    {
        InstanceCResMgr().UnloadAll();
        g_GrannyModelHolder.Clear();
        g_clientState.m_jobNames = m_jobNames;
        EXPECT_EQ(m_fake.LiveHandles(), 0u);
        plat::InstallGrannyRuntime(nullptr);
    }

    // A model file below "data\model\3dmob\" whose bytes are its own name, so that the fake
    // runtime finds its contents by them.
    void AddModelFile(const std::string& name, plat::GrannyFileInfo info)
    {
        const std::string path = "3dmob/" + name;
        m_root.WriteFile("data/model/" + path, path);
        m_fake.AddFile(path, std::move(info));
    }

    TempInstallRoot m_root;
    FakeGrannyRuntime m_fake;
    std::vector<std::string> m_jobNames;
};

TEST_F(ResourceTypesTest, AModelsFirstMotionIsTheFileItsJobIsNamedBy)
{
    plat::GrannyFileInfo body;
    body.models.emplace_back().skeleton.bones = 1;
    AddModelFile("mob_2.gr2", body);
    plat::GrannyFileInfo stand = body;
    stand.animations.push_back({ "stand" });
    AddModelFile("stand_2.gr2", stand);
    g_clientState.m_jobNames.assign(kKind2Job + 1, "");
    g_clientState.m_jobNames[kKind2Job] = "stand_2.gr2";

    auto* model = InstanceCResMgr().GetAs<C3dGrannyModelRes>("mob_2.gr2");
    ASSERT_NE(model, nullptr);
    plat::GrannyControl* control = model->PlayMotion(0, model->GetInstance(), nullptr, 1);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->animation->name, "stand");
    model->StopMotion(control);
}

} // namespace
