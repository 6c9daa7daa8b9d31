// The skill tree view: the skill-tree script builds the tabs of the own job's inheritance
// steps, and the tab lists fill again as the skill records arrive.
#include "state/clientstate.h"

#include "gamedata/luabridge.h"
#include "state/clientstatesupport.h"

#include <cstdio>

void CClientState::BuildSkillTreeView()
{
    int steps = 0;
    if (!m_luaBridge || !m_luaBridge->Call("GetInheritJob", "d>d", m_job, &steps) || steps == -1) {
        return;
    }
    for (std::list<SSkillInfo>& tab : m_skillTreeLists) {
        tab.clear();
    }
    m_extraSkillList.clear();
    // The step count comes from a script; a broken one must not keep the frame in this loop.
    if (steps > kMaxInheritSteps) {
        std::fprintf(stderr, "GetInheritJob: %d steps for job %d, only %d used\n", steps, m_job, kMaxInheritSteps);
        steps = kMaxInheritSteps;
    }
    for (int step = steps; step >= 1; --step) {
        const int job = GetInheritJob(step);
        int tabFlag = 0;
        if (job != 0 && GetInheritJob(step + 1) != 0 && job != 4218 && job != 4220) {
            tabFlag = IsJobSet4054(job) || InRange(job, 4239, 4242) ? 2 : 1;
        }
        m_luaBridge->Call("InitSkillTreeView", "dd", job, tabFlag);
    }
}
