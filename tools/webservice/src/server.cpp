#include "webservice/server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

#include "admin.h"
#include "dev_service.h"
#include "envelope.h"
#include "file_host.h"
#include "firmware.h"
#include "password.h"
#include "store.h"
#include "web_host.h"

namespace webservice {

namespace {

std::string HostInUrl(const std::string& host) {
    in6_addr v6{};
    return inet_pton(AF_INET6, host.c_str(), &v6) == 1 ? "[" + host + "]" : host;
}

bool IsLoopbackHost(const std::string& host) {
    return host == "localhost" || IsLoopbackAddress(host);
}

// httplib's own refusals (a body over its limit, a broken multipart form) on "/dev/" paths still get
// the envelope the clients read, with HTTP 200.
httplib::Server::HandlerResponse DevErrorPage(const httplib::Request& request, httplib::Response& response) {
    if (response.has_header(kFaultHeader) || request.path.rfind("/dev/", 0) != 0)
        return httplib::Server::HandlerResponse::Unhandled;
    int code = response.status == 413 ? kTooLarge : response.status == 404 ? kUnknownCall : kMalformedBody;
    std::string msg = response.status == 413 ? "the body is too large" : "the request could not be read";
    response.status = 200;
    response.set_content(Dump(Envelope(code, msg, nullptr)), "application/json;charset=UTF-8");
    return httplib::Server::HandlerResponse::Handled;
}

// httplib closes a listening socket only in stop(), which acts only once it listens; a start that fails
// between binding and listening closes the bound socket here.
template <class Base> class Listener : public Base {
public:
    using Base::Base;
    void Close() {
        if (this->is_running()) {
            this->stop();
            return;
        }
        socket_t sock = this->svr_sock_.exchange(INVALID_SOCKET);
        if (sock != INVALID_SOCKET) close(sock);
    }
};

} // namespace

struct Server::Impl {
    Options options;
    Switches switches;
    std::optional<Store> store;
    std::optional<PasswordHasher> passwords;
    std::optional<FirmwareCatalogue> firmware;
    DataManifest manifest;
    std::optional<Context> context;
    std::unique_ptr<Listener<httplib::Server>> service;
    std::unique_ptr<Listener<httplib::SSLServer>> files;
    std::unique_ptr<Listener<httplib::Server>> web;
    std::vector<std::thread> threads;
    int ports[3] = {0, 0, 0};
    HostUrls urls;

