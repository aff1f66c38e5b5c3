#pragma once
// The update overlay's view model: which of its three layers are present
// (the download strip, the code-push banner, the ready dialog) from the
// installer's phase and the code-push flag, and the dialog's actions.

#include "features/update/state/desktopupdateprovider.h"
#include "ui/viewmodel/viewmodel.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo {

struct UpdateOverlayLayers {
    bool strip = false;    // downloading or stalled
    bool stalled = false;  // the strip says the download stalled and offers a retry
    bool banner = false;   // a code-push patch waits and no installer update is under way
    bool dialog = false;   // the installer is ready and not held back
    bool operator==(const UpdateOverlayLayers &) const = default;
};

// The banner and the dialog never show together: the banner needs the idle phase.
[[nodiscard]] UpdateOverlayLayers updateOverlayLayers(const DesktopUpdateState &installer, bool codePushReady);

class UpdateOverlayModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool stripShown READ stripShown NOTIFY changed)
    Q_PROPERTY(bool stalled READ stalled NOTIFY changed)
    Q_PROPERTY(bool bannerPlaced READ bannerPlaced NOTIFY changed)
    Q_PROPERTY(bool dialogShown READ dialogShown NOTIFY changed)
    Q_PROPERTY(QString downloadingText READ downloadingText CONSTANT)
    Q_PROPERTY(QString stalledText READ stalledText CONSTANT)
    Q_PROPERTY(QString retryLabel READ retryLabel CONSTANT)
    Q_PROPERTY(QString readyTitle READ readyTitle CONSTANT)
    Q_PROPERTY(QString readyBody READ readyBody CONSTANT)
    Q_PROPERTY(QString laterLabel READ laterLabel CONSTANT)
    Q_PROPERTY(QString installLabel READ installLabel CONSTANT)
    Q_PROPERTY(QString bannerBody READ bannerBody CONSTANT)
    Q_PROPERTY(QString dismissLabel READ dismissLabel CONSTANT)

public:
    explicit UpdateOverlayModel(QObject *parent = nullptr);
    ~UpdateOverlayModel() override;

    [[nodiscard]] bool stripShown() const { return m_layers.strip; }
    [[nodiscard]] bool stalled() const { return m_layers.stalled; }
    [[nodiscard]] bool bannerPlaced() const { return m_layers.banner; }
    [[nodiscard]] bool dialogShown() const { return m_layers.dialog; }
    [[nodiscard]] static QString downloadingText();
    [[nodiscard]] static QString stalledText();
    [[nodiscard]] static QString retryLabel();
    [[nodiscard]] static QString readyTitle();
    [[nodiscard]] static QString readyBody();
    [[nodiscard]] static QString laterLabel();
    [[nodiscard]] static QString installLabel();
    [[nodiscard]] static QString bannerBody();
    [[nodiscard]] static QString dismissLabel();

    // "Later": the dialog comes back in 15 minutes.
    Q_INVOKABLE void later();
    // "Install & reopen".
    Q_INVOKABLE void installAndReopen();
    // The stalled strip's "Retry".
    Q_INVOKABLE void retry();

Q_SIGNALS:
    void changed();

protected:
    void attached() override;

private:
    void update();

    UpdateOverlayLayers m_layers;
};

} // namespace korvo
