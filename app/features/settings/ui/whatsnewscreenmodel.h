#pragma once
// The what's-new screen for QML ("/whats-new"): its state
// (whatsNewScreenStateProvider) as the shared status and one typed view at
// the screen's width, and "Continue".

#include "features/settings/state/whatsnewscreen.h"
#include "features/settings/ui/whatsnewview.h"
#include "ui/viewmodel/screenviewmodel.h"

#include <QtQml/qqmlregistration.h>

namespace korvo {

class WhatsNewScreenModel : public korvo::ScreenViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY inputsChanged)
    Q_PROPERTY(korvo::WhatsNewView state READ state NOTIFY changed)

public:
    explicit WhatsNewScreenModel(QObject *parent = nullptr);

    [[nodiscard]] double width() const { return m_width; }
    void setWidth(double width);
    [[nodiscard]] WhatsNewView state() const { return m_view; }

    // "Continue": records the notes as seen and leaves the screen.
    Q_INVOKABLE void proceed();

Q_SIGNALS:
    void inputsChanged();

private:
    double m_width = 0;
    WhatsNewView m_view;
};

} // namespace korvo
