#include "webservice/options.h"

#include "webservice_build_defaults.h"

namespace webservice {

Options DefaultOptions() {
    Options options;
    options.host = WEBSERVICE_DEFAULT_HOST;
    options.service_port = WEBSERVICE_DEFAULT_SERVICE_PORT;
    options.file_port = WEBSERVICE_DEFAULT_FILE_PORT;
    options.web_port = WEBSERVICE_DEFAULT_WEB_PORT;
    options.data_dir = WEBSERVICE_DEFAULT_DATA_DIR;
    options.cert_file = WEBSERVICE_DEFAULT_CERT_FILE;
    options.key_file = WEBSERVICE_DEFAULT_KEY_FILE;
    options.host_names = {WEBSERVICE_DEFAULT_HOST_NAMES};
    return options;
}

} // namespace webservice
