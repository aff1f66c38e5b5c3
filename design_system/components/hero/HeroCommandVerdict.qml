import QtQuick
import Korvo.DesignSystem

// The command-center verdict: a severity mark and the sentence, which shrinks
// and ends in an ellipsis. In the alarm and warning states it is a button.
Item {
    id: verdict

    required property Item hero // the LumoHero (its type would make the files import each other)
    readonly property LumoHeroPresenter presenter: hero.presenter
    readonly property bool tappable: presenter.verdictTappable
    readonly property int mark: presenter.verdictMark
    readonly property bool rich: mark === LumoHeroPresenter.CriticalGlyphMark

    implicitHeight: Math.max(row.implicitHeight, tappable ? Fernlo.spacing.minTarget : 0)

    Accessible.role: tappable ? Accessible.Button : Accessible.StaticText
    Accessible.name: presenter.verdictText
    Accessible.onPressAction: if (tappable) verdict.hero.verdictTapped()

    Row {
        id: row
        width: parent.width
        anchors.verticalCenter: parent.verticalCenter
        spacing: markBox.visible ? 2 * Fernlo.spacing.unit : 0

        Item {
            id: markBox
            visible: verdict.mark !== LumoHeroPresenter.NoMark
            width: 18
            height: 18
            anchors.verticalCenter: parent.verticalCenter
            Accessible.ignored: true
            IconGlyph {
                visible: verdict.mark === LumoHeroPresenter.IconMark
                icon: verdict.presenter.verdictIcon
                size: 18
                color: verdict.presenter.verdictMarkColor
            }
            SafetyGlyph {
                visible: verdict.mark === LumoHeroPresenter.CriticalGlyphMark
                         || verdict.mark === LumoHeroPresenter.WarningGlyphMark
                width: 18
                height: 18
                size: 18
                filled: true
                severity: verdict.mark === LumoHeroPresenter.WarningGlyphMark
                          ? SafetySeverity.SafetySeverity.warning : SafetySeverity.SafetySeverity.critical
                color: verdict.presenter.verdictMarkColor
                Accessible.ignored: true
            }
        }
        Text {
            id: sentence
            objectName: "korvo-hero-verdict"
            width: row.width - (markBox.visible ? markBox.width + row.spacing : 0)
            anchors.verticalCenter: parent.verticalCenter
            text: verdict.rich ? verdict.presenter.verdictRichText : verdict.presenter.verdictText
            textFormat: verdict.rich ? Text.RichText : Text.PlainText
            color: verdict.presenter.verdictColor
            font: verdict.presenter.verdictOverline ? FernloText.type.overline.font : FernloText.type.title.font
            wrapMode: Text.Wrap
            maximumLineCount: verdict.presenter.verdictLines
            elide: Text.ElideRight
            Accessible.ignored: true
            ToolTipArea { text: verdict.presenter.verdictText }
        }
    }
    TapHandler {
        enabled: verdict.tappable
        onTapped: verdict.hero.verdictTapped()
    }
}
