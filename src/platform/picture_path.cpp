/*
 * Sets a Qt environment variable and later removes it, with g_setHere remembering between the two
 * calls whether there is anything to undo.
 */
#include "platform/picture_path.h"

#include <QByteArray>
#include <QtGlobal>

namespace platform {

namespace {
constexpr char kNoSharedMemory[] = "QT_XCB_NO_MITSHM";
bool g_setHere = false;
}  // namespace

void SendPicturesThroughTheConnection() {
    if (qEnvironmentVariableIsSet(kNoSharedMemory)) return;
    // Stays false when qputenv fails.
    g_setHere = qputenv(kNoSharedMemory, QByteArray("1"));
}

void KeepPicturePathToOurselves() {
    if (!g_setHere) return;
    qunsetenv(kNoSharedMemory);
    g_setHere = false;
}

}  // namespace platform
