/*
 * Makes an EC key and an X.509 certificate signed with that same key, and returns both as PEM
 * text. MakeSelfSignedCert fills in every field and extension first and signs last, since the
 * signature covers them all. The PEM goes to memory BIOs, and detail::BioText copies it out before
 * they are freed.
 */
#pragma once
// A throwaway self-signed certificate made at test time, so no key lives in the tree.
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace testsupport {

struct TestCert {
    std::string certPem;
    std::string keyPem;
};

namespace detail {
inline std::string BioText(BIO* bio) {
    char* data = nullptr;
    long n = BIO_get_mem_data(bio, &data);
    // The BIO owns these bytes and does not end them with a NUL, so they are copied by length.
    return std::string(data, static_cast<size_t>(n));
}
}  // namespace detail

// A P-256 certificate, valid for a day, for the given subjectAltName ("IP:127.0.0.1",
// "DNS:example.test"). It is its own issuer, so trusting it is trusting a private CA.
inline TestCert MakeSelfSignedCert(const std::string& altNames) {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), &X509_free);
    if (!key || !cert) throw std::runtime_error("cannot make a test key");
    X509* x = cert.get();
    unsigned char serial[8];
    RAND_bytes(serial, sizeof serial);
    // Clearing the top bit, for example 0xff to 0x7f, keeps the serial below 2^63, so it stays
    // positive within eight DER bytes.
    serial[0] &= 0x7f;
    std::unique_ptr<BIGNUM, decltype(&BN_free)> bn(BN_bin2bn(serial, sizeof serial, nullptr), &BN_free);
    BN_to_ASN1_INTEGER(bn.get(), X509_get_serialNumber(x));
    // The field counts from zero: 2 means v3, the version that allows extensions.
    X509_set_version(x, 2);
    // Starting an hour back tolerates a peer whose clock runs slightly behind.
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 86400);
    X509_set_pubkey(x, key.get());
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("pr-test"), -1, -1, 0);
    // Copies the name as it is now, so CN must already be in it.
    X509_set_issuer_name(x, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Subject and issuer are both x; "hash" reads the public key from it, so the key must be set
    // earlier.
    X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
    const std::pair<int, std::string> extensions[] = {
        {NID_basic_constraints, "critical,CA:TRUE"},
        {NID_key_usage, "critical,digitalSignature,keyCertSign"},
        {NID_subject_key_identifier, "hash"},
        {NID_subject_alt_name, altNames},
    };
    for (auto& [nid, value] : extensions) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
        if (!ext) throw std::runtime_error("bad certificate extension " + value);
        // Adds a copy, so ext is still ours to free.
        X509_add_ext(x, ext, -1);
        X509_EXTENSION_free(ext);
    }
    if (X509_sign(x, key.get(), EVP_sha256()) == 0) throw std::runtime_error("cannot sign the test certificate");

    TestCert out;
    std::unique_ptr<BIO, decltype(&BIO_free)> certBio(BIO_new(BIO_s_mem()), &BIO_free);
    std::unique_ptr<BIO, decltype(&BIO_free)> keyBio(BIO_new(BIO_s_mem()), &BIO_free);
    PEM_write_bio_X509(certBio.get(), x);
    PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    out.certPem = detail::BioText(certBio.get());
    out.keyPem = detail::BioText(keyBio.get());
    return out;
}

}  // namespace testsupport
