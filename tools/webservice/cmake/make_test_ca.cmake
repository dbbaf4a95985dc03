# cmake -DOPENSSL=<openssl> -DOUT=<folder> -DHOSTS=<names;addresses> -P make_test_ca.cmake
# Makes a test certificate authority and a server certificate it signed for the file host. Only tests
# and the loopback service trust this authority; the keys never leave the build folder.

foreach(var OPENSSL OUT HOSTS)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "make_test_ca.cmake needs -D${var}=...")
    endif()
endforeach()

file(MAKE_DIRECTORY ${OUT})
set(alt_names "")
foreach(name IN LISTS HOSTS)
    if(name MATCHES "^[0-9.]+$" OR name MATCHES ":")
        list(APPEND alt_names "IP:${name}")
    else()
        list(APPEND alt_names "DNS:${name}")
    endif()
endforeach()
list(REMOVE_DUPLICATES alt_names)
string(REPLACE ";" "," alt_names "${alt_names}")

file(WRITE ${OUT}/server.ext
    "basicConstraints=critical,CA:FALSE\n"
    "keyUsage=critical,digitalSignature,keyEncipherment\n"
    "extendedKeyUsage=serverAuth\n"
    "subjectAltName=${alt_names}\n")

function(run)
    execute_process(COMMAND ${OPENSSL} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "openssl ${ARGN} failed (${rc}): ${err}")
    endif()
endfunction()

run(req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -sha256 -days 3650
    -subj "/CN=Korvane Test CA" -keyout ${OUT}/ca.key -out ${OUT}/ca.pem
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign")
run(req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -sha256
    -subj "/CN=Korvane stand-in file host" -keyout ${OUT}/server.key -out ${OUT}/server.csr)
string(RANDOM LENGTH 16 ALPHABET 0123456789abcdef serial)
run(x509 -req -in ${OUT}/server.csr -CA ${OUT}/ca.pem -CAkey ${OUT}/ca.key -set_serial 0x${serial}
    -sha256 -days 825 -extfile ${OUT}/server.ext -out ${OUT}/server.pem)
file(REMOVE ${OUT}/server.csr ${OUT}/server.ext)
file(CHMOD ${OUT}/ca.key ${OUT}/server.key PERMISSIONS OWNER_READ OWNER_WRITE)
