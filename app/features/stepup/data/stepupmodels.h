#pragma once
// The answers of the step-up endpoints as immutable values. Every reader
// takes the decoded JSON object of an answer and never fails: missing or
// mistyped keys give the defaults (null counts as absent).

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace korvo {

// The ways of proving presence, in the order they are offered.
enum class StepUpRung { passkey, push, sms, email };

// "passkey", "push", "sms", "email".
[[nodiscard]] QString stepUpRungWireName(StepUpRung rung);
// "StepUpRung.sms".
[[nodiscard]] QString toString(StepUpRung rung);
// The rung of a wire name; none for anything else.
[[nodiscard]] std::optional<StepUpRung> stepUpRungFromWire(const QJsonValue &value);

// A device that a push approval goes to.
struct StepUpApprovalDevice {
    QString label;

    [[nodiscard]] static StepUpApprovalDevice fromJson(const QJsonObject &json);
    bool operator==(const StepUpApprovalDevice &) const = default;
};

// The ways that a challenge offers.
struct StepUpRungs {
    std::optional<QJsonObject> passkeyOptions;
    bool pushOffered = false;
    QList<StepUpApprovalDevice> approvalDevices;
    bool smsAvailable = false;
    std::optional<QString> smsMasked;
    bool emailOffered = false;
    std::optional<QString> emailMasked;

    // Options present and, when they list allowed credentials, the list not empty.
    [[nodiscard]] bool passkeyOffered() const;
    // Reads the object under "rungs".
    [[nodiscard]] static StepUpRungs fromJson(const QJsonObject &json);
    bool operator==(const StepUpRungs &) const = default;
};

// The answer that opens a challenge.
struct StepUpChallenge {
    QString challengeId;
    std::optional<QString> runId;
    StepUpRungs rungs;

    [[nodiscard]] static StepUpChallenge fromJson(const QJsonObject &json);
    bool operator==(const StepUpChallenge &) const = default;
};

// A challenge as the approving device shows it (GET /stepup/<id>).
struct StepUpInfo {
    QString status;
    std::optional<QString> client;
    std::optional<QString> label;
    std::optional<QString> description;
    QStringList steps;
    std::optional<QString> deviceLabel;
    std::optional<QString> platform;
    std::optional<QString> ipMasked;
    std::optional<QDateTime> expiresAt;
    std::optional<QJsonObject> passkeyOptions;

    // "verified" or "consumed".
    [[nodiscard]] bool isVerified() const;
    [[nodiscard]] bool isDenied() const;
    [[nodiscard]] bool isExpired() const;
    [[nodiscard]] static StepUpInfo fromJson(const QJsonObject &json);
    bool operator==(const StepUpInfo &) const = default;
};

// GET /stepup/<id>/status.
struct StepUpStatus {
    QString status;
    std::optional<StepUpRung> verifiedRung;
    std::optional<QString> runId;

    // "verified" or "consumed".
    [[nodiscard]] bool isVerified() const;
    [[nodiscard]] bool isDenied() const;
    [[nodiscard]] bool isExpired() const;
    [[nodiscard]] static StepUpStatus fromJson(const QJsonObject &json);
    bool operator==(const StepUpStatus &) const = default;
};

// The answer of a passkey or code submit.
struct StepUpVerified {
    QString status;
    std::optional<QString> runId;

    // Only "verified"; "consumed" does not count here.
    [[nodiscard]] bool isVerified() const;
    [[nodiscard]] static StepUpVerified fromJson(const QJsonObject &json);
    bool operator==(const StepUpVerified &) const = default;
};

// The answer of a code send (step-up codes and the phone verification).
struct StepUpCodeSent {
    bool sent = false;
    QString masked;
    std::chrono::seconds resendAfter{0};

    [[nodiscard]] static StepUpCodeSent fromJson(const QJsonObject &json);
    bool operator==(const StepUpCodeSent &) const = default;
};

// The answer of a push request: how many devices were asked.
struct StepUpPushSent {
    int sentCount = 0;

    [[nodiscard]] static StepUpPushSent fromJson(const QJsonObject &json);
    bool operator==(const StepUpPushSent &) const = default;
};

// What the step-up sheet hands back: the verified challenge and its run.
struct StepUpResult {
    QString challengeId;
    std::optional<QString> runId;

    bool operator==(const StepUpResult &) const = default;
};

// Epoch seconds (a finite number) or an ISO-8601 text, as a UTC instant.
[[nodiscard]] std::optional<QDateTime> parseStepUpUtc(const QJsonValue &value);

// One line of a command's steps: "Open valve — Pump 2 valve 3 → AUTO".
[[nodiscard]] QString stepUpStepLine(const QJsonValue &step);

// Challenge, passkey and device ids: true when made only of A-Z a-z 0-9 "-"
// "_" "." "~", 1..128 long and not "." or "..". Ids that fail are refused
// before any request.
[[nodiscard]] bool isSafeStepUpId(const QString &id);

} // namespace korvo
