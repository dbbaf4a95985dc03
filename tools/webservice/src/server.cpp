#include "webservice/server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <set>
#include <thread>
#include <type_traits>

#include "admin.h"
#include "connection.h"
#include "dev_service.h"
#include "digest.h"
#include "envelope.h"
#include "file_host.h"
#include "firmware.h"
#include "password.h"
#include "request_guard.h"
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
// the envelope the clients read, with HTTP 200. Refusals that wrote their own answer keep it.
httplib::Server::HandlerResponse DevErrorPage(const httplib::Request& request, httplib::Response& response) {
    if (response.has_header(kFaultHeader) || !response.body.empty() || request.path.rfind("/dev/", 0) != 0)
        return httplib::Server::HandlerResponse::Unhandled;
    int code = response.status == 413 ? kTooLarge : response.status == 404 ? kUnknownCall : kMalformedBody;
    std::string msg = response.status == 413   ? "the body is too large"
                      : response.status == 415 ? "compressed bodies are not taken"
                                               : "the request could not be read";
    response.status = 200;
    response.set_content(Dump(Envelope(code, msg, nullptr)), "application/json;charset=UTF-8");
    return httplib::Server::HandlerResponse::Handled;
}

// Runs every accepted socket at once on the accepting thread: Connections takes it over there.
class InlineQueue : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> fn) override { fn(); }
    void shutdown() override {}
};

// A listener whose connections run under Connections: bounds on every request's time and size, on the
// connections in total and per peer, and waits that a stop ends at once.
template <class Base> class Listener : public Base {
public:
    template <class... Args>
    explicit Listener(ConnectionLimits limits, Args&&... args) : Base(std::forward<Args>(args)...) {
        this->new_task_queue = [] { return new InlineQueue; };
        this->set_payload_max_length(limits.body_bytes);
        SSL_CTX* ctx = nullptr;
        if constexpr (std::is_base_of_v<httplib::SSLServer, Base>) ctx = this->ssl_context();
        // Range headers never reach the handlers: every file is served whole.
        m_connections = std::make_unique<Connections>(
            limits, ctx, [this](httplib::Stream& stream, bool last, bool& closed) {
                return this->process_request(stream, last, closed, [](httplib::Request& request) {
                    request.ranges.clear();
                });
            });
    }

    // httplib closes a listening socket only in stop(), which acts only once it listens; a start that
    // fails between binding and listening closes the bound socket here.
    void Close() {
        m_connections->Stop();
        if (this->is_running()) {
            this->stop();
            return;
        }
        socket_t sock = this->svr_sock_.exchange(INVALID_SOCKET);
        if (sock != INVALID_SOCKET) close(sock);
    }

    // httplib listens with a backlog of 5: a burst of connections would have its SYNs dropped and
    // retried a second later.
    void WidenBacklog() {
        socket_t sock = this->svr_sock_;
        if (sock != INVALID_SOCKET) ::listen(sock, SOMAXCONN);
    }

private:
    bool process_and_close_socket(socket_t sock) override {
        m_connections->Adopt(sock);
        return true;
    }

    std::unique_ptr<Connections> m_connections;
};

// A request the connection refused before its body was read: too large, or compressed.
bool RefuseUnread(const httplib::Request& request, httplib::Response& response) {
    Refusal refusal = RefusalOfThisRequest();
    if (refusal == Refusal::kNone) return false;
    response.status = refusal == Refusal::kBodyTooLarge ? 413 : 415;
    // On "/dev/" paths DevErrorPage gives the envelope.
    if (request.path.rfind("/dev/", 0) != 0)
        response.set_content(refusal == Refusal::kBodyTooLarge ? "the body is too large"
                                                               : "compressed bodies are not taken",
                             "text/plain");
    return true;
}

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
    std::optional<RequestGuard> guards[3];
    std::string admin_token;

    void Configure(httplib::Server& server, const char* name);
    void Stop();
};

