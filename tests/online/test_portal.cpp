#include "core/programfolder.h"
#include "online/portal.h"
#include "online/portalpassword.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"
#include "support/faultyfiles.h"
#include "support/testhelpers.h"

#include <gtest/gtest.h>

TEST(PortalCodec, RecordEncodingMakesBase64FitAPath)
{
    const struct {
        QStringList fields;
        const char *payload;
    } cases[] = {
        {{QStringLiteral("ü")}, "_A~~"}, // "/" of 0xFC and its padding
        {{QStringLiteral("ab")}, "YWI~"},       {{QStringLiteral("a"), QStringLiteral("b")}, "YSNi"}, // "a#b"
        {{QStringLiteral("\xfb\xef")}, "--8~"}, // "+" of 0xFB 0xEF
        {{QStringLiteral("€")}, "gA~~"},        // Windows-1252 0x80
        {{QString(), QString()}, "Iw~~"},       // "#" alone: empty fields stay
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fields.join(u'|').toStdString());
        const PortalPayload payload = encodePortalRecord(c.fields);
        EXPECT_EQ(payload.text, QString::fromLatin1(c.payload));
        EXPECT_TRUE(payload.changedFields.isEmpty());
    }
}

// A "#" would shift every later field; a character Windows-1252 lacks cannot
// travel. Each is replaced and its field named.
TEST(PortalCodec, FieldsThatCannotTravelAreChangedAndNamed)
{
    const PortalPayload payload =
        encodePortalRecord({QStringLiteral("Meier #2"), QStringLiteral("Łódź"), QStringLiteral("5 €"),
                            QStringLiteral("𝄞"), QStringLiteral("ok")});
    EXPECT_EQ(payload.changedFields, (QList<int>{1, 2, 4}));
    // Five fields arrive, each in its place; "ó" and "€" travel as they are.
    QByteArray base64 = payload.text.toLatin1();
    base64.replace('_', '/').replace('-', '+').replace('~', '=');
    EXPECT_EQ(QByteArray::fromBase64(base64), QByteArray("Meier  2#?\xf3"
                                                         "d?#5 \x80#?#ok"));
}

TEST(PortalCodec, DecodingDropsAtMostTwoPadsAndReadsStrangersAsZero)
{
    const struct {
        const char *text;
        QString decoded;
    } cases[] = {
        {"YWI=", QStringLiteral("ab")},
        {"YWI", QStringLiteral("ab")},
        {"YWI~", QStringLiteral("ab") + QChar(0)}, // "~" is no padding to the decoder
        {"YQ==", QStringLiteral("a")},
        {"YWJj", QStringLiteral("abc")},
        {"YWJjZ", QStringLiteral("abc")}, // a single character left over gives nothing
        {"", QString()},
        {"_A==", QString(QChar(0))}, // "_" counts as "A"
        {"/A==", QStringLiteral("ü")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Base64_Decode(QString::fromLatin1(c.text)), c.decoded);
    }
    EXPECT_EQ(Base64_Encode(QStringLiteral("ü")), QStringLiteral("/A=="));
    EXPECT_EQ(Base64_Decode(Base64_Encode(QStringLiteral("http://127.0.0.1/merix/äöü"))),
              QStringLiteral("http://127.0.0.1/merix/äöü"));
}

