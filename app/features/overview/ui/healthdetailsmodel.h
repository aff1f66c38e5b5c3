/*
 * Declares the sheet's view model, the value types its two lists are made of, and a singleton
 * through which QML opens the sheet. The model is read-only to QML: headings are constant, and
 * everything else shares the one changed() signal, so a single emission makes bindings read the
 * whole state again. attached() subscribes to the providers and update() refills the members that
 * the getters return. Opening takes only an item for context and passes nothing to the model.
 */
#pragma once
// The health details sheet's content: the figure, its counts and the
// explanation, the firing alert rules by onset and each system's
// contribution, worst first. Rebuilt whenever a provider it reads changes.

#include "ui/viewmodel/viewmodel.h"

#include <QQuickItem>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo {

// A firing alert rule's row.
class HealthFiringItem {
    Q_GADGET
    QML_VALUE_TYPE(healthFiringItem)
    Q_PROPERTY(bool critical MEMBER critical)
    Q_PROPERTY(bool acknowledged MEMBER acknowledged)
    Q_PROPERTY(QString time MEMBER time)
    Q_PROPERTY(QString name MEMBER name)
public:
    bool critical = false;
    bool acknowledged = false;
    // Already formatted as a clock time, so it cannot be used to sort; the order of the list
    // carries the onset.
    QString time;
    QString name;
    friend bool operator==(const HealthFiringItem &, const HealthFiringItem &) = default;
};

// A system's contribution row.
class HealthContributionItem {
    Q_GADGET
    QML_VALUE_TYPE(healthContributionItem)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString value MEMBER value)
    // 0 muted, 1 success, 2 critical, 3 warning.
    Q_PROPERTY(int tone MEMBER tone)
    Q_PROPERTY(QString detail MEMBER detail)
    Q_PROPERTY(bool hasBar MEMBER hasBar)
    Q_PROPERTY(int healthy MEMBER healthy)
    Q_PROPERTY(int warning MEMBER warning)
    Q_PROPERTY(int critical MEMBER critical)
    Q_PROPERTY(QString accessible MEMBER accessible)
public:
    QString title;
    QString value;
    // Starts as muted, the neutral tone.
    int tone = 0;
    QString detail;
    // To be checked before the three counts are drawn: when it is false they are all 0 and stand
    // for no bar at all.
    bool hasBar = false;
    int healthy = 0;
    int warning = 0;
    int critical = 0;
    // The row's own accessible label, taken as a whole rather than joined from the other fields in
    // QML.
    QString accessible;
    friend bool operator==(const HealthContributionItem &, const HealthContributionItem &) = default;
};

// Holds copies of what the providers gave at the last update(), so the getters are cheap and agree
// with each other between two changed() signals.
class HealthDetailsModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    // No snapshot yet: only "Plant health is still loading."
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString loadingText READ loadingText CONSTANT)
    Q_PROPERTY(QString firingHeading READ firingHeading CONSTANT)
    Q_PROPERTY(QString noneFiring READ noneFiring CONSTANT)
    Q_PROPERTY(QString contributionHeading READ contributionHeading CONSTANT)
    // The percentage, or "—" alone when there is none.
    Q_PROPERTY(QString figure READ figure NOTIFY changed)
    Q_PROPERTY(bool hasPercent READ hasPercent NOTIFY changed)
    Q_PROPERTY(QString countsLine READ countsLine NOTIFY changed)
    Q_PROPERTY(QString formula READ formula NOTIFY changed)
    Q_PROPERTY(QString explanation READ explanation NOTIFY changed)
    Q_PROPERTY(QList<korvo::HealthFiringItem> firing READ firing NOTIFY changed)
    Q_PROPERTY(QList<korvo::HealthContributionItem> contributions READ contributions NOTIFY changed)

public:
    explicit HealthDetailsModel(QObject *parent = nullptr);

    [[nodiscard]] bool loading() const { return m_loading; }
    // The fixed texts are static and declared CONSTANT: they have no notify signal, so a binding
    // would not follow a text that changed later.
    [[nodiscard]] static QString title();
    [[nodiscard]] static QString loadingText();
    [[nodiscard]] static QString firingHeading();
    [[nodiscard]] static QString noneFiring();
    [[nodiscard]] static QString contributionHeading();
    [[nodiscard]] QString figure() const { return m_figure; }
    [[nodiscard]] bool hasPercent() const { return m_hasPercent; }
    [[nodiscard]] QString countsLine() const { return m_countsLine; }
    [[nodiscard]] QString formula() const { return m_formula; }
    [[nodiscard]] QString explanation() const { return m_explanation; }
    [[nodiscard]] QList<HealthFiringItem> firing() const { return m_firing; }
    [[nodiscard]] QList<HealthContributionItem> contributions() const { return m_contributions; }

Q_SIGNALS:
    // Emitted once at the end of each rebuild, after the members are set, also when the new values
    // equal the old ones.
    void changed();

protected:
    void attached() override;

private:
    // Does nothing until the model is attached; after that it may run any number of times, since
    // it clears the lists before filling them.
    void update();

    // True from the start, so a sheet shown before the first update() reports loading rather than
    // empty results.
    bool m_loading = true;
    // Empty until the first update() that finds a snapshot; from then on the percentage or the
    // dash.
    QString m_figure;
    bool m_hasPercent = false;
    QString m_countsLine;
    QString m_formula;
    QString m_explanation;
    QList<HealthFiringItem> m_firing;
    QList<HealthContributionItem> m_contributions;
};

// Opens the health details sheet over `context` (a bottom sheet when
// compact, a dialog otherwise).
void showHealthDetails(QQuickItem *context);

// Gives QML a way to call the free function showHealthDetails(), which it cannot reach directly.
// It keeps no state.
class HealthDetails : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit HealthDetails(QObject *parent = nullptr) : QObject(parent) {}
    // The item must belong to a QML engine; otherwise a warning is logged and nothing opens.
    Q_INVOKABLE static void show(QQuickItem *context) { showHealthDetails(context); }
};

} // namespace korvo
