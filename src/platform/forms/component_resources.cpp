#include "platform/forms/component_resources.h"

#include "hoverbutton/resources.h"

#include <QFile>

#include <cstring>
#include <elf.h>

namespace platform::forms {

namespace {

// A library file is read whole; nothing we load comes near this.
constexpr qint64 kMaxLibraryBytes = 256ll * 1024 * 1024;

uint32_t le32(const char* p) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(p[i]);
    return v;
}

// The contents of the resource section of a 64-bit little-endian ELF file; empty when
// there is none. Every header field is checked against the file's size before use.
QByteArray resourceSection(const QByteArray& file) {
    if (file.size() < qsizetype(sizeof(Elf64_Ehdr))) return {};
    Elf64_Ehdr eh;
    std::memcpy(&eh, file.constData(), sizeof eh);
    if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64 ||
        eh.e_ident[EI_DATA] != ELFDATA2LSB || eh.e_shentsize != sizeof(Elf64_Shdr) || eh.e_shnum == 0 ||
        eh.e_shstrndx >= eh.e_shnum)
        return {};
    const uint64_t size = uint64_t(file.size());
    if (eh.e_shoff > size || uint64_t(eh.e_shnum) * sizeof(Elf64_Shdr) > size - eh.e_shoff) return {};
    auto header = [&](int i) {
        Elf64_Shdr sh;
        std::memcpy(&sh, file.constData() + eh.e_shoff + uint64_t(i) * sizeof(Elf64_Shdr), sizeof sh);
        return sh;
    };
    auto inFile = [&](const Elf64_Shdr& sh) { return sh.sh_offset <= size && sh.sh_size <= size - sh.sh_offset; };
    const Elf64_Shdr names = header(eh.e_shstrndx);
    if (names.sh_type != SHT_STRTAB || !inFile(names)) return {};
    const char* strings = file.constData() + names.sh_offset;
    const QByteArray wanted(GLIMMERKEY_RESOURCE_SECTION);
    for (int i = 0; i < eh.e_shnum; ++i) {
        const Elf64_Shdr sh = header(i);
        if (sh.sh_name >= names.sh_size) continue;
        const char* name = strings + sh.sh_name;
        const size_t room = names.sh_size - sh.sh_name;
        if (strnlen(name, room) != size_t(wanted.size()) || std::memcmp(name, wanted.constData(), wanted.size()) != 0)
            continue;
        if (sh.sh_type != SHT_PROGBITS || !inFile(sh)) return {};
        return file.mid(qsizetype(sh.sh_offset), qsizetype(sh.sh_size));
    }
    return {};
}

}  // namespace

QByteArray componentResourceIn(const QByteArray& file, uint32_t type, uint32_t id) {
    const QByteArray s = resourceSection(file);
    if (s.size() < 16 || std::memcmp(s.constData(), glimmerkey::kResourceMagic, 8) != 0) return {};
    const uint32_t used = le32(s.constData() + 8), count = le32(s.constData() + 12);
    // A claim shorter than the header itself would make the room left below negative.
    if (used < 16 || used > uint32_t(s.size()) || used > glimmerkey::kResourceCapacity) return {};
    uint32_t at = 16;
    for (uint32_t n = 0; n < count; ++n) {
        if (used - at < 12) return {};
        const uint32_t t = le32(s.constData() + at), i = le32(s.constData() + at + 4), len = le32(s.constData() + at + 8);
        at += 12;
        if (len > used - at) return {};
        if (t == type && i == id) return s.mid(at, len);
        at += (len + 3) / 4 * 4;
        if (at > used) return {};
    }
    return {};
}

QByteArray componentResource(const QString& path, uint32_t type, uint32_t id) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxLibraryBytes) return {};
    return componentResourceIn(f.readAll(), type, id);
}

QList<QPair<QString, QString>> componentVersion(const QString& path) {
    const QByteArray block = componentResource(path, glimmerkey::kResourceTypeVersion, glimmerkey::kVersionResourceId);
    const QList<QByteArray> parts = block.split('\0');
    // "key\0value\0" pairs: the split leaves one empty part after the last terminator.
    QList<QPair<QString, QString>> out;
    if (parts.size() < 3 || parts.size() % 2 == 0 || !parts.back().isEmpty()) return out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out.append({QString::fromUtf8(parts[i]), QString::fromUtf8(parts[i + 1])});
    return out;
}

QImage toolboxBitmap(const QString& registryEntry) {
    const qsizetype comma = registryEntry.lastIndexOf(',');
    if (comma <= 0) return {};
    bool ok = false;
    const uint id = registryEntry.mid(comma + 1).trimmed().toUInt(&ok);
    if (!ok) return {};
    const QByteArray dib = componentResource(registryEntry.left(comma).trimmed(), glimmerkey::kResourceTypeBitmap, id);
    if (dib.size() < 40) return {};
    // A bitmap file is the bitmap behind a 14-byte file header that says where its
    // pixels start: after the 40-byte header and the colour table.
    const uint32_t bits = le32(dib.constData() + 14) & 0xFFFF;
    uint32_t colours = le32(dib.constData() + 32);
    if (colours == 0 && bits <= 8) colours = 1u << bits;
    if (colours > 256) return {};
    const uint32_t offset = 14 + 40 + 4 * colours;
    QByteArray file("BM");
    auto put32 = [&file](uint32_t v) {
        for (int i = 0; i < 4; ++i) file.append(char(uint8_t(v >> (8 * i))));
    };
    put32(uint32_t(14 + dib.size()));
    put32(0);
    put32(offset);
    file += dib;
    return QImage::fromData(file, "BMP");
}

}  // namespace platform::forms
