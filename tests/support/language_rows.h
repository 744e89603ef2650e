#pragma once

#include <QTest>

// Windows takes a program's language from the user's settings, not from LC_ALL: a row that asks
// for a language by LC_ALL (`asksForALanguage`) is skipped there.
#ifdef Q_OS_WIN
#define SKIP_LANGUAGE_ROW_ON_WINDOWS(asksForALanguage)                                             \
    do {                                                                                           \
        if (asksForALanguage) {                                                                    \
            QSKIP("Windows takes the language from the user's settings, not from LC_ALL");         \
        }                                                                                          \
    } while (false)
#else
#define SKIP_LANGUAGE_ROW_ON_WINDOWS(asksForALanguage)                                             \
    do {                                                                                           \
    } while (false)
#endif
