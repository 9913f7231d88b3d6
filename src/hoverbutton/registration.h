// Where the per-user registration record of component classes lives, and its keys.
// The library writes it when asked to register itself; a host reads it to find the
// library of a class it was asked to create.
#pragma once

#include "hoverbutton/com.h"

#include <QDir>
#include <QSettings>

namespace glimmerkey {

// $XDG_CONFIG_HOME/Glimmerkey/classes.ini (by default under ~/.config).
inline QString registrationFilePath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Glimmerkey/classes.ini");
}

inline QString classKey(const Guid& clsid) { return QStringLiteral("CLSID/") + guidToString(clsid); }

// The library recorded for a class; empty when none is.
inline QString registeredLibrary(const Guid& clsid) {
    QSettings record(registrationFilePath(), QSettings::IniFormat);
    return record.value(classKey(clsid) + QStringLiteral("/InprocServer32")).toString();
}

}  // namespace glimmerkey
