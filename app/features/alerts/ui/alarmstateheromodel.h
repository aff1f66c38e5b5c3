#pragma once
// The alarm-state hero for QML: takes the list screen's inputs, computes the
// verdict and the tally's tiles, and measures the tile texts as drawn to
// place the tally in one row beside the verdict or in grids below it.

#include "design_system/theme/onelinewidthcache.h"
#include "design_system/tokens/fernlocolors.h"
#include "design_system/tokens/fernlotypography.h"
#include "features/alerts/state/alarmtally.h"
#include "features/alerts/state/alarmverdict.h"
#include "features/alerts/ui/tallytileitem.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class AlarmStateHeroModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The active alerts, in the active alerts' order: an alertList, a
    // QList<korvo::Alert> or a list of single alerts.
    Q_PROPERTY(QVariant alerts READ alerts WRITE setAlerts NOTIFY inputsChanged)
    Q_PROPERTY(int criticalCount READ criticalCount WRITE setCriticalCount NOTIFY inputsChanged)
    Q_PROPERTY(int warningCount READ warningCount WRITE setWarningCount NOTIFY inputsChanged)
    Q_PROPERTY(int infoCount READ infoCount WRITE setInfoCount NOTIFY inputsChanged)
    Q_PROPERTY(int unacknowledgedCount READ unacknowledgedCount WRITE setUnacknowledgedCount
                   NOTIFY inputsChanged)
    Q_PROPERTY(int unwatchedCount READ unwatchedCount WRITE setUnwatchedCount NOTIFY inputsChanged)
    // A date, or undefined / null when the site has no resolve time.
    Q_PROPERTY(QVariant lastResolvedAt READ lastResolvedAt WRITE setLastResolvedAt NOTIFY inputsChanged)
    Q_PROPERTY(QDateTime now MEMBER m_now WRITE setNow NOTIFY inputsChanged)
    // A list of AlertSeverity values (0 critical, 1 warning, 2 info), from
    // a JS array or a C++ list alike; empty: all.
    Q_PROPERTY(QVariant severityFilter READ severityFilter WRITE setSeverityFilter NOTIFY inputsChanged)
    Q_PROPERTY(bool compact MEMBER m_compact WRITE setCompact NOTIFY inputsChanged)
    // A list of fingerprints, from a JS array or a C++ list alike.
    Q_PROPERTY(QVariant shownAlertIds READ shownAlertIds WRITE setShownAlertIds NOTIFY inputsChanged)
    // The width inside the card's inset.
    Q_PROPERTY(double width MEMBER m_width WRITE setWidth NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloTypography typography MEMBER m_type WRITE setTypography NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloColors colors MEMBER m_colors WRITE setColors NOTIFY inputsChanged)
    Q_PROPERTY(double unit MEMBER m_unit WRITE setUnit NOTIFY inputsChanged)

    Q_PROPERTY(QString headline READ headline NOTIFY changed)
    Q_PROPERTY(bool allClear READ allClear NOTIFY changed)
    // The sentence as one paragraph of styled text: emphasised phrases in the
    // primary text colour, the others in the secondary one (texts escaped).
    Q_PROPERTY(QString paragraph READ paragraph NOTIFY changed)
    Q_PROPERTY(QString sentence READ sentence NOTIFY changed)
    Q_PROPERTY(double badgeSize READ badgeSize NOTIFY changed)
    Q_PROPERTY(bool filtersEnabled READ filtersEnabled NOTIFY changed)
    Q_PROPERTY(bool tallyInline READ tallyInline NOTIFY changed)
    Q_PROPERTY(double inlineWidth READ inlineWidth NOTIFY changed)
    Q_PROPERTY(QList<korvo::TallyTileItem> filterTiles READ filterTiles NOTIFY changed)
    Q_PROPERTY(QList<korvo::TallyTileItem> statTiles READ statTiles NOTIFY changed)
    // The grid form: rows of tiles and the width of one cell.
    Q_PROPERTY(QList<korvo::TallyRowItem> filterRows READ filterRows NOTIFY changed)
    Q_PROPERTY(QList<korvo::TallyRowItem> statRows READ statRows NOTIFY changed)
    Q_PROPERTY(double filterCellWidth READ filterCellWidth NOTIFY changed)
    Q_PROPERTY(double statCellWidth READ statCellWidth NOTIFY changed)

