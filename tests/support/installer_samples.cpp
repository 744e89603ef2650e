#include "installer_samples.h"

#include <QString>

QByteArray little(std::uint64_t value, int size) {
    QByteArray bytes;
    for (int i = 0; i < size; ++i) {
        bytes.append(static_cast<char>(value >> (8 * i) & 0xFF));
    }
    return bytes;
}

QByteArray utf16(const char* text) {
    const QString string = QString::fromLatin1(text);
    return QByteArray(reinterpret_cast<const char*>(string.utf16()), string.size() * 2);
}

QByteArray program(const QList<QByteArray>& names, const QByteArray& resources,
                   const QByteArray& overlay, const QByteArray& dosExtra) {
    QByteArray file(0x80, '\0');
    file.replace(0, 2, "MZ");
    file.replace(0x30, dosExtra.size(), dosExtra);
    file.replace(0x3C, 4, little(0x80, 4));
    file += QByteArray("PE\0\0", 4) + little(0x8664, 2) + little(names.size(), 2) +
            QByteArray(12, '\0') + little(0, 2) + little(0x22, 2);
    qsizetype data = (file.size() + 40 * names.size() + 511) / 512 * 512;
    QByteArray sections;
    for (const QByteArray& name : names) {
        const QByteArray raw = name == ".rsrc" ? resources : QByteArray(512, '\x90');
        const qsizetype size = (raw.size() + 511) / 512 * 512;
        file += name.leftJustified(8, '\0') + little(size, 4) + little(0x1000, 4) +
                little(size, 4) + little(data, 4) + QByteArray(16, '\0');
        sections += raw.leftJustified(size, '\0');
        data += size;
    }
    file = file.leftJustified((file.size() + 511) / 512 * 512, '\0');
    return file + sections + overlay;
}

const QByteArray compoundFile("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
const QByteArray nsisHeader = little(0, 4) + QByteArray("\xEF\xBE\xAD\xDE", 4) + "NullsoftInst";
const QByteArray innoSetupData = "Inno Setup Setup Data (6.2.2) (u)";

QByteArray innoWithTableInResources() {
    const QList<QByteArray> names{".text", ".rsrc"};
    const QByteArray probe = program(names, QByteArray(512, 'r'));
    const qsizetype overlay = probe.size();
    const QByteArray table = QByteArray("rDlPtS02\x87\x65Vx") + little(1, 4) +
                             little(overlay + 0x4000, 4) + little(overlay, 4) + little(0, 4) +
                             little(0, 4) + little(overlay + 0x10, 4) + little(0, 4);
    return program(names, table.leftJustified(512, '\0'), QByteArray(0x10, 'z') + innoSetupData);
}

QByteArray innoPointedToFromDosHeader() {
    const QList<QByteArray> names{".text"};
    const qsizetype overlay = program(names).size();
    const qsizetype table = overlay + 0x40;
    const QByteArray dos = "Inno" + little(table, 4) + little(~std::uint32_t(table), 4);
    QByteArray data(0x40, 'z');
    data += QByteArray("rDlPtS02\x87\x65Vx") + little(1, 4) + little(overlay + 0x100, 4);
    data = data.leftJustified(0x100, '\0') + innoSetupData;
    return program(names, {}, data, dos);
}

QByteArray compound(const QByteArray& rootClass) {
    QByteArray file = compoundFile.leftJustified(512, '\0');
    file.replace(0x1E, 2, little(9, 2));
    file.replace(0x30, 4, little(0, 4));
    QByteArray root = utf16("Root Entry").leftJustified(0x50, '\0') + rootClass;
    return file + root.leftJustified(512, '\0');
}

const QByteArray msiClass("\x84\x10\x0C\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46", 16);

QByteArray nsisSample() {
    return program({".text", ".rsrc"}, QByteArray(100, 'r'), nsisHeader + "data");
}

QByteArray msiSample() {
    return compound(msiClass);
}
