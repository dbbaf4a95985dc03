cmake_minimum_required(VERSION 3.25)
# cmake -DSOURCE=<source tree> -DSCRATCH=<folder> -DGENERATOR=<generator> -DMAKE_PROGRAM=<program>
#       -DCXX=<compiler> -DCC=<compiler> -P configure_without_tools.cmake
# Configures the tree without tests and tools where pkg-config cannot find cpp-httplib, argon2, SQLite,
# OpenSSL or umockdev, the OpenSSL, SQLite and GoogleTest packages are disabled, and the path holds
# the system's programs but openssl and 7za. The configuration must succeed and offer the
# deliverables but none of the tools' targets.
foreach(var SOURCE SCRATCH GENERATOR MAKE_PROGRAM CXX CC)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "configure_without_tools.cmake needs -D${var}=...")
    endif()
endforeach()

file(REMOVE_RECURSE ${SCRATCH})
set(pc ${SCRATCH}/pkgconfig)
set(bin ${SCRATCH}/bin)
file(MAKE_DIRECTORY ${pc} ${bin})

# Every .pc file pkg-config knows, except the tools' own.
execute_process(COMMAND pkg-config --variable pc_path pkg-config OUTPUT_VARIABLE search
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pkg-config names no search path")
endif()
string(REPLACE ":" ";" search "${search}")
set(left_out cpp-httplib libargon2 sqlite3 openssl libssl libcrypto umockdev-1.0)
foreach(folder IN LISTS search)
    file(GLOB files ${folder}/*.pc)
    foreach(f IN LISTS files)
        get_filename_component(name ${f} NAME_WLE)
        if(NOT name IN_LIST left_out AND NOT EXISTS ${pc}/${name}.pc)
            file(CREATE_LINK ${f} ${pc}/${name}.pc SYMBOLIC)
        endif()
    endforeach()
endforeach()
# The programs of the system's folder, but for the tools' openssl and 7za.
file(GLOB programs /usr/bin/[A-Za-z0-9_]*)
foreach(program IN LISTS programs)
    get_filename_component(name ${program} NAME)
    if(NOT name MATCHES "^(openssl|7za|7z|7zr)$")
        file(CREATE_LINK ${program} ${bin}/${name} RESULT linked SYMBOLIC)
    endif()
endforeach()

execute_process(
    COMMAND ${CMAKE_COMMAND} -E env PATH=${bin} PKG_CONFIG_LIBDIR=${pc} PKG_CONFIG_PATH=
            ${CMAKE_COMMAND} -S ${SOURCE} -B ${SCRATCH}/build -G ${GENERATOR}
            -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM} -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_C_COMPILER=${CC}
            -DKORVANE_TESTS=OFF -DCMAKE_DISABLE_FIND_PACKAGE_OpenSSL=ON
            -DCMAKE_DISABLE_FIND_PACKAGE_SQLite3=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "The deliverables do not configure without the tools' dependencies:\n${out}\n${err}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} --build ${SCRATCH}/build --target help
                RESULT_VARIABLE rc OUTPUT_VARIABLE targets ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "No target list: ${err}")
endif()
foreach(wanted Korvane Lumisk Tarnox Wevrin Fenduro Pellinor)
    if(NOT targets MATCHES "(^|\n)${wanted}:")
        message(FATAL_ERROR "No target ${wanted} in the configuration without tools")
    endif()
endforeach()
foreach(tool korvane-webservice webservice_core webservice_tls simcontroller)
    if(targets MATCHES "(^|\n)${tool}:")
        message(FATAL_ERROR "The tool target ${tool} is configured without KORVANE_TOOLS")
    endif()
endforeach()
file(REMOVE_RECURSE ${SCRATCH})
