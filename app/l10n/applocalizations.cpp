/*
 * Supplies the app's English texts and converts dates to and from month/day/year text. An
 * unsupported language throws in lookupAppLocalizations, while invalid dates and unreadable texts
 * give an empty result.
 */
#include "l10n/applocalizations.h"

#include <QRegularExpression>

#include <stdexcept>

namespace korvo {

bool isSupportedLocale(const QLocale &locale)
{
    return locale.language() == QLocale::English;
}

const AppLocalizations &lookupAppLocalizations(const QLocale &locale)
{
    static const AppLocalizationsEn en;
    if (!isSupportedLocale(locale))
        throw std::invalid_argument("AppLocalizations has no texts for the locale \"" + locale.name().toStdString()
                                    + "\"");
    return en;
}

QString formatCompactDate(const QDate &date)
{
    if (!date.isValid())
        return {};
    return QStringLiteral("%1/%2/%3").arg(date.month()).arg(date.day()).arg(date.year());
}

std::optional<QDate> parseCompactDate(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // The captures are month, day, year, but QDate takes year, month, day. 2/30/2026 fits the
    // pattern, so only the validity check below turns it away.
    const QDate date(match.captured(3).toInt(), match.captured(1).toInt(), match.captured(2).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace korvo
