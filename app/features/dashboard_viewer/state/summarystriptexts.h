/*
 * Holds the fixed words from which the strip's line is put together, as inline constants so that
 * the files including this header share one object for each. Whether a word carries its own spaces
 * depends on how it is joined, so the spaces are part of the contract.
 */
#pragma once
// The summary strip's words.

#include <QString>

namespace korvo::summarystrip {

inline const QString noReadings = QStringLiteral("No readings");
inline const QString allNormal = QStringLiteral("All normal");
inline const QString loading = QStringLiteral("Loading");
// Spaced on both sides because it goes directly between two numbers, as in "5 of 9 readings".
inline const QString of = QStringLiteral(" of ");
inline const QString separator = QStringLiteral(" · ");
inline const QString headEnd = QStringLiteral(": ");
// The singular and plural pairs have no leading space, as ssCount() adds it.
inline const QString chart = QStringLiteral("chart");
inline const QString charts = QStringLiteral("charts");
inline const QString reading = QStringLiteral("reading");
inline const QString readings = QStringLiteral("readings");
inline const QString alarm = QStringLiteral("alarm");
inline const QString alarms = QStringLiteral("alarms");
inline const QString warning = QStringLiteral("warning");
inline const QString warnings = QStringLiteral("warnings");
// The words from here to loadingSuffix start with a space because summarySuffixes() appends them
// to a bare number, as in "2 stale".
inline const QString withoutLimits = QStringLiteral(" without limits");
inline const QString stale = QStringLiteral(" stale");
inline const QString noData = QStringLiteral(" no data");
inline const QString unavailable = QStringLiteral(" unavailable");
inline const QString loadingSuffix = QStringLiteral(" loading");

// Severity words carry no spaces; summaryReadingLine() joins them with one.
inline const QString wordNoData = QStringLiteral("NO DATA");
inline const QString wordLolo = QStringLiteral("LOLO");
inline const QString wordLo = QStringLiteral("LO");
inline const QString wordHihi = QStringLiteral("HIHI");
inline const QString wordHi = QStringLiteral("HI");
inline const QString wordWarn = QStringLiteral("WARN");
inline const QString wordAlarm = QStringLiteral("ALARM");
inline const QString wordStale = QStringLiteral("STALE");

} // namespace korvo::summarystrip
