#pragma once
// The on-call views' fixed texts and small rows, as typed values for QML:
// each sheet's and section's texts, an empty card, a cover person row and
// the delete row of an object others may depend on.

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo::teamui {

class CoverSheetTexts {
    Q_GADGET
    QML_VALUE_TYPE(coverSheetTexts)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString kindHeader MEMBER kindHeader)
    Q_PROPERTY(QString kindCaption MEMBER kindCaption)
    Q_PROPERTY(QString comingOff MEMBER comingOff)
    Q_PROPERTY(QString taking MEMBER taking)
    Q_PROPERTY(QString howLongHeader MEMBER howLongHeader)
    Q_PROPERTY(QString chooseTimes MEMBER chooseTimes)
    Q_PROPERTY(QString starts MEMBER starts)
    Q_PROPERTY(QString ends MEMBER ends)
    Q_PROPERTY(QString expiryNote MEMBER expiryNote)
    Q_PROPERTY(QString cancel MEMBER cancel)
    Q_PROPERTY(QString book MEMBER book)

public:
    QString title, kindHeader, kindCaption, comingOff, taking, howLongHeader, chooseTimes, starts, ends, expiryNote,
        cancel, book;
};

class EscalationSectionTexts {
    Q_GADGET
    QML_VALUE_TYPE(escalationSectionTexts)
    Q_PROPERTY(QString emptyHeader MEMBER emptyHeader)
    Q_PROPERTY(QString emptyTitle MEMBER emptyTitle)
    Q_PROPERTY(QString noStepsTitle MEMBER noStepsTitle)
    Q_PROPERTY(QString noStepsSubtitle MEMBER noStepsSubtitle)
    Q_PROPERTY(QString adminNoteTitle MEMBER adminNoteTitle)
    Q_PROPERTY(QString adminNoteSubtitle MEMBER adminNoteSubtitle)
    Q_PROPERTY(QString addStep MEMBER addStep)
    Q_PROPERTY(QString deletePolicy MEMBER deletePolicy)
    Q_PROPERTY(QString timelineHeader MEMBER timelineHeader)
    Q_PROPERTY(QString timelineCaption MEMBER timelineCaption)
    Q_PROPERTY(QString factsHeader MEMBER factsHeader)

public:
    QString emptyHeader, emptyTitle, noStepsTitle, noStepsSubtitle, adminNoteTitle, adminNoteSubtitle, addStep,
        deletePolicy, timelineHeader, timelineCaption, factsHeader;
};

class OnCallSectionTexts {
    Q_GADGET
    QML_VALUE_TYPE(onCallSectionTexts)
    Q_PROPERTY(QString newSchedule MEMBER newSchedule)
    Q_PROPERTY(QString newRotation MEMBER newRotation)
    Q_PROPERTY(QString onCallNow MEMBER onCallNow)
    Q_PROPERTY(QString coverage MEMBER coverage)
    Q_PROPERTY(QString addSomeone MEMBER addSomeone)
    Q_PROPERTY(QString coverAShift MEMBER coverAShift)
    Q_PROPERTY(QString deleteSchedule MEMBER deleteSchedule)

public:
    QString newSchedule, newRotation, onCallNow, coverage, addSomeone, coverAShift, deleteSchedule;
};

class OnCallWeekTexts {
    Q_GADGET
    QML_VALUE_TYPE(onCallWeekTexts)
    Q_PROPERTY(QString header MEMBER header)
    Q_PROPERTY(QString caption MEMBER caption)
    Q_PROPERTY(QString legendReachable MEMBER legendReachable)
    Q_PROPERTY(QString legendUnreachable MEMBER legendUnreachable)
    Q_PROPERTY(QString legendCover MEMBER legendCover)
    Q_PROPERTY(QString coverPill MEMBER coverPill)
    Q_PROPERTY(QString corner MEMBER corner)
    Q_PROPERTY(QString restOfWeek MEMBER restOfWeek)

public:
    QString header, caption, legendReachable, legendUnreachable, legendCover, coverPill, corner, restOfWeek;
};

