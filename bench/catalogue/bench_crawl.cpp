// A whole `torvane-cli catalogue --json` against the floor and two references, on three listing
// trees served by nginx on 127.0.0.1:
// - small pages: 1,000 folders of three setups each;
// - the large tree: 1,110 folders of 18 setups each (about 20,000 files);
// - a wide root: 5,000 setups at the root of the index and a packs file of 1,000 software.
// The references are rclone listing the same tree one page at a time
// (`rclone lsf -R --checkers 1 --http-no-head`) and with its default eight listings in flight.
// Each tree is served directly, then through a proxy that holds every request 10 ms (a file
// server at another site). The floor is bare_page_loop, which fetches the same listing pages one
// after another with Torvane's HTTP client and parses nothing; through the proxy, it is the
// pages times the round trip divided by the requests Torvane keeps in flight. All are whole
// processes, timed from start to exit; each one's processor time per page, in user space and in
// the kernel, is printed beside. The trees are served over http, then over https, as a real index
// is, when the benchmark may mount a certificate it trusts (as root).
//
//   build/bench/catalogue/bench_crawl [runs]

#include "delaying_proxy.h"
#include "real_servers.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <vector>

namespace {

// A tree written on disk, and the relative address of each of its listing pages ("" is the root).
struct Tree {
    QString root;
    QStringList pages;
    int files = 0;
};

class TreeWriter {
public:
    explicit TreeWriter(Tree& tree)
        : m_tree(tree) {}

    // A folder (relative, ending with "/"; "" for the root) holding `setups` setup files.
    bool folder(const QString& path, int setups) {
        const QString absolute = m_tree.root + u'/' + path;
        if (!QDir().mkpath(absolute)) {
            return false;
        }
        m_tree.pages.append(path);
        for (int i = 0; i < setups; ++i) {
            QFile file(absolute +
                       QStringLiteral("Setup_App%1_1.%2.exe").arg(m_tree.files++).arg(i));
            if (!file.open(QIODevice::WriteOnly)) {
                return false;
            }
        }
        return true;
    }

