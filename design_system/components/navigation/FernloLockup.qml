import QtQuick
import Korvo.DesignSystem

// The mark with the Fernlo wordmark; the light-lettered picture on dark
// themes, the dark-lettered one on light themes.
Item {
    id: root
    property real size: 28
    readonly property url source: Fernlo.dark ? BrandPictures.lockupDark : BrandPictures.lockupLight

    implicitHeight: size
    implicitWidth: image.implicitHeight > 0 ? size * image.implicitWidth / image.implicitHeight : size
    Accessible.role: Accessible.Graphic
    Accessible.name: "Fernlo Technologies"

    Image {
        id: image
        anchors.fill: parent
        source: root.source
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
        Accessible.ignored: true
    }
}
