#pragma once
// The app's own texts (English only) and the English base texts of the
// toolkit layer: the compact date of date input fields is month/day/year.

#include <QDate>
#include <QLocale>
#include <QString>

#include <optional>

namespace korvo {

class AppLocalizations {
public:
    virtual ~AppLocalizations() = default;
    [[nodiscard]] virtual QString appTitle() const = 0;
};

class AppLocalizationsEn final : public AppLocalizations {
public:
    [[nodiscard]] QString appTitle() const override { return QStringLiteral("Fernlo"); }
};

// Whether the locale's language is one the app has texts for (English).
[[nodiscard]] bool isSupportedLocale(const QLocale &locale);
// The texts for `locale`; throws std::invalid_argument naming the locale
// when it is not supported.
[[nodiscard]] const AppLocalizations &lookupAppLocalizations(const QLocale &locale);

// The compact date of en_US ("yMd": 12/31/2026), and its reading; a text
// that does not match reads as nothing.
[[nodiscard]] QString formatCompactDate(const QDate &date);
[[nodiscard]] std::optional<QDate> parseCompactDate(const QString &text);

} // namespace korvo
