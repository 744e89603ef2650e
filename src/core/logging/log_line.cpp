#include "logging/log_line.h"

#include <ctime>

namespace torvane {

QString formatLogTime(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<microseconds>(time.time_since_epoch());
    auto wholeSeconds = floor<seconds>(sinceEpoch);
    const auto micros = (sinceEpoch - wholeSeconds).count();
    const std::time_t t = wholeSeconds.count();
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &t);
#else
    localtime_r(&t, &local);
#endif

    // Written digit by digit into one buffer: this runs for every log line of a crawl.
    char buffer[32];
    char* out = buffer;
    const auto put = [&out](long long value, int digits) {
        for (int i = digits - 1; i >= 0; --i) {
            out[i] = static_cast<char>('0' + value % 10);
            value /= 10;
        }
        out += digits;
    };
    put(local.tm_year + 1900, 4);
    *out++ = '-';
    put(local.tm_mon + 1, 2);
    *out++ = '-';
    put(local.tm_mday, 2);
    *out++ = ' ';
    put(local.tm_hour, 2);
    *out++ = ':';
    put(local.tm_min, 2);
    *out++ = ':';
    put(local.tm_sec, 2);
    *out++ = '.';
    put(micros / 1000, 3);
    if (micros % 1000 != 0) {
        put(micros % 1000, 3);
    }
    return QString::fromLatin1(buffer, out - buffer);
}

QString formatLogLine(const LogRecord& record) {
    const QString time = formatLogTime(record.time);
    QString line;
    line.reserve(record.level.name.size() + time.size() + record.message.size() + 7);
    line += u'[';
    line += record.level.name;
    line += QLatin1StringView("] [");
    line += time;
    line += QLatin1StringView("]: ");
    line += record.message;
    return line;
}

} // namespace torvane
