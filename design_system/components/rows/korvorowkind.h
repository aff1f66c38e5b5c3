#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace korvo::ds {

// The enums of the row family keep their lower-case names; QML reaches them
// through the enum's name, e.g. KorvoRowKind.KorvoRowKind.navigate.
namespace KorvoRowKindNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(KorvoRowKind)

// What a setting row does when tapped; decides its trailing glyph, its
// padding and whether it reads as a link. The order carries no meaning.
enum class KorvoRowKind { navigate, select, action, external, readOnly };
Q_ENUM_NS(KorvoRowKind)
} // namespace KorvoRowKindNs

using KorvoRowKind = KorvoRowKindNs::KorvoRowKind;

} // namespace korvo::ds
