// The game's choice of how pictures reach an X server: its own, set before the
// application object and gone after it, and never over a choice of the player's.
#include "platform/picture_path.h"

#include <QByteArray>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr char kVar[] = "QT_XCB_NO_MITSHM";

std::optional<QByteArray> value() {
    if (!qEnvironmentVariableIsSet(kVar)) return std::nullopt;
    return qgetenv(kVar);
}

}  // namespace

TEST(PicturePath, TheGamesChoiceHoldsForTheApplicationObjectOnly) {
    const std::optional<QByteArray> before = value();
    struct Case { const char* what; std::optional<QByteArray> players, during, after; };
    const Case cases[] = {
        {"no choice of the player's", std::nullopt, QByteArray("1"), std::nullopt},
        {"the player's 0", QByteArray("0"), QByteArray("0"), QByteArray("0")},
        {"the player's empty value", QByteArray(""), QByteArray(""), QByteArray("")},
    };
    for (const Case& c : cases) {
        if (c.players) qputenv(kVar, *c.players);
        else qunsetenv(kVar);
        platform::SendPicturesThroughTheConnection();
        EXPECT_EQ(value(), c.during) << c.what;
        platform::KeepPicturePathToOurselves();
        EXPECT_EQ(value(), c.after) << c.what;
        platform::KeepPicturePathToOurselves();  // a second call takes nothing more away
        EXPECT_EQ(value(), c.after) << c.what;
    }
    if (before) qputenv(kVar, *before);
    else qunsetenv(kVar);
}
