/*
 * Gives QML static access to the navigation and header rules, and holds the text and overflow
 * rules that C++ code can also call as free functions. Most methods convert loose QML numbers into
 * the types of the namespace functions and pass the result back. The object keeps no state, so
 * calls may come in any order.
 */
#include "design_system/components/navigation/korvonavigation.h"

#include "design_system/color/legibility.h"
#include "design_system/components/navigation/headerrowlayout.h"
#include "design_system/components/navigation/navmetrics.h"
#include "design_system/components/status/paintedtextpainter.h"

#include <QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo::ds {

QString headerMonogramOf(const QString &name)
{
    // The pattern is static, so it is compiled once and shared by later calls.
    static const QRegularExpression blanks(u"\\s+"_s);
    const QStringList words = name.trimmed().split(blanks, Qt::SkipEmptyParts);
    QString initials;
    // The limit is the smaller of 2 and the word count: "north plant works" gives "NP", "north"
    // gives "N", and a blank name skips the loop.
    for (qsizetype i = 0; i < std::min<qsizetype>(2, words.size()); ++i) {
        initials += words.at(i).left(1).toUpper();
    }
    return initials;
}

QString headerSiteLabel(const QString &name, bool switchable)
{
    return (switchable ? u"Switch site. Current site: "_s : u"Site: "_s) + name;
}

bool identityTitleOverflows(const QQuickItem *context, int lines, const QFont &font, const QString &title,
                            double width)
{
    // An unbounded or NaN width is answered here, before a text painter is built.
    if (!std::isfinite(width)) {
        return false;
    }
    // A line count of 0 or less is treated as 1. The layout call must come before the question,
    // because whether lines were exceeded is known for a given width only.
    const auto painter = paintedTextPainter(context, font, title, std::max(1, lines));
    painter->layout(width);
    return painter->didExceedMaxLines();
}

KorvoNavigation::KorvoNavigation(QObject *parent)
    : QObject(parent)
{
}

NavBadge KorvoNavigation::badge(int count, bool anyCritical) { return NavBadge{anyCritical, count}; }

bool KorvoNavigation::badgeShown(const NavBadge &badge) { return navBadgeShown(badge); }

QString KorvoNavigation::badgeText(const NavBadge &badge) { return navBadgeText(badge.count); }

QString KorvoNavigation::badgeLabel(const NavBadge &badge) { return navBadgeSpokenLabel(badge); }

QColor KorvoNavigation::badgeFill(const FernloColors &colors, const NavBadge &badge)
{
    return badge.anyCritical ? colors.critical : colors.warning;
}

QColor KorvoNavigation::badgeInk(const FernloColors &colors, const NavBadge &badge)
{
    // Takes the fill from badgeFill, so the ink is chosen against the same colour the badge is
    // painted in, critical or warning.
    return readableForeground(badgeFill(colors, badge), colors.textPrimary, colors.backgroundDeep);
}

QSizeF KorvoNavigation::badgeSize(double textWidth, double textHeight)
{
    // The qualified name is needed: inside the class, a plain badgeSize finds the member and hides
    // the namespace function.
    return korvo::ds::badgeSize(QSizeF(textWidth, textHeight));
}

QRectF KorvoNavigation::badgeRect(const QRectF &icon, double badgeWidth, double badgeHeight)
{
    return korvo::ds::badgeRect(icon, QSizeF(badgeWidth, badgeHeight));
}

double KorvoNavigation::railWidth(int density) { return korvo::ds::railWidth(railDensityFromQml(density)); }

double KorvoNavigation::railItemHeight(int density, double labelHeight)
{
    return korvo::ds::railItemHeight(railDensityFromQml(density), labelHeight);
}

QRectF KorvoNavigation::railSelectionBar(double itemHeight, double accentBarWidth)
{
    return korvo::ds::railSelectionBar(itemHeight, accentBarWidth);
}

// Without the qualification this would call itself without end, as the member has the same
// parameter list as the namespace function; the same holds for railSelectionBar and headerHeight.
double KorvoNavigation::bottomNavHeight(double bottomInset) { return korvo::ds::bottomNavHeight(bottomInset); }

QRectF KorvoNavigation::bottomNavItemRect(int index, int count, double width)
{
    // The line width is passed as the top, so destinations start below the bar's line. Index 1 of
    // 4 in a width of 400 gives x 100, y 1, width 100.
    return korvo::ds::bottomNavItemRect(index, count, width, nav::kBottomNavLineWidth);
}

// With a count of 4, index 3 stays 3 and index 4 becomes -1; an empty list gives -1 for every
// index.
int KorvoNavigation::selectedIndex(int index, int count) { return index >= 0 && index < count ? index : -1; }

QString KorvoNavigation::monogramOf(const QString &name) { return headerMonogramOf(name); }

QString KorvoNavigation::siteLabel(const QString &name, bool switchable) { return headerSiteLabel(name, switchable); }

bool KorvoNavigation::markOnly(bool compact, double availableWidth) { return headerMarkOnly(compact, availableWidth); }

double KorvoNavigation::headerHeight(bool compact, double topInset)
{
    return korvo::ds::headerHeight(compact, topInset);
}

bool KorvoNavigation::titleOverflows(QQuickItem *context, int lines, const QFont &font, const QString &title,
                                     double width)
{
    return identityTitleOverflows(context, lines, font, title, width);
}

} // namespace korvo::ds

#include "moc_korvonavigation.cpp"
