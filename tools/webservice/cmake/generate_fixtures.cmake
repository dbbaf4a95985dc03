# cmake -DSOURCE=<fixtures> -DOUT=<data folder> -DSTAGE=<scratch folder> -DSEVENZIP=<7za>
#       -DFIRMWARE_FILE=<webservice-firmware-file> -DWEB_HOST=<url> -DCRASH_REPORT_URL=<url> -DANALYSIS_QUELVAR=<url> -DANALYSIS_MORVESSA=<url>
#       -P generate_fixtures.cmake
# Lays out the data folder the stand-in web service serves: the firmware catalogue and its files, the
# version files of both editions with their installers, the burn-tool and required-information packages
# with their version files, and the web host's pages. Version files name the file host as {{FILE_HOST}};
# the service fills in its own address when it serves them.

foreach(var SOURCE OUT STAGE SEVENZIP FIRMWARE_FILE WEB_HOST CRASH_REPORT_URL ANALYSIS_QUELVAR ANALYSIS_MORVESSA)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "generate_fixtures.cmake needs -D${var}=...")
    endif()
endforeach()

file(REMOVE_RECURSE ${OUT} ${STAGE})
file(MAKE_DIRECTORY ${OUT}/files ${STAGE})
file(COPY ${SOURCE}/web DESTINATION ${OUT})
file(COPY ${SOURCE}/firmware.json ${SOURCE}/manifest.json DESTINATION ${OUT})

# url_decode(<text> <out>): every %XX becomes the byte XX.
function(url_decode text out)
    set(result "")
    set(rest "${text}")
    while(rest MATCHES "^([^%]*)%([0-9A-Fa-f][0-9A-Fa-f])(.*)$")
        set(head "${CMAKE_MATCH_1}")
        set(hex "${CMAKE_MATCH_2}")
        set(tail "${CMAKE_MATCH_3}")
        math(EXPR code "0x${hex}")
        string(ASCII ${code} char)
        string(APPEND result "${head}${char}")
        set(rest "${tail}")
    endwhile()
    set(${out} "${result}${rest}" PARENT_SCOPE)
endfunction()

function(make_executable path)
    file(CHMOD ${path} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                   WORLD_READ WORLD_EXECUTE)
endfunction()

# zip_folder(<zip> <working folder> <entry>): packs <entry> (kept with its Unix modes) into <zip>.
function(zip_folder zip folder entry)
    get_filename_component(dir ${zip} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    execute_process(COMMAND ${SEVENZIP} a -tzip -bd ${zip} ${entry} WORKING_DIRECTORY ${folder}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "7za could not pack ${entry} into ${zip} (${rc}): ${err}")
    endif()
endfunction()

# Firmware files: one small deterministic file for every address of the catalogue, of the form the
# controllers' upgrade paths accept (webservice-firmware-file).
file(READ ${SOURCE}/firmware.json catalogue)
string(JSON count LENGTH "${catalogue}")
math(EXPR last "${count} - 1")
set(web_names "")
foreach(i RANGE ${last})
    string(JSON model GET "${catalogue}" ${i} deviceName)
    string(JSON version GET "${catalogue}" ${i} versions)
    list(APPEND web_names "${model}")
    foreach(key binUrl fotUrl ufw1Url ufw2Url)
        string(JSON kind ERROR_VARIABLE missing TYPE "${catalogue}" ${i} ${key})
        if(missing OR NOT kind STREQUAL "STRING")
            continue()
        endif()
        string(JSON address GET "${catalogue}" ${i} ${key})
        url_decode("${address}" path)
        get_filename_component(dir "${OUT}/files${path}" DIRECTORY)
        file(MAKE_DIRECTORY "${dir}")
        execute_process(COMMAND ${FIRMWARE_FILE} "${OUT}/files${path}" ${key} "${model}" "${version}"
                        RESULT_VARIABLE rc ERROR_VARIABLE err)
        if(NOT rc EQUAL 0)
            message(FATAL_ERROR "cannot write the firmware file ${path} (${rc}): ${err}")
        endif()
    endforeach()
endforeach()
list(REMOVE_DUPLICATES web_names)

# Application version files and the installers they name.
# The notes name the program as its window does; the edition names only the files.
function(edition name folder last_version user_min_version)
    set(EDITION ${name})
    set(PRODUCT Korvane)
    set(LAST_VERSION ${last_version})
    set(USER_MIN_VERSION ${user_min_version})
    set(INSTALLER_PATH "/Support/${folder}/${name}_Setup_${last_version}.sh")
    configure_file(${SOURCE}/installer.sh.in ${OUT}/files${INSTALLER_PATH} @ONLY)
    make_executable(${OUT}/files${INSTALLER_PATH})
    file(MD5 ${OUT}/files${INSTALLER_PATH} INSTALLER_MD5)
    string(TOUPPER ${INSTALLER_MD5} INSTALLER_MD5)
    configure_file(${SOURCE}/app_version.ini.in ${OUT}/files/Support/${folder}/${name}_LastVersionNo.zip @ONLY)
endfunction()
edition(Quelvar PC_app 1.0.4.3 1.0.0.0)
edition(Morvessa PC_APP 1.0.4.2 1.0.0.0)

# package(<version file path> <package path> <version>): writes the version file naming the package.
function(package_version_file version_path package_path version)
    set(PACKAGE_VERSION ${version})
    set(PACKAGE_PATH ${package_path})
    file(MD5 ${OUT}/files${package_path} PACKAGE_MD5)
    string(TOUPPER ${PACKAGE_MD5} PACKAGE_MD5)
    configure_file(${SOURCE}/package_version.ini.in ${OUT}/files${version_path} @ONLY)
endfunction()

# Burn-tool package: the build's burn tool as BurnTool/BurnTool, executable. The program puts the package in
# place of the burn tool it ships, so the package's tool must burn as that one does.
file(MAKE_DIRECTORY ${STAGE}/burntool/BurnTool)
configure_file(${BURN_TOOL} ${STAGE}/burntool/BurnTool/BurnTool COPYONLY)
make_executable(${STAGE}/burntool/BurnTool/BurnTool)
zip_folder(${OUT}/files/Firmware/Tool/BurnTool_1.0.0.1.zip ${STAGE}/burntool BurnTool)
package_version_file(/Firmware/Tool/BurnTool_LastVersionNo.zip /Firmware/Tool/BurnTool_1.0.0.1.zip 1.0.0.1)

# Required-information package: Informaiton_Client_Required/URLs.ini.
set(DEVICE_URLS "")
foreach(model IN LISTS web_names)
    string(REPLACE " " "%20" model_query "${model}")
    foreach(lang chs cht en jp kr)
        string(APPEND DEVICE_URLS
            "${model}_FirmwareUpgradeTutorial_${lang}=${WEB_HOST}/support/tutorial/firmware-upgrade.html?model=${model_query}&lang=${lang}\n")
    endforeach()
endforeach()
file(MAKE_DIRECTORY ${STAGE}/info/Informaiton_Client_Required)
configure_file(${SOURCE}/URLs.ini.in ${STAGE}/info/Informaiton_Client_Required/URLs.ini @ONLY)
zip_folder(${OUT}/files/Support/PC_app/Informaiton_Client_Required_1.0.0.1.zip ${STAGE}/info
           Informaiton_Client_Required)
package_version_file(/Support/PC_app/Informaiton_Client_Required_LastVersionNo.zip
                     /Support/PC_app/Informaiton_Client_Required_1.0.0.1.zip 1.0.0.1)

file(REMOVE_RECURSE ${STAGE})
