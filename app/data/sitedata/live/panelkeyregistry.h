#pragma once
// Which panels show which query result, by the result's cache key: the panel
// data pipeline records a panel's key after each fresh query; the data live
// sync asks the socket to watch the live keys and refreshes a key's panels
// when it changes. A panel nobody shows any more is forgotten, so the watch
// set follows the panels on screen.

#include "data/timewindow/panelkey.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

namespace korvo {

class PanelKeyRegistry : public QObject {
    Q_OBJECT
public:
    explicit PanelKeyRegistry(QObject *parent = nullptr);
    ~PanelKeyRegistry() override;

    // Binds the panel to `cacheKey`, moving it off the key it had, and notes
    // the query that answered it (`query`: what a push must still match to
    // stand in for that query). Ends a demand for a query. Emits a change
    // unless it was already bound to that key.
    void record(const QString &slug, const QString &dashboardUid, int panelId, const QString &cacheKey,
                const QString &query = {});
    // The panels bound to `cacheKey`, each once, in the order they came.
    [[nodiscard]] QList<PanelKey> panelsFor(const QString &cacheKey) const;
    // Every cache key that has at least one panel.
    [[nodiscard]] QSet<QString> liveKeys() const;
    // Every panel, in the order first recorded.
    [[nodiscard]] QList<PanelKey> allPanels() const;
    // The cache key recorded for `panel`, or nothing.
    [[nodiscard]] std::optional<QString> cacheKeyFor(const PanelKey &panel) const;
    // The cache key whose pushes may answer `panel` now: only while it was
    // recorded for this same `query` and no query is demanded.
    [[nodiscard]] std::optional<QString> pushKeyFor(const PanelKey &panel, const QString &query) const;
    // The panel's next run queries even when a push could answer it; the
    // demand lasts until a query's answer is recorded.
    void demandQuery(const PanelKey &panel);
    // Forgets the panel and, with its last panel, its cache key; emits a
    // change only when the panel was there.
    void forget(const PanelKey &panel);
    // Forgets everything; emits a change only when something was there.
    void clear();
    // Closes the change stream: no change is delivered from now on, even one
    // already on its way.
    void dispose();
    [[nodiscard]] bool isDisposed() const { return m_disposed; }

Q_SIGNALS:
    // Delivered on a later event-loop turn than the change it reports, once
    // per change.
    void changed();

private:
    void announce();

    QList<PanelKey> m_order;
    QHash<PanelKey, QString> m_keyOf;
    QHash<PanelKey, QString> m_queryOf;
    QSet<PanelKey> m_queryDemanded;
    QHash<QString, QList<PanelKey>> m_panelsOf;
    bool m_disposed = false;
};

} // namespace korvo
