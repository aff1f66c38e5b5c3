#pragma once
// One alert row for QML: watches the clock, the chosen site, the claims, who
// I am, my mutes and, when the alert names its panel, the panel's evidence;
// hands AlertRow.qml the card's fields and wires exactly the offered actions
// to the card. Acknowledges through AlertAck (the control is off while it
// runs); mute and shelve go to the sheets; open and the evidence link drill
// into the dashboard.

#include "core/kernel/providers.h"
#include "data/alerts/alert.h"
#include "features/alerts/state/alertrowview.h"
#include "features/alerts/ui/alertvalues.h"
#include "ui/viewmodel/viewmodel.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo {

namespace ds {
class AlertCardItem;
}

class AlertRowModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::AlertValue alert READ alert WRITE setAlert NOTIFY inputsChanged)
    Q_PROPERTY(bool focusCard READ focusCard WRITE setFocusCard NOTIFY inputsChanged)
    // The AlertCard the actions are wired to.
    Q_PROPERTY(QQuickItem *card READ card WRITE setCard NOTIFY inputsChanged)

    Q_PROPERTY(bool valid READ valid NOTIFY changed)
    Q_PROPERTY(int severity READ severity NOTIFY changed)
    Q_PROPERTY(int lifecycle READ lifecycle NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(QString valueText READ valueText NOTIFY changed)
    Q_PROPERTY(QString limitText READ limitText NOTIFY changed)
    Q_PROPERTY(int direction READ direction NOTIFY changed)
    Q_PROPERTY(QList<double> samples READ samples NOTIFY changed)
    // NaN without a limit.
    Q_PROPERTY(double limitValue READ limitValue NOTIFY changed)
    // -1 without a crossing.
    Q_PROPERTY(int crossIndex READ crossIndex NOTIFY changed)
    Q_PROPERTY(QString timeText READ timeText NOTIFY changed)
    Q_PROPERTY(QString ackText READ ackText NOTIFY changed)
    Q_PROPERTY(QString shelvedText READ shelvedText NOTIFY changed)
    Q_PROPERTY(QString mutedText READ mutedText NOTIFY changed)
    Q_PROPERTY(QString breachPhrase READ breachPhrase NOTIFY changed)
    Q_PROPERTY(QString windowCaption READ windowCaption NOTIFY changed)
    Q_PROPERTY(QString limitLine READ limitLine NOTIFY changed)
    Q_PROPERTY(QString evidenceCaption READ evidenceCaption NOTIFY changed)
    // "acknowledge", "shelve", "unshelve", "mute", "unmute", "open", "openEvidence".
    Q_PROPERTY(QStringList offered READ offered NOTIFY changed)
    Q_PROPERTY(bool acknowledging READ acknowledging NOTIFY changed)

public:
    explicit AlertRowModel(QObject *parent = nullptr);
    ~AlertRowModel() override;

    [[nodiscard]] AlertValue alert() const { return {m_alert}; }
    void setAlert(const AlertValue &value);
    void setAlertValue(const Alert &alert);
    [[nodiscard]] bool focusCard() const { return m_focus; }
    void setFocusCard(bool focus);
    [[nodiscard]] QQuickItem *card() const { return m_card; }
    void setCard(QQuickItem *card);

    [[nodiscard]] bool valid() const { return m_alert.has_value(); }
    [[nodiscard]] const AlertRowView &view() const { return m_view; }
    [[nodiscard]] int severity() const { return int(m_view.severity); }
    [[nodiscard]] int lifecycle() const { return int(m_view.lifecycle); }
    [[nodiscard]] QString name() const { return m_view.name; }
    [[nodiscard]] QString summary() const { return m_view.summary; }
    [[nodiscard]] QString valueText() const { return m_view.valueText; }
    [[nodiscard]] QString limitText() const { return m_view.limitText; }
    [[nodiscard]] int direction() const { return int(m_view.direction); }
    [[nodiscard]] QList<double> samples() const { return m_view.samples; }
    [[nodiscard]] double limitValue() const;
    [[nodiscard]] int crossIndex() const { return m_view.crossIndex.value_or(-1); }
    [[nodiscard]] QString timeText() const { return m_view.timeText; }
    [[nodiscard]] QString ackText() const { return m_view.ackText; }
    [[nodiscard]] QString shelvedText() const { return m_view.shelvedText; }
    [[nodiscard]] QString mutedText() const { return m_view.mutedText; }
    [[nodiscard]] QString breachPhrase() const { return m_view.breachPhrase; }
    [[nodiscard]] QString windowCaption() const { return m_view.windowCaption; }
    [[nodiscard]] QString limitLine() const { return m_view.limitLine; }
    [[nodiscard]] QString evidenceCaption() const { return m_view.evidenceCaption; }
    [[nodiscard]] QStringList offered() const;
    [[nodiscard]] bool acknowledging() const { return m_acknowledging; }

    // The actions (each does nothing unless offered).
    Q_INVOKABLE void acknowledge();
    Q_INVOKABLE void shelve();
    Q_INVOKABLE void unshelve();
    Q_INVOKABLE void mute();
    Q_INVOKABLE void unmute();
    Q_INVOKABLE void open();
    // Runs the acknowledgement; tests wait for it.
    QCoro::Task<> acknowledgeAlert();

Q_SIGNALS:
    void inputsChanged();
    void changed();
    // Go to `location` (the dashboard and panel of the alert).
    void navigate(const QString &location);

protected:
    void attached() override;

private:
    void update();
    void watchEvidence();
    void wireCard();
    [[nodiscard]] QQuickItem *context() const;

    std::optional<Alert> m_alert;
    bool m_focus = false;
    QPointer<QQuickItem> m_card;
    QList<QMetaObject::Connection> m_wired;
    AlertRowView m_view;
    bool m_acknowledging = false;
    // The evidence watched now and its key.
    Subscription m_evidence;
    std::optional<PanelKey> m_evidenceKey;
};

} // namespace korvo
