# Compiles through ccache when it is installed.
find_program(QUEN_CCACHE ccache)
if(QUEN_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER ${QUEN_CCACHE})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${QUEN_CCACHE})
endif()
