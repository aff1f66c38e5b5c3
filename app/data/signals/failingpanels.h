#pragma once
// The panels whose last load failed; while any is, the data counts as delayed.

#include "core/kernel/providers.h"
#include "data/timewindow/panelkey.h"

#include <QSet>

namespace korvo {

class FailingPanels : public Notifier<QSet<PanelKey>> {
public:
    QSet<PanelKey> build() override { return {}; }
    // Both change the state only when membership changes, and do nothing once
    // the notifier is no longer mounted.
    void mark(const PanelKey &key);
    void clear(const PanelKey &key);
};

inline const NotifierProvider<FailingPanels> failingPanelsProvider(QStringLiteral("failingPanelsProvider"), KeepAlive);

} // namespace korvo
