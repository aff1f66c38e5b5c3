#pragma once
// QML face of the team screens' measures (state/teamlayout.h): row density,
// whether the pills fit their tracks at the item's text measurement, pill
// and glyph sizes, the statistics strip's rows and breakable e-mails. Token
// values come from the theme of the item passed as context.

#include <QObject>
#include <QQuickItem>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace korvo::teamui {

class TeamMeasures : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit TeamMeasures(QObject *parent = nullptr);

    // ManageTeamScreen.densityFor: a TeamRowDensity for a card of rows `width` wide.
    Q_INVOKABLE [[nodiscard]] int densityFor(QQuickItem *context, double width) const;
    // ManageTeamScreen.tracksFit at the context's text measurement.
    Q_INVOKABLE [[nodiscard]] bool tracksFit(QQuickItem *context) const;
    // densityFor, columned turned into inline when the tracks do not fit.
    Q_INVOKABLE [[nodiscard]] int fittedDensityFor(QQuickItem *context, double width) const;
    Q_INVOKABLE [[nodiscard]] double pillWidth(QQuickItem *context, const QString &text) const;
    // UnreachablePill.glyphSize and glyphExtent.
    Q_INVOKABLE [[nodiscard]] double glyphSize(QQuickItem *context) const;
    Q_INVOKABLE [[nodiscard]] double glyphExtent(QQuickItem *context) const;
    Q_INVOKABLE [[nodiscard]] bool statsInOneRow(QQuickItem *context, double width) const;
    Q_INVOKABLE [[nodiscard]] QString breakableEmails(const QString &text) const;
    // Every account state's label but the unknown one's.
    [[nodiscard]] static QStringList accountStateLabels();
};

// The width of `text` on one line in the pill label style at `context`.
[[nodiscard]] double pillLabelWidth(const QQuickItem *context, const QString &text);
[[nodiscard]] bool tracksFitAt(const QQuickItem *context);

} // namespace korvo::teamui
