// The score submission's HTTP GET against a server of our own on the loopback
// interface: the request as sent, the reply, and every way a request can fail.
#include "platform/http.h"

#include <QTcpServer>
#include <QTcpSocket>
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
