/*
 * Builds the settings texts by plain concatenation, so a title or label appears exactly as it was
 * passed in.
 */
#include "settingstexts.h"

using namespace Qt::StringLiterals;

namespace korvo {

QString settingsScreenTitle() { return u"Settings"_s; }
QString settingsBackLinkLabel(const QString &title) { return u"Back to "_s + title; }
QString settingsCouldntOpen(const QString &label) { return u"Couldn't open "_s + label; }

} // namespace korvo

#include "moc_settingstexts.cpp"
