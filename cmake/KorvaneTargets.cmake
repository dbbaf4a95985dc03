# Helpers shared by every folder of the tree.

# korvane_library(<Name> [SOURCES ...]): a deliverable shared library lib<Name>.so in the program folder,
# with its own application-object hooks.
function(korvane_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
    set(unit ${CMAKE_CURRENT_BINARY_DIR}/${name}_module.cpp)
    file(WRITE ${unit} "// Module unit of lib${name}.so\n")
    add_library(${name} SHARED ${ARG_SOURCES} ${unit})
    target_link_libraries(${name} PRIVATE platform_mfc_module)
    set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
                                             BUILD_RPATH "$ORIGIN" INSTALL_RPATH "$ORIGIN")
endfunction()

# korvane_test(<name> SOURCES ... [LIBS ...] [ENV ...]): one focused GoogleTest binary, its cases run by CTest.
function(korvane_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} test_support GTest::gtest GTest::gmock GTest::gtest_main)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    set(env ${ARG_ENV})
    if(KORVANE_SANITIZE)
        list(APPEND env "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=1"
                        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "${env}" TIMEOUT 120)
endfunction()

# korvane_tests_from_glob(<prefix> <libs...>): every *_test.cpp in the current folder becomes one binary.
function(korvane_tests_from_glob prefix)
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
    foreach(src IN LISTS tests)
        get_filename_component(stem ${src} NAME_WE)
        korvane_test(${prefix}_${stem} SOURCES ${src} LIBS ${ARGN})
    endforeach()
endfunction()
