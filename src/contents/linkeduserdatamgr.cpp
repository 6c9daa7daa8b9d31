/*
 * Counts finished saves down, never below zero, and resets the applied load.
 */
#include "contents/linkeduserdatamgr.h"

void CLinkedUserDataMgr::OnSaveComplete()
{
    if (m_outstandingSaves > 0) {
        --m_outstandingSaves;
    }
}

void CLinkedUserDataMgr::ForgetLoad()
{
    m_accountId = 0;
    m_worldName = "unknown";
    m_loaded = false;
}