class RotationCardTexts {
    Q_GADGET
    QML_VALUE_TYPE(rotationCardTexts)
    Q_PROPERTY(QString nobodyTitle MEMBER nobodyTitle)
    Q_PROPERTY(QString nobodySubtitle MEMBER nobodySubtitle)
    Q_PROPERTY(QString nextHandoff MEMBER nextHandoff)
    Q_PROPERTY(QString changeOrder MEMBER changeOrder)
    Q_PROPERTY(QString settings MEMBER settings)
    Q_PROPERTY(QString deleteRow MEMBER deleteRow)

public:
    QString nobodyTitle, nobodySubtitle, nextHandoff, changeOrder, settings, deleteRow;
};

class RotaMemberTexts {
    Q_GADGET
    QML_VALUE_TYPE(rotaMemberTexts)
    Q_PROPERTY(QString header MEMBER header)
    Q_PROPERTY(QString caption MEMBER caption)
    Q_PROPERTY(QString nobody MEMBER nobody)
    Q_PROPERTY(QString nobodySubtitle MEMBER nobodySubtitle)
    Q_PROPERTY(QString add MEMBER add)

public:
    QString header, caption, nobody, nobodySubtitle, add;
};

// A card saying a list is empty: its card header, row title and subtitle.
class OnCallEmptyCardTexts {
    Q_GADGET
    QML_VALUE_TYPE(onCallEmptyCardTexts)
    Q_PROPERTY(QString header MEMBER header)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)

public:
    QString header, title, subtitle;
};

// A cover sheet's "Coming off" or "Taking the pages" row.
class CoverPersonRow {
    Q_GADGET
    QML_VALUE_TYPE(coverPersonRow)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(bool attention MEMBER attention)
    Q_PROPERTY(QString subtitle MEMBER subtitle)

public:
    QString value;
    bool attention = false;
    QString subtitle;
    friend bool operator==(const CoverPersonRow &, const CoverPersonRow &) = default;
};

// A row of the can't-delete sheet: what still points at the object, and
// whether the board can jump to it.
class CantDeleteRowItem {
    Q_GADGET
    QML_VALUE_TYPE(cantDeleteRowItem)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(bool jumps MEMBER jumps)

public:
    QString title;
    bool jumps = false;
    friend bool operator==(const CantDeleteRowItem &, const CantDeleteRowItem &) = default;
};

// What OnCallDeleteRow shows of a Deletable; deletable when nothing is known.
class DeleteRowFields {
    Q_GADGET
    QML_VALUE_TYPE(deleteRowFields)
    Q_PROPERTY(bool ok MEMBER ok)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(QString value MEMBER value)

public:
    bool ok = true;
    QString subtitle;
    QString value;
    friend bool operator==(const DeleteRowFields &, const DeleteRowFields &) = default;
};

// A row of a sheet's card: a title, its value and subtitle, in attention or not.
class OnCallSheetRowItem {
    Q_GADGET
    QML_VALUE_TYPE(onCallSheetRowItem)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(bool attention MEMBER attention)

public:
    QString title;
    QString value;
    QString subtitle;
    bool attention = false;
    friend bool operator==(const OnCallSheetRowItem &, const OnCallSheetRowItem &) = default;
};

// A row of the cover sheet's "What kind of cover" card.
class CoverKindRowItem {
    Q_GADGET
    QML_VALUE_TYPE(coverKindRowItem)
    // A CoverIntent, as an int.
    Q_PROPERTY(int intent MEMBER intent)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(bool selected MEMBER selected)

public:
    int intent = 0;
    QString title;
    QString subtitle;
    bool selected = false;
    friend bool operator==(const CoverKindRowItem &, const CoverKindRowItem &) = default;
};

// A row of the cover sheet's "How long" card.
class CoverPresetRowItem {
    Q_GADGET
    QML_VALUE_TYPE(coverPresetRowItem)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString detail MEMBER detail)
    Q_PROPERTY(bool selected MEMBER selected)

public:
    QString label;
    QString detail;
    bool selected = false;
    friend bool operator==(const CoverPresetRowItem &, const CoverPresetRowItem &) = default;
};

// A row of the "On call now" card: a person (identity and initials for the
// avatar), or the one attention row when nobody is on call.
class OnCallNowRowItem {
    Q_GADGET
    QML_VALUE_TYPE(onCallNowRowItem)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString identity MEMBER identity)
    Q_PROPERTY(QString initials MEMBER initials)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(bool attention MEMBER attention)

public:
    QString title;
    QString identity;
    QString initials;
    QString subtitle;
    QString value;
    bool attention = false;
    friend bool operator==(const OnCallNowRowItem &, const OnCallNowRowItem &) = default;
};

} // namespace korvo::teamui
