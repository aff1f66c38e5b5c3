#pragma once
// The tone of an overview section's count pill, and the header's texts.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo {

namespace CountToneNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(CountTone)
enum class CountTone { neutral, critical, warning };
Q_ENUM_NS(CountTone)
} // namespace CountToneNs
using CountTone = CountToneNs::CountTone;

// "SYSTEM GROUPS" with 4 is spoken "System groups, 4"; without a count, the
// bare title so cased.
[[nodiscard]] QString overviewSectionSemanticLabel(const QString &title, std::optional<int> count);

// The note shows when it is not empty and the window is not compact.
[[nodiscard]] bool overviewSectionNoteShown(const QString &note, int formFactor);

// The same rules for QML.
class OverviewSectionHeaderRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // A negative count stands for none.
    Q_INVOKABLE [[nodiscard]] QString semanticLabel(const QString &title, int count) const;
    Q_INVOKABLE [[nodiscard]] bool noteShown(const QString &note, int formFactor) const;
};

} // namespace korvo
