#pragma once
// What every panel renderer's model shares: the tile's input and its
// `changed` watch, the enclosing instrument scope, the ambient colour set and
// the chrome's fields read from the build. A change of input, scope or
// colours runs the model's one rebuild and then announces shownChanged;
// while QML still sets the first values, the rebuild waits for completion.
// Models derive from it by its qualified name: the type registrar of Qt 6.4
// finds a base class for QML only by its full name.

#include "design_system/tokens/fernlocolors.h"
#include "rendering/panels/panelinput.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class PanelModelBase : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ANONYMOUS
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(korvo::PanelInput *input READ input WRITE setInput NOTIFY inputChanged)
    // An instrument presentation scope encloses the panel.
    Q_PROPERTY(bool inScope READ inScope WRITE setInScope NOTIFY inScopeChanged)
    // The ambient colour set (Fernlo.colors).
    Q_PROPERTY(korvo::ds::FernloColors colors READ colors WRITE setColors NOTIFY colorsChanged)

    Q_PROPERTY(QString title READ title NOTIFY shownChanged)
    Q_PROPERTY(bool hasLinks READ hasLinks NOTIFY shownChanged)
    Q_PROPERTY(bool isStale READ isStale NOTIFY shownChanged)
    // A date, or undefined.
    Q_PROPERTY(QVariant staleTimestamp READ staleTimestamp NOTIFY shownChanged)
    Q_PROPERTY(int panelId READ panelId NOTIFY shownChanged)
public:
    [[nodiscard]] PanelInput *input() const { return m_input; }
    void setInput(PanelInput *input);
    [[nodiscard]] bool inScope() const { return m_inScope; }
    void setInScope(bool inScope);
    [[nodiscard]] const ds::FernloColors &colors() const { return m_colors; }
    void setColors(const ds::FernloColors &colors);

    [[nodiscard]] QString title() const;
    [[nodiscard]] bool hasLinks() const;
    [[nodiscard]] bool isStale() const;
    [[nodiscard]] QVariant staleTimestamp() const;
    [[nodiscard]] int panelId() const;

    void classBegin() override { m_complete = false; }
    void componentComplete() override;

Q_SIGNALS:
    void inputChanged();
    void inScopeChanged();
    void colorsChanged();
    void shownChanged();

protected:
    explicit PanelModelBase(QObject *parent = nullptr);

    // Builds the model's own state from the input, scope and colours.
    virtual void rebuild() = 0;
    // Rebuilds now (or at completion) and announces shownChanged; for the
    // models' own inputs that change what they show.
    void requestRebuild();

private:
    QPointer<PanelInput> m_input;
    QMetaObject::Connection m_inputWatch;
    bool m_inScope = false;
    ds::FernloColors m_colors = ds::FernloColors::dark();
    bool m_complete = true; // false only while QML sets the first values
};

} // namespace korvo
