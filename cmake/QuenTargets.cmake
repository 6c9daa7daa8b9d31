# Standard headers that most source files include, compiled once into a precompiled header for
# each group of targets: parsing them took about a third of the time to compile a typical file.
set(QUEN_PCH_HEADERS <algorithm> <array> <cstdint> <cstring> <functional> <map> <memory> <optional> <span>
    <string> <string_view> <vector>)

# quen_precompile(<target> <group> DEPS <targets>... [HEADERS <headers>...])
# The targets of one group (the libraries, the test executables) compile with the same options
# and share one precompiled header, made by a small host target of the group: compiling the
# standard headers once per target was about a quarter of a cold build. g++ takes a precompiled
# header only where the macros defined on the command line match, and the pkg-config flags of
# some dependencies define macros (SDL's _REENTRANT), so a group has one host for each set of
# such flags among the target's direct dependencies.
function(quen_precompile target group)
    cmake_parse_arguments(ARG "" "" "DEPS;HEADERS" ${ARGN})
    if(NOT QUEN_PCH)
        return()
    endif()
    set(flags "")
    set(imported_deps "")
    foreach(dep IN LISTS ARG_DEPS)
        if(TARGET ${dep})
            get_target_property(imported ${dep} IMPORTED)
            if(imported)
                list(APPEND imported_deps ${dep})
                get_target_property(options ${dep} INTERFACE_COMPILE_OPTIONS)
                get_target_property(definitions ${dep} INTERFACE_COMPILE_DEFINITIONS)
                foreach(flag IN LISTS options definitions)
                    if(flag)
                        list(APPEND flags ${flag})
                    endif()
                endforeach()
            endif()
        endif()
    endforeach()
    list(REMOVE_DUPLICATES flags)
    list(SORT flags)
    string(MD5 key "${flags}")
    string(SUBSTRING ${key} 0 8 key)
    set(host quen_pch_${group}_${key})
    if(NOT TARGET ${host})
        add_library(${host} OBJECT ${PROJECT_SOURCE_DIR}/cmake/pchhost.cpp)
        target_link_libraries(${host} PRIVATE ${imported_deps})
        target_precompile_headers(${host} PRIVATE ${QUEN_PCH_HEADERS} ${ARG_HEADERS})
        get_target_property(options ${target} COMPILE_OPTIONS)
        if(options)
            target_compile_options(${host} PRIVATE ${options})
        endif()
    endif()
    target_precompile_headers(${target} REUSE_FROM ${host})
endfunction()

# quen_unity(<target> [TESTS])
# Compiles the target's sources in batches: each translation unit pays once for the precompiled
# header, the standard templates it instantiates and its debug information, which was most of
# the time to compile the many small files. Under a sanitizer, where the code is optimised for
# debugging or not at all and the front end is most of the work, a batch of sixteen takes a fifth
# to a third less time than two of eight; optimised, eight, which keeps a rebuild after an edit
# short. A test executable (TESTS) keeps batches of eight in every build: CI builds the unit
# tests under the sanitizers only, and so compiles the very batches of a maintainer's build,
# where a file that leans on what the file before it in its batch included fails in one batch
# size and not in the other (the libraries it builds both ways). Names private to a file
# (anonymous namespaces, static functions) must be unique within its target
# (scripts/check-batch-names).
function(quen_unity target)
    cmake_parse_arguments(ARG "TESTS" "" "" ${ARGN})
    if(QUEN_UNITY)
        if((QUEN_SANITIZE OR QUEN_SANITIZE_THREAD) AND NOT ARG_TESTS)
            set(batch 16)
        else()
            set(batch 8)
        endif()
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
        # Batched, a source file becomes an included file, and g++ then warns about every
        # class that uses its anonymous namespace as if it stood in a header; the batch is one
        # unit, so the warning says nothing here.
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
endfunction()

