// The network part of platform::http, in a library of its own (see platform/modules.h):
// only it links Qt's network library.
#include "platform/http.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace platform::http {

namespace {

Reply fetch(const std::string& url, int timeoutMs) {
    Reply r;
    const QUrl address = QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::StrictMode);
    if (!address.isValid() || (address.scheme() != "http" && address.scheme() != "https")) {
        r.error = "not an http address";
        return r;
    }
    QNetworkAccessManager manager;
    QNetworkRequest request(address);
    request.setTransferTimeout(timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    // Qt holds no more than this of the body unread either.
    reply->setReadBufferSize(MaxBodyBytes);

    // The body is taken as it comes, and no further than the bound: a broken or hostile
    // server that sends without end would otherwise grow the game until the machine
    // runs out of memory. What arrived by then is the reply.
    bool cut = false;
    auto take = [&] {
        const qint64 room = static_cast<qint64>(MaxBodyBytes) - static_cast<qint64>(r.body.size());
        if (room > 0) r.body += reply->read(room).toStdString();
        if (!cut && r.body.size() >= MaxBodyBytes && reply->bytesAvailable() > 0) {
            cut = true;
            if (!reply->isFinished()) reply->abort();
        }
    };
    QObject::connect(reply.get(), &QIODevice::readyRead, take);

    // A second guard beside the transfer time-out, which only counts silence: the whole
    // request ends at the deadline, however slowly a server keeps sending.
    bool expired = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::CoarseTimer);
    QObject::connect(&deadline, &QTimer::timeout, [&] {
        expired = true;
        reply->abort();
    });
    deadline.start(timeoutMs);
    while (!reply->isFinished())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
    if (!cut && !expired && reply->isOpen()) take();  // what came with the end

    r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.truncated = cut;
    const bool delivered = reply->error() == QNetworkReply::NoError || (cut && !expired);
    r.ok = delivered && r.status >= 200 && r.status < 300;
    if (!r.ok)
        r.error = expired ? "timed out" : reply->errorString().toStdString();
    return r;
}

}  // namespace

}  // namespace platform::http

// What the program calls, by this name, once it has loaded the library.
extern "C" void kelvara_http_get(const std::string& url, int timeoutMs, platform::http::Reply& out) {
    out = platform::http::fetch(url, timeoutMs);
}
