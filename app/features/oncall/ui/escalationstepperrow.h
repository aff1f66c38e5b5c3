#pragma once
// A row of the escalation stepper as QML reads it, and the enums it
// compares: the row's kind and the marker beside a person.

#include "features/oncall/state/escalationsteppertexts.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo {

// QML's name for the marker beside a person, which the escalation stepper
// and the week card draw: EntryMarker.EntryMarker.reachable.
namespace EntryMarkerQml {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(korvo::EscalationStepper::EntryMarkerNs)
QML_NAMED_ELEMENT(EntryMarker)
} // namespace EntryMarkerQml

namespace EscalationStepKindNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(EscalationStepKind)
// What a row of the stepper draws; QML reads EscalationStepKind.EscalationStepKind.wait.
enum class EscalationStepKind { step, wait, repeat };
Q_ENUM_NS(EscalationStepKind)
} // namespace EscalationStepKindNs
using EscalationStepKind = EscalationStepKindNs::EscalationStepKind;

// One destination a step reaches: its kind's word ("Person", "Schedule", …)
// and its label.
class EscalationChipItem {
    Q_GADGET
    QML_VALUE_TYPE(escalationChipItem)
    Q_PROPERTY(QString kind MEMBER kind)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString labelHtml MEMBER labelHtml)
public:
    QString kind;
    QString label;
    QString labelHtml;
    friend bool operator==(const EscalationChipItem &, const EscalationChipItem &) = default;
};

// One person a step pages now, with the marker beside them.
class EscalationLineItem {
    Q_GADGET
    QML_VALUE_TYPE(escalationLineItem)
    // An EntryMarker: Qt 6.4's compiled QML cannot read an enum-typed
    // property of a value type, so QML gets it as an int.
    Q_PROPERTY(int marker READ markerValue)
    Q_PROPERTY(QString text MEMBER text)
public:
    EscalationStepper::EntryMarker marker = EscalationStepper::EntryMarker::none;
    QString text;
    [[nodiscard]] int markerValue() const { return int(marker); }
    friend bool operator==(const EscalationLineItem &, const EscalationLineItem &) = default;
};

// One row of the stepper. A step row fills index, number, title, at, chips,
// nothing (no targets), reachesNobody(Text), lines, note, spoken and first;
// a wait row index, the lead, delay and tail in HTML, and spoken; the
// repeat row title, value, explanation, spoken and hasSteps.
class EscalationStepperRow {
    Q_GADGET
    QML_VALUE_TYPE(escalationStepperRow)
    // An EscalationStepKind, as an int (see EscalationLineItem::marker).
    Q_PROPERTY(int kind READ kindValue)
    Q_PROPERTY(int index MEMBER index)
    Q_PROPERTY(QString number MEMBER number)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString at MEMBER at)
    Q_PROPERTY(QList<korvo::EscalationChipItem> chips MEMBER chips)
    Q_PROPERTY(QString nothing MEMBER nothing)
    Q_PROPERTY(bool reachesNobody MEMBER reachesNobody)
    Q_PROPERTY(QString reachesNobodyText MEMBER reachesNobodyText)
    Q_PROPERTY(QList<korvo::EscalationLineItem> lines MEMBER lines)
    Q_PROPERTY(QString note MEMBER note)
    Q_PROPERTY(QString spoken MEMBER spoken)
    Q_PROPERTY(bool first MEMBER first)
    Q_PROPERTY(QString leadHtml MEMBER leadHtml)
    Q_PROPERTY(QString delayHtml MEMBER delayHtml)
    Q_PROPERTY(QString tailHtml MEMBER tailHtml)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(QString explanation MEMBER explanation)
    Q_PROPERTY(bool hasSteps MEMBER hasSteps)
public:
    EscalationStepKind kind = EscalationStepKind::step;
    int index = 0;
    QString number;
    QString title;
    QString at;
    QList<EscalationChipItem> chips;
    QString nothing;
    bool reachesNobody = false;
    QString reachesNobodyText;
    QList<EscalationLineItem> lines;
    QString note;
    QString spoken;
    bool first = false;
    QString leadHtml;
    QString delayHtml;
    QString tailHtml;
    QString value;
    QString explanation;
    bool hasSteps = false;
    [[nodiscard]] int kindValue() const { return int(kind); }
    friend bool operator==(const EscalationStepperRow &, const EscalationStepperRow &) = default;
};

} // namespace korvo
