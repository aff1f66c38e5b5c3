/*
 * Passes the card's settings to QML as one value and takes choices back as plain numbers and
 * flags. AppearanceCardView is a snapshot that the model replaces as a whole, so QML follows the
 * model's `changed` signal rather than single properties. Enums cross as ints in both directions,
 * which makes their numbering part of the agreement with QML.
 */
#pragma once
// The appearance card as QML reads it (AppearanceCardBody), its actions,
// and the About section's brand card texts.

#include "features/settings/state/aboutsection.h"
#include "features/settings/state/appearancesection.h"
#include "ui/viewmodel/screenviewmodel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo {

// One segment of the density control: a DashboardDensityPref value.
class AppearanceDensitySegment {
    Q_GADGET
    QML_VALUE_TYPE(appearanceDensitySegment)
    Q_PROPERTY(int value MEMBER value CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
public:
    // The number that chooseDensity accepts.
    int value = 0;
    QString label;
    bool operator==(const AppearanceDensitySegment &) const = default;
};

// Snapshot of the card: the preferences copied from AppearanceCardState, plus wallMountShown,
// which is worked out from the window width. The texts come from static functions, so they are
// there even in a default view.
class AppearanceCardView {
    // A gadget has no signals, hence CONSTANT throughout: a changed setting reaches QML as a new
    // view.
    Q_GADGET
    QML_VALUE_TYPE(appearanceCardView)
    Q_PROPERTY(int mode READ modeValue CONSTANT) // an AppearanceMode value
    Q_PROPERTY(bool wallMountShown MEMBER wallMountShown CONSTANT)
    Q_PROPERTY(bool wallMount MEMBER wallMount CONSTANT)
    Q_PROPERTY(bool reduceMotion MEMBER reduceMotion CONSTANT)
    Q_PROPERTY(int density READ densityValue CONSTANT) // a DashboardDensityPref value
    Q_PROPERTY(bool fill MEMBER fill CONSTANT)
    Q_PROPERTY(QList<korvo::AppearanceDensitySegment> densitySegments READ densitySegments CONSTANT)
    Q_PROPERTY(QString header READ header CONSTANT)
    Q_PROPERTY(QString wallMountTitle READ wallMountTitle CONSTANT)
    Q_PROPERTY(QString wallMountSubtitle READ wallMountSubtitle CONSTANT)
    Q_PROPERTY(QString reduceMotionTitle READ reduceMotionTitle CONSTANT)
    Q_PROPERTY(QString reduceMotionSubtitle READ reduceMotionSubtitle CONSTANT)
    Q_PROPERTY(QString densityTitle READ densityTitle CONSTANT)
    Q_PROPERTY(QString densityNote READ densityNote CONSTANT)
    Q_PROPERTY(QString fillTitle READ fillTitle CONSTANT)
    Q_PROPERTY(QString fillSubtitle READ fillSubtitle CONSTANT)
    Q_PROPERTY(QString footnote READ footnote CONSTANT)
public:
    // These defaults repeat those of AppearanceCardState and should stay in step with them, since
    // the view can be read before the first state arrives.
    AppearanceMode mode = AppearanceMode::dark;
    // Can be false while wallMount is true, because hiding the row leaves the preference alone.
    bool wallMountShown = false;
    bool wallMount = false;
    bool reduceMotion = false;
    // The stored choice; automatic is passed on as such, not as the density it leads to.
    DashboardDensityPref density = DashboardDensityPref::automatic;
    bool fill = true;

    // Uses `state.resolved` only to decide wallMountShown and does not copy it, so QML sees the
    // chosen mode but not the appearance in force.
    [[nodiscard]] static AppearanceCardView of(const AppearanceCardState &state, double windowWidth);
    // The same numbering that chooseMode takes back.
    [[nodiscard]] int modeValue() const { return static_cast<int>(mode); }
    [[nodiscard]] int densityValue() const { return static_cast<int>(density); }
    [[nodiscard]] static QList<AppearanceDensitySegment> densitySegments();
    // Static like the other texts, so they add nothing to a view's size or to its comparison.
    [[nodiscard]] static QString header() { return appearancetexts::cardHeader; }
    [[nodiscard]] static QString wallMountTitle() { return appearancetexts::wallMount; }
    [[nodiscard]] static QString wallMountSubtitle() { return appearancetexts::wallMountSubtitle; }
    [[nodiscard]] static QString reduceMotionTitle() { return appearancetexts::reduceMotion; }
    [[nodiscard]] static QString reduceMotionSubtitle() { return appearancetexts::reduceMotionSubtitle; }
    [[nodiscard]] static QString densityTitle() { return appearancetexts::density; }
    [[nodiscard]] static QString densityNote() { return appearancetexts::densityNote; }
    [[nodiscard]] static QString fillTitle() { return appearancetexts::fill; }
    [[nodiscard]] static QString fillSubtitle() { return appearancetexts::fillSubtitle; }
    [[nodiscard]] static QString footnote() { return appearancetexts::footnote; }
    // Compares the six data fields; the fixed texts play no part.
    bool operator==(const AppearanceCardView &) const = default;
};

// The rows of the appearance card; `windowWidth` decides whether the
// wall-mount row is offered.
class AppearanceCardBodyModel : public ScreenViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY windowWidthChanged)
    Q_PROPERTY(korvo::AppearanceCardView state READ state NOTIFY changed)
public:
    explicit AppearanceCardBodyModel(QObject *parent = nullptr);

    [[nodiscard]] double windowWidth() const { return m_windowWidth; }
    void setWindowWidth(double width);
    // Returns a copy, so a view already handed out stays as it was when the model moves on.
    [[nodiscard]] AppearanceCardView state() const { return m_view; }

    // Each sets its preference at once; the card follows.
    Q_INVOKABLE void chooseMode(int mode);
    // Writes the preference whatever wallMountShown says; leaving out the row is up to the view.
    Q_INVOKABLE void setWallMount(bool on);
    Q_INVOKABLE void setReduceMotion(bool on);
    Q_INVOKABLE void chooseDensity(int density);
    Q_INVOKABLE void setFill(bool on);

Q_SIGNALS:
    // Sent before the view is worked out again, so a handler that needs the new rows should wait
    // for `changed`.
    void windowWidthChanged();

private:
    // Zero counts as a compact window, so the wall-mount row stays hidden until a width is set.
    double m_windowWidth = 0;
    // Written only by the state watcher set up in the constructor.
    AppearanceCardView m_view;
};

// The About section's brand card.
class AboutBrand : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    Q_PROPERTY(QString semanticLabel READ semanticLabel CONSTANT)
public:
    using QObject::QObject;
    [[nodiscard]] static QString title() { return abouttexts::brandTitle; }
    [[nodiscard]] static QString subtitle() { return abouttexts::brandSubtitle; }
    [[nodiscard]] static QString semanticLabel() { return abouttexts::brandLabel; }
};

} // namespace korvo
