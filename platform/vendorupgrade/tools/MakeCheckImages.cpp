// Writes the five check images into the folder given: check_<id>.ufw for each resource id. Their
// payload is a fixed pattern: the vendor library needs a valid image, the bytes themselves mean nothing.
#include <cstdio>
#include <fstream>
#include <string>

#include "vendorupgrade/CheckImages.h"
#include "vendorupgrade/UfwImage.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    for (const auto& spec : vendorupgrade::CheckImageSpecs()) {
        vendorupgrade::UfwImage image;
        image.family = spec.family;
        image.productCode = "CHECK";
        image.pid = "UFW" + std::to_string(spec.resourceId);
        image.accepted = spec.accepted;
        image.payload.resize(8192);
        for (size_t i = 0; i < image.payload.size(); ++i) image.payload[i] = uint8_t(i * 31 + spec.resourceId);
        std::vector<uint8_t> bytes;
        if (!vendorupgrade::BuildUfwImage(image, bytes)) {
            std::fprintf(stderr, "check image %d cannot be built\n", spec.resourceId);
            return 1;
        }
        const std::string path = std::string(argv[1]) + "/check_" + std::to_string(spec.resourceId) + ".ufw";
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
