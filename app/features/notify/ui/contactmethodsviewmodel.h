#pragma once
// The view model of "Ways to reach you" (ContactMethodsView): the site it
// shows (the route's "site" query, the active site, the first alerting
// site), the stage of the user's setup there, the method blocks and the add
// card, and the flows a tap starts.

#include "core/kernel/container.h"
#include "features/notify/state/contactmethodsstate.h"
#include "features/notify/ui/notifyviewmodel.h"

#include <QVariantList>

#include <vector>

namespace korvo {

// One method block as QML reads it.
struct ContactMethodBlockItem {
    Q_GADGET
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
};

// One row of the add card.
struct ContactAddRowItem {
    Q_GADGET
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
};

class ContactMethodsViewModel : public NotifyViewModel {
    Q_OBJECT
    QML_ELEMENT
    // The current location (RouterView.location); its "site" query picks the site.
    Q_PROPERTY(QString location READ location WRITE setLocation NOTIFY locationChanged)
    Q_PROPERTY(Stage stage READ stage NOTIFY faceChanged)
    Q_PROPERTY(QString siteSlug READ siteSlug NOTIFY faceChanged)
    Q_PROPERTY(QString siteName READ siteName NOTIFY faceChanged)
    Q_PROPERTY(QString errorTitle READ errorTitle NOTIFY faceChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY faceChanged)
    Q_PROPERTY(bool canRetry READ canRetry NOTIFY faceChanged)
    Q_PROPERTY(bool demo READ demo NOTIFY faceChanged)
    Q_PROPERTY(bool textRowShown READ textRowShown NOTIFY faceChanged)
    Q_PROPERTY(QVariantList methods READ methods NOTIFY faceChanged)
    Q_PROPERTY(QVariantList addRows READ addRows NOTIFY faceChanged)
    Q_PROPERTY(QString addError READ addError NOTIFY faceChanged)
    Q_PROPERTY(QString siteCardCaption READ siteCardCaption CONSTANT)
    Q_PROPERTY(QString addCardHeader READ addCardHeader CONSTANT)
    Q_PROPERTY(QString checkingText READ checkingText CONSTANT)

public:
    enum Stage { NoSite, Loading, Failed, Ready };
    Q_ENUM(Stage)

    using NotifyViewModel::NotifyViewModel;

    [[nodiscard]] QString location() const { return m_location; }
    void setLocation(const QString &location);

    [[nodiscard]] Stage stage() const;
    [[nodiscard]] QString siteSlug() const { return m_face.site ? m_face.site->slug : QString(); }
    [[nodiscard]] QString siteName() const { return m_face.site ? m_face.site->name : QString(); }
    [[nodiscard]] QString errorTitle() const { return m_face.errorTitle; }
    [[nodiscard]] QString errorMessage() const { return m_face.errorMessage; }
    [[nodiscard]] bool canRetry() const { return m_face.canRetry; }
    [[nodiscard]] bool demo() const { return m_face.demo; }
    [[nodiscard]] bool textRowShown() const { return m_face.textRowShown; }
    [[nodiscard]] QVariantList methods() const;
    [[nodiscard]] QVariantList addRows() const;
    [[nodiscard]] QString addError() const { return m_face.addError.value_or(QString()); }
    [[nodiscard]] QString siteCardCaption() const;
    [[nodiscard]] QString addCardHeader() const;
    [[nodiscard]] QString checkingText() const;
    [[nodiscard]] const ContactMethodsFace &face() const { return m_face; }

    // "Try again": reads the site again, without a loading step.
    Q_INVOKABLE void retry();
    // A tap on the method block's row.
    Q_INVOKABLE void openMethod(int index);
    // A tap on the method block's quick button.
    Q_INVOKABLE void quickAction(int index);
    // A tap on a row of the add card.
    Q_INVOKABLE void addRow(int index);

Q_SIGNALS:
    void locationChanged();
    void faceChanged();

protected:
    void attached() override;

private:
    void recompute();
    void followSite(const std::optional<Site> &site);

    QString m_location;
    std::optional<Site> m_followed;
    ContactMethodsFace m_face;
    Subscription m_selfSubscription;
};

} // namespace korvo
