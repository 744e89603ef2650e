#include "real_servers.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>

#include <unistd.h>

namespace {

constexpr int attempts = 5;
constexpr int startTimeoutMs = 30000;
constexpr int stopTimeoutMs = 15000;
const QString apacheModules = QStringLiteral("/usr/lib/apache2/modules");

// Apache and nginx live in sbin folders, which a plain user's PATH may lack.
QString findProgram(const QString& name) {
    const QString inPath = QStandardPaths::findExecutable(name);
    if (!inPath.isEmpty()) {
        return inPath;
    }
    return QStandardPaths::findExecutable(
        name,
        {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin"), QStringLiteral("/sbin")});
}

quint16 freePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) {
        return 0;
    }
    return probe.serverPort();
}

bool portAnswers(quint16 port) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(200);
}

bool writeFile(const QString& path, const QString& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(text.toUtf8()) == text.toUtf8().size();
}

QString apacheConfiguration(const QString& folder, const QString& root, quint16 port) {
    // A root Apache drops to this user for its workers; as any other user it stays itself.
    const QString user =
        ::geteuid() == 0 ? QStringLiteral("User nobody\nGroup nogroup\n") : QString();
    QString modules;
    for (const char* module : {"mpm_event", "authz_core", "dir", "autoindex", "mime"}) {
        const QString name = QString::fromLatin1(module);
        modules +=
            QStringLiteral("LoadModule %1_module \"%2/mod_%1.so\"\n").arg(name, apacheModules);
    }
    return QStringLiteral("ServerRoot \"%1\"\n"
                          "Listen 127.0.0.1:%2\n"
                          "ServerName 127.0.0.1\n"
                          "PidFile \"%1/httpd.pid\"\n"
                          "ErrorLog \"%1/error.log\"\n"
                          "LogLevel warn\n"
                          "Mutex \"file:%1\" default\n"
                          "DefaultRuntimeDir \"%1\"\n")
               .arg(folder, QString::number(port)) +
           user + modules +
           QStringLiteral("TypesConfig /etc/mime.types\n"
                          "DocumentRoot \"%1\"\n"
                          "<Directory \"%1\">\n"
                          "    Options +Indexes\n"
                          "    AllowOverride None\n"
                          "    Require all granted\n"
                          "</Directory>\n"
                          // As Debian's stock autoindex.conf sets it: sort links, table layout,
                          // "Parent Directory" links in sub-folders.
                          "IndexOptions FancyIndexing HTMLTable VersionSort NameWidth=* "
                          "DescriptionWidth=* Charset=UTF-8\n")
               .arg(root);
}

// The listen line, and the certificate lines when the server speaks TLS.
QString nginxListening(quint16 port, const QString& certificateFile, const QString& keyFile) {
    if (certificateFile.isEmpty()) {
        return QStringLiteral("        listen 127.0.0.1:%1;\n").arg(port);
    }
    return QStringLiteral("        listen 127.0.0.1:%1 ssl;\n"
                          "        ssl_certificate \"%2\";\n"
                          "        ssl_certificate_key \"%3\";\n")
        .arg(QString::number(port), certificateFile, keyFile);
}

// The folder's listings, or every request passed on to an upstream server, unbuffered, with
// answers compressed on the fly whenever the client accepts it.
QString nginxLocation(const QString& upstreamLink) {
    if (upstreamLink.isEmpty()) {
        return QStringLiteral("        location / { autoindex on; }\n");
    }
    return QStringLiteral("        location / {\n"
                          "            proxy_pass %1;\n"
                          "            proxy_http_version 1.1;\n"
                          "            proxy_buffering off;\n"
                          "            gzip on;\n"
                          "            gzip_proxied any;\n"
                          "            gzip_min_length 1;\n"
                          "            gzip_types *;\n"
                          "        }\n")
        .arg(upstreamLink);
}

QString nginxConfiguration(const QString& folder, const QString& root, const QString& listening,
                           const QString& location) {
    return QStringLiteral("worker_processes 1;\n"
                          "pid \"%1/nginx.pid\";\n"
                          "error_log \"%1/error.log\" warn;\n"
                          "events { worker_connections 64; }\n"
                          "http {\n"
                          "    include /etc/nginx/mime.types;\n"
                          "    default_type application/octet-stream;\n"
                          "    access_log off;\n"
                          "    client_body_temp_path \"%1/client_body\";\n"
                          "    proxy_temp_path \"%1/proxy\";\n"
                          "    fastcgi_temp_path \"%1/fastcgi\";\n"
                          "    uwsgi_temp_path \"%1/uwsgi\";\n"
                          "    scgi_temp_path \"%1/scgi\";\n"
                          "    server {\n"
                          "%3"
                          "        server_name 127.0.0.1;\n"
                          "        root \"%2\";\n"
                          "%4"
                          "    }\n"
                          "}\n")
        .arg(folder, root, listening, location);
}

} // namespace

