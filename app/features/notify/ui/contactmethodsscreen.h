#pragma once
// What "Ways to reach you" shows, as one value for QML: the no-site card,
// the site, the failure card's title and retry, and the site card's method
// blocks and the add card.

#include "features/notify/state/contactmethodsstate.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo {

// One method block as QML reads it.
struct ContactMethodBlockItem {
    Q_GADGET
    QML_VALUE_TYPE(contactMethodBlock)
    Q_PROPERTY(QString methodId MEMBER methodId CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(QString value MEMBER value CONSTANT)
    Q_PROPERTY(bool attention MEMBER attention CONSTANT)
    Q_PROPERTY(QString semanticLabel MEMBER semanticLabel CONSTANT)
    Q_PROPERTY(bool openable MEMBER openable CONSTANT)
    Q_PROPERTY(bool busy MEMBER busy CONSTANT)
    Q_PROPERTY(QString error MEMBER error CONSTANT)
    Q_PROPERTY(QString quickLabel MEMBER quickLabel CONSTANT)
    Q_PROPERTY(QString quickSemanticLabel MEMBER quickSemanticLabel CONSTANT)
public:
    QString methodId;
    QString title;
    QString subtitle;
    QString value;
    bool attention = false;
    QString semanticLabel;
    bool openable = false;
    bool busy = false;
    QString error;
    QString quickLabel; // empty: no quick button
    QString quickSemanticLabel;

    bool operator==(const ContactMethodBlockItem &) const = default;
};

// One row of the add card.
struct ContactAddRowItem {
    Q_GADGET
    QML_VALUE_TYPE(contactAddRow)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(QString value MEMBER value CONSTANT)
    Q_PROPERTY(bool addable MEMBER addable CONSTANT)
    Q_PROPERTY(bool enabled MEMBER enabled CONSTANT)
public:
    QString title;
    QString subtitle;
    QString value;
    bool addable = false;
    bool enabled = false;

    bool operator==(const ContactAddRowItem &) const = default;
};

class ContactMethodsScreen {
    Q_GADGET
    QML_VALUE_TYPE(contactMethodsScreen)
    Q_PROPERTY(bool noSite MEMBER noSite)
    Q_PROPERTY(QString siteSlug MEMBER siteSlug)
    Q_PROPERTY(QString siteName MEMBER siteName)
    Q_PROPERTY(QString errorTitle MEMBER errorTitle)
    Q_PROPERTY(bool canRetry MEMBER canRetry)
    Q_PROPERTY(bool demo MEMBER demo)
    Q_PROPERTY(bool textRowShown MEMBER textRowShown)
    Q_PROPERTY(QList<korvo::ContactMethodBlockItem> methods MEMBER methods)
    Q_PROPERTY(QList<korvo::ContactAddRowItem> addRows MEMBER addRows)
    Q_PROPERTY(QString addError MEMBER addError)
    Q_PROPERTY(QString siteCardCaption READ siteCardCaption CONSTANT)
    Q_PROPERTY(QString addCardHeader READ addCardHeader CONSTANT)
    Q_PROPERTY(QString checkingText READ checkingText CONSTANT)

public:
    // No alerting site: the notice card instead of the faces.
    bool noSite = true;
    QString siteSlug;
    QString siteName;
    // The failure card's; its message is the status's error text.
    QString errorTitle;
    bool canRetry = false;
    bool demo = false;
    bool textRowShown = false;
    QList<ContactMethodBlockItem> methods;
    QList<ContactAddRowItem> addRows; // empty in demo
    QString addError;

    [[nodiscard]] static QString siteCardCaption();
    [[nodiscard]] static QString addCardHeader();
    [[nodiscard]] static QString checkingText();

    // With the blocks made for the flows' busy marks and errors.
    [[nodiscard]] static ContactMethodsScreen of(const ContactMethodsState &state, const ContactMethodsBlocks &blocks);
    friend bool operator==(const ContactMethodsScreen &, const ContactMethodsScreen &) = default;
};

} // namespace korvo
