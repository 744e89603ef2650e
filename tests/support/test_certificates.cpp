#include "test_certificates.h"

#include <QSslCertificate>
#include <QSslKey>

namespace {

// Made with openssl (P-256 keys): a self-signed authority, and a server certificate it signed
// for DNS:index.torvane.invalid and IP:127.0.0.1.
constexpr char authorityPem[] = "-----BEGIN CERTIFICATE-----\n"
                                "MIIBdTCCARugAwIBAgIBATAKBggqhkjOPQQDAjAhMR8wHQYDVQQDDBZUb3J2YW5l\n"
                                "IHRlc3QgYXV0aG9yaXR5MCAXDTAwMDEwMTAwMDAwMFoYDzIxMDAwMTAxMDAwMDAw\n"
                                "WjAhMR8wHQYDVQQDDBZUb3J2YW5lIHRlc3QgYXV0aG9yaXR5MFkwEwYHKoZIzj0C\n"
                                "AQYIKoZIzj0DAQcDQgAEtIZ3yhkT8Ae8Y0z/syxef/FNZY93xlfbIpxyrk7ZQv0S\n"
                                "/KdMdCccNx3hLlWa/0GJNU4D4Y3OqUp77Qq5qKXbtqNCMEAwDwYDVR0TAQH/BAUw\n"
                                "AwEB/zAOBgNVHQ8BAf8EBAMCAQYwHQYDVR0OBBYEFCgYJGfgyO9Xpa43tJy5JC+w\n"
                                "r0suMAoGCCqGSM49BAMCA0gAMEUCIGsVzg1j3g3jlM9/m7oeU2PYlcwCN6/XTIaI\n"
                                "oc28vO2DAiEA7YhvPAmXZ7GZCX/Y3Jv6A6eMNgl9iwPfIftWvY5Gh+Q=\n"
                                "-----END CERTIFICATE-----\n";

constexpr char serverPem[] = "-----BEGIN CERTIFICATE-----\n"
                             "MIIBzjCCAXSgAwIBAgIBAjAKBggqhkjOPQQDAjAhMR8wHQYDVQQDDBZUb3J2YW5l\n"
                             "IHRlc3QgYXV0aG9yaXR5MCAXDTAwMDEwMTAwMDAwMFoYDzIxMDAwMTAxMDAwMDAw\n"
                             "WjAgMR4wHAYDVQQDDBVpbmRleC50b3J2YW5lLmludmFsaWQwWTATBgcqhkjOPQIB\n"
                             "BggqhkjOPQMBBwNCAAQKa88fiHTVlrSe+2OrlWQ3HOShtbrgrZM94dtQlkDb3PmT\n"
                             "EYjJClCu4o0Hwz8isQ0qpR+L9aKfwzrk0T/rH5sWo4GbMIGYMAkGA1UdEwQCMAAw\n"
                             "DgYDVR0PAQH/BAQDAgeAMBMGA1UdJQQMMAoGCCsGAQUFBwMBMCYGA1UdEQQfMB2C\n"
                             "FWluZGV4LnRvcnZhbmUuaW52YWxpZIcEfwAAATAfBgNVHSMEGDAWgBQoGCRn4Mjv\n"
                             "V6WuN7ScuSQvsK9LLjAdBgNVHQ4EFgQUqU0ox5mmnZowqwGD5l0bKeVRy84wCgYI\n"
                             "KoZIzj0EAwIDSAAwRQIhALNMxozbYjWnlkA2ZGhHrDUvM9IOYdMeZzt5B4sG8Q8W\n"
                             "AiAIcxknZIkdVqcEK0dZ74ibgMOcOlq4G0tjgWUm608TBQ==\n"
                             "-----END CERTIFICATE-----\n";

constexpr char serverKeyPem[] = "-----BEGIN PRIVATE KEY-----\n"
                                "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQg6ZOpxnOnXb50KoO5\n"
                                "zhTCQpah0goJDLToXNY53M4T072hRANCAAQKa88fiHTVlrSe+2OrlWQ3HOShtbrg\n"
                                "rZM94dtQlkDb3PmTEYjJClCu4o0Hwz8isQ0qpR+L9aKfwzrk0T/rH5sW\n"
                                "-----END PRIVATE KEY-----\n";

} // namespace

QSslConfiguration testServerTls() {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(QByteArray(serverPem)));
    tls.setPrivateKey(QSslKey(QByteArray(serverKeyPem), QSsl::Ec));
    return tls;
}

QByteArray testAuthorityPem() {
    return authorityPem;
}

void trustTestAuthority() {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificate(QSslCertificate(QByteArray(authorityPem)));
    QSslConfiguration::setDefaultConfiguration(tls);
}
