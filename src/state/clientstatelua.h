#pragma once

// The main Lua state's functions that hand the data scripts' lists to the client state
// (g_clientState): the chat-window settings, the command switches and the skill tree.

// Fills the client state's rows of the main state's functions (SetSubChatWndList,
// SetSubChatWndOption, c_SetCmdOnOffList, c_GetCmdOnOffValue, c_AddSkillList,
// c_AddNeedSkillList). Called at start-up before the main state is opened.
void RegisterClientStateLuaFunctions();
