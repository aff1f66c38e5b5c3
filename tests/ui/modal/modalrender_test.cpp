/*
 * Opens a settings body, a confirm and the date and time pickers in a window, in the dark and the
 * light appearance, and saves each as a PNG. The test passes render() an opener; render() builds a
 * shell, grabs it bare, runs the opener and grabs it again. The two grabs are compared at one
 * corner pixel, and no other pixel is checked.
 */
#include "modalfixture.h"

#include "design_system/theme/fernlo.h"
#include "modalopeners.h"

#include <QDir>
#include <QImage>

using namespace Qt::StringLiterals;
using namespace korvo::modal;
using korvo::ds::AppearanceMode;
using korvo::modal::test::ModalFixture;

namespace {

const QString kSettingsBody = uR"(
KorvoModalBody {
    title: "Mute notifications"
    Text {
        text: "Alarms at North Basin stay on the board; only the sound and the push stop."
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Fernlo.type.body.font
        color: Fernlo.colors.textSecondary
    }
    actions: [
        KorvoButton { label: "Not now"; variant: KorvoButtonVariant.Secondary },
        KorvoButton { label: "Mute for 1 hour"; variant: KorvoButtonVariant.Primary }
    ]
}
)"_s;

QString outputDir()
{
    // The temp folder is used only when the variable is not set.
    const QString base = qEnvironmentVariable("KORVO_TEST_TMP", QDir::tempPath());
    return base + u"/modal-renders"_s;
}

class ModalRender : public ModalFixture
{
protected:
    // Opens one modal in a fresh window of `size` in `mode`, grabs the window
    // and writes it; the picture must show the barrier over the shell.
    void render(const QString &name, QSize size, AppearanceMode mode,
                const std::function<void(QQuickItem *)> &open)
    {
        showShell(size);
        // Needs the shell, so it follows showShell(), and comes before the first grab because both
        // grabs must have the same appearance to be comparable.
        korvo::ds::Fernlo::of(shell())->setAppearance(mode);
        const QImage before = qml.window->grabWindow();
        open(branch());
        // A failed ASSERT leaves render() but not the caller's loop, so a modal that does not open
        // loses its own picture and the next ones still run.
        ASSERT_EQ(routes().size(), 1);
        const QImage image = qml.window->grabWindow();
        ASSERT_FALSE(image.isNull());
        // Gives dialog-dark.png and dialog-light.png, so the second pass of the loop does not
        // overwrite the first.
        const QString file = u"%1/%2-%3.png"_s.arg(outputDir(), name,
                                                   mode == AppearanceMode::dark ? u"dark"_s : u"light"_s);
        ASSERT_TRUE(QDir().mkpath(outputDir()));
        EXPECT_TRUE(image.save(file));
        // The corner lies under the barrier: darker than the bare shell.
        EXPECT_LT(qGray(image.pixel(2, 2)), qGray(before.pixel(2, 2))) << file.toStdString();
    }
};

} // namespace

TEST_F(ModalRender, WritesEachModalInTheDarkAndLightAppearances)
{
    for (AppearanceMode mode : {AppearanceMode::dark, AppearanceMode::light}) {
        SCOPED_TRACE(static_cast<int>(mode));
        render(u"dialog"_s, QSize(900, 600), mode,
               [&](QQuickItem *at) { openAdaptiveModal(at, component(kSettingsBody)); });
        // Same body and opener as the dialog; only the window differs, 420 by 760 instead of 900
        // by 600.
        render(u"sheet"_s, QSize(420, 760), mode,
               [&](QQuickItem *at) { openAdaptiveModal(at, component(kSettingsBody)); });
        render(u"confirm"_s, QSize(900, 600), mode, [](QQuickItem *at) {
            openKorvoConfirm(at, KorvoConfirmSpec{u"Remove this device?"_s,
                                                  u"This device will no longer approve requests from your other "
                                                  u"devices. It won't be added back until you allow it again here."_s,
                                                  u"Remove"_s});
        });
        render(u"datepicker"_s, QSize(900, 760), mode, [](QQuickItem *at) {
            // A valid date with a null QTime becomes midnight in QDateTime, so only the middle
            // value carries a time of day.
            openKorvoDatePicker(at, QDateTime(QDate(2025, 3, 3), QTime()), u"Cover starts"_s,
                                QDateTime(QDate(2025, 3, 14), QTime(15, 30)), QDateTime(QDate(2025, 8, 30), QTime()));
        });
        render(u"timepicker"_s, QSize(900, 600), mode,
               [](QQuickItem *at) { openKorvoTimePicker(at, u"On call from"_s, QTime(7, 30)); });
    }
}
