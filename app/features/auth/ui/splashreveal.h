#pragma once
// The splash screen's one-time reveal of the brand line: a value t that runs
// once from 0 to 1 over the motion token's duration, eased out (cubic), and
// the clip that shows the line from the left edge to t of its width. With
// animations disabled t is 1 at once; a finished or running reveal never
// restarts when the theme or the motion settings change.

#include <QObject>
#include <QQmlParserStatus>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

class QVariantAnimation;

namespace korvo::auth {

class SplashReveal : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(int duration READ duration WRITE setDuration NOTIFY durationChanged)
    Q_PROPERTY(bool animationsDisabled READ animationsDisabled WRITE setAnimationsDisabled NOTIFY
                   animationsDisabledChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(double t READ t NOTIFY progressChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    explicit SplashReveal(QObject *parent = nullptr);
    ~SplashReveal() override;

    [[nodiscard]] int duration() const;
    void setDuration(int ms);
    [[nodiscard]] bool animationsDisabled() const { return m_animationsDisabled; }
    void setAnimationsDisabled(bool disabled);

    // The controller's linear value, 0 to 1.
    [[nodiscard]] double progress() const { return m_progress; }
    // The curved value that the clip uses.
    [[nodiscard]] double t() const { return draw(m_progress); }
    [[nodiscard]] bool running() const;

    // Ease-out cubic.
    [[nodiscard]] static double draw(double progress);
    // From (0, 0) to (width × t, height).
    Q_INVOKABLE [[nodiscard]] static QRectF clipRect(QSizeF size, double t);
    [[nodiscard]] static bool shouldReclip(double oldT, double newT) { return oldT != newT; }

    void classBegin() override {}
    void componentComplete() override;

    // The screen's dependencies were resolved (first, or again after a
    // change): takes the duration, then shows the line at once when
    // animations are off, else starts the reveal if it never ran.
    void resolveDependencies();

Q_SIGNALS:
    void durationChanged();
    void animationsDisabledChanged();
    void progressChanged();
    void runningChanged();

private:
    void setProgress(double value);

    QVariantAnimation *m_animation = nullptr;
    int m_duration = 400;
    bool m_animationsDisabled = false;
    bool m_complete = false;
    double m_progress = 0;
};

} // namespace korvo::auth
