/*
 * Turns the frames, panel and colours of a recorder tile into pens and derives what the tile shows
 * from them. The setters ask for a rebuild, and rebuild() refreshes m_mapping first, because the
 * data flag, seed bucket, instrument presentation, pen set and legend rows all come from its pens.
 * The mapping is kept under a key of its inputs, so a rebuild for another reason reuses it.
 * fullscreenRequest() packs that mapping together with loaders over the build's feeds.
 */
#include "rendering/panels/recorder/recordertrendmodel.h"

#include "design_system/palette/fernlopalette.h"

namespace korvo {

QList<RecorderLegendEntry> recorderLegendEntries(const QList<RecorderSeries> &pens)
{
    QList<RecorderLegendEntry> entries;
    entries.reserve(pens.size());
    for (const RecorderSeries &pen : pens)
        entries.append(RecorderLegendEntry{pen.isSetpoint, pen.color, pen.seriesShort, pen.lastText, pen.lastColor});
    return entries;
}

RecorderLegendModel::RecorderLegendModel(QObject *parent) : QAbstractListModel(parent) {}

void RecorderLegendModel::setEntries(QList<RecorderLegendEntry> entries)
{
    // rebuild() calls this on each run, so equal entries must return here: a reset makes attached
    // views discard their delegates.
    if (entries == m_entries)
        return;
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

int RecorderLegendModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant RecorderLegendModel::data(const QModelIndex &index, int role) const
{
    // Rejects an index of another model or with a row out of range, so at() below stays within the
    // list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const RecorderLegendEntry &entry = m_entries.at(index.row());
    switch (role) {
    case SwatchBarRole: return entry.swatchBar;
    case PenColorRole: return entry.color;
    case Qt::DisplayRole:
    case LabelRole: return entry.label;
    case LastTextRole: return entry.lastText;
    case LastColorRole: return entry.lastColor;
    default: return {};
    }
}

QHash<int, QByteArray> RecorderLegendModel::roleNames() const
{
    // Replaces the default role names, so QML reaches the text as "label" and not as "display".
    return {{SwatchBarRole, "swatchBar"},
            {PenColorRole, "penColor"},
            {LabelRole, "label"},
            {LastTextRole, "lastText"},
            {LastColorRole, "lastColor"}};
}

RecorderTrendModel::RecorderTrendModel(QObject *parent)
    : PanelModelBase(parent)
    , m_legend(new RecorderLegendModel(this))
{
}

void RecorderTrendModel::setDensity(ds::InstrumentDensity density)
{
    if (m_density == density)
        return;
    m_density = density;
    requestRebuild();
}

void RecorderTrendModel::setTileLegend(bool tileLegend)
{
    if (m_tileLegend == tileLegend)
        return;
    m_tileLegend = tileLegend;
    requestRebuild();
}

std::optional<RecorderPenMaker> RecorderTrendModel::penMaker() const
{
    if (!input() || !input()->build().theme)
        return std::nullopt;
    const PanelBuild &build = input()->build();
    return RecorderPenMaker::of(build.panel, *build.theme, colors());
}

void RecorderTrendModel::rebuild()
{
    const std::optional<RecorderPenMaker> maker = penMaker();
    if (!maker) {
        // The key must go with the mapping: if it stayed, the same input coming back would match
        // it and leave the pens empty.
        m_key.reset();
        m_mapping = {};
    } else {
        // colors() is in the key beside the theme, since the ramp and default colour come from it
        // and could change while the theme stays.
        MemoKey key{input()->build().frames, maker->panel, maker->theme, colors()};
        if (key != m_key) {
            // This reads key.frames, so the key may be moved into m_key only afterwards.
            m_mapping = RecorderMapping::fromPanel(maker->panel, key.frames, maker->theme, maker->ramp,
                                                   maker->defaultColor);
            m_key = std::move(key);
            ++m_mappings;
            m_seedBucket = seedBucketMs(m_mapping.series);
        }
    }
    const QList<RecorderSeries> &pens = m_mapping.series;
    const Panel panel = input() ? input()->build().panel : Panel{};
    m_hasData = recorderHasData(pens);
    m_noDataText = recorderNoDataText(panel);
    if (!maker)
        m_seedBucket.reset();

    m_instrument.reset();
    if (m_hasData && inScope() && maker) {
        m_instrument = RecorderInstrumentPresentation{recorderBandShadingFor(pens, colors(), maker->theme),
                                                      recorderEndpointFamilyFor(pens, colors(), maker->theme)};
    }
    // Compares list storage, not pens: after a memo hit the storage is still shared, and the pen
    // set is replaced only when the instrument presentation differs.
    if (!m_pens.series.isSharedWith(pens) || m_pens.instrument != m_instrument)
        m_pens = RecorderPenSet(pens, m_instrument);
    m_legendShown = m_hasData && m_tileLegend && recorderLegendVisible(panel, pens);
    m_legendShowsLast = recorderLegendShowsLast(panel);
    m_legend->setEntries(m_legendShown ? recorderLegendEntries(pens) : QList<RecorderLegendEntry>{});
}

std::optional<RecorderFullscreenRequest> RecorderTrendModel::fullscreenRequest() const
{
    const std::optional<RecorderPenMaker> maker = penMaker();
    if (!m_hasData || !maker)
        return std::nullopt;
    const PanelBuild &build = input()->build();
    RecorderFullscreenRequest request;
    request.title = build.panel.title;
    request.series = m_mapping.series;
    request.leftUnit = m_mapping.leftUnit;
    request.rightUnit = m_mapping.rightUnit;
    request.isStale = build.isStale;
    request.maker = maker;
    request.frames = build.frames;
    if (build.historyLoader) {
        request.historyLoader = recorderHistoryTrackLoader(build.historyLoader, *maker);
        request.historyFeed = build.historyLoader;
    }
    // The chunk grid needs a bucket width, so a tile whose commonest spacing occurs only twice
    // gets no pan source.
    if (build.panFeed && m_seedBucket) {
        request.panSource = recorderTilePanSource(build.panFeed, *m_seedBucket, *maker);
        request.panFeed = build.panFeed;
    }
    return request;
}

bool RecorderTrendModel::tap()
{
    if (!m_hasData)
        return false;
    Q_EMIT fullscreenRequested();
    return true;
}

} // namespace korvo