TEST(PortalCodec, SuccessTestWantsBothMarkersInOrder)
{
    const struct {
        const char *reply;
        std::optional<QString> line;
    } cases[] = {
        {"-I- OK-II-", QStringLiteral("-I- OK")},
        {"-i- ok -ii-", QStringLiteral("-i- ok ")},
        {"<p>Antwort: -I- 101 gespeichert -II- danke</p>", QStringLiteral("-I- 101 gespeichert ")},
        {"-I- nur eine Marke", std::nullopt},
        {"-II- falsch herum -I-", std::nullopt},
        {"<html><body><h1>500 Internal Server Error</h1></body></html>", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(portalConfirmation(QString::fromLatin1(c.reply)), c.line);
    }
}

TEST(PortalCodec, ResolutionCodes)
{
    const std::pair<const char *, const char *> cases[] = {
        {"MillSek", "3"}, {"HundSek", "2"}, {"ZehnSek", "1"}, {"Sek", "0"}, {"millsek", ""}, {"", ""}, {"Min", ""}};
    for (const auto &[name, code] : cases)
        EXPECT_EQ(portalResolutionCode(QString::fromLatin1(name)), QString::fromLatin1(code)) << name;
}

TEST(PortalAddress, BaseFromTheSettingsTestBaseInTestMode)
{
    TempFolder tmp;
    const bool wasTestMode = testMode();
    setTestMode(false);
    EXPECT_EQ(portalUploadBase(), kDefaultPortalBase);
    setTestMode(true);
    EXPECT_EQ(portalUploadBase(), kDefaultPortalTestBase);

    storeSetting(kOnlineSection, kPortalBaseKeyName, QStringLiteral(" https://portal.example/lauf "));
    storeSetting(kOnlineSection, kPortalTestBaseKeyName, QStringLiteral("http://127.0.0.1:8080/merix/"));
    EXPECT_EQ(portalAddress(portalUploadBase(), QStringLiteral("regis/addx/"), QStringLiteral("YWI~")),
              QStringLiteral("http://127.0.0.1:8080/merix/regis/addx/YWI~"));
    setTestMode(false);
    // A base typed without its closing "/" still leads to the endpoint.
    EXPECT_EQ(portalUploadBase(), QStringLiteral("https://portal.example/lauf/"));
    setTestMode(wasTestMode);
}

// The reply is read as every outside text: Windows-1252 or, when it is UTF-8
// throughout, UTF-8.
TEST(PortalRequest, TheReplyIsReadAsOutsideTextAndFailuresGiveNothing)
{
    LoopbackHttpServer server;
    server.servePrefix(QStringLiteral("/merix/"), [](const QString &target) {
        return LoopbackHttpServer::Reply{"-I- " + target.toLatin1() + " gespeichert \x80-II-"};
    });
    EXPECT_EQ(portalRequest(server.url(QStringLiteral("merix/regis/addx/YWI~"))),
              QStringLiteral("-I- /merix/regis/addx/YWI~ gespeichert €-II-"));
    server.serve(QStringLiteral("/utf8"), "\xEF\xBB\xBF-I- Gro\xC3\x9F\xC2\xA0gespeichert-II-");
    EXPECT_EQ(portalRequest(server.url(QStringLiteral("utf8"))), QStringLiteral("-I- Groß\u00A0gespeichert-II-"));
    // An error page is a reply like any other; an unknown path gets one too.
    EXPECT_TRUE(portalRequest(server.url(QStringLiteral("anderswo"))).contains(QStringLiteral("404 Not Found")));
    EXPECT_EQ(portalRequest(QStringLiteral("http://127.0.0.1:1/merix/")), QString());
}

TEST(PortalPassword, OnlyASaltedHashIsKept)
{
    const QString first = portalPasswordHash(QStringLiteral("geheim"));
    const QString second = portalPasswordHash(QStringLiteral("geheim"));
    EXPECT_FALSE(first.contains(QStringLiteral("geheim")));
    EXPECT_NE(first, second); // a fresh salt each time
    EXPECT_TRUE(first.startsWith(QStringLiteral("pbkdf2-sha256$")));
    for (const QString &stored : {first, second}) {
        EXPECT_TRUE(portalPasswordMatches(QStringLiteral("geheim"), stored));
        EXPECT_FALSE(portalPasswordMatches(QStringLiteral("Geheim"), stored));
        EXPECT_FALSE(portalPasswordMatches(QString(), stored));
    }
    for (const char *broken : {"", "geheim", "pbkdf2-sha256$x$AAAA$AAAA", "md5$1$AAAA$AAAA"})
        EXPECT_FALSE(portalPasswordMatches(QStringLiteral("geheim"), QString::fromLatin1(broken))) << broken;
}

TEST(PortalPassword, TheFirstPasswordIsAskedTwiceAndStoredAsHash)
{
    TempFolder tmp;
    ScriptedUiGuard ui;
    setTestMode(false);
    // Two answers that differ store nothing and end the function.
    ui->answerPassword(QStringLiteral("geheim")).answerPassword(QStringLiteral("gehiem"));
    ui->answerMessage(ui::Ok, QStringLiteral("stimmen nicht überein"));
    EXPECT_FALSE(askProtectedFunctionPassword());
    EXPECT_EQ(storedSetting(kOnlineSection, kPasswordHashKeyName), QStringLiteral("<absent>"));
    // Cancel or an empty first answer ends it without a word.
    ui->answerPassword(std::nullopt);
    EXPECT_FALSE(askProtectedFunctionPassword());
    ui->answerPassword(QString());
    EXPECT_FALSE(askProtectedFunctionPassword());

    ui->answerPassword(QStringLiteral("geheim")).answerPassword(QStringLiteral("geheim"));
    EXPECT_TRUE(askProtectedFunctionPassword());
    EXPECT_TRUE(portalPasswordMatches(QStringLiteral("geheim"), storedSetting(kOnlineSection, kPasswordHashKeyName)));

    // From now on it is asked once, in the box that hides the typing.
    ui->answerPassword(QStringLiteral("geheim"));
    EXPECT_TRUE(askProtectedFunctionPassword());
    ui->answerPassword(QStringLiteral("falsch"));
    EXPECT_FALSE(askProtectedFunctionPassword());
    ui->answerPassword(std::nullopt);
    EXPECT_FALSE(askProtectedFunctionPassword());
    const ScriptedUi::Shown &last = ui->shown().back();
    EXPECT_EQ(last.kind, QStringLiteral("password"));
    EXPECT_EQ(last.title, QStringLiteral("Geschützte Funktion"));
    EXPECT_EQ(last.text, QStringLiteral("Bitte geben Sie ihr Passwort ein!"));

    // Test mode asks nothing.
    setTestMode(true);
    EXPECT_TRUE(askProtectedFunctionPassword());
    setTestMode(false);
}

// GIVEN no password yet WHEN the settings file cannot take the first one THEN
// the guarded function does not go on, the box says the password was not
// saved and why, and the next function asks for a new one again.
TEST(PortalPassword, AFirstPasswordTheSettingsFileDidNotTakeIsSaidToBeLost)
{
    TempFolder tmp;
    ScriptedUiGuard ui;
    const bool wasTestMode = testMode();
    setTestMode(false);
    forEachUnwritableSettings([&](const UnwritableSettingsCase &way) {
        ui->answerPassword(QStringLiteral("geheim")).answerPassword(QStringLiteral("geheim"));
        ui->answerMessage(ui::Ok, QStringLiteral("Das Passwort wurde nicht gespeichert!"));
        const size_t shownBefore = ui->shown().size();
        if (askProtectedFunctionPassword())
            return 1;
        if (!ui->allAnswersUsed() || ui->shown().size() - shownBefore != 3)
            return 2;
        const ScriptedUi::Shown &box = ui->shown().back();
        if (!box.text.startsWith(QStringLiteral("Das Passwort wurde nicht gespeichert!\r\r")) ||
            !box.text.contains(way.reason) || box.style != (ui::OkOnly | ui::Exclamation) ||
            box.title != QStringLiteral("Geschützte Funktion"))
            return 3;
        if (storedSetting(kOnlineSection, kPasswordHashKeyName) != QStringLiteral("<absent>"))
            return 4;
        ui->answerPassword(std::nullopt);
        askProtectedFunctionPassword();
        return ui->shown().back().text.startsWith(
                   QStringLiteral("Für die geschützten Funktionen ist noch kein Passwort vergeben."))
                   ? 0
                   : 5;
    });
    setTestMode(wasTestMode);
}
