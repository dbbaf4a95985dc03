// The build's test certificate authority: it may vouch for loopback names only, its key is gone once
// the file host's certificate is signed, and the program trusts it for the loopback hosts of the
// build's host settings only.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <korvane_hosts.h>

#include "HttpSettings.h"

namespace {

namespace fs = std::filesystem;

template <typename T, void (*Free)(T*)> struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using X509Ptr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

const fs::path kTls = WEBSERVICE_TLS_DIR;

X509Ptr ReadCertificate(const fs::path& path) {
    BioPtr in(BIO_new_file(path.c_str(), "r"));
    return X509Ptr(in ? PEM_read_bio_X509(in.get(), nullptr, nullptr, nullptr) : nullptr);
}

KeyPtr ReadPrivateKey(const fs::path& path) {
    BioPtr in(BIO_new_file(path.c_str(), "r"));
    return KeyPtr(in ? PEM_read_bio_PrivateKey(in.get(), nullptr, nullptr, nullptr) : nullptr);
}

// "DNS:<name>" or "IP:<address>/<mask>" of a name or a name-constraint base, as OpenSSL prints them.
std::string Describe(const GENERAL_NAME* name, bool withMask) {
    if (name->type == GEN_DNS)
        return "DNS:" + std::string(reinterpret_cast<const char*>(ASN1_STRING_get0_data(name->d.dNSName)),
                                    ASN1_STRING_length(name->d.dNSName));
    if (name->type != GEN_IPADD) return "other:" + std::to_string(name->type);
    const unsigned char* bytes = ASN1_STRING_get0_data(name->d.iPAddress);
    const int length = ASN1_STRING_length(name->d.iPAddress);
    const int half = withMask ? length / 2 : length;
    auto text = [&](const unsigned char* b) {
        char out[64] = {};
        if (half == 4) std::snprintf(out, sizeof out, "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
        if (half == 16)
            for (int i = 0; i < 16; i += 2)
                std::snprintf(out + strlen(out), sizeof out - strlen(out), "%s%02x%02x", i ? ":" : "", b[i],
                              b[i + 1]);
        return std::string(out);
    };
    return "IP:" + text(bytes) + (withMask ? "/" + text(bytes + half) : "");
}

const char* const kV6Loopback = "0000:0000:0000:0000:0000:0000:0000:0001";
const char* const kV6HostMask = "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff";

bool IsLoopbackHost(std::string host) {
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

TEST(BuildTestCa, MayVouchForLoopbackNamesOnly) {
    X509Ptr ca = ReadCertificate(kTls / "ca.pem");
    ASSERT_TRUE(ca) << "no CA certificate in " << kTls;
    int critical = 0;
    std::unique_ptr<NAME_CONSTRAINTS, Deleter<NAME_CONSTRAINTS, NAME_CONSTRAINTS_free>> constraints(
        static_cast<NAME_CONSTRAINTS*>(X509_get_ext_d2i(ca.get(), NID_name_constraints, &critical, nullptr)));
    ASSERT_TRUE(constraints) << "the CA names no constraints";
    EXPECT_EQ(critical, 1) << "a client that ignores the constraints must refuse the CA";
    EXPECT_LE(sk_GENERAL_SUBTREE_num(constraints->excludedSubtrees), 0) << "nothing to exclude from";
    std::vector<std::string> permitted;
    for (int i = 0; i < sk_GENERAL_SUBTREE_num(constraints->permittedSubtrees); ++i)
        permitted.push_back(
            Describe(sk_GENERAL_SUBTREE_value(constraints->permittedSubtrees, i)->base, true));
    std::vector<std::string> loopback = {"DNS:localhost", "IP:127.0.0.0/255.0.0.0",
                                         std::string("IP:") + kV6Loopback + "/" + kV6HostMask};
    std::sort(permitted.begin(), permitted.end());
    std::sort(loopback.begin(), loopback.end());
    EXPECT_EQ(permitted, loopback);
}

TEST(BuildTestCa, ServerCertificateNamesLoopbackHostsOnly) {
    X509Ptr server = ReadCertificate(kTls / "server.pem");
    ASSERT_TRUE(server) << "no file host certificate in " << kTls;
    std::unique_ptr<GENERAL_NAMES, Deleter<GENERAL_NAMES, GENERAL_NAMES_free>> names(
        static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(server.get(), NID_subject_alt_name, nullptr, nullptr)));
    ASSERT_TRUE(names);
    ASSERT_GT(sk_GENERAL_NAME_num(names.get()), 0);
    for (int i = 0; i < sk_GENERAL_NAME_num(names.get()); ++i) {
        const std::string name = Describe(sk_GENERAL_NAME_value(names.get(), i), false);
        EXPECT_TRUE(name == "DNS:localhost" || name.rfind("IP:127.", 0) == 0 ||
                    name == std::string("IP:") + kV6Loopback)
            << name;
    }
}

// Whoever held the authority's key could issue a certificate for any loopback service: no file the
// build leaves holds it.
TEST(BuildTestCa, ItsKeyIsGoneOnceTheServerCertificateIsSigned) {
    X509Ptr ca = ReadCertificate(kTls / "ca.pem");
    ASSERT_TRUE(ca);
    int keys = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kTls)) {
        if (!entry.is_regular_file()) continue;
        KeyPtr key = ReadPrivateKey(entry.path());
        if (!key) continue;
        ++keys;
        EXPECT_NE(X509_check_private_key(ca.get(), key.get()), 1) << entry.path() << " is the CA's key";
    }
    ERR_clear_error();
    EXPECT_EQ(keys, 1) << "only the file host's own key is kept";
    EXPECT_FALSE(fs::exists(kTls / "ca.key"));
}

TEST(BuildTestCa, IsTrustedForTheLoopbackHostsOfTheHostSettingsOnly) {
    const std::vector<std::string> hosts = common_http::GetExtraCaHosts();
    EXPECT_FALSE(hosts.empty());
    for (const auto& host : hosts)
        EXPECT_TRUE(IsLoopbackHost(host)) << host;
    // The file host of the build is reached through the CA whenever it is on this machine.
    std::string fileHost = KORVANE_FILE_HOST;
    fileHost = fileHost.substr(fileHost.find("://") + 3);
    fileHost = fileHost[0] == '[' ? fileHost.substr(1, fileHost.find(']') - 1)
                                  : fileHost.substr(0, fileHost.find(':'));
    if (IsLoopbackHost(fileHost)) {
        EXPECT_TRUE(common_http::IsExtraCaTrustedFor(fileHost)) << fileHost;
    }
    for (const char* other : {"example.com", "files.example", "10.0.0.1", "", "127.0.0.1.example.com"})
        EXPECT_FALSE(common_http::IsExtraCaTrustedFor(other)) << other;
}

} // namespace
