#pragma once

#include "design_system/tokens/fernlotypography.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQuickItem;

namespace korvo::ds {

class Fernlo;

// The type set an element's subtree sees: FernloText.scale multiplies every
// font size below the element that sets it (the user's own text size is not
// applied below it); FernloText.wallMountHero swaps in the enlarged caps
// labels of FernloTypography::wallMountHero. An element that sets neither
// takes both from the nearest element above it that sets them. Texts read
// FernloText.type instead of Fernlo.type; painted items get the same set
// through flType(this).
class FernloText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("FernloText is an attached property")
    QML_ATTACHED(korvo::ds::FernloText)
    Q_PROPERTY(double scale READ scale WRITE setScale RESET resetScale NOTIFY scopeChanged)
    Q_PROPERTY(bool wallMountHero READ wallMountHero WRITE setWallMountHero RESET resetWallMountHero NOTIFY
                   scopeChanged)
    Q_PROPERTY(korvo::ds::FernloTypography type READ type NOTIFY typeChanged)

public:
    explicit FernloText(QObject *parent = nullptr);

    static FernloText *qmlAttachedProperties(QObject *object);

    [[nodiscard]] double scale() const;
    void setScale(double factor);
    void resetScale();
    [[nodiscard]] bool wallMountHero() const;
    void setWallMountHero(bool on);
    void resetWallMountHero();
    [[nodiscard]] FernloTypography type() const;

    // `type` as the subtree of `context` (an item, or an object inside one)
    // sees it.
    [[nodiscard]] static FernloTypography typeIn(const QObject *context, const FernloTypography &type);

Q_SIGNALS:
    void scopeChanged();
    void typeChanged();

private:
    void findScopeAbove();
    void watchTheme();

    QQuickItem *m_item = nullptr;
    QPointer<FernloText> m_above;
    QMetaObject::Connection m_aboveConnection;
    QPointer<Fernlo> m_theme;
    std::optional<double> m_scale;
    std::optional<bool> m_hero;
};

} // namespace korvo::ds
