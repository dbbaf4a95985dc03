# Helpers shared by every folder of the tree.
include(PlatformResources)

# korvane_exports_only(<target> [<symbol> ...]): the shared library's dynamic symbols are its ordinal
# table, the platform's module hooks and resource table, and the named symbols; nothing else, whatever
# the visibility of the code it links (the standard library's templates are always default-visible).
function(korvane_exports_only target)
    set(map ${CMAKE_CURRENT_BINARY_DIR}/${target}.exports.map)
    set(global platform_ordinal_exports platform_resource_table platform_module_attach platform_module_detach
               ${ARGN})
    list(JOIN global ";\n        " lines)
    file(CONFIGURE OUTPUT ${map} CONTENT "{\n    global:\n        ${lines};\n    local: *;\n};\n")
    target_link_options(${target} PRIVATE "LINKER:--version-script=${map}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map})
endfunction()

# korvane_library(<Name> [KEEP_LOADED] [SOURCES ...] [EXPORTS ...]): a deliverable shared library
# lib<Name>.so in the program folder, with its own application-object hooks and its file version (which
# also gives a library without sources of its own yet a unit to build). It exports its ordinal table
# and the functions named in EXPORTS only. KEEP_LOADED: once loaded it stays mapped until the process
# ends (FreeLibrary still runs its detach hook), for a library whose process-lifetime objects (log
# paths, message names) and threads must outlive its last FreeLibrary.
function(korvane_library name)
    cmake_parse_arguments(ARG "KEEP_LOADED" "" "SOURCES;EXPORTS" ${ARGN})
    add_library(${name} SHARED ${ARG_SOURCES})
    platform_add_version_resource(${name})
    target_link_libraries(${name} PRIVATE platform_mfc_module)
    set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
                                             BUILD_RPATH "$ORIGIN" INSTALL_RPATH "$ORIGIN")
    korvane_exports_only(${name} ${ARG_EXPORTS})
    if(ARG_KEEP_LOADED)
        target_link_options(${name} PRIVATE "LINKER:-z,nodelete")
    endif()
endfunction()

# korvane_test(<name> SOURCES ... [LIBS ...] [ENV ...] [PRIVATE_NET] [TIMEOUT s]): one focused GoogleTest binary,
# its cases run by CTest (120 s each unless TIMEOUT says otherwise).
function(korvane_test name)
    cmake_parse_arguments(ARG "PRIVATE_NET" "TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} test_support GTest::gtest GTest::gmock GTest::gtest_main)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    set(env ${ARG_ENV})
    if(KORVANE_SANITIZE)
        list(APPEND env "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=1"
                        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
    endif()
    # The environment goes through the test launcher: gtest_discover_tests flattens a list-valued
    # ENVIRONMENT property, so every variable after the first would become a property name.
    set(launcher)
    if(env)
        set(launcher ${CMAKE_COMMAND} -E env ${env})
    endif()
    # PRIVATE_NET: in a network namespace of its own, with loopback and an adapter that has an address.
    if(ARG_PRIVATE_NET)
        list(PREPEND launcher ${CMAKE_SOURCE_DIR}/tests/e2e/private-net.sh)
    endif()
    if(launcher)
        set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${launcher}")
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${ARG_TIMEOUT})
endfunction()

# korvane_tests_from_glob(<prefix> <libs...> [EXCLUDE <file names...>]): every *_test.cpp in the current
# folder becomes one binary, except the excluded ones (they have a korvane_test rule of their own).
function(korvane_tests_from_glob prefix)
    cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
    foreach(src IN LISTS tests)
        get_filename_component(name ${src} NAME)
        get_filename_component(stem ${src} NAME_WE)
        if(NOT name IN_LIST ARG_EXCLUDE)
            korvane_test(${prefix}_${stem} SOURCES ${src} LIBS ${ARG_UNPARSED_ARGUMENTS})
        endif()
    endforeach()
endfunction()