void Server::Impl::Configure(httplib::Server& server, const char* name) {
    // SO_REUSEADDR only: httplib's default SO_REUSEPORT would let a second service share the ports
    // and take part of the requests. No Nagle delay: a reply's body would wait behind its headers.
    server.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    });
    if (options.log) {
        auto log = options.log;
        server.set_logger([log, name](const httplib::Request& request, const httplib::Response& response) {
            // Paths only: bodies and queries may carry what users typed. Escaped, so a path cannot
            // forge a line or reach the terminal.
            log(std::string(name) + " " + request.remote_addr + " " + EscapedForLog(request.method) + " " +
                EscapedForLog(request.path) + " " + std::to_string(response.status));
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
        store.emplace(options.database, options.max_database_bytes);
        firmware.emplace(FirmwareCatalogue::Load(options.data_dir / "firmware.json"));
        manifest = DataManifest::Load(options.data_dir / "manifest.json");
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    passwords.emplace(options.argon2);

    // Bodies up to twice the limit are read whole and refused by the call with an envelope; beyond
    // that the connection stops reading and the envelope is given before the handler runs.
    ConnectionLimits limits;
    limits.request = options.request_deadline;
    limits.per_peer = options.connections_per_peer;
    limits.total = options.max_connections;
    auto with_body = [limits](size_t body_bytes) {
        ConnectionLimits with = limits;
        with.body_bytes = body_bytes;
        return with;
    };
    service = std::make_unique<Listener<httplib::Server>>(with_body(options.max_request_bytes * 2));
    files = std::make_unique<Listener<httplib::SSLServer>>(with_body(64 * 1024), options.cert_file.c_str(),
                                                           options.key_file.c_str());
    web = std::make_unique<Listener<httplib::Server>>(with_body(options.max_crash_report_bytes + (1 << 20)));
    if (!files->is_valid()) {
        error = "cannot load the certificate " + options.cert_file.string() + " and key " +
                options.key_file.string();
        return false;
    }
    Configure(*service, "service");
    Configure(*files, "files");
    Configure(*web, "web");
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
    service->WidenBacklog();
    files->WidenBacklog();
    web->WidenBacklog();
    std::string host = HostInUrl(options.host);
    urls.file_host = options.file_host_url.empty() ? "https://" + host + ":" + std::to_string(ports[1])
                                                   : options.file_host_url;
    urls.web_host = options.web_host_url.empty() ? "http://" + host + ":" + std::to_string(ports[2])
                                                 : options.web_host_url;
    context.emplace(Context{*store, *passwords, *firmware, switches, urls.file_host});

    // Requests are answered under the names the service is configured with, from its own pages only.
    std::set<std::string> names = {"localhost", "127.0.0.1", "::1", NormalHostName(options.host)};
    for (const std::string& name : options.host_names)
        names.insert(NormalHostName(name));
    for (const std::string& url : {urls.file_host, urls.web_host}) {
        std::string origin = OriginOfUrl(url);
        if (!origin.empty()) names.insert(HostOfAuthority(origin.substr(origin.find("://") + 3)));
    }
    // The service's own origins: its three listeners under each name, and the configured URLs.
    const char* schemes[3] = {"http", "https", "http"};
    std::set<std::string> origins = {OriginOfUrl(urls.file_host), OriginOfUrl(urls.web_host)};
    for (int i = 0; i < 3; ++i)
        for (const std::string& name : names)
            origins.insert(OriginOfUrl(std::string(schemes[i]) + "://" + HostInUrl(name) + ":" +
                                       std::to_string(ports[i])));
    for (auto& guard : guards)
        guard.emplace(names, origins);
    for (int i = 0; i < 3; ++i) {
        const RequestGuard& guard = *guards[i];
        servers[i]->set_pre_routing_handler(
            [&guard](const httplib::Request& request, httplib::Response& response) {
                if (!RefuseUnread(request, response) && guard.Admit(request, response))
                    return httplib::Server::HandlerResponse::Unhandled;
                CloseAfterThisRequest(); // its body is left unread
                return httplib::Server::HandlerResponse::Handled;
            });
    }
    admin_token = options.admin_token.empty() ? HexUpper(RandomBytes(24)) : options.admin_token;

    MountDevService(*service, *context, options.max_request_bytes);
    if (options.admin) MountAdmin(*service, switches, admin_token);
    MountFileHost(*files, options.data_dir / "files", manifest, urls, switches);
    MountWebHost(
        *web, options.data_dir / "web", *store, switches,
        {options.max_crash_report_bytes, options.max_crash_reports, options.max_crash_storage_bytes,
         options.crash_report_lifetime});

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
    if (passwords) passwords->Stop();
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

const std::string& Server::admin_token() const {
    return m_impl->admin_token;
}

Switches& Server::switches() {
    return m_impl->switches;
}

} // namespace webservice
