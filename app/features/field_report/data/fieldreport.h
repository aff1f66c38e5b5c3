#pragma once
// The field report: what the user said, where they were, what the app was
// doing and, when one could be taken, a picture of the window. Its JSON form
// is both the backend's body and (without the picture) the outbox payload.
// Values are immutable; the reader is lenient and never fails on one field.

#include "data/sitedata/trace/paneltrace.h"
#include "features/field_report/data/reportrecords.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvo {

enum class ReportCategory { wrongReading, wontLoad, other };

// "wrong_reading", "wont_load", "other".
[[nodiscard]] QString wireName(ReportCategory category);
// "Wrong reading", "Won't load", "Other".
[[nodiscard]] QString label(ReportCategory category);
// Any other text, and none, give `other`.
[[nodiscard]] ReportCategory reportCategoryFromWire(const std::optional<QString> &text);

[[nodiscard]] QString wireName(ReportPanelState state);
// An absent or unknown text gives `loading`.
[[nodiscard]] ReportPanelState reportPanelStateFromWire(const std::optional<QString> &text);
[[nodiscard]] QString wireName(ReportThresholdState state);
// An absent or unknown text gives none.
[[nodiscard]] std::optional<ReportThresholdState> reportThresholdStateFromWire(const std::optional<QString> &text);

struct ReportApp {
    QString version;
    QString build;
    QString flavor;
    QString platform;
    std::optional<qint64> shorebirdPatch;
    std::optional<QString> shorebirdTrack;
    QString deviceId;
    QString locale;
    qint64 timeZoneOffsetMinutes = 0;
    QString appearance;
    bool wallMount = false;
    bool reduceMotion = false;
    double screenWidth = 0;
    double screenHeight = 0;
    double devicePixelRatio = 1;
    double textScale = 1;
    qint64 uptimeSeconds = 0;

    [[nodiscard]] QByteArray toJson() const;
    [[nodiscard]] static ReportApp fromJson(const QJsonObject &object);
    bool operator==(const ReportApp &) const = default;
};

struct ReportSession {
    std::optional<QString> role;
    bool superAdmin = false;
    QStringList entitledSites;
    std::optional<QString> siteName;
    QString connection;
    std::optional<qint64> dataAgeSeconds;
    QString pushRegistration;
    QString notificationPermission;

    [[nodiscard]] QByteArray toJson() const;
    [[nodiscard]] static ReportSession fromJson(const QJsonObject &object);
    bool operator==(const ReportSession &) const = default;
};

struct ReportPanel {
    qint64 panelId = 0;
    QString title;
    QString type;
    bool onScreen = false;
    ReportPanelState state = ReportPanelState::loading;
    std::optional<QString> error;
    qint64 fromMs = 0;
    qint64 toMs = 0;
    qint64 intervalMs = 0;
    qint64 seriesCount = 0;
    qint64 pointCount = 0;
    std::optional<double> lastValue;
    std::optional<double> minValue;
    std::optional<double> maxValue;
    std::optional<QString> lastText;
    std::optional<QString> minText;
    std::optional<QString> maxText;
    std::optional<QString> unit;
    std::optional<ReportThresholdState> thresholdState;
    bool servedFromCache = false;
    std::optional<qint64> cacheAgeSeconds;
    std::optional<qint64> queryMs;

    [[nodiscard]] QByteArray toJson() const;
    [[nodiscard]] static ReportPanel fromJson(const QJsonObject &object);
    bool operator==(const ReportPanel &) const = default;
};

struct ReportPage {
    QString route;
    std::optional<QString> tab;
    qint64 secondsOnPage = 0;
    std::optional<QString> dashboardUid;
    std::optional<QString> dashboardTitle;
    std::optional<qint64> dashboardVersion;
    qint64 fromMs = 0;
    qint64 toMs = 0;
    QMap<QString, QString> variables;
    std::optional<qint64> suspectPanelId;
    QList<ReportPanel> panels;

    [[nodiscard]] QByteArray toJson() const;
    [[nodiscard]] static ReportPage fromJson(const QJsonObject &object);
    bool operator==(const ReportPage &) const = default;
};

struct FieldReport {
    QString reportId;
    ReportCategory category = ReportCategory::other;
    QString message;
    QDateTime capturedAt = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC); // UTC
    // Microseconds beyond capturedAt's milliseconds (0 to 999), kept from a
    // payload that had them.
    int capturedAtMicros = 0;
    std::optional<QString> slug;
    ReportApp app;
    ReportSession session;
    ReportPage page;
    QList<TrailEntry> trail;
    QList<RecentFailure> recentFailures;
    QStringList logTail;
    std::optional<QByteArray> screenshotPng;

    // Compact JSON text with all twelve keys in order; "screenshotPng" is the
    // picture in base64 only when `includeScreenshot` and there is one, else null.
    [[nodiscard]] QByteArray toJson(bool includeScreenshot = true) const;
    [[nodiscard]] static FieldReport fromJson(const QJsonObject &object);

    [[nodiscard]] FieldReport withUserInput(ReportCategory newCategory, QString newMessage) const;
    [[nodiscard]] FieldReport withScreenshot(std::optional<QByteArray> bytes) const;
    bool operator==(const FieldReport &) const = default;
};

} // namespace korvo
