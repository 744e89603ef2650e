#pragma once

#include <QByteArray>
#include <QList>

#include <cstdint>

// Small files that carry the markers of each kind of installer, laid out as vendors' setups are.

// `value` in `size` little-endian bytes.
QByteArray little(std::uint64_t value, int size);
// Latin-1 text in UTF-16, as a program's version information holds it.
QByteArray utf16(const char* text);

// A small 64-bit program: a DOS header (with `dosExtra` from offset 0x30), the PE headers,
// sections (".rsrc" holding `resources`) and `overlay`, the data after the program.
QByteArray program(const QList<QByteArray>& names, const QByteArray& resources = {},
                   const QByteArray& overlay = {}, const QByteArray& dosExtra = {});

// A compound file whose root storage has `rootClass`.
QByteArray compound(const QByteArray& rootClass);

extern const QByteArray compoundFile;
extern const QByteArray msiClass;
extern const QByteArray nsisHeader;
extern const QByteArray innoSetupData;

// An NSIS setup, a Windows Installer package, and Inno Setup setups of both loaders' kinds.
QByteArray nsisSample();
QByteArray msiSample();
QByteArray innoWithTableInResources();
QByteArray innoPointedToFromDosHeader();
