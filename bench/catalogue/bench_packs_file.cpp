// What reading a packs file costs, in time and in peak memory, against the file's size, for the
// shapes a file can take up to the 32 MiB a packs file may weigh: many tiny lines, long names,
// many marks, and a real company's file. A file past the bounds on lines or pack columns is
// refused; the time and memory it took to say so are printed all the same.
//
//   build/bench/catalogue/bench_packs_file

#include "catalogue/downloadables.h"
#include "catalogue/packs_file.h"
#include "net/errors.h"
#include "process_memory.h"

#include <QElapsedTimer>

#include <cstdio>

using namespace torvane;

namespace {

struct Shape {
    const char* name;
    QString text;
};

QString rows(qsizetype count, const QString& row) {
    return QStringLiteral("Software;Base;Dev\n") + row.repeated(count);
}

QList<Shape> shapes() {
    const QString marks = QStringLiteral(";x").repeated(maxPacksFileColumns);
    QString header = QStringLiteral("Software");
    for (qsizetype i = 0; i < maxPacksFileColumns; ++i) {
        header += QStringLiteral(";Pack %1").arg(i);
    }
    QString company = QStringLiteral("Software;Base;Dev;Office;Graphics;Multimedia;Lab;Sales\n");
    for (int i = 0; i < 300; ++i) {
        company += QStringLiteral("Software number %1;x;;x;;%2;;x\n").arg(i).arg(i % 3 ? "x" : "");
    }
    return {
        {"a real company: 300 lines", company},
        {"4-byte lines, 4 MiB", rows(1 << 20, QStringLiteral("a;x\n"))},
        {"4-byte lines, 32 MiB", rows(8 << 20, QStringLiteral("a;x\n"))},
        {"4-byte lines at the line bound", rows(maxPacksFileSoftwares, QStringLiteral("a;x\n"))},
        {"3,000-character names at the line bound",
         rows(maxPacksFileSoftwares, QStringLiteral("n").repeated(3000) + QStringLiteral(";x\n"))},
        {"every line marked in every column at both bounds",
         header + u'\n' + (QStringLiteral("Foo") + marks + u'\n').repeated(maxPacksFileSoftwares)},
        {"one line of 8 Mi marks",
         header + QStringLiteral("\nFoo") + QStringLiteral(";x").repeated(8 << 20)},
        {"a header of 8 Mi pack columns",
         QStringLiteral("Software") + QStringLiteral(";P").repeated(8 << 20)},
    };
}

} // namespace

int main() {
    std::printf("%-50s %10s %9s %12s %8s  %s\n", "packs file", "size", "seconds", "peak added",
                "ratio", "outcome");
    const Downloadables index;
    for (const Shape& shape : shapes()) {
        const qint64 size = shape.text.toUtf8().size();
        process_memory::resetPeak();
        const qint64 before = process_memory::bytes("VmRSS");
        QElapsedTimer clock;
        clock.start();
        QString outcome;
        try {
            const PacksFile file = readPacksFile(shape.text, {}, index);
            outcome = QStringLiteral("%1 software read").arg(file.softwares.size());
        } catch (const Error& error) {
            outcome = QStringLiteral("refused: ") + error.message();
        }
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        const qint64 peak = process_memory::bytes("VmHWM") - before;
        // Below a MiB, the fixed costs of the process make any ratio meaningless.
        const QString ratio =
            size < (1 << 20)
                ? QStringLiteral("-")
                : QString::asprintf("%.2fx", static_cast<double>(peak) / static_cast<double>(size));
        std::printf("%-50s %6.1f MiB %9.3f %8.1f MiB %8s  %s\n", shape.name,
                    static_cast<double>(size) / (1 << 20), seconds,
                    static_cast<double>(peak) / (1 << 20), qPrintable(ratio), qPrintable(outcome));
    }
    std::printf(
        "\nGoal: reading any packs file adds at most a small multiple (under 16x: a mark of "
        "two bytes becomes a pack name in a list) of its size in memory, in under 0.1 s "
        "per MiB.\n");
    return 0;
}
