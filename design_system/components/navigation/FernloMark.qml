import QtQuick
import Korvo.DesignSystem

// The Fernlo mark at a given height, announced as "Fernlo".
Item {
    id: root
    property real size: Fernlo.spacing.identitySize

    implicitHeight: size
    implicitWidth: image.implicitHeight > 0 ? size * image.implicitWidth / image.implicitHeight : size
    Accessible.role: Accessible.Graphic
    Accessible.name: "Fernlo"

    Image {
        id: image
        anchors.fill: parent
        source: BrandPictures.mark
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
        Accessible.ignored: true
    }
}
