# Every harness once: its source, what it links and the private folders it reaches into. The includer
# defines korvane_fuzz_harness: fuzz/CMakeLists.txt makes libFuzzer programs of them, tests/fuzz makes
# replay tests of their corpora (fuzz/corpus/<name>).
find_package(nlohmann_json 3 REQUIRED)
pkg_check_modules(FUZZ_MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(FUZZ_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

korvane_fuzz_harness(protocol_frames SOURCES protocol_frames.cpp LIBS device_protocol)
korvane_fuzz_harness(profile_images SOURCES profile_images.cpp LIBS ui_profile device_models)
korvane_fuzz_harness(profile_json SOURCES profile_json.cpp LIBS ui_profile)
korvane_fuzz_harness(ini_file SOURCES ini_file.cpp LIBS platform_win32
                     INCLUDES ${CMAKE_SOURCE_DIR}/platform/win32/src)
korvane_fuzz_harness(skin_xml SOURCES skin_xml.cpp LIBS platform_skinkit)
korvane_fuzz_harness(skin_zip SOURCES skin_zip.cpp LIBS platform_skinkit PkgConfig::FUZZ_MINIZIP
                     INCLUDES ${CMAKE_SOURCE_DIR}/platform/skinkit/src)
korvane_fuzz_harness(skin_image SOURCES skin_image.cpp LIBS platform_skinkit
                     INCLUDES ${CMAKE_SOURCE_DIR}/platform/skinkit/src)
korvane_fuzz_harness(upgrade_file SOURCES upgrade_file.cpp LIBS vendorupgrade_format)
korvane_fuzz_harness(burn_tool_output SOURCES burn_tool_output.cpp LIBS device_upgrade)
korvane_fuzz_harness(web_replies SOURCES web_replies.cpp LIBS ui_web)
korvane_fuzz_harness(net_replies SOURCES net_replies.cpp
                     LIBS wevrin_core PkgConfig::FUZZ_HTTPLIB nlohmann_json::nlohmann_json)
if(TARGET webservice_core)
    korvane_fuzz_harness(webservice SOURCES webservice.cpp
                         LIBS webservice_core PkgConfig::FUZZ_HTTPLIB nlohmann_json::nlohmann_json
                         INCLUDES ${CMAKE_SOURCE_DIR}/tools/webservice/src
                         DEFINES WEBSERVICE_FIRMWARE_FILE="${CMAKE_SOURCE_DIR}/tools/webservice/fixtures/firmware.json")
endif()
