#pragma once

#include "gamedata/guildinfo.h"

class CPacketView;

// The fields every guild member record starts with, from account id to position id (the first
// 30 bytes); what follows differs by layout and is the caller's to read.
SGuildMemberInfo ReadGuildMemberHead(const CPacketView& record);
