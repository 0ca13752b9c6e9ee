import QtQuick
import Ovri

// The maker's mark at the sizes the application uses and the product's wordmark beside it.
Rectangle {
    implicitHeight: 200
    color: Theme.colors.backgroundPrimary

    Column {
        x: 24
        y: 24
        spacing: 20

        Row {
            spacing: 20

            Repeater {
                model: [16, 22, 32, 48, 72]

                TavoMark {
                    required property real modelData
                    anchors.bottom: parent.bottom
                    size: modelData
                }
            }
        }

        Row {
            spacing: 8

            TavoMark {
                anchors.verticalCenter: parent.verticalCenter
                size: 22
            }

            TavoWordmark {
                anchors.verticalCenter: parent.verticalCenter
                size: 14
            }
        }
    }
}
