#pragma once
// The chip vendor's upgrade library as its callers bind it: libBTUpgrade_HX.so (chip family 1) and
// libBTUpgrade.so (chip family 2), one source, five functions looked up by name. Every function returns
// a signed 32-bit result, 0 on success. One caller at a time: a caller loads the library for one
// identification pass or one upgrade step.
#include <cstdint>

// Results besides 0. The upgrade disk's own failures come back as the negated failure number of
// vendorupgrade/DiskProtocol.h (-3, -5, -6, -9, -10, -18, -25 …).
enum JLResult : int32_t {
    JL_OK = 0,
    JL_ERR_NO_DEVICE = -1,     // no upgrade disk behind the drive letter (or it left during the call)
    JL_ERR_ARGUMENT = -2,      // a null or too small buffer, a bad length or drive letter
    JL_ERR_CODE_REFUSED = -3,  // a disk of this family whose product code the loaded image does not accept
    JL_ERR_NO_IMAGE = -4,      // no image loaded
    JL_ERR_BAD_IMAGE = -5,     // JL_loadUfwData: not a valid image
    JL_ERR_ACCESS = -13,       // the disk's node is there but may not be opened (see the udev rules)
    JL_ERR_FAMILY = -25,       // a disk, or an image, of the other chip family
};

extern "C" {
// Checks the image and keeps a copy: 0 when it is valid and of this library's family, JL_ERR_FAMILY for
// one of the other family, JL_ERR_BAD_IMAGE otherwise; a refused image leaves no image loaded.
typedef int32_t (*PFN_JL_loadUfwData)(const uint8_t* data, uint32_t length);
// The loaded image's header CRC-32 and payload CRC-32.
typedef int32_t (*PFN_JL_getUfwCrc)(uint32_t* headerCrc, uint32_t* payloadCrc);
// The loaded image's PID text and product code text, each ending with a zero byte within its size.
typedef int32_t (*PFN_JL_getUfwPidVid)(char* pid, int32_t pidSize, char* vid, int32_t vidSize);
// Asks the disk behind the drive letter for its identity: 0 when it is an upgrade disk of this family
// whose product code the loaded image accepts (its PID text in pid, its product code in vid);
// JL_ERR_FAMILY for a disk of the other family, JL_ERR_CODE_REFUSED for a code the image does not
// accept (buffers untouched for both); JL_ERR_NO_DEVICE, JL_ERR_ACCESS, JL_ERR_NO_IMAGE otherwise.
typedef int32_t (*PFN_JL_queryDevicePidVid)(char drive, char* pid, int32_t pidSize, char* vid, int32_t vidSize);
// Writes the loaded image to the disk behind the drive letter from payload block `firstBlock` on (0: the
// whole image); `verify` non-zero asks the disk to check the payload's CRC-32 at the end. `progress`
// (may be null) is called with 0 to 100 from a thread of the library; the call returns when the write
// has ended. Results: 0, the disk's failure (negated), or the query's results above.
typedef int32_t (*PFN_JL_upgradeDevice)(char drive, int32_t firstBlock, int32_t verify, void (*progress)(int32_t));
}
