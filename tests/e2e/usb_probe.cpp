// Prints every USB device libusb sees as "vvvv:pppp <product string>", opening each to read its product
// string, so a test can tell that a device is not only listed but answers requests.
#include <libusb-1.0/libusb.h>

#include <cstdio>

int main() {
    libusb_context* context = nullptr;
    if (libusb_init(&context) != 0) return 1;
    libusb_device** devices = nullptr;
    const ssize_t count = libusb_get_device_list(context, &devices);
    for (ssize_t i = 0; i < count; ++i) {
        libusb_device_descriptor descriptor{};
        if (libusb_get_device_descriptor(devices[i], &descriptor) != 0) continue;
        unsigned char product[128] = "?";
        libusb_device_handle* handle = nullptr;
        if (libusb_open(devices[i], &handle) == 0) {
            if (descriptor.iProduct == 0 ||
                libusb_get_string_descriptor_ascii(handle, descriptor.iProduct, product, sizeof product) < 0)
                product[0] = '?', product[1] = 0;
            libusb_close(handle);
        }
        printf("%04x:%04x %s\n", descriptor.idVendor, descriptor.idProduct, reinterpret_cast<char*>(product));
    }
    if (count >= 0) libusb_free_device_list(devices, 1);
    libusb_exit(context);
    return count < 0 ? 1 : 0;
}
