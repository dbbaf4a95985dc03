// webservice-firmware-file OUT KIND MODEL VERSION: writes one firmware file of the stand-in's catalogue.
// KIND is the catalogue's key (binUrl, fotUrl, ufw1Url, ufw2Url). BIN and FOT files are deterministic
// text, which the controller and its upgrade disk take as any bytes; UFW files are images of the chip
// vendor's form, of the chip family of their key, that the model's upgrade disk accepts.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "vendorupgrade/UfwImage.h"

namespace {

// The product code each model's upgrade disk answers (the device library's disk table).
std::string ProductCode(const std::string& model) {
    static const std::pair<const char*, const char*> codes[] = {
        {"Solvex", "WQZ8"}, {"TORVY2", "KQ7L"},      {"FENK", "FENK"},
        {"Fenk-H", "OWMK"}, {"Ambriel2-SE", "EMQ6"}, {"Ambriel2-Pro", "NV4R"},
    };
    for (const auto& [name, code] : codes)
        if (model == name) return code;
    // Models without a simulated controller: a code of their own.
    std::string code;
    for (char c : model)
        if (code.size() < 4 && std::isalnum(static_cast<unsigned char>(c))) code += char(std::toupper(c));
    return code;
}

std::string Body(const std::string& name, const std::string& kind, const std::string& model,
                 const std::string& version) {
    std::string body = "KORVANE FIRMWARE FIXTURE\nmodel: " + model + "\nversion: " + version + "\nkind: " + kind +
                       "\nfile: " + name + "\n";
    for (int block = 1; block <= 48; ++block)
        body += "block " + std::to_string(block) + " of " + name + ": " + model + " " + version + "\n";
    return body;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: webservice-firmware-file OUT KIND MODEL VERSION\n");
        return 2;
    }
    const std::string out = argv[1], kind = argv[2], model = argv[3], version = argv[4];
    const std::string name = out.substr(out.find_last_of('/') + 1);
    const std::string body = Body(name, kind, model, version);
    std::vector<uint8_t> bytes(body.begin(), body.end());
    if (kind == "ufw1Url" || kind == "ufw2Url") {
        vendorupgrade::UfwImage image;
        image.family = kind == "ufw1Url" ? vendorupgrade::kFamilyFirst : vendorupgrade::kFamilySecond;
        image.productCode = ProductCode(model);
        image.pid = "4C4A2342";  // the upgrade disks' USB ids
        image.accepted = {image.productCode};
        image.payload = bytes;
        if (!vendorupgrade::BuildUfwImage(image, bytes)) {
            std::fprintf(stderr, "webservice-firmware-file: no UFW image for %s\n", model.c_str());
            return 1;
        }
    } else if (kind != "binUrl" && kind != "fotUrl") {
        std::fprintf(stderr, "webservice-firmware-file: unknown kind %s\n", kind.c_str());
        return 2;
    }
    std::ofstream file(out, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    file.close();
    if (!file) {
        std::fprintf(stderr, "webservice-firmware-file: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
