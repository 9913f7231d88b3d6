#include "platform/modules.h"

#include <QCoreApplication>
#include <QLibrary>

#include <map>
#include <string>

namespace platform {

void* moduleFunction(const char* name, const char* function, std::string* error) {
    static std::map<std::string, QLibrary*> loaded;
    QLibrary*& lib = loaded[name];
    if (!lib) {
        // The program's own copy, beside it, as installed and as built.
        const QString path = QCoreApplication::applicationDirPath() + "/libkelvara_" +
                             QString::fromLatin1(name) + ".so";
        auto* candidate = new QLibrary(path);
        if (!candidate->load()) {
            if (error) *error = candidate->errorString().toStdString();
            delete candidate;
            loaded.erase(name);
            return nullptr;
        }
        lib = candidate;  // kept loaded: what it made may outlive any one call
    }
    void* f = reinterpret_cast<void*>(lib->resolve(function));
    if (!f && error) *error = lib->errorString().toStdString();
    return f;
}

}  // namespace platform
