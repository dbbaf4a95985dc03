#include "LoopbackServer.h"

#include <chrono>
#include <gtest/gtest.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

namespace common_test {
namespace {

struct BioDeleter {
    void operator()(BIO* b) const { BIO_free(b); }
};
using Bio = std::unique_ptr<BIO, BioDeleter>;

std::string Drain(BIO* bio) {
    char* data = nullptr;
    long size = BIO_get_mem_data(bio, &data);
    return std::string(data, size > 0 ? size_t(size) : 0);
}

template <typename T, void (*Free)(T*)> struct OpenSslDeleter {
    void operator()(T* p) const { Free(p); }
};

} // namespace

LoopbackServer::LoopbackServer() : m_server(std::make_unique<httplib::Server>()), m_scheme("http") {}

LoopbackServer::LoopbackServer(const std::string& certificatePem, const std::string& keyPem)
    : m_scheme("https") {
    Bio certBio(BIO_new_mem_buf(certificatePem.data(), int(certificatePem.size())));
    Bio keyBio(BIO_new_mem_buf(keyPem.data(), int(keyPem.size())));
    std::unique_ptr<X509, OpenSslDeleter<X509, X509_free>> cert(
        PEM_read_bio_X509(certBio.get(), nullptr, nullptr, nullptr));
    std::unique_ptr<EVP_PKEY, OpenSslDeleter<EVP_PKEY, EVP_PKEY_free>> key(
        PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr));
    EXPECT_TRUE(cert && key) << "the certificate or key cannot be read";
    m_server = std::make_unique<httplib::SSLServer>(cert.get(), key.get());
}

LoopbackServer::~LoopbackServer() {
    if (m_thread.joinable()) {
        m_server->stop();
        m_thread.join();
    }
}

void LoopbackServer::Start() {
    m_server->set_logger([this](const httplib::Request&, const httplib::Response&) { ++m_requests; });
    m_port = m_server->bind_to_any_port("127.0.0.1");
    ASSERT_GT(m_port, 0) << "no loopback port";
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    for (int wait = 0; !m_server->is_running() && wait < 5000; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(m_server->is_running());
}

std::string LoopbackServer::Url(const std::string& path) const {
    return m_scheme + "://127.0.0.1:" + std::to_string(m_port) + path;
}

Certificate MakeSelfSignedCertificate(const std::vector<std::string>& dnsNames,
                                      const std::vector<std::string>& ipAddresses) {
    std::unique_ptr<EVP_PKEY, OpenSslDeleter<EVP_PKEY, EVP_PKEY_free>> key(EVP_EC_gen("P-256"));
    std::unique_ptr<X509, OpenSslDeleter<X509, X509_free>> cert(X509_new());
    EXPECT_TRUE(key && cert);
    if (!key || !cert) return {};
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 4711);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("loopback test"), -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);

    std::string alternatives;
    for (const auto& d : dnsNames)
        alternatives += (alternatives.empty() ? "DNS:" : ",DNS:") + d;
    for (const auto& ip : ipAddresses)
        alternatives += (alternatives.empty() ? "IP:" : ",IP:") + ip;
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
    for (auto [nid, value] : {std::pair<int, std::string>{NID_subject_alt_name, alternatives},
                              {NID_basic_constraints, "critical,CA:TRUE"},
                              {NID_key_usage, "critical,digitalSignature,keyCertSign"}}) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
        EXPECT_NE(ext, nullptr) << value;
        if (ext) {
            X509_add_ext(cert.get(), ext, -1);
            X509_EXTENSION_free(ext);
        }
    }
    EXPECT_GT(X509_sign(cert.get(), key.get(), EVP_sha256()), 0);

    Bio certOut(BIO_new(BIO_s_mem())), keyOut(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509(certOut.get(), cert.get());
    PEM_write_bio_PrivateKey(keyOut.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    return {Drain(certOut.get()), Drain(keyOut.get())};
}

} // namespace common_test
