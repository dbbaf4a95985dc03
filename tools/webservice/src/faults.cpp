#include "faults.h"

namespace webservice {

void MakeWrongTypes(nlohmann::json& data) {
    if (data.is_structured()) {
        for (auto& item : data)
            MakeWrongTypes(item);
    } else if (data.is_string()) {
        data = data.get_ref<const std::string&>().size();
    } else if (data.is_boolean()) {
        data = data.get<bool>() ? 1 : 0;
    } else if (data.is_number()) {
        data = data.dump();
    } else {
        data = false;
    }
}

void MakeOverlong(nlohmann::json& data, size_t length) {
    if (data.is_structured()) {
        for (auto& item : data)
            MakeOverlong(item, length);
    } else if (data.is_string()) {
        std::string& text = data.get_ref<std::string&>();
        if (text.size() < length) text.append(length - text.size(), 'W');
    }
}

} // namespace webservice
