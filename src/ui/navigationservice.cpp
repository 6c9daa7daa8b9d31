/*
 * Holds one unowned service pointer, null until set; a later registration replaces it.
 */
#include "ui/navigationservice.h"

namespace {
INavigationService* g_navigationService = nullptr;
}

void SetNavigationService(INavigationService* service)
{
    g_navigationService = service;
}

INavigationService* GetNavigationService()
{
    return g_navigationService;
}
