#pragma once

// Korean literals in our sources name data folders and files and are hashed and compared
// byte by byte against the archives, so they must compile to CP949 bytes, not UTF-8.
// Include this header wherever such a literal is written; a build without
// -fexec-charset=CP949 then fails here instead of missing every file at run time.
static_assert(sizeof("유저인터페이스\\") == 16, "build with -finput-charset=UTF-8 -fexec-charset=CP949");
