#pragma once
// The sentences of the two-step verification set-up and of the phone
// verification sheet, and the small rules that choose between them.

#include "features/security/data/securitymodels.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo::enrollment {

// The name a new passkey starts with: the device label trimmed, else
// "This browser" (browser builds) or "This device".
[[nodiscard]] QString defaultPasskeyName(const std::optional<QString> &deviceLabel, bool web);
// What confirms a passkey here: "a passkey" in a browser, else "Windows Hello".
[[nodiscard]] QString authenticatorWord(bool web);

// The backup step's status sentence. `overview` is none while it loads or
// after it failed.
[[nodiscard]] QString backupStatusSentence(const std::optional<SecurityOverview> &overview, const QDateTime &now);
// Whether the backup step offers "Verify now": a number that is not verified.
[[nodiscard]] bool backupOffersVerify(const std::optional<SecurityOverview> &overview);

namespace texts {
inline constexpr auto whyTitle = u"Two-step verification";
inline constexpr auto whyIntro = u"Running a command sends a real change to equipment at your plant, so every run is "
                                 u"verified twice: by you, and by something only you have.";
inline constexpr auto notNow = u"Not now";
inline constexpr auto continueLabel = u"Continue";
inline constexpr auto passkeyTitle = u"Create a passkey";
inline constexpr auto cannotCreate = u"This device can't create passkeys. Use your phone, or a computer with Face ID, "
                                     u"Touch ID or Windows Hello, and come back here.";
inline constexpr auto close = u"Close";
inline constexpr auto nameLabel = u"Name this passkey";
inline constexpr auto nameHelp = u"So you can tell your devices apart later.";
inline constexpr auto nameMissing = u"Give this passkey a name.";
inline constexpr auto back = u"Back";
inline constexpr auto cancel = u"Cancel";
inline constexpr auto createPasskey = u"Create passkey";
inline constexpr auto backupTitle = u"A backup, in case";
inline constexpr auto backupIntro =
    u"If this device isn't to hand, a code texted to your mobile number verifies you instead.";
inline constexpr auto verifyNow = u"Verify now";
inline constexpr auto doneTitle = u"You're set";
inline constexpr auto doneText = u"You can now run commands and sign in with a passkey.";
inline constexpr auto done = u"Done";

inline constexpr auto phoneTitle = u"Verify your mobile number";
inline constexpr auto sendAgain = u"Send the code again";
inline constexpr auto notSent = u"We could not send the code. Try again in a moment.";
inline constexpr auto codeTitle = u"Check your phone";
} // namespace texts

// "A passkey on this device does that in one step — Windows Hello — …".
[[nodiscard]] QString whyDetail(bool web);
// "You'll confirm with Windows Hello. The passkey stays on this device …".
[[nodiscard]] QString passkeyIntro(bool web);
// "Sending a code to <masked>…" while sending, else "A code goes to <masked>.".
[[nodiscard]] QString phoneSendLine(const QString &masked, bool sending);
// "Type the 6-digit code we sent to <masked>."
[[nodiscard]] QString phoneCodeMessage(const QString &masked);

} // namespace korvo::enrollment

namespace korvo {

// The fixed texts of the set-up and of the phone sheet, for their views.
class EnrollmentTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString whyIntro READ whyIntro CONSTANT)
    Q_PROPERTY(QString notNow READ notNow CONSTANT)
    Q_PROPERTY(QString continueLabel READ continueLabel CONSTANT)
    Q_PROPERTY(QString cannotCreate READ cannotCreate CONSTANT)
    Q_PROPERTY(QString close READ close CONSTANT)
    Q_PROPERTY(QString nameLabel READ nameLabel CONSTANT)
    Q_PROPERTY(QString nameHelp READ nameHelp CONSTANT)
    Q_PROPERTY(QString createPasskey READ createPasskey CONSTANT)
    Q_PROPERTY(QString backupIntro READ backupIntro CONSTANT)
    Q_PROPERTY(QString verifyNow READ verifyNow CONSTANT)
    Q_PROPERTY(QString doneText READ doneText CONSTANT)
    Q_PROPERTY(QString done READ done CONSTANT)
    Q_PROPERTY(QString phoneTitle READ phoneTitle CONSTANT)
    Q_PROPERTY(QString sendAgain READ sendAgain CONSTANT)
    Q_PROPERTY(QString codeTitle READ codeTitle CONSTANT)

public:
    [[nodiscard]] static QString whyIntro() { return QString::fromUtf16(enrollment::texts::whyIntro); }
    [[nodiscard]] static QString notNow() { return QString::fromUtf16(enrollment::texts::notNow); }
    [[nodiscard]] static QString continueLabel() { return QString::fromUtf16(enrollment::texts::continueLabel); }
    [[nodiscard]] static QString cannotCreate() { return QString::fromUtf16(enrollment::texts::cannotCreate); }
    [[nodiscard]] static QString close() { return QString::fromUtf16(enrollment::texts::close); }
    [[nodiscard]] static QString nameLabel() { return QString::fromUtf16(enrollment::texts::nameLabel); }
    [[nodiscard]] static QString nameHelp() { return QString::fromUtf16(enrollment::texts::nameHelp); }
    [[nodiscard]] static QString createPasskey() { return QString::fromUtf16(enrollment::texts::createPasskey); }
    [[nodiscard]] static QString backupIntro() { return QString::fromUtf16(enrollment::texts::backupIntro); }
    [[nodiscard]] static QString verifyNow() { return QString::fromUtf16(enrollment::texts::verifyNow); }
    [[nodiscard]] static QString doneText() { return QString::fromUtf16(enrollment::texts::doneText); }
    [[nodiscard]] static QString done() { return QString::fromUtf16(enrollment::texts::done); }
    [[nodiscard]] static QString phoneTitle() { return QString::fromUtf16(enrollment::texts::phoneTitle); }
    [[nodiscard]] static QString sendAgain() { return QString::fromUtf16(enrollment::texts::sendAgain); }
    [[nodiscard]] static QString codeTitle() { return QString::fromUtf16(enrollment::texts::codeTitle); }

    explicit EnrollmentTexts(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
};

} // namespace korvo
