# Compiles through ccache when it is installed. The precompiled headers need two of its
# sloppiness settings, or ccache declines every file that uses one.
find_program(QUEN_CCACHE ccache)
if(QUEN_CCACHE)
    set(quen_launcher env CCACHE_SLOPPINESS=pch_defines,time_macros ${QUEN_CCACHE})
    set(CMAKE_C_COMPILER_LAUNCHER ${quen_launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${quen_launcher})
endif()
