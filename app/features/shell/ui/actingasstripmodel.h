#pragma once
// The acting-as strip's view model: its content, rebuilt when the session or
// the chosen site changes and every 60 s while a session is shown (the
// minutes left), and its two actions.

#include "core/kernel/clock.h"
#include "core/kernel/clockprovider.h"
#include "actingasstripview.h"
#include "ui/viewmodel/viewmodel.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class ActingAsStripModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(korvo::ActingAsStripView content READ content NOTIFY changed)
    Q_PROPERTY(double stackedBelow READ stackedBelow CONSTANT)

public:
    explicit ActingAsStripModel(QObject *parent = nullptr);
    ~ActingAsStripModel() override;

    [[nodiscard]] bool shown() const { return m_shown; }
    [[nodiscard]] ActingAsStripView content() const { return ActingAsStripView(m_content); }
    [[nodiscard]] static double stackedBelow() { return kActingAsStripStackedBelow; }

    // The chip: turns actions on (after asking) or off, over `context`'s window.
    Q_INVOKABLE void toggleActions(QQuickItem *context);
    Q_INVOKABLE void stop();

Q_SIGNALS:
    void changed();

protected:
    void attached() override;

private:
    void update();

    bool m_shown = false;
    ActingAsStripContent m_content;
    TimeServices m_time; // outlives the timer below
    TimerHandle m_tick;
};

} // namespace korvo
