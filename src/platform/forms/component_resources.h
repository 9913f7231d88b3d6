// Reading a component library's own resources from its file, without loading it: the
// version block a host shows for a component, and the toolbox bitmap its registration
// names ("<library>, <id>").
//
// The file is whatever a registration points at, so every offset in it is checked: a
// damaged or foreign file reads as one without resources.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>

namespace platform::forms {

// The data of resource (type, id) in the library file at `path`; empty when the file has
// no such resource or cannot be read as a library.
QByteArray componentResource(const QString& path, uint32_t type, uint32_t id);
// The same from the bytes of a library file.
QByteArray componentResourceIn(const QByteArray& file, uint32_t type, uint32_t id);

// The library's version block, key and value in order; empty when it has none.
QList<QPair<QString, QString>> componentVersion(const QString& path);

// The bitmap a registration's toolbox entry names, "<library path>, <resource id>"; a
// null image when the entry or the bitmap cannot be read.
QImage toolboxBitmap(const QString& registryEntry);

}  // namespace platform::forms