public:
    explicit AlarmStateHeroModel(QObject *parent = nullptr);
    // Tests count the measures through their own function.
    AlarmStateHeroModel(ds::OneLineWidthCache::Measure measure, QObject *parent);

    [[nodiscard]] QVariant alerts() const;
    void setAlerts(const QVariant &alerts);
    void setAlertList(const QList<Alert> &alerts);
    [[nodiscard]] int criticalCount() const { return m_counts.critical; }
    void setCriticalCount(int n);
    [[nodiscard]] int warningCount() const { return m_counts.warning; }
    void setWarningCount(int n);
    [[nodiscard]] int infoCount() const { return m_counts.info; }
    void setInfoCount(int n);
    [[nodiscard]] int unacknowledgedCount() const { return m_counts.unacknowledged; }
    void setUnacknowledgedCount(int n);
    [[nodiscard]] int unwatchedCount() const { return m_counts.unwatched; }
    void setUnwatchedCount(int n);
    [[nodiscard]] QVariant lastResolvedAt() const;
    void setLastResolvedAt(const QVariant &at);
    void setNow(const QDateTime &now);
    [[nodiscard]] QVariant severityFilter() const;
    void setSeverityFilter(const QVariant &filter);
    void setSeverities(const QSet<AlertSeverity> &filter);
    void setCompact(bool compact);
    [[nodiscard]] QVariant shownAlertIds() const;
    void setShownAlertIds(const QVariant &ids);
    void setShownIds(const QSet<QString> &ids);
    void setWidth(double width);
    void setTypography(const ds::FernloTypography &type);
    void setColors(const ds::FernloColors &colors);
    void setUnit(double unit);

    [[nodiscard]] const AlarmVerdict &verdict() const { return m_verdict; }
    [[nodiscard]] QString headline() const { return m_verdict.headline; }
    [[nodiscard]] bool allClear() const { return m_verdict.kind == AlarmVerdictKind::allClear; }
    [[nodiscard]] QString paragraph() const;
    [[nodiscard]] QString sentence() const { return m_verdict.sentence(); }
    [[nodiscard]] double badgeSize() const { return heroBadgeSize(m_compact, m_unit); }
    [[nodiscard]] bool filtersEnabled() const { return !m_alerts.isEmpty(); }
    [[nodiscard]] bool tallyInline() const { return m_inline; }
    [[nodiscard]] double inlineWidth() const { return m_inlineWidth; }
    [[nodiscard]] QList<TallyTileItem> filterTiles() const { return m_filterItems; }
    [[nodiscard]] QList<TallyTileItem> statTiles() const { return m_statItems; }
    [[nodiscard]] QList<TallyRowItem> filterRows() const;
    [[nodiscard]] QList<TallyRowItem> statRows() const;
    [[nodiscard]] double filterCellWidth() const { return tallyCellWidth(m_width, m_filterColumns, m_unit); }
    [[nodiscard]] double statCellWidth() const { return tallyCellWidth(m_width, m_statColumns, m_unit); }
    [[nodiscard]] int filterColumns() const { return m_filterColumns; }
    [[nodiscard]] int statColumns() const { return m_statColumns; }

    // The system font changed: measure again.
    void forgetWidths();

Q_SIGNALS:
    void inputsChanged();
    void changed();

private:
    void update();
    [[nodiscard]] double measure(const QString &text, TallyTextStyle style);
    [[nodiscard]] TallyTileItem tileItem(const TallyTile &tile);
    [[nodiscard]] QColor toneColor(TallyTone tone) const;

    ds::OneLineWidthCache::Measure m_measure;
    QHash<QString, ds::OneLineWidthCache> m_widths;
    QList<Alert> m_alerts;
    TallyCounts m_counts;
    std::optional<QDateTime> m_lastResolvedAt;
    QDateTime m_now;
    QSet<AlertSeverity> m_filter;
    QSet<QString> m_shownIds;
    bool m_compact = false;
    double m_width = 0;
    double m_unit = 4;
    ds::FernloTypography m_type = ds::FernloTypography::scaled(1.0);
    ds::FernloColors m_colors = ds::FernloColors::dark();

    AlarmVerdict m_verdict;
    QList<TallyTile> m_filterTiles;
    QList<TallyTile> m_statTiles;
    bool m_inline = true;
    double m_inlineWidth = 0;
    int m_filterColumns = 3;
    int m_statColumns = 2;
    QList<TallyTileItem> m_filterItems;
    QList<TallyTileItem> m_statItems;
};

} // namespace korvo