    // A packs file of `software` software, App0, App1...
    bool packsFile(int software = 2) {
        if (!folder(QStringLiteral("Resources/"), 0)) {
            return false;
        }
        QByteArray rows = "Software;Base;Dev\n";
        for (int i = 0; i < software; ++i) {
            rows += "App" + QByteArray::number(i) + (i % 2 ? ";x\n" : ";;x\n");
        }
        QFile packs(m_tree.root + QStringLiteral("/Resources/packs.csv"));
        return packs.open(QIODevice::WriteOnly) && packs.write(rows) == rows.size();
    }

private:
    Tree& m_tree;
};

bool writeSmallPages(Tree& tree) {
    TreeWriter writer(tree);
    if (!writer.folder(QString(), 0) || !writer.packsFile()) {
        return false;
    }
    for (int a = 0; a < 10; ++a) {
        const QString first = QStringLiteral("Folder%1/").arg(a);
        if (!writer.folder(first, 3)) {
            return false;
        }
        for (int b = 0; b < 99; ++b) {
            if (!writer.folder(first + QStringLiteral("Sub%1/").arg(b), 3)) {
                return false;
            }
        }
    }
    return true;
}

bool writeLargeTree(Tree& tree) {
    constexpr int fanOut = 10;
    constexpr int setups = 18;
    TreeWriter writer(tree);
    if (!writer.folder(QString(), 0) || !writer.packsFile()) {
        return false;
    }
    for (int a = 0; a < fanOut; ++a) {
        const QString first = QStringLiteral("Folder%1/").arg(a);
        if (!writer.folder(first, setups)) {
            return false;
        }
        for (int b = 0; b < fanOut; ++b) {
            const QString second = first + QStringLiteral("Sub%1/").arg(b);
            if (!writer.folder(second, setups)) {
                return false;
            }
            for (int c = 0; c < fanOut; ++c) {
                if (!writer.folder(second + QStringLiteral("Leaf%1/").arg(c), setups)) {
                    return false;
                }
            }
        }
    }
    return true;
}

// 1,000 software of five versions each at the root, all in the packs file.
bool writeWideRoot(Tree& tree) {
    TreeWriter writer(tree);
    if (!writer.folder(QString(), 0) || !writer.packsFile(1000)) {
        return false;
    }
    for (int version = 0; version < 5; ++version) {
        for (int i = 0; i < 1000; ++i) {
            QFile file(tree.root + QStringLiteral("/Setup_App%1_%2.0.exe").arg(i).arg(version));
            if (!file.open(QIODevice::WriteOnly)) {
                return false;
            }
            ++tree.files;
        }
    }
    return true;
}

// One run of a command: its wall-clock time and the processor time it took, in user space and in
// the kernel.
struct Run {
    double seconds = -1;
    double user = 0;
    double system = 0;
};

double secondsOf(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// A failed run has negative seconds. Processor times are those the kernel counts for the waited-for
// children, read before and after.
Run timeRun(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    rusage before{};
    getrusage(RUSAGE_CHILDREN, &before);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(600'000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return {};
    }
    Run run;
    run.seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    rusage after{};
    getrusage(RUSAGE_CHILDREN, &after);
    run.user = secondsOf(after.ru_utime) - secondsOf(before.ru_utime);
    run.system = secondsOf(after.ru_stime) - secondsOf(before.ru_stime);
    return run;
}

// What torvane-cli keeps in flight (CrawlSettings).
constexpr int pagesInFlight = 8;

struct Command {
    const char* label;
    QString program;
    QStringList arguments;
    std::vector<Run> runs;

    std::vector<double> of(double Run::*field) const {
        std::vector<double> values;
        for (const Run& run : runs) {
            values.push_back(run.*field);
        }
        return values;
    }
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs the commands in turn, `runs` rounds, so that a disturbance of the machine falls on all.
bool measure(std::vector<Command>& commands, int runs) {
    for (int i = 0; i < runs; ++i) {
        for (Command& command : commands) {
            const Run run = timeRun(command.program, command.arguments);
            if (run.seconds < 0) {
                std::fprintf(stderr, "%s failed\n", command.label);
                return false;
            }
            command.runs.push_back(run);
        }
    }
    return true;
}

// A certificate and key for 127.0.0.1.
struct Tls {
    QString certificate;
    QString key;
};

// Runs openssl with `arguments` in `folder`; its standard output, or nothing when it failed.
std::optional<QByteArray> openssl(const QString& folder, const QStringList& arguments) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral("openssl"), arguments);
    if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

// Makes a certificate for 127.0.0.1 in `folder` that this process and the programs it starts
// trust, and nothing else does: a folder holding it alone is mounted over the system's
// certificate folder in a mount namespace of this process's own, so the machine's trust is left
// as it is. Needs root. Returns why it could not, or nothing.
std::optional<QString> trustLocalCertificate(const QString& folder, Tls& tls) {
    tls = {folder + QStringLiteral("/cert.pem"), folder + QStringLiteral("/key.pem")};
    if (!openssl(folder,
                 {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                  QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                  tls.key, QStringLiteral("-out"), tls.certificate, QStringLiteral("-days"),
                  QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                  QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")})) {
        return QStringLiteral("openssl cannot make a certificate");
    }
    // OpenSSL finds a trusted certificate in a folder by the hash of its subject.
    const std::optional<QByteArray> hash =
        openssl(folder, {QStringLiteral("x509"), QStringLiteral("-hash"), QStringLiteral("-noout"),
                         QStringLiteral("-in"), tls.certificate});
    const QString certificates = folder + QStringLiteral("/certs");
    if (!hash || !QDir().mkpath(certificates) ||
        !QFile::copy(tls.certificate, certificates + u'/' + QString::fromLatin1(hash->trimmed()) +
                                          QStringLiteral(".0"))) {
        return QStringLiteral("cannot write the trusted certificate");
    }
    const QByteArray target = QFile::encodeName(certificates);
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount(target.constData(), "/etc/ssl/certs", nullptr, MS_BIND, nullptr) != 0) {
        return QStringLiteral("cannot mount the certificate in a namespace of its own (%1)")
            .arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    return std::nullopt;
}

// Runs the commands against the tree at `link`, and prints their figures. `delay`: the round trip
// the link adds to each request; `floor` gives the floor's time then.
bool benchLink(const Tree& tree, const QString& title, const QString& link, const QString& pages,
               const Tls* tls, int delayMs, int runs) {
    const QStringList rcloneArguments{QStringLiteral("lsf"),
                                      QStringLiteral("-R"),
                                      QStringLiteral("--http-no-head"),
                                      QStringLiteral("--config"),
                                      QStringLiteral("/dev/null"),
                                      QStringLiteral("--http-url"),
                                      link,
                                      QStringLiteral(":http:")};
    const QStringList trust =
        tls ? QStringList{QStringLiteral("--ca-cert"), tls->certificate} : QStringList{};
    std::vector<Command> commands{
        {"torvane-cli catalogue --json",
         QStringLiteral(TORVANE_CLI),
         {QStringLiteral("catalogue"), QStringLiteral("--json"), QStringLiteral("--index-link"),
          link},
         {}},
        {"rclone lsf -R --checkers 1",
         QStringLiteral("rclone"),
         rcloneArguments + trust + QStringList{QStringLiteral("--checkers"), QStringLiteral("1")},
         {}},
        {"rclone lsf -R (8 in flight)", QStringLiteral("rclone"), rcloneArguments + trust, {}},
    };
    // Through the proxy the floor is the waiting alone; directly, the bare loop measures it.
    if (delayMs == 0) {
        commands.insert(commands.begin(),
                        {"bare page loop (floor)", QStringLiteral(BARE_PAGE_LOOP), {pages}, {}});
    }
    if (!measure(commands, runs)) {
        return false;
    }

    std::printf("%s, %d ms round trip: %lld listing pages, %d files; %d runs, seconds\n",
                qPrintable(title), delayMs, static_cast<long long>(tree.pages.size()), tree.files,
                runs);
    std::printf("  %-30s %8s %8s   each run\n", "", "best", "median");
    for (const Command& command : commands) {
        const std::vector<double> seconds = command.of(&Run::seconds);
        std::printf("  %-30s %8.3f %8.3f  ", command.label,
                    *std::min_element(seconds.begin(), seconds.end()), median(seconds));
        for (const double run : seconds) {
            std::printf(" %.3f", run);
        }
        std::printf("\n");
    }
    // Processor time is steadier than wall-clock time on a shared machine, and the kernel's part
    // shows what a process's system calls cost.
    std::printf("  %-30s %8s %8s   median processor time per page, microseconds\n", "", "user",
                "kernel");
    const auto perPage = [&](const std::vector<double>& values) {
        return median(values) * 1e6 / static_cast<double>(tree.pages.size());
    };
    for (const Command& command : commands) {
        std::printf("  %-30s %8.0f %8.0f\n", command.label, perPage(command.of(&Run::user)),
                    perPage(command.of(&Run::system)));
    }
    const auto medianOf = [&](const char* label) {
        for (const Command& command : commands) {
            if (std::strcmp(command.label, label) == 0) {
                return median(command.of(&Run::seconds));
            }
        }
        return -1.0;
    };
    const double torvane = medianOf("torvane-cli catalogue --json");
    const double sequential = medianOf("rclone lsf -R --checkers 1");
    const double parallel = medianOf("rclone lsf -R (8 in flight)");
    // A page is asked for only once its parent has come: a deep tree waits a round trip per level
    // however many requests are in flight.
    qsizetype levels = 0;
    for (const QString& page : tree.pages) {
        levels = std::max(levels, page.count(u'/') + 1);
    }
    const double roundTrip = delayMs / 1000.0;
    const double floor =
        delayMs == 0 ? medianOf("bare page loop (floor)")
                     : std::max(static_cast<double>(tree.pages.size()) * roundTrip / pagesInFlight,
                                static_cast<double>(levels) * roundTrip);
    std::printf("  floor %.3f s%s\n", floor,
                delayMs == 0 ? ""
                             : " (pages x round trip / 8 requests in flight, or a round trip per "
                               "folder level)");
    std::printf("  medians: torvane / rclone in flight %.2f (goal: at most 1), torvane / rclone "
                "one at a time %.2f, torvane / floor %.2f (moonshot: at most %.1f)\n\n",
                torvane / parallel, torvane / sequential, torvane / floor,
                delayMs == 0 ? 1.2 : 1.3);
    return true;
}

// `tls`: serves the tree over https with that certificate, which rclone is told to trust.
bool benchTree(const char* title, const std::function<bool(Tree&)>& write, int runs,
               const Tls* tls = nullptr) {
    QTemporaryDir folder(QStringLiteral("/tmp/torvane-bench-crawl-XXXXXX"));
    QFile::setPermissions(folder.path(),
                          QFile::permissions(folder.path()) | QFile::ReadOther | QFile::ExeOther);
    Tree tree{folder.path() + QStringLiteral("/site"), {}, 0};
    if (!write(tree)) {
        std::fprintf(stderr, "cannot write the tree\n");
        return false;
    }
    RealServer nginx(RealServer::Kind::Nginx, tree.root);
    if (tls) {
        nginx.useTls(tls->certificate, tls->key);
    }
    if (!nginx.start()) {
        std::fprintf(stderr, "nginx: %s\n", qPrintable(nginx.errorString()));
        return false;
    }
    const QString link = nginx.baseLink();
    QFile pagesFile(folder.path() + QStringLiteral("/pages.txt"));
    if (!pagesFile.open(QIODevice::WriteOnly)) {
        return false;
    }
    for (const QString& page : tree.pages) {
        pagesFile.write((link + page + u'\n').toUtf8());
    }
    pagesFile.close();
    const QString name = QString::fromUtf8(title) + (tls ? QStringLiteral(", https") : QString());
    if (!benchLink(tree, name, link, pagesFile.fileName(), tls, 0, runs)) {
        return false;
    }

    constexpr int delayMs = 10;
    DelayingProxy proxy(static_cast<quint16>(QUrl(link).port()),
                        std::chrono::milliseconds(delayMs));
    const quint16 port = proxy.listen();
    if (port == 0) {
        std::fprintf(stderr, "the delaying proxy cannot listen\n");
        return false;
    }
    QUrl delayed(link);
    delayed.setPort(port);
    return benchLink(tree, name, delayed.toString(), pagesFile.fileName(), tls, delayMs, runs);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    if (!benchTree("small pages", writeSmallPages, runs) ||
        !benchTree("large tree", writeLargeTree, runs) ||
        !benchTree("wide root", writeWideRoot, runs)) {
        return 1;
    }
    // The same over https, as a real index is served: there Qt reads through a buffered TLS
    // socket, where plain http has it read each response's header a byte per system call.
    QTemporaryDir trustFolder;
    Tls tls;
    if (const std::optional<QString> why = trustLocalCertificate(trustFolder.path(), tls)) {
        std::printf("https: skipped, %s\n", qPrintable(*why));
        return 0;
    }
    const bool ok = benchTree("small pages", writeSmallPages, runs, &tls) &&
                    benchTree("large tree", writeLargeTree, runs, &tls) &&
                    benchTree("wide root", writeWideRoot, runs, &tls);
    return ok ? 0 : 1;
}
