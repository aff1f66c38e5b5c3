#pragma once
// The pens of one recorder chart with their instrument presentation and
// comparison tracks, handed through QML as one value without copying a
// sample. Equal when it holds the same pen list object, which is what the
// chart's layout cache keys on.

#include "rendering/recorder/recorderbandshading.h"
#include "rendering/recorder/recorderseries.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo {

class RecorderPenSet {
    Q_GADGET
    QML_VALUE_TYPE(recorderPenSet)
    Q_PROPERTY(int count READ count CONSTANT)
public:
    RecorderPenSet() = default;
    explicit RecorderPenSet(QList<RecorderSeries> pens,
                            std::optional<RecorderInstrumentPresentation> presentation = std::nullopt,
                            QList<RecorderHistoryTrack> tracks = {})
        : series(std::move(pens))
        , instrument(std::move(presentation))
        , history(std::move(tracks))
    {
    }
    [[nodiscard]] int count() const { return static_cast<int>(series.size()); }

    QList<RecorderSeries> series;
    std::optional<RecorderInstrumentPresentation> instrument;
    QList<RecorderHistoryTrack> history;

    friend bool operator==(const RecorderPenSet &a, const RecorderPenSet &b)
    {
        return a.series.isSharedWith(b.series) && a.instrument == b.instrument
            && a.history.isSharedWith(b.history);
    }
};

} // namespace korvo
