# Compiles through ccache when it is installed. The precompiled headers need two of its
# sloppiness settings, or ccache declines every file that uses one. Paths are hashed relative to
# the checkout and the build folder is not hashed, so builds in other clones and worktrees on
# the machine (a developer's, CI's) serve each other; debug information does not tie an object
# to the folder it was built in. (Its dependency mode, which would spare a preprocessor run per
# new file, finds nothing across clones: a batch's generated source names the files of its
# own checkout.)
find_program(QUEN_CCACHE ccache)
if(QUEN_CCACHE)
    get_filename_component(quen_checkout "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
    set(quen_launcher env CCACHE_SLOPPINESS=pch_defines,time_macros CCACHE_BASEDIR=${quen_checkout}
        CCACHE_NOHASHDIR=true ${QUEN_CCACHE})
    set(CMAKE_C_COMPILER_LAUNCHER ${quen_launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${quen_launcher})
    # __FILE__ names the file relative to the checkout: every test assertion expands it, and an
    # absolute path in the compiled text would tie each test object to the folder it was built in.
    add_compile_options(-fmacro-prefix-map=${quen_checkout}/=)
endif()
