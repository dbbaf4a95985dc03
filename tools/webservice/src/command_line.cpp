#include "webservice/command_line.h"

#include <charconv>
#include <iostream>

namespace webservice {

namespace {

template <class T> bool Number(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && ptr == end;
}

bool Port(const std::string& text, int& port) {
    return Number(text, port) && port >= 0 && port <= 65535;
}

} // namespace

std::string Usage() {
    return "usage: korvane-webservice --db FILE [options]\n"
           "Stand-in web service, file host and web host on a loopback address.\n"
           "  --db FILE               SQLite store (created when missing)\n"
           "  --host ADDR             loopback address of the three listeners\n"
           "  --service-port N        the /dev/ JSON service (0: a free port)\n"
           "  --file-port N           the https file host\n"
           "  --web-port N            the http web host\n"
           "  --data DIR              data folder (firmware.json, manifest.json, files/, web/)\n"
           "  --cert FILE --key FILE  certificate and key of the file host (PEM)\n"
           "  --file-host-url URL     file host address written into replies and version files\n"
           "  --web-host-url URL      web host address written into version files\n"
           "  --argon2-passes N       password hash passes (at least 3)\n"
           "  --argon2-memory-kib N   password hash memory (at least 65536)\n"
           "  --admin                 serve the /admin/ switch endpoints to loopback peers holding the\n"
           "                          token of the ready file\n"
           "  --switch PATH=FAULTS      misbehave on PATH (a prefix when it ends in '*'); FAULTS is a comma "
           "list "
           "of\n"
           "                          code=N, msg=TEXT, null-data, wrong-types, non-json, http500, "
           "empty-body,\n"
           "                          no-content-md5, delay=MS, overlong=BYTES, times=N\n"
           "  --large-ids             issue ids from 2^32 + 1 on\n"
           "  --ready-file FILE       write {\"service\":N,\"files\":N,\"web\":N,\"adminToken\":T} there\n"
           "                          once listening (mode 0600)\n"
           "  --quiet                 no request log on standard error\n";
}

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
    out.options = DefaultOptions();
    out.options.log = [](const std::string& line) { std::cerr << line << '\n'; };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool inline_value = false;
        if (size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inline_value = true;
        }
        auto take = [&]() {
            if (inline_value) return true;
            if (i + 1 >= args.size()) return false;
            value = args[++i];
            return true;
        };
        auto bad = [&](const std::string& what) {
            error = what.empty() ? "bad value for " + name : what;
            return false;
        };
        if (name == "--help") {
            out.help = true;
        } else if (name == "--admin") {
            out.options.admin = true;
        } else if (name == "--large-ids") {
            out.large_ids = true;
        } else if (name == "--quiet") {
            out.options.log = nullptr;
        } else if (!take()) {
            return bad(name.rfind("--", 0) == 0 ? name + " needs a value" : "unexpected argument " + name);
        } else if (name == "--db") {
            out.options.database = value;
        } else if (name == "--host") {
            out.options.host = value;
        } else if (name == "--service-port") {
            if (!Port(value, out.options.service_port)) return bad("");
        } else if (name == "--file-port") {
            if (!Port(value, out.options.file_port)) return bad("");
        } else if (name == "--web-port") {
            if (!Port(value, out.options.web_port)) return bad("");
        } else if (name == "--data") {
            out.options.data_dir = value;
        } else if (name == "--cert") {
            out.options.cert_file = value;
        } else if (name == "--key") {
            out.options.key_file = value;
        } else if (name == "--file-host-url") {
            out.options.file_host_url = value;
        } else if (name == "--web-host-url") {
            out.options.web_host_url = value;
        } else if (name == "--argon2-passes") {
            if (!Number(value, out.options.argon2.passes)) return bad("");
        } else if (name == "--argon2-memory-kib") {
            if (!Number(value, out.options.argon2.memory_kib)) return bad("");
        } else if (name == "--ready-file") {
            out.ready_file = value;
        } else if (name == "--switch") {
            size_t eq = value.find('=');
            if (eq == std::string::npos || eq == 0) return bad("--switch needs PATH=FAULTS");
            std::string reason;
            std::optional<Fault> fault = ParseFaultList(std::string_view(value).substr(eq + 1), &reason);
            if (!fault) return bad("--switch " + value + ": " + reason);
            out.faults.emplace_back(value.substr(0, eq), *fault);
        } else {
            return bad("unknown option " + name);
        }
    }
    if (!out.help && out.options.database.empty()) {
        error = "--db FILE is required";
        return false;
    }
    return true;
}

} // namespace webservice
