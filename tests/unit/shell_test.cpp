// The web and mail links: which addresses are handed to the desktop, exactly what
// the handler receives, and that xdg-open gets the address as one argument.
#include "app/shell_links.h"
#include "platform/shell.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Replaces the desktop's handler for one test and records what it is given.
struct HandlerLog {
    std::vector<std::string> opened;
    HandlerLog() {
        platform::setShellHandler([this](const std::string& a) {
            opened.push_back(a);
            return true;
        });
    }
    ~HandlerLog() { platform::setShellHandler({}); }
};

}  // namespace

TEST(ShellLinks, OnlyWebAndMailAddressesAreHandedOn) {
    struct Case {
        const char* address;
        bool handedOn;
    };
    const std::vector<Case> cases = {
        {"https://kelvara.example/", true},
        {"http://kelvara.example/HallOfFame/KelvaraHoF.php", true},
        {"HTTPS://Kelvara.Example/x?a=1&b=2", true},
        {"mailto:contact@kelvara.example", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://kelvara.example/", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {"http://", false},
        {"mailto:", false},
        {"https://kelvara.example/a b", false},
        {"https://kelvara.example/\"; rm -rf ~", false},
        {"", false},
    };
    for (const Case& c : cases) {
        HandlerLog log;
        EXPECT_EQ(platform::ShellOpen(c.address), c.handedOn) << c.address;
        EXPECT_EQ(log.opened, c.handedOn ? std::vector<std::string>{c.address} : std::vector<std::string>{})
            << c.address;
    }
}

TEST(ShellLinks, TheLinksHandOnExactlyTheirAddress) {
    HandlerLog log;
    app::OpenWebPage(app::WebSiteAddress());
    app::OpenWebPage("https://scores.kelvara.example/HallOfFame/KelvaraHoF.php");
    app::OpenMailLink();
    app::OpenWebPage("file:///etc/passwd");
    EXPECT_EQ(log.opened, (std::vector<std::string>{app::WebSiteAddress(),
                                                    "https://scores.kelvara.example/HallOfFame/KelvaraHoF.php",
                                                    "mailto:" + app::ContactEmail()}));
}

TEST(ShellLinks, XdgOpenGetsTheAddressAsOneArgument) {
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QString record = bin.filePath(QStringLiteral("args"));
    // A stand-in for the desktop's opener: writes how many arguments it got and each
    // one on its own line, then its "done" mark.
    QFile stub(bin.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(stub.open(QIODevice::WriteOnly));
    stub.write(QStringLiteral("#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > '%1.tmp'\n"
                              "mv '%1.tmp' '%1'\n")
                   .arg(record)
                   .toUtf8());
    stub.close();
    stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8() + ":" + oldPath);
    platform::setShellHandler({});
    // Characters a shell would act on, in an address that is still a valid URL.
    const std::string address = "https://kelvara.example/a;b'c$(touch%20x)&d=1";
    const bool opened = platform::ShellOpen(address);
    qputenv("PATH", oldPath);
    ASSERT_TRUE(opened);

    // The opener runs detached: wait for its record, generously on a loaded machine.
    for (int i = 0; i < 300 && !QFile::exists(record); ++i) QThread::msleep(50);
    QFile got(record);
    ASSERT_TRUE(got.open(QIODevice::ReadOnly)) << "xdg-open was not run";
    const QStringList lines = QString::fromUtf8(got.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("1"), QString::fromStdString(address)}));
}