RealServer::RealServer(Kind kind, QString documentRoot)
    : m_kind(kind)
    , m_documentRoot(std::move(documentRoot)) {
    // Workers that run as "nobody" reach the temporary paths kept here.
    QFile::setPermissions(m_folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ReadGroup | QFile::ExeGroup |
                                               QFile::ReadOther | QFile::ExeOther);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(m_folder.filePath(QStringLiteral("output.log")));
}

RealServer::~RealServer() {
    stop();
}

QString RealServer::kindName(Kind kind) {
    switch (kind) {
    case Kind::Apache:
        return QStringLiteral("Apache");
    case Kind::Nginx:
        return QStringLiteral("nginx");
    case Kind::Python:
        return QStringLiteral("Python http.server");
    }
    return {};
}

void RealServer::useTls(QString certificateFile, QString keyFile) {
    m_certificateFile = std::move(certificateFile);
    m_keyFile = std::move(keyFile);
}

void RealServer::proxyTo(QString upstreamLink) {
    m_upstreamLink = std::move(upstreamLink);
}

QString RealServer::baseLink() const {
    const QString scheme =
        m_certificateFile.isEmpty() ? QStringLiteral("http") : QStringLiteral("https");
    return QStringLiteral("%1://127.0.0.1:%2/").arg(scheme).arg(m_port);
}

bool RealServer::start() {
    if (!m_folder.isValid()) {
        m_error = QStringLiteral("no temporary folder: ") + m_folder.errorString();
        return false;
    }
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const quint16 port = freePort();
        if (port != 0 && startOn(port)) {
            m_port = port;
            return true;
        }
        stop();
    }
    return false;
}

bool RealServer::startOn(quint16 port) {
    if (!writeConfiguration(port)) {
        return false;
    }
    const QString folder = m_folder.path();
    QString program;
    QStringList arguments;
    switch (m_kind) {
    case Kind::Apache:
        program = findProgram(QStringLiteral("apache2"));
        arguments = {QStringLiteral("-f"), m_folder.filePath(QStringLiteral("httpd.conf")),
                     QStringLiteral("-DFOREGROUND")};
        break;
    case Kind::Nginx:
        program = findProgram(QStringLiteral("nginx"));
        arguments = {QStringLiteral("-p"), folder + u'/',
                     QStringLiteral("-e"), m_folder.filePath(QStringLiteral("error.log")),
                     QStringLiteral("-c"), m_folder.filePath(QStringLiteral("nginx.conf")),
                     QStringLiteral("-g"), QStringLiteral("daemon off;")};
        break;
    case Kind::Python:
        program = findProgram(QStringLiteral("python3"));
        arguments = {QStringLiteral("-m"),
                     QStringLiteral("http.server"),
                     QString::number(port),
                     QStringLiteral("--bind"),
                     QStringLiteral("127.0.0.1"),
                     QStringLiteral("--directory"),
                     m_documentRoot};
        break;
    }
    if (program.isEmpty()) {
        m_error = kindName(m_kind) + QStringLiteral(" is not installed (see scripts/setup)");
        return false;
    }
    m_process.start(program, arguments);
    if (!m_process.waitForStarted()) {
        m_error = QStringLiteral("%1 did not start: %2").arg(program, m_process.errorString());
        return false;
    }
    const QDeadlineTimer deadline(startTimeoutMs);
    while (!deadline.hasExpired()) {
        // Waiting on the process is also what lets QProcess notice that it exited.
        if (m_process.waitForFinished(50)) {
            m_error = QStringLiteral("%1 exited with code %2 on port %3:\n%4")
                          .arg(kindName(m_kind))
                          .arg(m_process.exitCode())
                          .arg(port)
                          .arg(outputTail());
            return false;
        }
        if (portAnswers(port)) {
            return true;
        }
    }
    m_error = QStringLiteral("%1 does not answer on port %2:\n%3")
                  .arg(kindName(m_kind))
                  .arg(port)
                  .arg(outputTail());
    return false;
}

bool RealServer::writeConfiguration(quint16 port) {
    const QString folder = m_folder.path();
    bool written = true;
    switch (m_kind) {
    case Kind::Apache:
        written = writeFile(m_folder.filePath(QStringLiteral("httpd.conf")),
                            apacheConfiguration(folder, m_documentRoot, port));
        break;
    case Kind::Nginx:
        written = writeFile(m_folder.filePath(QStringLiteral("nginx.conf")),
                            nginxConfiguration(folder, m_documentRoot,
                                               nginxListening(port, m_certificateFile, m_keyFile),
                                               nginxLocation(m_upstreamLink)));
        break;
    case Kind::Python:
        break;
    }
    if (!written) {
        m_error = QStringLiteral("cannot write the configuration into ") + folder;
    }
    return written;
}

void RealServer::stop() {
    if (m_process.state() == QProcess::NotRunning) {
        return;
    }
    m_process.terminate();
    if (!m_process.waitForFinished(stopTimeoutMs)) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

QString RealServer::outputTail() const {
    QString tail;
    for (const char* name : {"output.log", "error.log"}) {
        QFile file(m_folder.filePath(QString::fromLatin1(name)));
        if (file.open(QIODevice::ReadOnly)) {
            tail += QString::fromUtf8(file.readAll().right(2000));
        }
    }
    return tail;
}
