#pragma once

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace blush::test {

// A key and a self-signed certificate made when the test runs (an EC P-256 key, valid from an
// hour ago for a day), for TLS servers on loopback. Nothing is read from disk or taken from the
// system.
//
//     TestCertificate certificate("Loopback", "IP:127.0.0.1");
//     LoopbackServer server(certificate.Certificate(), certificate.Key());
//     TestCertificate::WritePem(folder / "trusted.pem", {&certificate});
class TestCertificate {
public:
    // `commonName` tells certificates apart (each is its own issuer); `subjectAltNames` are the names it is valid for, in
    // OpenSSL's form ("IP:127.0.0.1", "DNS:localhost,IP:::1").
    TestCertificate(const std::string& commonName, const std::string& subjectAltNames) {
        _key.reset(EVP_EC_gen("P-256"));
        _certificate.reset(X509_new());
        if (!_key || !_certificate)
            throw std::runtime_error("cannot make a test key");
        X509* x509 = _certificate.get();
        bool made = X509_set_version(x509, 2) == 1 &&
                    ASN1_INTEGER_set(X509_get_serialNumber(x509), 1) == 1 &&
                    X509_gmtime_adj(X509_getm_notBefore(x509), -3600) != nullptr &&
                    X509_gmtime_adj(X509_getm_notAfter(x509), 86400) != nullptr &&
                    X509_set_pubkey(x509, _key.get()) == 1;
        X509_NAME* name = X509_get_subject_name(x509);
        made = made &&
               X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                                          reinterpret_cast<const unsigned char*>(commonName.c_str()),
                                          -1, -1, 0) == 1 &&
               X509_set_issuer_name(x509, name) == 1;
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, x509, x509, nullptr, nullptr, 0);
        X509_EXTENSION* names =
            X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, subjectAltNames.c_str());
        made = made && names != nullptr && X509_add_ext(x509, names, -1) == 1;
        X509_EXTENSION_free(names);
        made = made && X509_sign(x509, _key.get(), EVP_sha256()) > 0;
        if (!made)
            throw std::runtime_error("cannot make a test certificate for " + subjectAltNames);
    }

    X509* Certificate() const { return _certificate.get(); }
    EVP_PKEY* Key() const { return _key.get(); }

    // Writes the certificates (not their keys) to `path` as one PEM bundle.
    static void WritePem(const std::filesystem::path& path,
                         const std::vector<const TestCertificate*>& certificates) {
        const std::unique_ptr<BIO, decltype(&BIO_free)> file(BIO_new_file(path.c_str(), "w"),
                                                              &BIO_free);
        bool written = file != nullptr;
        for (const TestCertificate* certificate : certificates) {
            written = written && PEM_write_bio_X509(file.get(), certificate->Certificate()) == 1;
        }
        if (!written)
            throw std::runtime_error("cannot write " + path.string());
    }

private:
    struct KeyDeleter {
        void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
    };
    struct CertificateDeleter {
        void operator()(X509* certificate) const { X509_free(certificate); }
    };
    std::unique_ptr<EVP_PKEY, KeyDeleter> _key;
    std::unique_ptr<X509, CertificateDeleter> _certificate;
};

}  // namespace blush::test