# quen_sources(<variable> <subfolders>...)
# Every .cpp of the current source folder and of the named subfolders, one per subsystem.
function(quen_sources variable)
    set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(subfolder IN LISTS ARGN)
        list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${subfolder}/*.cpp)
    endforeach()
    file(GLOB sources CONFIGURE_DEPENDS ${patterns})
    set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# quen_library(<name> [SOURCES <files>...] [SUBDIRS <folders>...] [DEPS <targets>...]
#              [PRIVATE_DEPS <targets>...] [EXCLUDE <files>...])
# One static library per source folder, named quen_<name>, from every .cpp in it and in its
# subsystem subfolders (SUBDIRS) but the excluded ones (a program's main, say). A folder that
# holds more than one layer (src/app) names the sources of its lower targets with SOURCES and
# excludes them from the others.
function(quen_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;SUBDIRS;DEPS;PRIVATE_DEPS;EXCLUDE" ${ARGN})
    if(ARG_SOURCES)
        list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE sources)
    else()
        quen_sources(sources ${ARG_SUBDIRS})
    endif()
    foreach(excluded IN LISTS ARG_EXCLUDE)
        list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
    endforeach()
    add_library(quen_${name} STATIC ${sources})
    target_include_directories(quen_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(quen_${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    quen_unity(quen_${name})
    quen_precompile(quen_${name} libraries DEPS ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
endfunction()

# quen_test_code_options(<target>)
# Test code itself is compiled with -Og in optimised builds: it compiles in about half the time
# of -O2 (GoogleTest's macros expand into much code that -O2 works hard on), while the
# libraries under test keep the build's own optimisation. Under the sanitizers the test code
# keeps AddressSanitizer but not the undefined-behaviour checks, which made it compile about 40%
# slower (the code under test, in the libraries, keeps both), and it is not optimised at all:
# with the instrumentation, -O0 compiles a test file a fifth faster than -Og, and the time a
# test takes is spent in the libraries. Two more options cut the time to compile it by a sixth
# and check as much: the address checks call the sanitizer's runtime instead of standing inline
# at every access, and g++ collects its own garbage only once its heap reaches a gigabyte (a
# batch of tests grows to about that, and the collections along the way were a tenth of its
# time).
function(quen_test_code_options target)
    if(QUEN_SANITIZE)
        target_compile_options(${target} PRIVATE -O0 -fno-sanitize=undefined
            --param=asan-instrumentation-with-call-threshold=0
            --param=ggc-min-expand=100 --param=ggc-min-heapsize=1048576)
    elseif(CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release|MinSizeRel)$")
        target_compile_options(${target} PRIVATE -Og)
    endif()
endfunction()

# quen_test(<folder> [SUBDIRS <folders>...] [DEPS <targets>...])
# One GoogleTest executable per test folder and its subsystem subfolders, run headless through
# CTest in QUEN_TEST_SHARDS parts. The tests of a subfolder find the folder's shared fixtures
# by their plain names.
function(quen_test folder)
    cmake_parse_arguments(ARG "" "" "SUBDIRS;DEPS" ${ARGN})
    if(NOT QUEN_UNIT_TESTS)
        return()
    endif()
    quen_sources(sources ${ARG_SUBDIRS})
    add_executable(${folder}_tests ${sources})
    target_include_directories(${folder}_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    quen_unity(${folder}_tests TESTS)
    quen_test_code_options(${folder}_tests)
    target_link_libraries(${folder}_tests PRIVATE quen_${folder} quen_testsupport ${ARG_DEPS})
    quen_precompile(${folder}_tests tests DEPS GTest::gtest ${ARG_DEPS} HEADERS <gtest/gtest.h>)
    # Each executable runs as a few CTest entries, each running its share of the tests in one
    # process (GoogleTest's sharding): one process per test spent more time starting than most
    # tests take, several times more under the sanitizers. The software OpenGL driver draws on
    # the calling thread (LP_NUM_THREADS=0): its worker threads, still running when
    # LeakSanitizer stops every thread at exit, made the sanitizer's tracer crash now and then.
    math(EXPR last_shard "${QUEN_TEST_SHARDS} - 1")
    foreach(shard RANGE ${last_shard})
        add_test(NAME ${folder}_tests.${shard} COMMAND ${folder}_tests
            WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
        set_tests_properties(${folder}_tests.${shard} PROPERTIES ENVIRONMENT
            "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;LP_NUM_THREADS=0;GTEST_TOTAL_SHARDS=${QUEN_TEST_SHARDS};GTEST_SHARD_INDEX=${shard}")
    endforeach()
endfunction()
