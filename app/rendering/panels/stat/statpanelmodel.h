#pragma once
// The stat panel's state for QML. Inside an instrument presentation scope it
// gives the instrument reading and its tooltip; outside one, the stat card's
// content. Each presentation keeps its own memo of the inputs it was built
// from (held by value): the card ignores the stale flag, the instrument does
// not. Switching presentation keeps both memos.

#include "design_system/tokens/fernlocolors.h"
#include "rendering/panels/panelmodelbase.h"
#include "rendering/panels/stat/singlevalueinstrument.h"
#include "rendering/panels/stat/statcardcontent.h"

#include <QDateTime>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo {

class StatPanelModel : public korvo::PanelModelBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString valueText READ valueText NOTIFY shownChanged)
    Q_PROPERTY(QColor valueColor READ valueColor NOTIFY shownChanged)
    Q_PROPERTY(int colorMode READ colorMode NOTIFY shownChanged)
    Q_PROPERTY(bool breachingRed READ breachingRed NOTIFY shownChanged)
    Q_PROPERTY(QList<qreal> sparkline READ sparkline NOTIFY shownChanged)
    Q_PROPERTY(QString name READ name NOTIFY shownChanged)

    // An InstrumentReading, or null outside a scope.
    Q_PROPERTY(QVariant reading READ reading NOTIFY shownChanged)
    Q_PROPERTY(QString tooltip READ tooltip NOTIFY shownChanged)
public:
    explicit StatPanelModel(QObject *parent = nullptr);

    [[nodiscard]] const std::optional<StatCardContent> &card() const { return m_card; }
    [[nodiscard]] QString valueText() const { return m_card ? m_card->valueText : QString(); }
    [[nodiscard]] QColor valueColor() const { return m_card ? m_card->color : colors().textSecondary; }
    [[nodiscard]] int colorMode() const;
    [[nodiscard]] bool breachingRed() const { return m_card && m_card->breachingRed; }
    [[nodiscard]] QList<qreal> sparkline() const;
    [[nodiscard]] QString name() const { return m_card ? m_card->name.value_or(QString()) : QString(); }

    [[nodiscard]] const std::optional<SingleValueInstrument> &instrument() const { return m_instrument; }
    [[nodiscard]] QVariant reading() const;
    [[nodiscard]] QString tooltip() const { return m_tooltip; }

    // How often each presentation was built (for tests of the memos).
    [[nodiscard]] int cardBuilds() const { return m_cardBuilds; }
    [[nodiscard]] int instrumentBuilds() const { return m_instrumentBuilds; }

private:
    void rebuild() override;

    // The inputs a memo was built from, by value.
    struct MemoKey {
        QList<DataFrame> frames;
        Panel panel;
        std::optional<KorvoGrafanaTheme> theme;
        ds::FernloColors colors;
        bool isStale = false;

        friend bool operator==(const MemoKey &, const MemoKey &) = default;
    };

    std::optional<MemoKey> m_cardKey;
    std::optional<StatCardContent> m_card;
    std::optional<MemoKey> m_instrumentKey;
    std::optional<SingleValueInstrument> m_instrument;
    QString m_tooltip;
    int m_cardBuilds = 0;
    int m_instrumentBuilds = 0;
};

} // namespace korvo
