#pragma once
// The loading placeholder's state: the loading face's default label at
// first, and a note that the range is long once the tile has been shown for
// 30 s. The timer comes from the container's clock and stops with the tile.

#include "core/kernel/clockprovider.h"
#include "ui/viewmodel/viewmodel.h"

#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class LoadingTileModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool slow READ slow NOTIFY slowChanged)
    // Null (the loading face's own default) until slow, then the note.
    Q_PROPERTY(QVariant loadingLabel READ loadingLabel NOTIFY slowChanged)

public:
    static constexpr qint64 slowAfterMs = 30'000;

    explicit LoadingTileModel(QObject *parent = nullptr);
    ~LoadingTileModel() override;

    [[nodiscard]] bool slow() const { return m_slow; }
    [[nodiscard]] QVariant loadingLabel() const;
    // Whether the slow timer still runs.
    [[nodiscard]] bool timerActive() const { return m_timer.isActive(); }

Q_SIGNALS:
    void slowChanged();

protected:
    void attached() override;

private:
    TimeServices m_time; // keeps the timer factory alive while the timer runs
    TimerHandle m_timer;
    bool m_slow = false;
};

} // namespace korvo
