#pragma once
// The full-screen recorder for QML: opened from a tapped tile's trend, it
// holds the screen's state while it is open and gives the nameplate, the
// pen rack and the chart what they show; the chart it is given receives the
// pan domain and the seed window, and its view-window reports come back
// here. close() drops everything fetched.

#include "rendering/panels/recorder/recorderfullscreenstate.h"
#include "rendering/panels/recorder/recordertrendmodel.h"
#include "rendering/recorder/recorderchartstate.h"
#include "rendering/recorder/recorderpenset.h"

#include <QAbstractListModel>
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace korvo {

// One chip of the pen rack a pen that is not a setpoint series.
class RecorderPenChipModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Role { PenIndexRole = Qt::UserRole + 1, PenColorRole, SeriesShortRole, LastTextRole, LastColorRole, HiddenRole };

    explicit RecorderPenChipModel(QObject *parent = nullptr);

    // The pens of the rack; resets.
    void setPens(const QList<RecorderSeries> &series, const QList<int> &indices);
    // New colours and last values for the same pens (a change of appearance).
    void restyle(const QList<RecorderSeries> &series);
    // Tells the delegates whose hidden flag changed.
    void setHidden(const QSet<int> &hidden);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

private:
    struct Chip {
        int index = 0;
        QColor color;
        QString seriesShort;
        QString lastText;
        QColor lastColor;
        bool hidden = false;
    };
    QList<Chip> m_chips;
};

class RecorderFullscreenModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The chart that shows the pens: handed the pan domain and seed window.
    Q_PROPERTY(korvo::RecorderChartState *chart READ chart WRITE setChart NOTIFY chartChanged)
    // The ambient colour set (Fernlo.colors): the pens follow its appearance.
    Q_PROPERTY(korvo::ds::FernloColors colors READ colors WRITE setColors NOTIFY colorsChanged)
    // The width the nameplate leaves the history note.
    Q_PROPERTY(double nameplateWidth READ nameplateWidth WRITE setNameplateWidth NOTIFY changed)

    Q_PROPERTY(bool isOpen READ isOpen NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString historyNote READ historyNote NOTIFY changed)
    Q_PROPERTY(QString currentText READ currentText NOTIFY changed)
    Q_PROPERTY(QColor currentColor READ currentColor NOTIFY changed)
    Q_PROPERTY(bool isStale READ isStale NOTIFY changed)
    Q_PROPERTY(QString leftUnit READ leftUnit NOTIFY changed)
    Q_PROPERTY(QString rightUnit READ rightUnit NOTIFY changed)
    Q_PROPERTY(bool hasPanSource READ hasPanSource NOTIFY changed)
    Q_PROPERTY(bool rackShown READ rackShown NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel *chips READ chips CONSTANT)
    // The pens shown with the comparison tracks; the same list object until they change.
    Q_PROPERTY(korvo::RecorderPenSet pens READ pens NOTIFY changed)
    // The close button's tooltip.
    Q_PROPERTY(QString closeLabel READ closeLabel CONSTANT)
public:
    explicit RecorderFullscreenModel(QObject *parent = nullptr);
    ~RecorderFullscreenModel() override;

    // Opens with what the tile's trend hands over; false when it has no data.
    Q_INVOKABLE bool openFrom(korvo::RecorderTrendModel *trend);
    // Opens with a configuration (a fetch of its own for tests of the queue).
    void open(RecorderFullscreen config, PanChunkQueue::StartFetch fetch = {});
    // Drops the buffer and everything fetched.
    Q_INVOKABLE void close();
    // A tap on a chip; false when the pen may not be hidden.
    Q_INVOKABLE bool toggle(int penIndex);
    // The chart's view-window report.
    Q_INVOKABLE void viewWindow(double startMs, double endMs);

    [[nodiscard]] RecorderChartState *chart() const { return m_chart; }
    void setChart(RecorderChartState *chart);
    [[nodiscard]] ds::FernloColors colors() const { return m_colors.value_or(ds::FernloColors::dark()); }
    void setColors(const ds::FernloColors &colors);
    [[nodiscard]] double nameplateWidth() const { return m_nameplateWidth; }
    void setNameplateWidth(double width);

    [[nodiscard]] bool isOpen() const { return m_state && m_state->isOpen(); }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString historyNote() const;
    [[nodiscard]] QString currentText() const;
    [[nodiscard]] QColor currentColor() const;
    [[nodiscard]] bool isStale() const;
    [[nodiscard]] QString leftUnit() const;
    [[nodiscard]] QString rightUnit() const;
    [[nodiscard]] bool hasPanSource() const { return m_state && m_state->hasPanSource(); }
    [[nodiscard]] bool rackShown() const { return m_state && m_state->rackShown(); }
    [[nodiscard]] QAbstractItemModel *chips() const { return m_chips; }
    [[nodiscard]] const RecorderPenSet &pens() const { return m_pens; }
    [[nodiscard]] static QString closeLabel() { return QStringLiteral("Close"); }

    // The state while open (tests); null before the first open.
    [[nodiscard]] RecorderFullscreenState *state() const { return m_state.get(); }

Q_SIGNALS:
    void chartChanged();
    void colorsChanged();
    void changed();

private:
    void stateChanged();
    void pushToChart();

    std::unique_ptr<RecorderFullscreenState> m_state;
    QPointer<RecorderChartState> m_chart;
    double m_nameplateWidth = 0.0;
    // Unset until QML sets it: the tile's own colours stay.
    std::optional<ds::FernloColors> m_colors;
    RecorderPenSet m_pens;
    RecorderPenChipModel *m_chips;
    QList<QMetaObject::Connection> m_feedConnections;
};

// Opens the full-screen recorder over a tapped tile's window. The view
// belongs to the window, not to the tile: a tile rebuilt or gone (a resize,
// a new grid) leaves it open, and it deletes itself once closed. It belongs
// to the page and site it was opened on: whoever follows those closes it
// when either changes (closeAllIn).
class RecorderFullscreenHost : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit RecorderFullscreenHost(QObject *parent = nullptr);

    // The opened view (a RecorderFullscreenView), or null when `from` is in
    // no window or the trend has nothing to show.
    Q_INVOKABLE QObject *open(QQuickItem *from, korvo::RecorderTrendModel *trend);

    // Closes every full-screen recorder open in `engine`'s windows (the page
    // or the site changed under it); returns how many.
    static int closeAllIn(const QQmlEngine *engine);
};

} // namespace korvo
