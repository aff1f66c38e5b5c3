#pragma once
// The "Push alerts" card of the notifications section: its one row, the
// place of the test-push row, what a tap on the row starts, and the mute
// healing that keeps the section's status line honest once a mute ran out.

#include "features/notify/state/pushalerts.h"
#include "ui/viewmodel/viewmodel.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class PushAlertsModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString header READ header CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString value READ value NOTIFY changed)
    Q_PROPERTY(bool attention READ attention NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool warningTrailing READ warningTrailing NOTIFY changed)
    Q_PROPERTY(int leadingIcon READ leadingIcon NOTIFY changed)
    Q_PROPERTY(bool navigate READ navigate NOTIFY changed)
    Q_PROPERTY(bool tappable READ tappable NOTIFY changed)
    Q_PROPERTY(QString semanticLabel READ semanticLabel NOTIFY changed)
    Q_PROPERTY(bool testPushSlot READ testPushSlot NOTIFY changed)

public:
    using ViewModel::ViewModel;
    [[nodiscard]] QString header() const;
    [[nodiscard]] QString title() const { return m_face.title; }
    [[nodiscard]] QString subtitle() const { return m_face.subtitle; }
    [[nodiscard]] QString value() const { return m_face.value; }
    [[nodiscard]] bool attention() const { return m_face.attention; }
    [[nodiscard]] bool loading() const { return m_face.loading; }
    [[nodiscard]] bool warningTrailing() const { return m_face.warningTrailing; }
    // -1: none.
    [[nodiscard]] int leadingIcon() const { return m_face.leadingIcon ? int(m_face.leadingIcon) : -1; }
    [[nodiscard]] bool navigate() const { return m_face.navigate; }
    [[nodiscard]] bool tappable() const { return m_face.tap != PushAlertsTap::none; }
    [[nodiscard]] QString semanticLabel() const { return m_face.semanticLabel; }
    [[nodiscard]] bool testPushSlot() const { return m_face.testPushSlot; }
    [[nodiscard]] const PushAlertsRowFace &face() const { return m_face; }

    // What the row's tap starts (nothing for a read-only row).
    Q_INVOKABLE void activate();
    // Invalidates the section's summary when a stored mute end has run out.
    void healMute();

Q_SIGNALS:
    void changed();

protected:
    void attached() override;

private:
    void recompute();
    void scheduleHeal();
    QCoro::Task<> enable();

    PushAlertsRowFace m_face;
};

} // namespace korvo
