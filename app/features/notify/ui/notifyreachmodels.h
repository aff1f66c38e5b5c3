/*
 * Holds the state behind two QML elements and the value type of their rows. The inline getters
 * return stored members or values derived from them, so reading such a property asks no provider.
 * The private recompute() methods refill those members, and the change signals tell QML to read
 * them again.
 */
#pragma once
// The verdict row of a site, and the "How we reach you" card of the
// notifications section: the single alerting site's rows or one status row
// per site.

#include "core/kernel/container.h"
#include "features/notify/state/contactmethodsstate.h"
#include "features/notify/state/notifyreach.h"
#include "ui/viewmodel/viewmodel.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace korvo {

// QML supplies siteSlug and siteName, and the other properties come out of m_face. Once attached,
// a change to either input recomputes the face, so the two may be set in any order.
class ContactMethodsVerdictRowModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString siteSlug READ siteSlug WRITE setSiteSlug NOTIFY inputsChanged)
    Q_PROPERTY(QString siteName READ siteName WRITE setSiteName NOTIFY inputsChanged)
    Q_PROPERTY(QString title READ title NOTIFY faceChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY faceChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY faceChanged)
    Q_PROPERTY(QString value READ value NOTIFY faceChanged)
    Q_PROPERTY(bool attention READ attention NOTIFY faceChanged)
    Q_PROPERTY(QString semanticLabel READ semanticLabel NOTIFY faceChanged)

public:
    using ViewModel::ViewModel;
    [[nodiscard]] QString siteSlug() const { return m_site.slug; }
    void setSiteSlug(const QString &slug);
    [[nodiscard]] QString siteName() const { return m_site.name; }
    void setSiteName(const QString &name);
    [[nodiscard]] QString title() const { return m_face.title; }
    [[nodiscard]] bool loading() const { return m_face.loading; }
    [[nodiscard]] QString subtitle() const { return m_face.subtitle; }
    [[nodiscard]] QString value() const { return m_face.value; }
    [[nodiscard]] bool attention() const { return m_face.attention; }
    [[nodiscard]] QString semanticLabel() const { return m_face.semanticLabel; }

Q_SIGNALS:
    // Covers both inputs, so a change of one makes bindings on the other read again too.
    void inputsChanged();
    void faceChanged();

protected:
    void attached() override;

private:
    // Replaces the per-site subscription, then recomputes. It takes the key from m_site.slug, so
    // the slug must be stored before the call.
    void resubscribe();
    void recompute();

    Site m_site;
    // Default-made until the first recompute() after attaching; each new face is compared with it
    // to decide on faceChanged.
    VerdictRowFace m_face;
    // A member of its own, apart from the listen() calls in attached(), because it has to be
    // swapped when the slug changes.
    Subscription m_selfSubscription;
};

// One site's row of the multi-site card.
struct NotifySiteRowItem {
    // QML gets gadgets by value, so a row is a snapshot: its properties are constant and a change
    // arrives as a new list.
    Q_GADGET
    QML_VALUE_TYPE(notifySiteRow)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(bool loading MEMBER loading CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(QString value MEMBER value CONSTANT)
    Q_PROPERTY(bool attention MEMBER attention CONSTANT)
    Q_PROPERTY(QString semanticLabel MEMBER semanticLabel CONSTANT)
    Q_PROPERTY(QString path MEMBER path CONSTANT)
public:
    QString name;
    bool loading = false;
    QString subtitle;
    QString value;
    bool attention = false;
    QString semanticLabel;
    QString path;

    bool operator==(const NotifySiteRowItem &) const = default;
};

// No site makes both single and multi false, one site gives single, and two or more give multi, so
// at most one form of the card applies at a time.
class NotifyReachModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool single READ single NOTIFY changed)
    Q_PROPERTY(bool multi READ multi NOTIFY changed)
    // The single site.
    Q_PROPERTY(QString siteSlug READ siteSlug NOTIFY changed)
    Q_PROPERTY(QString siteName READ siteName NOTIFY changed)
    Q_PROPERTY(bool setupKnown READ setupKnown NOTIFY changed)
    Q_PROPERTY(bool textRowShown READ textRowShown NOTIFY changed)
    Q_PROPERTY(QString summaryText READ summaryText NOTIFY changed)
    Q_PROPERTY(bool summaryAttention READ summaryAttention NOTIFY changed)
    // The several sites.
    Q_PROPERTY(QList<korvo::NotifySiteRowItem> sites READ sites NOTIFY changed)
    Q_PROPERTY(QString siteCountText READ siteCountText NOTIFY changed)
    Q_PROPERTY(QString header READ header CONSTANT)
    Q_PROPERTY(QString multiCaption READ multiCaption CONSTANT)
    Q_PROPERTY(QString waysTitle READ waysTitle CONSTANT)
    Q_PROPERTY(QString waysPath READ waysPath CONSTANT)

public:
    using ViewModel::ViewModel;
    [[nodiscard]] bool single() const { return m_sites.size() == 1; }
    [[nodiscard]] bool multi() const { return m_sites.size() > 1; }
    // Empty unless there is exactly one site; the size test also guards first(), which needs a
    // non-empty list.
    [[nodiscard]] QString siteSlug() const { return single() ? m_sites.first().slug : QString(); }
    [[nodiscard]] QString siteName() const { return single() ? m_sites.first().name : QString(); }
    [[nodiscard]] bool setupKnown() const { return m_setupKnown; }
    [[nodiscard]] bool textRowShown() const { return m_textRowShown; }
    [[nodiscard]] QString summaryText() const { return m_summary.text.value_or(QString()); }
    [[nodiscard]] bool summaryAttention() const { return m_summary.attention; }
    [[nodiscard]] QList<NotifySiteRowItem> sites() const;
    [[nodiscard]] QString siteCountText() const;
    [[nodiscard]] QString header() const;
    [[nodiscard]] QString multiCaption() const;
    [[nodiscard]] QString waysTitle() const;
    [[nodiscard]] QString waysPath() const;

Q_SIGNALS:
    void changed();

protected:
    void attached() override;

private:
    void follow(const QList<Site> &sites);
    void recompute();

    QList<Site> m_sites;
    // One for each entry of m_sites; follow() replaces the two together.
    std::vector<Subscription> m_siteSubscriptions;
    // Can be true for a single site only; false for none or several, and while that site's setup
    // is loading.
    bool m_setupKnown = false;
    bool m_textRowShown = false;
    SettingsSummary m_summary;
    // Rebuilt by recompute() with one face per entry of m_sites, in the same order; sites() copies
    // it into QML rows.
    QList<SiteHubRowFace> m_rows;
};

} // namespace korvo
