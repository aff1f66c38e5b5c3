#pragma once
// What a block of the demo scenarios section shows, as values for QML: the
// block's own rows (loading, failure, stale board, the empty card) and each
// scenario row with the card's flow state (busy, its error, the disclosure).

#include "features/site_ops/state/scenariosection.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo {

// The five blocks of the section, in their order: DemoScenariosBlock.Available.
namespace DemoScenariosBlockNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(DemoScenariosBlock)
enum Block { Load, Running, Available, Cooling, Stale };
Q_ENUM_NS(Block)
} // namespace DemoScenariosBlockNs

// ScenarioTone for QML: ScenarioToneValue.Running.
namespace ScenarioToneNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(ScenarioToneValue)
enum Tone {
    Idle = int(ScenarioTone::idle),
    Pending = int(ScenarioTone::pending),
    Running = int(ScenarioTone::running),
    Recovering = int(ScenarioTone::recovering),
    Cooldown = int(ScenarioTone::cooldown),
    Rejected = int(ScenarioTone::rejected),
};
Q_ENUM_NS(Tone)
} // namespace ScenarioToneNs

// ScenarioButton for QML: ScenarioButtonKind.Trigger.
namespace ScenarioButtonNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(ScenarioButtonKind)
enum Kind { None = int(ScenarioButton::none), Trigger = int(ScenarioButton::trigger), Cancel = int(ScenarioButton::cancel) };
Q_ENUM_NS(Kind)
} // namespace ScenarioButtonNs

struct ScenarioRowView {
    Q_GADGET
    QML_VALUE_TYPE(scenarioRowView)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(QString description MEMBER description CONSTANT)
    Q_PROPERTY(QString pillLabel MEMBER pillLabel CONSTANT)
    Q_PROPERTY(QString pillDetail MEMBER pillDetail CONSTANT)
    Q_PROPERTY(QString pillSpoken MEMBER pillSpoken CONSTANT)
    Q_PROPERTY(int tone MEMBER tone CONSTANT)
    Q_PROPERTY(QString error MEMBER error CONSTANT)
    Q_PROPERTY(int button MEMBER button CONSTANT)
    Q_PROPERTY(bool buttonEnabled MEMBER buttonEnabled CONSTANT)
    Q_PROPERTY(QString buttonLabel MEMBER buttonLabel CONSTANT)
    Q_PROPERTY(QString buttonSpoken MEMBER buttonSpoken CONSTANT)
    Q_PROPERTY(bool busy MEMBER busy CONSTANT)
    Q_PROPERTY(bool expanded MEMBER expanded CONSTANT)
    Q_PROPERTY(QString rowKey MEMBER rowKey CONSTANT)
    Q_PROPERTY(QString buttonKey MEMBER buttonKey CONSTANT)
public:
    QString key;
    QString title;
    QString subtitle;
    QString description; // empty: no "What happens"
    QString pillLabel;
    QString pillDetail;
    QString pillSpoken; // "<title>: <pill label>"
    int tone = int(ScenarioTone::idle);
    QString error;
    int button = int(ScenarioButton::none);
    bool buttonEnabled = false;
    QString buttonLabel;
    QString buttonSpoken; // "Trigger <title>", "Cancel <title>"
    bool busy = false;
    bool expanded = false;
    QString rowKey;
    QString buttonKey;

    bool operator==(const ScenarioRowView &) const = default;
};

class DemoScenariosView {
    Q_GADGET
    QML_VALUE_TYPE(demoScenariosView)
    Q_PROPERTY(bool shown MEMBER shown)
    Q_PROPERTY(QString header MEMBER header)
    Q_PROPERTY(QString staleTitle MEMBER staleTitle)
    Q_PROPERTY(QString emptyTitle MEMBER emptyTitle)
    Q_PROPERTY(QString emptySubtitle MEMBER emptySubtitle)
    Q_PROPERTY(bool hasRows MEMBER hasRows)
    Q_PROPERTY(QString loadingTitle READ loadingTitle CONSTANT)
    Q_PROPERTY(QString loadFailedTitle READ loadFailedTitle CONSTANT)
    Q_PROPERTY(QString retryLabel READ retryLabel CONSTANT)
    Q_PROPERTY(QString retrySpoken READ retrySpoken CONSTANT)
    Q_PROPERTY(QString whatHappens READ whatHappens CONSTANT)
public:
    // The block's own visibility, the same as the registry's provider's.
    bool shown = false;
    QString header; // the card's header; empty for the load and stale blocks
    QString staleTitle;
    QString emptyTitle; // the card's one row while its list is empty
    QString emptySubtitle;
    bool hasRows = false;
    QList<ScenarioRowView> rows;

    [[nodiscard]] static QString loadingTitle() { return QString::fromUtf16(scenariotexts::loading); }
    [[nodiscard]] static QString loadFailedTitle() { return QString::fromUtf16(scenariotexts::loadFailed); }
    [[nodiscard]] static QString retryLabel() { return QString::fromUtf16(scenariotexts::retry); }
    [[nodiscard]] static QString retrySpoken() { return QString::fromUtf16(scenariotexts::retrySpoken); }
    [[nodiscard]] static QString whatHappens() { return QString::fromUtf16(scenariotexts::whatHappens); }

    bool operator==(const DemoScenariosView &) const = default;
};

// The card of `kind` for its scenarios; `busy`, `errors` and `expanded` are
// the card's flow state by scenario key (a key without an expanded entry is
// open in the running card, closed in the others).
[[nodiscard]] DemoScenariosView demoScenariosCardView(const ScenarioGroups &groups, ScenarioCardKind kind,
                                                      const QDateTime &clockNow, const QSet<QString> &busy,
                                                      const QHash<QString, QString> &errors,
                                                      const QHash<QString, bool> &expanded);

} // namespace korvo
