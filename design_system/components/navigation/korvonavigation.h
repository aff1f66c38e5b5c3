#pragma once

#include "design_system/components/navigation/navbadge.h"
#include "design_system/tokens/fernlocolors.h"

#include <QDateTime>
#include <QFont>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace korvo::ds {

// The site's initials for the header chip: first letters of the first two
// words, upper-cased; one word gives one letter, a blank name nothing.
[[nodiscard]] QString headerMonogramOf(const QString &name);
// The site block's spoken label, with or without the switch action.
[[nodiscard]] QString headerSiteLabel(const QString &name, bool switchable);
// Whether `title` in `font`, at most `lines` lines at `width`, is cut off.
// Never in an infinite or non-number width.
[[nodiscard]] bool identityTitleOverflows(const QQuickItem *context, int lines, const QFont &font,
                                          const QString &title, double width);

// What the navigation and header QML asks of C++: texts, spoken labels,
// measures and the title-overflow test, in one place tests reach.
class KorvoNavigation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit KorvoNavigation(QObject *parent = nullptr);

    Q_INVOKABLE [[nodiscard]] static korvo::ds::NavBadge badge(int count, bool anyCritical);
    Q_INVOKABLE [[nodiscard]] static bool badgeShown(const korvo::ds::NavBadge &badge);
    Q_INVOKABLE [[nodiscard]] static QString badgeText(const korvo::ds::NavBadge &badge);
    Q_INVOKABLE [[nodiscard]] static QString badgeLabel(const korvo::ds::NavBadge &badge);
    // Fill and text colours of the badge (critical or warning fill; readable ink).
    Q_INVOKABLE [[nodiscard]] static QColor badgeFill(const korvo::ds::FernloColors &colors,
                                                      const korvo::ds::NavBadge &badge);
    Q_INVOKABLE [[nodiscard]] static QColor badgeInk(const korvo::ds::FernloColors &colors,
                                                     const korvo::ds::NavBadge &badge);
    Q_INVOKABLE [[nodiscard]] static QSizeF badgeSize(double textWidth, double textHeight);
    Q_INVOKABLE [[nodiscard]] static QRectF badgeRect(const QRectF &icon, double badgeWidth, double badgeHeight);

    Q_INVOKABLE [[nodiscard]] static double railWidth(int density);
    Q_INVOKABLE [[nodiscard]] static double railItemHeight(int density, double labelHeight);
    Q_INVOKABLE [[nodiscard]] static QRectF railSelectionBar(double itemHeight, double accentBarWidth);
    Q_INVOKABLE [[nodiscard]] static double bottomNavHeight(double bottomInset);
    Q_INVOKABLE [[nodiscard]] static QRectF bottomNavItemRect(int index, int count, double width);
    // -1 for an index outside the list: nothing selected.
    Q_INVOKABLE [[nodiscard]] static int selectedIndex(int index, int count);

    Q_INVOKABLE [[nodiscard]] static QString monogramOf(const QString &name);
    Q_INVOKABLE [[nodiscard]] static QString siteLabel(const QString &name, bool switchable);
    Q_INVOKABLE [[nodiscard]] static bool markOnly(bool compact, double availableWidth);
    Q_INVOKABLE [[nodiscard]] static double headerHeight(bool compact, double topInset);

    Q_INVOKABLE [[nodiscard]] static bool titleOverflows(QQuickItem *context, int lines, const QFont &font,
                                                         const QString &title, double width);
};

} // namespace korvo::ds
