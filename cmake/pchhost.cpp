// The host of a shared precompiled header: the build compiles the header for this empty file,
// and the targets of its group reuse it.
