// libFuzzer target: any bytes given to the help document's reader must be read or
// refused without a crash, a hang or a sanitizer report.
#include "platform/rtf.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QTextDocument doc;
    platform::RtfError error;
    platform::readRtf(std::string_view(reinterpret_cast<const char*>(data), size), doc, &error);
    return 0;
}
