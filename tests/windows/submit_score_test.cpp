// The score submission against a loopback server started by the test: the exact
// query, the two outcomes, failed requests, the field check and the stored preferences.
#include "app/globals.h"
#include "app/score_files.h"
#include "app/settings_store.h"
#include "platform/forms/modal.h"
#include "platform/shell.h"
#include "support/scripted.h"
#include "windows/frmSubmitScore.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <cstdlib>
#include <memory>

namespace {

using windows::frmSubmitScore;
using namespace platform::forms;

// Answers every request with `reply` (status line included), or stays silent; keeps
// the request line it saw.
class LoopbackServer {
public:
    // Port 0 lets the system pick a free port, so the real number is known only after listen() and
    // the address is published last. The server answers from the test's own event loop, so the
    // form has to keep events running while it waits.
    explicit LoopbackServer(std::string reply) : reply_(std::move(reply)) {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* c = server_.nextPendingConnection()) {
                QObject::connect(c, &QTcpSocket::readyRead, c, [this, c] {
                    const QByteArray data = c->readAll();
                    // Only the first line is kept, which holds the method, the path with the query
                    // and the protocol version; the headers are dropped.
                    requestLine = data.left(data.indexOf("\r\n")).toStdString();
                    // With an empty reply the connection stays open and unanswered, so the client
                    // can end only through its own timeout.
                    if (!reply_.empty()) {
                        c->write(QByteArray::fromStdString(reply_));
                        // Closes after the pending bytes are written, so the reply is not cut off.
                        c->disconnectFromHost();
                    }
                });
            }
        });
        setenv("KELVARA_SCORE_SERVER", ("http://127.0.0.1:" + std::to_string(server_.serverPort())).c_str(), 1);
    }
    // Without this a later test would still be sent to the port of a server that is gone.
    ~LoopbackServer() { unsetenv("KELVARA_SCORE_SERVER"); }
    // Stays empty until a request arrives, which is how a test proves that nothing was sent.
    std::string requestLine;

private:
    QTcpServer server_;
    std::string reply_;
};

// The length is counted in bytes from the body, so the reply stays well formed for whatever text a
// test passes.
std::string ok(const std::string& body) {
    return "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

class SubmitScore : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings outlive a single form, so values remembered by an earlier test would
        // otherwise fill the fields of the next one.
        for (const char* v : {"RememberMe", "TakeMe", "PlayerName", "City", "Country"}) app::SaveSetting(v, "");
        app::PlayerName = "Nameless Wonder";
        app::LastScore = 1500;
        app::DifficultyIndex = 3;
        app::ScoreSubmitted = false;
        // Records each address and reports success, so no real browser is started. The handler
        // refers to this fixture and has to be removed in TearDown.
        platform::setShellHandler([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        platform::setShellHandler(nullptr);
        // The timeout is static and shared by all forms, so a test that shortens it must not pass
        // the short value on.
        frmSubmitScore::RequestTimeoutMs = 60000;
    }
    std::unique_ptr<frmSubmitScore> load() {
        auto f = std::make_unique<frmSubmitScore>();
        f->Load();
        return f;
    }
    // Takes UTF-8 bytes, so names outside ASCII can be written as escapes in the tests.
    void fill(frmSubmitScore& f, const char* name, const char* city, const char* country) {
        f.txtName->setText(QString::fromUtf8(name));
        f.txtCity->setText(QString::fromUtf8(city));
        f.txtCountry->setText(QString::fromUtf8(country));
    }
    std::vector<std::string> opened;
};

TEST_F(SubmitScore, TheQueryCannotBeChangedByWhatIsTyped) {
    // Separators in the text are escaped, so "&" becomes %26 and cannot start a new parameter.
    // Letters go out as single Windows-1252 bytes: the two UTF-8 bytes of the o with umlaut become
    // %F6 and the euro sign %80, while a character outside that set becomes a question mark, %3F.
    EXPECT_EQ(windows::SubmissionQuery("a&b+c=d#e?f%g h", "K\xC3\xB6ln", "\xE2\x82\xAC\xE6\x97\xA5", -40, "2026-03-07", 2),
              "name=a%26b%2Bc%3Dd%23e%3Ff%25g%20h&city=K%F6ln&country=%80%3F&score=-40&date=2026-03-07&type=2");
}

TEST_F(SubmitScore, SuccessWithTakeMeOpensTheHallOfFame) {
    // The marker stands in capitals inside markup here and in small letters in other tests, so it
    // must be found anywhere in the body and in either case.
    LoopbackServer server(ok("<p>Score SUBMITTED!</p>"));
    testing_support::MsgBoxRecorder boxes;
    auto f = load();
    EXPECT_EQ(f->lblScore->caption(), "1500");
    EXPECT_EQ(f->Label7->caption(), "(Difficulty Level: Hard)");
    EXPECT_EQ(f->txtName->text(), "");  // the default name is never offered
    fill(*f, "Tom & Jerry", "Z\xC3\xBCrich", "CH");
    f->cmdSubmit_Click();
    // The query is checked in two pieces around the date, whose value depends on the day of the
    // run.
    EXPECT_NE(server.requestLine.find("GET /HallOfFame/submit_score2.php?name=Tom%20%26%20Jerry&city=Z%FCrich"
                                      "&country=CH&score=1500&date="),
              std::string::npos)
        << server.requestLine;
    // The type is the DifficultyIndex of 3 from SetUp, and the protocol version right after it
    // shows that nothing follows in the query.
    EXPECT_NE(server.requestLine.find("&type=3 HTTP/1.1"), std::string::npos) << server.requestLine;
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].prompt, "Your score has been submitted!");
    EXPECT_EQ(boxes.calls[0].style, vbInformation);
    EXPECT_TRUE(app::ScoreSubmitted);
    // TakeMe was not touched and its stored value is empty, so an unset preference counts as on.
    // The same holds for RememberMe, stored as "1" below.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], windows::ScoreServer() + "/HallOfFame/KelvaraHoF.php");
    EXPECT_TRUE(f->isUnloaded());
    EXPECT_EQ(app::StoredSetting("RememberMe"), "1");
    EXPECT_EQ(app::StoredSetting("PlayerName"), "Tom & Jerry");
    // The store keeps UTF-8, unlike the query, where the same letter went out as the single byte
    // %FC.
    EXPECT_EQ(app::StoredSetting("City"), "Z\xC3\xBCrich");
    EXPECT_EQ(app::PlayerName, "Tom & Jerry");

    // The next showing fills in what was remembered.
    auto again = load();
    EXPECT_EQ(again->txtName->text(), "Tom & Jerry");
    EXPECT_EQ(again->txtCountry->text(), "CH");
}

