#include "platform/console_stream.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace torvane;

namespace {

const QByteArray text = QStringLiteral("Café, rafraîchissement, 日本語\n").toUtf8();

} // namespace

class TestConsoleStream : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A file or a pipe gets the UTF-8 bytes as they are, on every system.
    void fileGetsUtf8() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("out.txt"));
        std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
        QVERIFY(file);
        QVERIFY(writeUtf8To(file, text));
        std::fclose(file);
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), text);
    }

    // A Windows console in a code page that has "é" and "î" (850, a French one's) shows them,
    // where the UTF-8 bytes would show as "Ã©" and "Ã®".
    void consoleShowsTheText() {
#ifndef Q_OS_WIN
        QSKIP("a Windows console");
#else
        FreeConsole();
        QVERIFY(AllocConsole());
        QVERIFY(SetConsoleOutputCP(850));
        std::FILE* console = _wfopen(L"CONOUT$", L"w");
        QVERIFY(console);
        const HANDLE screen =
            CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        QVERIFY(screen != INVALID_HANDLE_VALUE);
        CONSOLE_SCREEN_BUFFER_INFO before{};
        QVERIFY(GetConsoleScreenBufferInfo(screen, &before));

        QVERIFY(writeUtf8To(console, text));

        wchar_t shown[64] = {};
        DWORD read = 0;
        const COORD start{0, before.dwCursorPosition.Y};
        QVERIFY(ReadConsoleOutputCharacterW(screen, shown, 22, start, &read));
        QCOMPARE(QString::fromWCharArray(shown, static_cast<int>(read)),
                 QStringLiteral("Café, rafraîchissement"));
        std::fclose(console);
        CloseHandle(screen);
        FreeConsole();
#endif
    }
};

QTEST_GUILESS_MAIN(TestConsoleStream)
#include "test_console_stream.moc"