    bool Start(std::string& error);
    void Configure(httplib::Server& server, const char* name, size_t max_body);
    void Stop();
};

void Server::Impl::Configure(httplib::Server& server, const char* name, size_t max_body) {
    server.set_payload_max_length(max_body);
    // SO_REUSEADDR only: httplib's default SO_REUSEPORT would let a second service share the ports
    // and take part of the requests.
    server.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    server.set_keep_alive_timeout(2);
    server.set_read_timeout(10);
    server.set_write_timeout(10);
    if (options.log) {
        auto log = options.log;
        server.set_logger([log, name](const httplib::Request& request, const httplib::Response& response) {
            // Paths only: bodies and queries may carry what users typed.
            log(std::string(name) + " " + request.remote_addr + " " + request.method + " " + request.path +
                " " + std::to_string(response.status));
        });
    }
    server.set_exception_handler(
        [](const httplib::Request& request, httplib::Response& response, std::exception_ptr) {
            response.status = request.path.rfind("/dev/", 0) == 0 ? 200 : 500;
            if (response.status == 200)
                response.set_content(Dump(Envelope(kInternal, "internal failure", nullptr)),
                                     "application/json;charset=UTF-8");
            else
                response.set_content("Internal Server Error", "text/plain");
        });
}

bool Server::Impl::Start(std::string& error) {
    if (!IsLoopbackHost(options.host)) {
        error = "the service listens on loopback addresses only, not '" + options.host + "'";
        return false;
    }
    if (options.database.empty()) {
        error = "no database file given";
        return false;
    }
    if (options.argon2.passes < Argon2Cost().passes || options.argon2.memory_kib < Argon2Cost().memory_kib ||
        options.argon2.lanes < 1) {
        error = "argon2id cost below 3 passes over 64 MiB";
        return false;
    }
    try {
        store.emplace(options.database);
        firmware.emplace(FirmwareCatalogue::Load(options.data_dir / "firmware.json"));
        manifest = DataManifest::Load(options.data_dir / "manifest.json");
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    passwords.emplace(options.argon2);

    service = std::make_unique<Listener<httplib::Server>>();
    files =
        std::make_unique<Listener<httplib::SSLServer>>(options.cert_file.c_str(), options.key_file.c_str());
    web = std::make_unique<Listener<httplib::Server>>();
    if (!files->is_valid()) {
        error = "cannot load the certificate " + options.cert_file.string() + " and key " +
                options.key_file.string();
        return false;
    }
    // Bodies up to twice the limit are read whole and refused by the call with an envelope; beyond
    // that httplib stops reading and DevErrorPage gives the envelope.
    Configure(*service, "service", options.max_request_bytes * 2);
    Configure(*files, "files", 64 * 1024);
    Configure(*web, "web", options.max_crash_report_bytes + (1 << 20));
    service->set_error_handler(httplib::Server::HandlerWithResponse(DevErrorPage));

    httplib::Server* servers[3] = {service.get(), files.get(), web.get()};
    int wanted[3] = {options.service_port, options.file_port, options.web_port};
    for (int i = 0; i < 3; ++i) {
        ports[i] = wanted[i] == 0 ? servers[i]->bind_to_any_port(options.host)
                                  : (servers[i]->bind_to_port(options.host, wanted[i]) ? wanted[i] : -1);
        if (ports[i] <= 0) {
            error = "cannot listen on " + options.host + ":" + std::to_string(wanted[i]);
            return false;
        }
    }
    std::string host = HostInUrl(options.host);
    urls.file_host = options.file_host_url.empty() ? "https://" + host + ":" + std::to_string(ports[1])
                                                   : options.file_host_url;
    urls.web_host = options.web_host_url.empty() ? "http://" + host + ":" + std::to_string(ports[2])
                                                 : options.web_host_url;
    context.emplace(Context{*store, *passwords, *firmware, switches, urls.file_host});

    MountDevService(*service, *context, options.max_request_bytes);
    if (options.admin) MountAdmin(*service, switches);
    MountFileHost(*files, options.data_dir / "files", manifest, urls, switches);
    MountWebHost(*web, options.data_dir / "web", *store, switches, options.max_crash_report_bytes);

    for (httplib::Server* server : servers)
        threads.emplace_back([server] { server->listen_after_bind(); });
    for (httplib::Server* server : servers) {
        for (int wait = 0; !server->is_running() && wait < 5000; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!server->is_running()) {
            error = "a listener did not start";
            return false;
        }
    }
    return true;
}

void Server::Impl::Stop() {
    switches.Interrupt();
    if (service) service->Close();
    if (files) files->Close();
    if (web) web->Close();
    for (std::thread& thread : threads)
        thread.join();
    threads.clear();
}

Server::Server(Options options) : m_impl(std::make_unique<Impl>()) {
    m_impl->options = std::move(options);
}

Server::~Server() {
    Stop();
}

bool Server::Start(std::string* error) {
    if (m_impl->service) {
        if (error) *error = "the service was started before";
        return false;
    }
    std::string reason;
    if (m_impl->Start(reason)) return true;
    Stop();
    if (error) *error = reason;
    return false;
}

void Server::Stop() {
    m_impl->Stop();
}

int Server::service_port() const {
    return m_impl->ports[0];
}
int Server::file_port() const {
    return m_impl->ports[1];
}
int Server::web_port() const {
    return m_impl->ports[2];
}

std::string Server::service_url() const {
    return "http://" + HostInUrl(m_impl->options.host) + ":" + std::to_string(m_impl->ports[0]) + "/dev/";
}
std::string Server::file_host_url() const {
    return m_impl->urls.file_host;
}
std::string Server::web_host_url() const {
    return m_impl->urls.web_host;
}

Switches& Server::switches() {
    return m_impl->switches;
}

} // namespace webservice
