import Korvo.DesignSystem
import Korvo.Settings

// The About section's brand card: the Fernlo mark and who makes the app.
KorvoSettingCard {
    id: card
    objectName: "about-identity-card"

    KorvoIdentityHeader {
        objectName: "about-identity-header"
        leading: FernloMark { size: 48 }
        title: AboutBrand.title
        subtitle: AboutBrand.subtitle
        semanticLabel: AboutBrand.semanticLabel
        titleLines: 1
    }
}