TEST_F(SubmitScore, SuccessWithoutTakeMeOpensNothing) {
    LoopbackServer server(ok("score submitted!"));
    testing_support::MsgBoxRecorder boxes;
    auto f = load();
    fill(*f, "A", "B", "C");
    // Only the opening of the page depends on this box; the submission must still count as a
    // success.
    f->ChkTakeMe->setValue(vbUnchecked);
    f->cmdSubmit_Click();
    EXPECT_TRUE(app::ScoreSubmitted);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(app::StoredSetting("TakeMe"), "0");
}

TEST_F(SubmitScore, FailedRequestsAreReportedAndStillStoreThePreferences) {
    // Each reply fails for its own reason. The second carries the success marker in its body, so
    // the status has to be judged as well as the text.
    const std::string replies[] = {
        ok("thank you"),                                                       // no marker
        "HTTP/1.0 500 Internal Server Error\r\nContent-Length: 16\r\n\r\nscore submitted!",  // error status
        "",                                                                    // silent
    };
    // The silent server is given up after this time; with the usual 60000 ms the test would wait a
    // full minute.
    frmSubmitScore::RequestTimeoutMs = 1500;
    for (const std::string& r : replies) {
        // A new server for each reply sets the address again, and it must exist before the form
        // submits.
        LoopbackServer server(r);
        testing_support::MsgBoxRecorder boxes;
        auto f = load();
        fill(*f, "A", "B", "C");
        f->ChkRememberMe->setValue(vbUnchecked);
        f->cmdSubmit_Click();
        ASSERT_EQ(boxes.calls.size(), 1u);
        EXPECT_EQ(boxes.calls[0].prompt, "Error submitting score!");
        EXPECT_EQ(boxes.calls[0].style, vbExclamation);
        EXPECT_FALSE(app::ScoreSubmitted);
        EXPECT_TRUE(f->isUnloaded());
        EXPECT_EQ(app::StoredSetting("RememberMe"), "0");
        // With RememberMe off the name is not written to the store, yet it becomes the player's
        // name for the running program, as the next check shows.
        EXPECT_EQ(app::StoredSetting("PlayerName"), "");  // not remembered
        EXPECT_EQ(app::PlayerName, "A");
    }
    // A refused connection: nothing listens on the port any more.
    QTcpServer closed;
    // Listening and closing again yields a port number that was free a moment ago, so the
    // connection is refused at once instead of timing out.
    closed.listen(QHostAddress::LocalHost, 0);
    const auto port = closed.serverPort();
    closed.close();
    // Set by hand because no LoopbackServer is alive here to do it, and so also removed by hand
    // after the click.
    setenv("KELVARA_SCORE_SERVER", ("http://127.0.0.1:" + std::to_string(port)).c_str(), 1);
    testing_support::MsgBoxRecorder boxes;
    auto f = load();
    fill(*f, "A", "B", "C");
    f->cmdSubmit_Click();
    unsetenv("KELVARA_SCORE_SERVER");
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].prompt, "Error submitting score!");
    // The list has gathered addresses over all four attempts, so this covers every failure above.
    EXPECT_TRUE(opened.empty());
}

TEST_F(SubmitScore, EmptyFieldsKeepTheDialogAndStoreNothing) {
    // The server would accept a submission, so an empty request line at the end proves that the
    // form never sent one.
    LoopbackServer server(ok("score submitted!"));
    testing_support::MsgBoxRecorder boxes;
    auto f = load();
    fill(*f, "A", "", "C");
    f->cmdSubmit_Click();
    fill(*f, "A", "   ", "C");  // blanks count as filled
    // The blank city is accepted, so the cleared name is what brings up the second box.
    f->txtName->clear();
    f->cmdSubmit_Click();
    ASSERT_EQ(boxes.calls.size(), 2u);
    EXPECT_EQ(boxes.calls[0].prompt, "Please complete all fields!");
    EXPECT_EQ(boxes.calls[0].style, vbOKOnly);
    EXPECT_FALSE(f->isUnloaded());
    EXPECT_EQ(server.requestLine, "");
    EXPECT_EQ(app::StoredSetting("RememberMe"), "");
}

TEST_F(SubmitScore, TheLengthLimitLimitsTypingOnly) {
    app::PlayerName = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    auto f = load();
    // QLineEdit by itself cuts a text set by code to its maximum length. The 26 letters must
    // survive here, while typing is limited to 20, the size of the name in a score record.
    EXPECT_EQ(f->txtName->text().size(), 26);  // set by code: kept whole
    EXPECT_EQ(f->txtName->maxLength(), 20);
}

}  // namespace
