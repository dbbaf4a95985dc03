# cmake -DOPENSSL=<openssl> -DOUT=<folder> -DHOSTS=<names;addresses> -P make_test_ca.cmake
# Makes a test certificate authority and a server certificate it signed for the file host. The
# authority may only vouch for loopback names (localhost, 127.0.0.0/8, ::1), and its key is discarded
# once the server certificate is signed, so nothing else can ever be issued under it. Names of HOSTS
# that are not loopback are left out of the server certificate. The server key never leaves the build
# folder.

foreach(var OPENSSL OUT HOSTS)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "make_test_ca.cmake needs -D${var}=...")
    endif()
endforeach()

file(MAKE_DIRECTORY ${OUT})
set(alt_names "")
foreach(name IN LISTS HOSTS)
    string(TOLOWER "${name}" name)
    if(name MATCHES "^127\\.[0-9]+\\.[0-9]+\\.[0-9]+$" OR name STREQUAL "::1")
        list(APPEND alt_names "IP:${name}")
    elseif(name STREQUAL "localhost")
        list(APPEND alt_names "DNS:${name}")
    else()
        message(STATUS "The test certificate authority vouches for loopback names only; '${name}' left out")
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
        if(DEFINED scratch)
            file(REMOVE_RECURSE ${scratch})
        endif()
        message(FATAL_ERROR "openssl ${ARGN} failed (${rc}): ${err}")
    endif()
endfunction()

# The authority's key lives only in a scratch folder of its own for the few steps that need it.
set(scratch ${OUT}/.ca-scratch)
file(REMOVE_RECURSE ${scratch})
file(REMOVE ${OUT}/ca.key)
file(MAKE_DIRECTORY ${scratch})
file(CHMOD ${scratch} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
# The constraints are written as a configuration file: their "permitted;" names hold semicolons.
file(WRITE ${scratch}/ca.cnf
    "[req]\ndistinguished_name = dn\nprompt = no\n[dn]\nCN = Korvane Test CA\n"
    "[ca_ext]\nbasicConstraints = critical,CA:TRUE,pathlen:0\nkeyUsage = critical,keyCertSign,cRLSign\n"
    "subjectKeyIdentifier = hash\nnameConstraints = critical,@loopback\n"
    "[loopback]\npermitted;DNS.0 = localhost\npermitted;IP.0 = 127.0.0.0/255.0.0.0\n"
    "permitted;IP.1 = ::1/ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff\n")
run(req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -sha256 -days 3650
    -config ${scratch}/ca.cnf -extensions ca_ext -keyout ${scratch}/ca.key -out ${OUT}/ca.pem)
run(req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -sha256
    -subj "/CN=Korvane stand-in file host" -keyout ${OUT}/server.key -out ${scratch}/server.csr)
string(RANDOM LENGTH 16 ALPHABET 0123456789abcdef serial)
run(x509 -req -in ${scratch}/server.csr -CA ${OUT}/ca.pem -CAkey ${scratch}/ca.key -set_serial 0x${serial}
    -sha256 -days 825 -extfile ${OUT}/server.ext -out ${OUT}/server.pem)
file(REMOVE_RECURSE ${scratch})
file(REMOVE ${OUT}/server.ext)
file(CHMOD ${OUT}/server.key PERMISSIONS OWNER_READ OWNER_WRITE)
