#pragma once

#include <QByteArray>
#include <QSslConfiguration>

// A certificate authority made with openssl for this test process, and a certificate it signed for the
// loopback host (127.0.0.1 and localhost). From the moment it is made, every connection of this process
// trusts it, as a user's system trusts the real authorities; nothing outside the process does.
class TestCertificateAuthority {
public:
    // Made on first use (a second or so of openssl); the same for the whole process.
    static const TestCertificateAuthority &shared();

    // What a loopback server presents: the signed certificate and its private key.
    QSslConfiguration serverConfiguration() const { return m_server; }
    // The same in PEM form, for servers in other processes.
    QByteArray serverCertificatePem() const { return m_certificatePem; }
    QByteArray serverKeyPem() const { return m_keyPem; }

private:
    TestCertificateAuthority();
    QByteArray m_certificatePem;
    QByteArray m_keyPem;
    QSslConfiguration m_server;
};
