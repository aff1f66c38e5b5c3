#pragma once
// The alarm band for QML: watches the overview's snapshot, the active alerts,
// the alarm conditions and the clock (in the ledger also who I am and my
// mutes), moves the band's state on at each change and hands QML the display
// list. Acknowledges an entry's alert and says when that failed.

#include "design_system/tokens/fernlocolors.h"
#include "features/overview/state/alarmband.h"
#include "ui/viewmodel/viewmodel.h"

#include <QCoroTask>
#include <QSet>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class AlarmBandModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    // AlarmBandLayout values.
    Q_PROPERTY(int layout READ layout WRITE setLayout NOTIFY inputsChanged)
    Q_PROPERTY(bool large READ large WRITE setLarge NOTIFY inputsChanged)
    Q_PROPERTY(QString dashboardUid READ dashboardUid WRITE setDashboardUid NOTIFY inputsChanged)
    Q_PROPERTY(bool panelDrill READ panelDrill WRITE setPanelDrill NOTIFY inputsChanged)
    Q_PROPERTY(bool animationsDisabled READ animationsDisabled WRITE setAnimationsDisabled NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloColors colors READ colors WRITE setColors NOTIFY inputsChanged)

    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    // Every displayed entry (a map each: key, card, leaving, row or card fields, actions).
    Q_PROPERTY(QVariantList entries READ entries NOTIFY changed)
    // The two columns of a large ledger: the card entries and the others.
    Q_PROPERTY(QVariantList cardEntries READ cardEntries NOTIFY changed)
    Q_PROPERTY(QVariantList otherEntries READ otherEntries NOTIFY changed)
    Q_PROPERTY(bool twoColumns READ twoColumns NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    // CountTone values.
    Q_PROPERTY(int tone READ tone NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString stackTitle READ stackTitle NOTIFY changed)
    Q_PROPERTY(bool split READ split NOTIFY changed)
    Q_PROPERTY(QString criticalWord READ criticalWord NOTIFY changed)
    Q_PROPERTY(QString warningWord READ warningWord NOTIFY changed)

public:
    explicit AlarmBandModel(QObject *parent = nullptr);

    [[nodiscard]] int layout() const { return int(m_layout); }
    void setLayout(int layout);
    [[nodiscard]] bool large() const { return m_large; }
    void setLarge(bool large);
    [[nodiscard]] QString dashboardUid() const { return m_dashboardUid; }
    void setDashboardUid(const QString &uid);
    [[nodiscard]] bool panelDrill() const { return m_panelDrill; }
    void setPanelDrill(bool on);
    [[nodiscard]] bool animationsDisabled() const { return m_animationsDisabled; }
    void setAnimationsDisabled(bool disabled);
    [[nodiscard]] ds::FernloColors colors() const { return m_colors; }
    void setColors(const ds::FernloColors &colors);

    [[nodiscard]] bool empty() const { return m_view.empty; }
    [[nodiscard]] QVariantList entries() const;
    [[nodiscard]] QVariantList cardEntries() const;
    [[nodiscard]] QVariantList otherEntries() const;
    [[nodiscard]] bool twoColumns() const { return m_view.twoColumns; }
    [[nodiscard]] int count() const { return m_view.count; }
    [[nodiscard]] int tone() const;
    [[nodiscard]] QString subtitle() const { return m_view.subtitle; }
    [[nodiscard]] QString stackTitle() const { return m_view.stackTitle; }
    [[nodiscard]] bool split() const { return m_view.split; }
    [[nodiscard]] QString criticalWord() const;
    [[nodiscard]] QString warningWord() const;
    [[nodiscard]] const AlarmBandView &view() const { return m_view; }
    // The alerts whose acknowledgement runs now.
    [[nodiscard]] const QSet<QString> &acknowledging() const { return m_acknowledging; }

    // The entry's open action (by its band key).
    Q_INVOKABLE void open(const QString &key);
    // Acknowledges the entry's alert; the control stays off until it ends.
    Q_INVOKABLE void acknowledge(const QString &key);
    // The leaving entry has played out.
    Q_INVOKABLE void leavingDone(const QString &key);

    // Runs the acknowledgement of `fingerprint`; tests wait for it.
    QCoro::Task<> acknowledgeAlert(QString fingerprint);

Q_SIGNALS:
    void inputsChanged();
    void changed();
    void drill();
    void drillPanel(const QString &dashboardUid, int panelId);
    // A short notice for the user (a failed acknowledgement).
    void notice(const QString &text);

protected:
    void attached() override;

private:
    void update();
    void publish(const AlarmBandView &view);
    [[nodiscard]] QVariantMap entryMap(const AlarmBandDisplayEntry &d) const;
    [[nodiscard]] const AlarmBandDisplayEntry *find(const QString &key) const;

    AlarmBandLayout m_layout = AlarmBandLayout::ledger;
    bool m_large = false;
    QString m_dashboardUid;
    bool m_panelDrill = false;
    bool m_animationsDisabled = false;
    ds::FernloColors m_colors = ds::FernloColors::dark();
    AlarmBandState m_state;
    AlarmBandView m_view;
    QSet<QString> m_acknowledging;
    bool m_attachedLedger = false; // listening to who I am and my mutes
};

} // namespace korvo
