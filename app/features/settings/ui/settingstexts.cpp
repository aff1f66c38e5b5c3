#include "settingstexts.h"

using namespace Qt::StringLiterals;

namespace korvo {

QString settingsScreenTitle() { return u"Settings"_s; }
QString settingsBackLinkLabel(const QString &title) { return u"Back to "_s + title; }

} // namespace korvo

#include "moc_settingstexts.cpp"
