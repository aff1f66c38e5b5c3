#pragma once
// QML face of the chrome's texts (AlertsChrome.newCriticalText(3), ...) and
// the skeleton's and reveal's measures.

#include "features/alerts/ui/alertvalues.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class AlertsChrome : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString zoneTitle READ zoneTitle CONSTANT)
    Q_PROPERTY(QString nothingElse READ nothingElse CONSTANT)
    Q_PROPERTY(QString onCallUnknown READ onCallUnknown CONSTANT)
    Q_PROPERTY(QString breachExplainer READ breachExplainer CONSTANT)
    Q_PROPERTY(QString filteredEmpty READ filteredEmpty CONSTANT)
    Q_PROPERTY(QString dismiss READ dismiss CONSTANT)
    // The reveal's length and the skeleton's bar opacity.
    Q_PROPERTY(int revealDuration READ revealDuration CONSTANT)
    Q_PROPERTY(double skeletonBarOpacity READ skeletonBarOpacity CONSTANT)

public:
    explicit AlertsChrome(QObject *parent = nullptr) : QObject(parent) {}

    [[nodiscard]] static QString zoneTitle();
    [[nodiscard]] static QString nothingElse();
    [[nodiscard]] static QString onCallUnknown();
    [[nodiscard]] static QString breachExplainer();
    [[nodiscard]] static QString filteredEmpty();
    [[nodiscard]] static QString dismiss();
    [[nodiscard]] static int revealDuration() { return 200; }
    [[nodiscard]] static double skeletonBarOpacity() { return 0.35; }

    Q_INVOKABLE [[nodiscard]] static QString newCriticalText(int count);
    Q_INVOKABLE [[nodiscard]] static QString newCriticalLabel(int count);
    // `alert`: invalid when the alert is not in the list.
    Q_INVOKABLE [[nodiscard]] static QString arrivalText(const korvo::AlertValue &alert);
    Q_INVOKABLE [[nodiscard]] static QString zoneCaption(bool focusAbove);
};

} // namespace korvo
