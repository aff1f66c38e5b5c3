#pragma once
// The state of a recorder tile for QML: the panel's pens, the "No data"
// face, the instrument presentation inside a dashboard grid, the legend row
// and the tap that asks for the full-screen recorder. RecorderPanel frames
// it in the panel chrome (dense in a compact grid); the overview's chart
// tiles use it without the legend.

#include "design_system/components/instruments/instrumentenums.h"
#include "rendering/panels/panelmodelbase.h"
#include "rendering/panels/recorder/recordertrendrules.h"
#include "rendering/recorder/recorderbandshading.h"
#include "rendering/recorder/recordermapping.h"
#include "rendering/recorder/recorderpenset.h"

#include <QAbstractListModel>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo {

// One legend entry a pen: its swatch (a bar for a setpoint series, else a
// dot), its short name and its last value.
struct RecorderLegendEntry {
    bool swatchBar = false;
    QColor color;
    QString label;
    QString lastText;
    QColor lastColor;

    friend bool operator==(const RecorderLegendEntry &a, const RecorderLegendEntry &b)
    {
        return a.swatchBar == b.swatchBar && a.color.rgba() == b.color.rgba() && a.label == b.label
            && a.lastText == b.lastText && a.lastColor.rgba() == b.lastColor.rgba();
    }
};

[[nodiscard]] QList<RecorderLegendEntry> recorderLegendEntries(const QList<RecorderSeries> &pens);

// The legend's rows, one a pen in mapping order; reset only when an entry
// changes.
class RecorderLegendModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Role { SwatchBarRole = Qt::UserRole + 1, PenColorRole, LabelRole, LastTextRole, LastColorRole };

    explicit RecorderLegendModel(QObject *parent = nullptr);

    void setEntries(QList<RecorderLegendEntry> entries);
    [[nodiscard]] const QList<RecorderLegendEntry> &entries() const { return m_entries; }

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

private:
    QList<RecorderLegendEntry> m_entries;
};

class RecorderTrendModel : public korvo::PanelModelBase {
    Q_OBJECT
    QML_ELEMENT
    // The density of the enclosing instrument presentation scope.
    Q_PROPERTY(korvo::ds::InstrumentDensityNs::InstrumentDensity density READ density WRITE setDensity NOTIFY
                   shownChanged)
    // Whether the legend row may show (RecorderPanel: true).
    Q_PROPERTY(bool tileLegend READ tileLegend WRITE setTileLegend NOTIFY shownChanged)

    // The panel chrome's dense title bar: in a compact grid.
    Q_PROPERTY(bool dense READ dense NOTIFY shownChanged)
    Q_PROPERTY(bool hasData READ hasData NOTIFY shownChanged)
    Q_PROPERTY(QString noDataText READ noDataText NOTIFY shownChanged)
    Q_PROPERTY(QString leftUnit READ leftUnit NOTIFY shownChanged)
    Q_PROPERTY(QString rightUnit READ rightUnit NOTIFY shownChanged)
    Q_PROPERTY(bool legendShown READ legendShown NOTIFY shownChanged)
    Q_PROPERTY(bool legendShowsLast READ legendShowsLast NOTIFY shownChanged)
    Q_PROPERTY(QAbstractItemModel *legend READ legend CONSTANT)
    // The chart's pens with the instrument presentation and no history; the
    // same list object until the pens change.
    Q_PROPERTY(korvo::RecorderPenSet pens READ pens NOTIFY shownChanged)
public:
    explicit RecorderTrendModel(QObject *parent = nullptr);

    [[nodiscard]] ds::InstrumentDensity density() const { return m_density; }
    void setDensity(ds::InstrumentDensity density);
    [[nodiscard]] bool tileLegend() const { return m_tileLegend; }
    void setTileLegend(bool tileLegend);

    [[nodiscard]] bool dense() const { return inScope() && m_density == ds::InstrumentDensity::compact; }
    [[nodiscard]] bool hasData() const { return m_hasData; }
    [[nodiscard]] QString noDataText() const { return m_noDataText; }
    [[nodiscard]] QString leftUnit() const { return m_mapping.leftUnit; }
    [[nodiscard]] QString rightUnit() const { return m_mapping.rightUnit; }
    [[nodiscard]] bool legendShown() const { return m_legendShown; }
    [[nodiscard]] bool legendShowsLast() const { return m_legendShowsLast; }
    [[nodiscard]] QAbstractItemModel *legend() const { return m_legend; }
    [[nodiscard]] const RecorderLegendModel &legendModel() const { return *m_legend; }

    [[nodiscard]] const RecorderPenSet &pens() const { return m_pens; }
    [[nodiscard]] const RecorderMapping &mapping() const { return m_mapping; }
    // Present only inside a dashboard grid.
    [[nodiscard]] const std::optional<RecorderInstrumentPresentation> &instrument() const { return m_instrument; }
    [[nodiscard]] std::optional<std::int64_t> seedBucket() const { return m_seedBucket; }
    // How often the pens were mapped (for tests of the memo).
    [[nodiscard]] int mappings() const { return m_mappings; }

    // What the full-screen recorder opens with; none without data.
    [[nodiscard]] std::optional<RecorderFullscreenRequest> fullscreenRequest() const;

    // A tap on the tile: asks for the full-screen recorder, unless the tile
    // shows no data. Returns whether it asked.
    Q_INVOKABLE bool tap();

Q_SIGNALS:
    // The full-screen recorder should open with fullscreenRequest(). Its
    // view connects here.
    void fullscreenRequested();

private:
    void rebuild() override;
    [[nodiscard]] std::optional<RecorderPenMaker> penMaker() const;

    struct MemoKey {
        QList<DataFrame> frames;
        Panel panel;
        std::optional<KorvoGrafanaTheme> theme;
        ds::FernloColors colors;

        friend bool operator==(const MemoKey &, const MemoKey &) = default;
    };

    ds::InstrumentDensity m_density = ds::InstrumentDensity::comfortable;
    bool m_tileLegend = false;
    std::optional<MemoKey> m_key;
    RecorderMapping m_mapping;
    bool m_hasData = false;
    QString m_noDataText;
    bool m_legendShown = false;
    bool m_legendShowsLast = false;
    std::optional<RecorderInstrumentPresentation> m_instrument;
    std::optional<std::int64_t> m_seedBucket;
    RecorderPenSet m_pens;
    RecorderLegendModel *m_legend;
    int m_mappings = 0;
};

} // namespace korvo
