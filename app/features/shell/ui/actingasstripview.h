/*
 * Lets QML read the strip's content as one value. The fields are inherited and exposed as
 * constants, so a change reaches QML as a whole new value through the owning model's signal, not
 * field by field.
 */
#pragma once
// The acting-as strip's content as QML reads it.

#include "features/shell/state/actingasstrip.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace korvo {

struct ActingAsStripView : ActingAsStripContent {
    Q_GADGET
    QML_VALUE_TYPE(actingAsStripView)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString roleSite MEMBER roleSite CONSTANT)
    Q_PROPERTY(QString spoken MEMBER spoken CONSTANT)
    Q_PROPERTY(bool actionsOn MEMBER actionsOn CONSTANT)
    Q_PROPERTY(QString chipText MEMBER chipText CONSTANT)
    Q_PROPERTY(QString chipSpoken MEMBER chipSpoken CONSTANT)
    Q_PROPERTY(QString minutesText MEMBER minutesText CONSTANT)
    Q_PROPERTY(QString stopSpoken MEMBER stopSpoken CONSTANT)

public:
    // Qt's meta-type system needs a default constructor for a property type.
    ActingAsStripView() = default;
    explicit ActingAsStripView(ActingAsStripContent content) : ActingAsStripContent(std::move(content)) {}
};

} // namespace korvo
