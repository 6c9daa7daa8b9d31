/*
 * Gives the status list its single definition; it starts empty.
 */
#include "state/activestatus.h"

std::vector<SActiveStatus> g_ActiveStatusList;
