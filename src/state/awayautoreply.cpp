#include "state/awayautoreply.h"

std::string g_autoReplyText;
bool g_autoReplyOn = false;
