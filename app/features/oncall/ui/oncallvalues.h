#pragma once
// The board and its parts as values QML hands from one view to the next:
// a view reads nothing of them, it passes them on to the model that
// computes from them.

#include "features/oncall/data/oncallboard.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace korvo::teamui {

class OnCallBoardValue {
    Q_GADGET
    QML_VALUE_TYPE(onCallBoardValue)

public:
    OnCallBoard board;
    friend bool operator==(const OnCallBoardValue &, const OnCallBoardValue &) = default;
};

class ChainPolicyValue {
    Q_GADGET
    QML_VALUE_TYPE(chainPolicyValue)

public:
    ChainPolicy policy;
    friend bool operator==(const ChainPolicyValue &, const ChainPolicyValue &) = default;
};

class BoardRotationValue {
    Q_GADGET
    QML_VALUE_TYPE(boardRotationValue)

public:
    BoardRotation rotation;
    friend bool operator==(const BoardRotationValue &, const BoardRotationValue &) = default;
};

} // namespace korvo::teamui
