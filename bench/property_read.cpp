// "property read": how long reading a button's stored property set takes as the set
// grows. Writes a set of N distinct keys (and each key again in other letters, as a set
// edited by hand may hold), reads it back from the file, and prints the time of the read
// alone; time the whole run with farm-bench to compare builds.
//
//   bench_property_read [N...]      N defaults to 20000 and 40000
#include "platform/forms/property_set.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList sizes = app.arguments().mid(1);
    if (sizes.isEmpty()) sizes = {"20000", "40000"};
    QTemporaryDir dir;
    for (const QString& arg : sizes) {
        const int n = arg.toInt();
        QByteArray text;
        for (int i = 0; i < n; ++i) text += "Key" + QByteArray::number(i) + " = " + QByteArray::number(i) + "\n";
        for (int i = 0; i < n; i += 10) text += "KEY" + QByteArray::number(i) + " = -1\n";
        const QString path = dir.filePath(arg + ".txt");
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) return 1;
        f.close();
        platform::forms::PropertySet set;
        QElapsedTimer t;
        t.start();
        if (!platform::forms::PropertySet::load(path, set)) return 1;
        const qint64 ms = t.elapsed();
        std::printf("%d keys, %lld bytes: %lld ms (%zu entries)\n", n, static_cast<long long>(text.size()),
                    static_cast<long long>(ms), set.entries().size());
    }
    return 0;
}
