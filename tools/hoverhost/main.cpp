// glimmerkey_host: a window holding one control, created by class id from a stored
// property set, that prints every event the control raises, one a line. It checks the
// control library end to end before any of the game's windows use it.
//
//   glimmerkey_host [--clsid {GUID}] [--disabled] <property-set.txt>
//
// A relative property-set path is looked up beside the program first. Output lines:
//   ready <class id>
//   Click | MouseLeave | MouseMove|MouseDown|MouseUp <Button> <Shift> <x> <Y>
#include "hoverbutton/identity.h"
#include "platform/forms/control_site.h"
#include "platform/forms/property_set.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPalette>

#include <cstdio>

using namespace glimmerkey;
using platform::forms::ControlSite;
using platform::forms::PropertySet;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Guid clsid = CLSID_HoverCommand;
    bool disabled = false;
    QString setPath;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--clsid" && i + 1 < args.size()) {
            if (!guidFromString(args[++i], clsid)) {
                std::fprintf(stderr, "glimmerkey_host: not a class id: %s\n", qPrintable(args[i]));
                return 2;
            }
        } else if (args[i] == "--disabled") {
            disabled = true;
        } else if (setPath.isEmpty() && !args[i].startsWith("--")) {
            setPath = args[i];
        } else {
            setPath.clear();
            break;
        }
    }
    if (setPath.isEmpty()) {
        std::fprintf(stderr, "usage: glimmerkey_host [--clsid {GUID}] [--disabled] <property-set.txt>\n");
        return 2;
    }
    if (QFileInfo(setPath).isRelative()) {
        const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(setPath);
        if (QFileInfo::exists(beside)) setPath = beside;
    }
    PropertySet props;
    QStringList problems;
    if (!PropertySet::load(setPath, props, &problems)) {
        std::fprintf(stderr, "glimmerkey_host: %s\n", qPrintable(problems.join("; ")));
        return 1;
    }
    for (const QString& p : problems) std::fprintf(stderr, "glimmerkey_host: %s\n", qPrintable(p));

    QWidget window;
    window.setWindowTitle("Glimmerkey host");
    window.setAutoFillBackground(true);
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, QColor(200, 190, 160));
    window.setPalette(pal);
    window.setFixedSize(320, 160);

    QString error;
    ControlSite* control = ControlSite::create(&window, clsid, &props, &error);
    if (!control) {
        std::fprintf(stderr, "glimmerkey_host: %s\n", qPrintable(error));
        return 1;
    }
    control->moveTo(150, 150);  // 10 pixels in from the window's corner
    if (disabled) control->setEnabledByDispatch(false);
    control->onEvent = [](int32_t id, const QVariantList& a) {
        for (const EventEntry& e : kEvents)
            if (e.dispid == id) std::printf("%.*s", int(e.name.size()), e.name.data());
        for (const QVariant& v : a) std::printf(" %s", qPrintable(v.toString()));
        std::printf("\n");
        std::fflush(stdout);
    };
    window.show();
    std::printf("ready %s\n", qPrintable(guidToString(clsid)));
    std::fflush(stdout);
    return app.exec();
}
