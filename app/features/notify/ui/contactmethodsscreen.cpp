/*
 * Flattens the loaded state and the prepared method blocks into one value that QML can bind to.
 * Optional inputs become plain strings and flags, so QML has no optional to unwrap: empty text or
 * false stands for absence. Nothing is kept between calls; the factory starts from the header's
 * defaults and copies in what is present.
 */
#include "features/notify/ui/contactmethodsscreen.h"

#include "features/notify/state/sitenotifytexts.h"

namespace korvo {

QString ContactMethodsScreen::siteCardCaption() { return notifytexts::siteCardCaption(); }
QString ContactMethodsScreen::addCardHeader() { return notifytexts::addCardHeader(); }
QString ContactMethodsScreen::checkingText() { return notifytexts::checking(); }

ContactMethodsScreen ContactMethodsScreen::of(const ContactMethodsState &state, const ContactMethodsBlocks &blocks)
{
    ContactMethodsScreen view;
    view.noSite = !state.site;
    if (state.site) {
        view.siteSlug = state.site->slug;
        view.siteName = state.site->name;
    }
    view.errorTitle = state.failure.title;
    view.canRetry = state.failure.canRetry;
    view.demo = state.demo;
    // A failed read may still carry an earlier value, so the error is tested as well; textRowShown
    // then stays false.
    if (const ContactMethodsSetup *setup = state.setup.valueOrNull(); setup && !state.setup.hasError())
        view.textRowShown = setup->textRowShown;
    for (const MethodBlockFace &face : blocks.methods) {
        ContactMethodBlockItem item;
        item.methodId = face.method.id;
        item.title = face.title;
        item.subtitle = face.subtitle;
        item.value = face.value;
        item.attention = face.attention;
        item.semanticLabel = face.semanticLabel;
        item.openable = face.openable;
        item.busy = face.busy;
        item.error = face.error.value_or(QString());
        // The label doubles as the button's switch, so Quick::none forces it empty whatever the
        // face carries.
        item.quickLabel = face.quick == MethodBlockFace::Quick::none ? QString() : face.quickLabel;
        item.quickSemanticLabel = face.quickSemanticLabel;
        view.methods.append(item);
    }
    for (const AddRowFace &face : blocks.addRows) {
        ContactAddRowItem item;
        item.title = face.title;
        item.subtitle = face.subtitle;
        item.value = face.value;
        // A row without a channel is still listed, but the view model's addRow ignores a tap on
        // it.
        item.addable = face.channel.has_value();
        item.enabled = face.enabled;
        view.addRows.append(item);
    }
    view.addError = blocks.addError.value_or(QString());
    return view;
}

} // namespace korvo
