/*
 * Asks for name, city and country and sends the last game's score to a web server in one GET
 * request. Form_Load fills the boxes from the stored settings. cmdSubmit_Click checks them, joins
 * ScoreServer and SubmissionQuery into the address, judges the reply, then saves the entries and
 * closes. Score and difficulty come from app globals, and success goes back to the opener through
 * app::ScoreSubmitted.
 */
#include "windows/frmSubmitScore.h"

#include "app/globals.h"
#include "app/score_files.h"
#include "app/score_record.h"
#include "app/settings_store.h"
#include "app/shell_links.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/placement.h"
#include "platform/forms/system_colors.h"
#include "platform/http.h"

#include <QDate>
#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>
#include <memory>

#ifndef KELVARA_SCORE_SERVER
// Used when the build defines no address of its own. An environment variable of the same name,
// read at run time, takes precedence over either.
#define KELVARA_SCORE_SERVER "http://halloffame.kelvara.invalid"
#endif

namespace windows {

using namespace platform::forms;

namespace {

const char* const kNameless = "Nameless Wonder";

QString q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string s(const QString& t) { return t.toUtf8().toStdString(); }

// Converts to code page 1252 before escaping, so an accented letter travels as one byte: é becomes
// %E9, not the UTF-8 pair %C3%A9.
std::string encode(const std::string& utf8) { return platform::http::percentEncode(app::ToCp1252(utf8)); }

// A stored check-box state: empty counts as ticked, a number as itself.
int storedCheck(const std::string& name) {
    const std::string v = app::StoredSetting(name);
    if (v.empty()) return vbChecked;
    bool ok = false;
    const int n = QString::fromStdString(v).trimmed().toInt(&ok);
    // The range check keeps stray text out of setValue: "0" gives 0, while "7" or "abc" falls back
    // to ticked.
    return ok && n >= 0 && n <= 2 ? n : vbChecked;
}

}  // namespace

std::string ScoreServer() {
    // A variable that is set but empty is ignored, so the built-in address still applies.
    if (const char* env = std::getenv("KELVARA_SCORE_SERVER"); env && *env) return env;
    return KELVARA_SCORE_SERVER;
}

// Each value is escaped on its own before joining, so a name such as "A&B" goes out as A%26B and
// cannot start a new parameter.
std::string SubmissionQuery(const std::string& name, const std::string& city, const std::string& country,
                            int32_t score, const std::string& date, int32_t type) {
    return "name=" + encode(name) + "&city=" + encode(city) + "&country=" + encode(country) +
           "&score=" + encode(std::to_string(score)) + "&date=" + encode(date) + "&type=" +
           encode(std::to_string(type));
}

frmSubmitScore::frmSubmitScore() {
    setCaption(QStringLiteral("Submit score to online Hall of Fame"));
    resizeTwips(5085, 5580);
    // Sizable, so it may be maximised; minimised, it would hide while the Hall of Fame
    // beneath it waits for it.
    setMinMaxButtons(false, true);
    // The texts were laid out for this font at the design screen's size; Qt's own
    // default font is wider and cuts the longer ones.
    setFont(designFont(QStringLiteral("Arial"), 8.25));

    Label6 = new Label(this);
    Label6->setBounds(200, 200, 4575, 500);
    Label6->setWordWrap(true);
    Label6->setCaption(QStringLiteral("To submit your score online, please fill in the following information:"));

    Frame1 = new Frame(QStringLiteral(" Personal Info: "), this);
    Frame1->setBounds(200, 900, 4700, 3600);
    QFont bold = Frame1->font();
    bold.setBold(true);
    Frame1->setFont(bold);
    // A style sheet colour needs six hex digits, hence the mask to 24 bits and the padding with
    // zeros: a value of 255 is written as 0000ff.
    Frame1->setStyleSheet(QStringLiteral("QGroupBox { color: #%1; }")
                              .arg(SystemColor(13) & 0xFFFFFFu, 6, 16, QLatin1Char('0')));
    // Qt children inherit their parent's font, so without this copy every label and box inside the
    // frame would turn bold.
    QFont plain = bold;
    plain.setBold(false);

    auto label = [&](QWidget* parent, const char* text, int left, int top, int width, int height) {
        auto* l = new Label(parent);
        l->setFont(plain);
        l->setBounds(left, top, width, height);
        l->setCaption(QString::fromLatin1(text));
        return l;
    };
    Label1 = label(Frame1, "Score:", 360, 510, 700, 285);
    lblScore = label(Frame1, "", 1100, 510, 900, 285);
    lblScore->setFont(bold);
    Label7 = label(Frame1, "", 2000, 510, 2600, 285);
    Label2 = label(Frame1, "Name:", 360, 1040, 1600, 285);
    Label3 = label(Frame1, "City:", 360, 1570, 1600, 285);
    Label4 = label(Frame1, "Country/State:", 360, 2100, 1700, 285);
    auto box = [&](int top) {
        auto* t = new TextBox(Frame1);
        t->setFont(plain);
        t->setBounds(2100, top, 2055, 285);
        // The change handlers at the end of this constructor test for the same 20 to move the
        // focus on; change the numbers together.
        t->setMaxLength(20);
        t->setBackColor(SystemColor(24));
        return t;
    };
    txtName = box(1040);
    txtCity = box(1570);
    txtCountry = box(2100);
    ChkRememberMe = new CheckBox(QStringLiteral("Remember Me"), Frame1);
    ChkRememberMe->setFont(plain);
    ChkRememberMe->setBounds(200, 2700, 2500, 285);
    Label5 = label(Frame1, "Offencive language or names will not be tolerated.", 200, 3200, 4400, 285);

    cmdSubmit = new QPushButton(QStringLiteral("&Submit"), this);
    placeControl(cmdSubmit, 200, 4600, 1575, 430);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    placeControl(cmdClose, 3325, 4600, 1575, 430);
    ChkTakeMe = new CheckBox(QStringLiteral("After submitting take me to the online Halls of Fame"), this);
    ChkTakeMe->setBounds(200, 5200, 4800, 285);
    ChkTakeMe->setValue(vbChecked);

    setTabOrder(cmdSubmit, txtName);
    setTabOrder(txtName, txtCity);
    setTabOrder(txtCity, txtCountry);
    setTabOrder(txtCountry, ChkRememberMe);
    setTabOrder(ChkRememberMe, cmdClose);
    setTabOrder(cmdClose, ChkTakeMe);

    QObject::connect(cmdSubmit, &QPushButton::clicked, this, [this] { cmdSubmit_Click(); });
    QObject::connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    // A full box hands the typing on to the next one, once the player sees the dialog.
    txtName->onChange = [this] {
        if (isVisible() && txtName->text().size() == 20) txtCity->setFocus();
    };
    txtCity->onChange = [this] {
        if (isVisible() && txtCity->text().size() == 20) txtCountry->setFocus();
    };
}

void frmSubmitScore::Form_Load() {
    if (const QScreen* sc = QGuiApplication::primaryScreen()) {
        const QRect g = sc->geometry();
        moveTwips((pixelsToTwips(g.width()) - widthTwips()) / 2, (pixelsToTwips(g.height()) - heightTwips()) / 2);
    }
    lblScore->setCaption(QString::number(app::LastScore));
    static const char* const kLevels[] = {"(Difficulty Level: Easy)", "(Difficulty Level: Normal)",
                                          "(Difficulty Level: Hard)", "(Difficulty Level: Insane)"};
    // Guards the array index: difficulty 4 reads kLevels[3]. For any other value the label stays
    // blank.
    if (app::DifficultyIndex >= 1 && app::DifficultyIndex <= 4)
        Label7->setCaption(QString::fromLatin1(kLevels[app::DifficultyIndex - 1]));
    ChkRememberMe->setValue(storedCheck("RememberMe"));
    ChkTakeMe->setValue(storedCheck("TakeMe"));
    // Stored details are used only while the box is ticked. The default name is skipped, so the
    // player is not offered it as a real one.
    if (ChkRememberMe->value() == vbChecked) {
        const std::string name = app::StoredSetting("PlayerName");
        if (!name.empty() && name != kNameless) txtName->setText(q(name));
        if (const std::string c = app::StoredSetting("City"); !c.empty()) txtCity->setText(q(c));
        if (const std::string c = app::StoredSetting("Country"); !c.empty()) txtCountry->setText(q(c));
    }
    // Runs last, as a fallback: the current player's name goes in only if the stored one left the
    // box empty.
    if (txtName->text().isEmpty() && app::PlayerName != kNameless) txtName->setText(q(app::PlayerName));
}

// Submit comes first in the tab order, but each resize puts the focus in the name box.
void frmSubmitScore::Form_Resize() { txtName->setFocus(); }

void frmSubmitScore::cmdSubmit_Click() {
    const std::string date = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    // One empty box is enough to stop here: nothing is sent or saved, and the dialog stays open
    // for the player to finish.
    if (txtCountry->text().isEmpty() || txtCity->text().isEmpty() || txtName->text().isEmpty()) {
        MsgBox(QStringLiteral("Please complete all fields!"), vbOKOnly);
        return;
    }
    const std::string url = ScoreServer() + "/HallOfFame/submit_score2.php?" +
                            SubmissionQuery(s(txtName->text()), s(txtCity->text()), s(txtCountry->text()),
                                            app::LastScore, date, app::DifficultyIndex);
    // A failed request (no connection, time-out, error status) counts as a refusal.
    const platform::http::Reply reply = platform::http::get(url, RequestTimeoutMs);
    // A good status alone is not enough: the page must also contain the success phrase, in any
    // letter case. A reply that arrives without it is treated as a refusal.
    const bool taken = reply.ok && QString::fromUtf8(reply.body.data(), static_cast<qsizetype>(reply.body.size()))
                                       .contains(QStringLiteral("score submitted!"), Qt::CaseInsensitive);
    if (taken) {
        MsgBox(QStringLiteral("Your score has been submitted!"), vbInformation);
        // frmScores::cmdSubmit_Click reads this after the dialog closes, turns its button off and
        // resets the flag.
        app::ScoreSubmitted = true;
        if (ChkTakeMe->value() == vbChecked) {
            app::OpenWebPage(ScoreServer() + "/HallOfFame/KelvaraHoF.php");
        }
    } else {
        MsgBox(QStringLiteral("Error submitting score!"), vbExclamation);
    }
    // Reached after success and refusal alike, so what was typed is kept for a second try, which
    // means opening the dialog again.
    SaveSubmitPrefs();
    unload();
}

// Both tick states are saved each time, the personal details only while Remember Me is ticked.
// Unticking does not erase details stored earlier, but Form_Load then passes over them.
void frmSubmitScore::SaveSubmitPrefs() {
    app::SaveSetting("RememberMe", std::to_string(ChkRememberMe->value()));
    app::SaveSetting("TakeMe", std::to_string(ChkTakeMe->value()));
    if (ChkRememberMe->value() == vbChecked) {
        app::SaveSetting("PlayerName", s(txtName->text()));
        app::SaveSetting("City", s(txtCity->text()));
        app::SaveSetting("Country", s(txtCountry->text()));
    }
    // Done whatever the tick, so the name typed here becomes the current player's name for the
    // running program.
    app::PlayerName = s(txtName->text());
}

// Leaves without SaveSubmitPrefs, so changes to the boxes and ticks are dropped.
void frmSubmitScore::cmdClose_Click() { unload(); }

// The window is destroyed on return, so callers learn the outcome from app::ScoreSubmitted.
void ShowSubmitScore(QWidget* owner) {
    auto window = std::make_unique<frmSubmitScore>();
    window->showModal(owner);
}

}  // namespace windows
