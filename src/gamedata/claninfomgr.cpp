/*
 * Defines the clan manager's global pointer, null at first, and the reset of its fields.
 */
#include "gamedata/claninfomgr.h"

CClanInfoMgr* g_ClanInfoMgr = nullptr;

void CClanInfoMgr::Reset()
{
    m_clanName.clear();
    m_masterName.clear();
    m_territory.clear();
    m_level = 0;
    m_memberCount = 0;
    m_secondCount = 0;
    m_clanId = 0;
    m_inClan = false;
    m_relations.clear();
}
