/*
 * Gives the auto-reply text its single definition for the program.
 */
#include "state/awayautoreply.h"

std::string g_autoReplyText;
