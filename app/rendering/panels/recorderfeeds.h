#pragma once
// What the dashboard tile hands the recorder besides its frames: a loader of
// comparison windows and, for pannable queries, a feed of older chunks. The
// tile makes them; the router passes them through to the recorder alone,
// which does not own them. They read the current window, data source and
// variables when called, and their failures reach the caller.

#include "data/sitedata/frames/dataframe.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>

namespace korvo {

// One comparison window: the panel's frames over the window shifted back.
struct RecorderHistoryFrames {
    QString label; // "30d", "6mo", "1y"
    std::chrono::milliseconds shift{0};
    QList<DataFrame> frames;

    friend bool operator==(const RecorderHistoryFrames &, const RecorderHistoryFrames &) = default;
};

class RecorderHistoryLoader : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The comparison windows that have data.
    [[nodiscard]] virtual QCoro::Task<QList<RecorderHistoryFrames>> load() = 0;

Q_SIGNALS:
    // What a load returns has changed (another query or variable value):
    // tracks loaded before belong to the old one.
    void queryChanged();
};

class RecorderPanFeed : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The end of the dashboard window when the tile was built, in ms since the epoch.
    [[nodiscard]] virtual qint64 endMs() const = 0;
    // The earliest time the panel's query has data for, in ms since the epoch.
    [[nodiscard]] virtual QCoro::Task<qint64> floor() = 0;
    // The frames over [startMs, endMs] in buckets of bucketMs; no chunk gives
    // an empty list.
    [[nodiscard]] virtual QCoro::Task<QList<DataFrame>> fetchChunk(qint64 chunkIndex, qint64 startMs, qint64 endMs,
                                                                   qint64 bucketMs) = 0;

Q_SIGNALS:
    // What a chunk fetch returns has changed (another query or variable
    // value): chunks fetched before must not be stitched to later ones.
    void queryChanged();
};

} // namespace korvo
