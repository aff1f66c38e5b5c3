#pragma once
// The mute and shelve sheets and their entry points. Each entry point works
// for the view of `context` (an item of the calling row): the sheet and the
// snack bar open over its window, and nothing is shown once it is gone.
// Failures end in a snack bar, never beyond.

#include "data/alerts/alert.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo {

class ProviderContainer;

QCoro::Task<> showAlarmMuteSheet(QPointer<QQuickItem> context, Alert alert);
QCoro::Task<> unmuteAlarmForMe(QPointer<QQuickItem> context, Alert alert);
QCoro::Task<> showShelveSheet(QPointer<QQuickItem> context, Alert alert);
QCoro::Task<> unshelveAlert(QPointer<QQuickItem> context, Alert alert);

// QML face of the four entry points: each starts its action and returns at
// once. `alert` is a korvo::Alert held in a variant, or the alert's
// fingerprint, looked up in the active alerts (nothing happens when it is
// not there).
class AlertQuieting : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit AlertQuieting(QObject *parent = nullptr) : QObject(parent) {}
    Q_INVOKABLE static void showAlarmMuteSheet(QQuickItem *context, const QVariant &alert);
    Q_INVOKABLE static void unmuteAlarmForMe(QQuickItem *context, const QVariant &alert);
    Q_INVOKABLE static void showShelveSheet(QQuickItem *context, const QVariant &alert);
    Q_INVOKABLE static void unshelveAlert(QQuickItem *context, const QVariant &alert);

    // The alert `value` stands for, seen from `context`'s container.
    [[nodiscard]] static std::optional<Alert> alertOf(const QQuickItem *context, const QVariant &value);
};

// One sheet's option rows, computed from the container's clock when the
// sheet is made (and again on refresh()). Base of both sheets' models.
class QuietSheetModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ANONYMOUS
    Q_INTERFACES(QQmlParserStatus)
    // The options' labels, in order.
    Q_PROPERTY(QStringList options READ options NOTIFY optionsChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
public:
    explicit QuietSheetModel(QObject *parent = nullptr) : QObject(parent) {}
    [[nodiscard]] QStringList options() const;
    [[nodiscard]] virtual QString title() const = 0;
    [[nodiscard]] QList<QDateTime> optionTimes() const;
    Q_INVOKABLE void refresh();
    // Now, in local time, from the container's clock (the system's without one).
    [[nodiscard]] QDateTime now() const;

    void classBegin() override {}
    void componentComplete() override { refresh(); }

Q_SIGNALS:
    void optionsChanged();

protected:
    [[nodiscard]] ProviderContainer *container() const;
    QList<std::pair<QString, QDateTime>> m_options;
};

// The mute sheet: the rule, the equipment's scope chips, the durations. A tap
// on an option closes the sheet with {scope, until}.
class AlarmMuteSheetModel : public korvo::QuietSheetModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString equipment READ equipment WRITE setEquipment NOTIFY scopeChanged)
    Q_PROPERTY(bool showScopes READ showScopes NOTIFY scopeChanged)
    Q_PROPERTY(bool equipmentScope READ equipmentScope WRITE setEquipmentScope NOTIFY scopeChanged)
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(QString ruleChipText READ ruleChipText CONSTANT)
    Q_PROPERTY(QString equipmentChipText READ equipmentChipText NOTIFY scopeChanged)
public:
    using QuietSheetModel::QuietSheetModel;
    [[nodiscard]] QString title() const override;
    [[nodiscard]] QString text() const;
    [[nodiscard]] QString ruleChipText() const;
    [[nodiscard]] QString equipment() const { return m_equipment; }
    void setEquipment(const QString &equipment);
    [[nodiscard]] bool showScopes() const { return !m_equipment.isEmpty(); }
    [[nodiscard]] bool equipmentScope() const { return m_equipmentScope; }
    void setEquipmentScope(bool on);
    [[nodiscard]] QString equipmentChipText() const;
    // Closes the sheet holding `from` with the option's choice.
    Q_INVOKABLE void choose(QQuickItem *from, int index);

Q_SIGNALS:
    void scopeChanged();

private:
    QString m_equipment;
    bool m_equipmentScope = false;
};

// The shelve sheet: the four times and "Custom time…", which asks the time
// picker and closes the sheet with the picked time.
class ShelveSheetModel : public korvo::QuietSheetModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString alertName READ alertName WRITE setAlertName NOTIFY alertNameChanged)
    Q_PROPERTY(QString text READ text NOTIFY alertNameChanged)
    Q_PROPERTY(QString customText READ customText CONSTANT)
public:
    using QuietSheetModel::QuietSheetModel;
    [[nodiscard]] QString title() const override;
    [[nodiscard]] QString alertName() const { return m_alertName; }
    void setAlertName(const QString &name);
    [[nodiscard]] QString text() const;
    [[nodiscard]] QString customText() const;
    Q_INVOKABLE void choose(QQuickItem *from, int index);
    Q_INVOKABLE void pickCustom(QQuickItem *from);

Q_SIGNALS:
    void alertNameChanged();

private:
    QCoro::Task<> pickCustomTime(QPointer<QQuickItem> from);
    QString m_alertName;
};

} // namespace korvo
