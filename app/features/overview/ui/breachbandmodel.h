#pragma once
// The threshold breach band's view model: watches the overview snapshot,
// the active alerts and the alarm conditions, and hands the band its card,
// its rows (with the rows playing out), the explainer's count and the
// disclosure. The band's state (previous entries, leaving ones, the
// expanded flag) lives here and goes with the band.

#include "features/overview/state/breachband.h"
#include "ui/viewmodel/viewmodel.h"

#include <QQuickItem>
#include <QUrl>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <limits>

namespace korvo {

// One entry as the band's QML sees it; FlipResort keys it by `key`.
struct BreachBandItem {
    Q_GADGET
    QML_VALUE_TYPE(breachBandItem)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QString entryKey MEMBER entryKey CONSTANT)
    Q_PROPERTY(bool card MEMBER card CONSTANT)
    Q_PROPERTY(bool leaving MEMBER leaving CONSTANT)
    Q_PROPERTY(int panelId MEMBER panelId CONSTANT)
    Q_PROPERTY(QString equipment MEMBER equipment CONSTANT)
    Q_PROPERTY(QString valueText MEMBER valueText CONSTANT)
    Q_PROPERTY(QString limitText MEMBER limitText CONSTANT)
    Q_PROPERTY(int direction MEMBER direction CONSTANT)
    Q_PROPERTY(bool warning MEMBER warning CONSTANT)
    Q_PROPERTY(QList<double> samples MEMBER samples CONSTANT)
    Q_PROPERTY(double limitValue MEMBER limitValue CONSTANT)
    Q_PROPERTY(int breachIndex MEMBER breachIndex CONSTANT)
    Q_PROPERTY(int art MEMBER art CONSTANT)
    Q_PROPERTY(QUrl ornament MEMBER ornament CONSTANT)
    // The card's words: "BREACH", "NO ALERT RULE" and the since line "—".
    Q_PROPERTY(QString badge MEMBER badge CONSTANT)
    Q_PROPERTY(QString stateWord MEMBER stateWord CONSTANT)
    Q_PROPERTY(QString since MEMBER since CONSTANT)
public:
    QString key;
    QString entryKey;
    bool card = false;
    bool leaving = false;
    int panelId = 0;
    QString equipment;
    QString valueText;
    QString limitText; // empty without a limit
    int direction = 0; // a BreachDirection
    bool warning = false;
    QList<double> samples;
    double limitValue = std::numeric_limits<double>::quiet_NaN();
    int breachIndex = -1;
    int art = 0; // an EquipmentType
    QUrl ornament;
    QString badge = breachbandtexts::badge();
    QString stateWord = breachbandtexts::noRule();
    QString since = breachbandtexts::noValue();

    [[nodiscard]] static BreachBandItem of(const BreachBandEntry &entry);
};

class BreachBandModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    // A KorvoFormFactor: large sets the explainer beside the list, compact
    // lays the rows one a line.
    Q_PROPERTY(int formFactor READ formFactor WRITE setFormFactor NOTIFY layoutChanged)
    // Leaving rows play out; false while animations are off.
    Q_PROPERTY(bool animate READ animate WRITE setAnimate NOTIFY inputsChanged)

    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString explainerText READ explainerText CONSTANT)

    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(QList<korvo::BreachBandItem> cards READ cards NOTIFY changed)
    Q_PROPERTY(QList<korvo::BreachBandItem> rows READ rows NOTIFY changed)
    Q_PROPERTY(int unwatched READ unwatched NOTIFY changed)
    Q_PROPERTY(QString spokenTitle READ spokenTitle NOTIFY changed)
    Q_PROPERTY(bool disclosure READ disclosure NOTIFY changed)
    Q_PROPERTY(bool expanded READ expanded NOTIFY changed)
    Q_PROPERTY(QString disclosureText READ disclosureText NOTIFY changed)
    Q_PROPERTY(bool large READ large NOTIFY layoutChanged)
    Q_PROPERTY(int rowColumns READ rowColumns NOTIFY layoutChanged)

public:
    explicit BreachBandModel(QObject *parent = nullptr);

    [[nodiscard]] int formFactor() const { return m_formFactor; }
    void setFormFactor(int formFactor);
    [[nodiscard]] bool animate() const { return m_animate; }
    void setAnimate(bool animate);

    [[nodiscard]] static QString title() { return breachbandtexts::title(); }
    [[nodiscard]] static QString explainerText() { return breachbandtexts::explainer(); }

    [[nodiscard]] const BreachBandView &view() const { return m_view; }
    [[nodiscard]] bool empty() const { return m_view.empty; }
    [[nodiscard]] QList<BreachBandItem> cards() const;
    [[nodiscard]] QList<BreachBandItem> rows() const;
    [[nodiscard]] int unwatched() const { return m_view.unwatched; }
    [[nodiscard]] QString spokenTitle() const { return breachbandtexts::spokenTitle(m_view.unwatched); }
    [[nodiscard]] bool disclosure() const { return m_view.disclosure; }
    [[nodiscard]] bool expanded() const { return m_view.expanded; }
    [[nodiscard]] QString disclosureText() const;
    [[nodiscard]] bool large() const;
    [[nodiscard]] int rowColumns() const;

    // Flips the warning disclosure.
    Q_INVOKABLE void toggle();
    // A leaving entry has played out.
    Q_INVOKABLE void finishLeaving(const QString &entryKey);
    // Opens the breach inspector of the panel over `context`.
    Q_INVOKABLE void open(QQuickItem *context, int panelId);

Q_SIGNALS:
    void inputsChanged();
    void changed();
    void layoutChanged();

protected:
    void attached() override;

private:
    void update();
    void publish(BreachBandView view);

    int m_formFactor = 0;
    bool m_animate = true;
    BreachBandState m_state;
    BreachBandView m_view;
};

} // namespace korvo
