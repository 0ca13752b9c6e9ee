#include "support/TestCertificateAuthority.h"

#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QTemporaryDir>

namespace {

void runOpenssl(const QString &folder, const QStringList &arguments)
{
    QProcess openssl;
    openssl.setWorkingDirectory(folder);
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"), arguments);
    if (!openssl.waitForFinished(120'000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0)
        qFatal("TestCertificateAuthority: openssl %s failed: %s", qPrintable(arguments.join(' ')),
               openssl.readAll().constData());
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("TestCertificateAuthority: cannot read %s", qPrintable(path));
    return file.readAll();
}

} // namespace

const TestCertificateAuthority &TestCertificateAuthority::shared()
{
    static const TestCertificateAuthority authority;
    return authority;
}

TestCertificateAuthority::TestCertificateAuthority()
{
    // The files live only while they are made; what the tests need is kept in memory.
    QTemporaryDir folder;
    const QStringList newKey = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    runOpenssl(folder.path(), QStringList{"req", "-x509"} + newKey
                                  + QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj",
                                                "/CN=Ovri Test Authority", "-addext", "basicConstraints=critical,CA:TRUE",
                                                "-addext", "keyUsage=critical,keyCertSign,cRLSign"});
    runOpenssl(folder.path(),
               QStringList{"req"} + newKey + QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1"});
    QFile extensions(folder.filePath("server.ext"));
    if (!extensions.open(QIODevice::WriteOnly))
        qFatal("TestCertificateAuthority: cannot write %s", qPrintable(extensions.fileName()));
    extensions.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n");
    extensions.close();
    runOpenssl(folder.path(), {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                               "-out", "server.pem", "-days", "2", "-extfile", "server.ext"});
    m_certificatePem = contents(folder.filePath("server.pem"));
    m_keyPem = contents(folder.filePath("server.key"));

    QSslConfiguration trusted = QSslConfiguration::defaultConfiguration();
    trusted.addCaCertificates(QSslCertificate::fromData(contents(folder.filePath("ca.pem"))));
    QSslConfiguration::setDefaultConfiguration(trusted);

    m_server = trusted;
    m_server.setLocalCertificate(QSslCertificate(m_certificatePem));
    const QSslKey key(m_keyPem, QSsl::Ec);
    if (key.isNull())
        qFatal("TestCertificateAuthority: the TLS backend cannot read the server's key");
    m_server.setPrivateKey(key);
    m_server.setPeerVerifyMode(QSslSocket::VerifyNone);
}
