#pragma once

#include <QSslConfiguration>

// The tests' own certificate authority, trusted by nothing else, and the certificate it gave the
// name index.torvane.invalid and the address 127.0.0.1 (valid from 2000 to 2100).

// TLS settings of a server that holds that certificate and its key.
QSslConfiguration testServerTls();

// The tests' authority's certificate, as a PEM file holds it.
QByteArray testAuthorityPem();

// Makes the sockets this process creates from now on trust the tests' authority too.
void trustTestAuthority();
