// The score submission's HTTP GET against a server of our own on the loopback
// interface: the request as sent, the reply, and every way a request can fail.
#include "platform/http.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Answers each request with `response` (nothing at all when it is empty) and keeps
// the request line it received.
class LoopbackServer {
public:
    explicit LoopbackServer(std::string response) : response_(std::move(response)) {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            QTcpSocket* s = server_.nextPendingConnection();
            QObject::connect(s, &QTcpSocket::readyRead, [this, s] {
                received_ += s->readAll().toStdString();
                if (received_.find("\r\n\r\n") == std::string::npos || response_.empty()) return;
                s->write(response_.data(), static_cast<qint64>(response_.size()));
                s->disconnectFromHost();
            });
        });
    }
    std::string url(const std::string& pathAndQuery) const {
        return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + pathAndQuery;
    }
    std::string requestLine() const { return received_.substr(0, received_.find("\r\n")); }
    quint16 port() const { return server_.serverPort(); }
    void close() { server_.close(); }

private:
    QTcpServer server_;
    std::string response_;
    std::string received_;
};

std::string response(int status, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: text/html\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

TEST(Http, SendsTheQueryAsEncodedAndReturnsTheBody) {
    LoopbackServer server(response(200, "<p>Score Submitted!</p>"));
    const std::string path = "/HallOfFame/submit_score2.php?name=Tom%20%26%20Jerry&city=K%E9ln&score=-5";
    const platform::http::Reply r = platform::http::get(server.url(path), 10000);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "<p>Score Submitted!</p>");
    EXPECT_EQ(server.requestLine(), "GET " + path + " HTTP/1.1");
}

TEST(Http, AnErrorStatusIsNoSuccessButKeepsItsBody) {
    LoopbackServer server(response(500, "broken"));
    const auto r = platform::http::get(server.url("/x"), 10000);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 500);
    EXPECT_EQ(r.body, "broken");
}

TEST(Http, ARefusedConnectionFails) {
    std::string url;
    {
        LoopbackServer server("");
        url = server.url("/x");
    }  // the port is closed again
    const auto r = platform::http::get(url, 10000);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.error.empty());
}

TEST(Http, ASilentServerEndsAtTheTimeOut) {
    LoopbackServer server("");  // accepts and never answers
    const auto r = platform::http::get(server.url("/x"), 300);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.body.empty());
}

// Answers with a status line, headers and then a body without end: `head` first, then
// filler as fast as the client takes it, up to `limit` bytes (so that a client that
// reads it all still ends), or a byte every `dripMs` when that is set.
class EndlessServer {
public:
    EndlessServer(std::string statusAndHeaders, std::string head, qint64 limit, int dripMs = 0)
        : start_(std::move(statusAndHeaders) + "\r\n" + std::move(head)), limit_(limit), dripMs_(dripMs) {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            QTcpSocket* s = server_.nextPendingConnection();
            QObject::connect(s, &QTcpSocket::readyRead, [this, s] {
                request_ += s->readAll().toStdString();
                if (started_ || request_.find("\r\n\r\n") == std::string::npos) return;
                started_ = true;
                send(s, QByteArray::fromStdString(start_));
            });
            QObject::connect(s, &QTcpSocket::bytesWritten, [this, s] {
                if (s->bytesToWrite() == 0) more(s);
            });
            QObject::connect(s, &QTcpSocket::disconnected, [this] { clientLeft_ = true; });
        });
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + "/x"; }
    qint64 sent() const { return sent_; }
    bool clientLeft() const { return clientLeft_; }

private:
    void more(QTcpSocket* s) {
        if (s->state() != QAbstractSocket::ConnectedState) return;
        if (sent_ >= limit_) {
            s->disconnectFromHost();
            return;
        }
        if (dripMs_ > 0) {
            QTimer::singleShot(dripMs_, s, [this, s] { send(s, "x"); });
            return;
        }
        send(s, QByteArray(64 * 1024, 'x'));
    }
    void send(QTcpSocket* s, const QByteArray& bytes) {
        if (s->state() != QAbstractSocket::ConnectedState) return;
        sent_ += s->write(bytes);
    }
    QTcpServer server_;
    std::string start_, request_;
    qint64 limit_;
    int dripMs_;
    qint64 sent_ = 0;
    bool started_ = false;
    bool clientLeft_ = false;
};

// A server that never stops sending costs the game no more than the bound: the read
// stops there, the connection is dropped, and the reply is decided on what arrived.
TEST(Http, AnEndlessBodyIsReadOnlyUpToTheBound) {
    struct Case {
        const char* headers;
        const char* head;
        bool ok;
        int status;
    };
    const Case cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n", "<p>Score Submitted!</p>", true, 200},
        {"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 999999999999\r\n", "no marker", true, 200},
        {"HTTP/1.0 200 OK\r\n", "", true, 200},
        {"HTTP/1.1 500 Broken\r\n", "broken", false, 500},
    };
    constexpr qint64 kLimit = 256LL * 1024 * 1024;  // what a client that reads it all gets
    for (const Case& c : cases) {
        EndlessServer server(c.headers, c.head, kLimit);
        const auto r = platform::http::get(server.url(), 60000);
        EXPECT_EQ(r.ok, c.ok) << c.headers << r.error;
        EXPECT_EQ(r.status, c.status) << c.headers;
        EXPECT_TRUE(r.truncated) << c.headers;
        EXPECT_EQ(r.body.size(), platform::http::MaxBodyBytes) << c.headers;
        EXPECT_EQ(r.body.rfind(c.head, 0), 0u) << c.headers;
        EXPECT_NE(r.error, "timed out") << c.headers;
        // What left the server: the bound plus what the loopback's buffers held when
        // the client hung up, far below what it would have sent.
        EXPECT_LT(server.sent(), 32LL * 1024 * 1024) << c.headers;
    }
}

TEST(Http, ABodyAtTheBoundIsWholeAndNotCut) {
    const std::string body = "score submitted!" + std::string(platform::http::MaxBodyBytes - 16, 'x');
    LoopbackServer server(response(200, body));
    const auto r = platform::http::get(server.url("/x"), 10000);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_FALSE(r.truncated);
    EXPECT_EQ(r.body, body);
}

// The time limit holds for the whole request: a server that keeps the connection busy
// with a byte now and then still ends at the deadline, as a failure.
TEST(Http, AServerThatDripsEndsAtTheDeadline) {
    EndlessServer server("HTTP/1.1 200 OK\r\n", "score submitted!", 1LL << 40, 20);
    const auto r = platform::http::get(server.url(), 600);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "timed out");
    EXPECT_LT(r.body.size(), platform::http::MaxBodyBytes);
}

TEST(Http, OnlyWebAddressesAreFetched) {
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "", "not a url", "javascript:alert(1)"}) {
        const auto r = platform::http::get(url, 1000);
        EXPECT_FALSE(r.ok) << url;
        EXPECT_EQ(r.error, "not an http address") << url;
    }
}

TEST(Http, PercentEncodingKeepsOnlyTheUnreservedCharacters) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"Tom & Jerry", "Tom%20%26%20Jerry"},
        {"a=b#c?d%e+f/g", "a%3Db%23c%3Fd%25e%2Bf%2Fg"},
        {"\xE9\x80\xFF", "%E9%80%FF"},
        {std::string("\0\r\n", 3), "%00%0D%0A"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::http::percentEncode(c.in), c.out) << c.in;
}

}  // namespace
