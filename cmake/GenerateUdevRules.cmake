# cmake -DTABLE=<UsbIdTable.inc> -DOUTPUT=<rules file> -P GenerateUdevRules.cmake
#
# Writes the udev rules that give the logged-in user (TAG+="uaccess", no mode) the USB device node of
# every id of the device library's table, and the disk nodes below the upgrade-disk ids.
foreach(var TABLE OUTPUT)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "GenerateUdevRules.cmake: ${var} is not set")
    endif()
endforeach()

file(STRINGS "${TABLE}" rows REGEX "^USB_DEVICE\\(")
if(NOT rows)
    message(FATAL_ERROR "GenerateUdevRules.cmake: no USB_DEVICE rows in ${TABLE}")
endif()

set(text "# Generated at build time from the device library's USB id table: do not edit.\n")
string(APPEND text "# The logged-in user may open these devices (and the disks of the upgrade-disk ids).\n")
string(APPEND text "# After installing: udevadm control --reload && udevadm trigger\n\n")
string(APPEND text "ACTION==\"remove\", GOTO=\"korvane_end\"\n\n")
foreach(row IN LISTS rows)
    if(NOT row MATCHES "^USB_DEVICE\\(0x([0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]), *0x([0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]), *([A-Za-z]+),")
        message(FATAL_ERROR "GenerateUdevRules.cmake: cannot read the row '${row}'")
    endif()
    string(TOLOWER "${CMAKE_MATCH_1}" vendor)
    string(TOLOWER "${CMAKE_MATCH_2}" product)
    set(kind "${CMAKE_MATCH_3}")
    string(APPEND text "SUBSYSTEM==\"usb\", ENV{DEVTYPE}==\"usb_device\", ATTR{idVendor}==\"${vendor}\", "
                       "ATTR{idProduct}==\"${product}\", TAG+=\"uaccess\"\n")
    if(kind STREQUAL "UpgradeDisk")
        foreach(subsystem block)
            string(APPEND text "SUBSYSTEM==\"${subsystem}\", SUBSYSTEMS==\"usb\", ATTRS{idVendor}==\"${vendor}\", "
                               "ATTRS{idProduct}==\"${product}\", TAG+=\"uaccess\"\n")
        endforeach()
    endif()
endforeach()
string(APPEND text "\nLABEL=\"korvane_end\"\n")

# Written only when it changes, so that nothing depending on it is rebuilt for nothing.
set(old "")
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
    file(WRITE "${OUTPUT}" "${text}")
endif()
