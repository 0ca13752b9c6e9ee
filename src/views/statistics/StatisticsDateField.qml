import QtQuick
import Ovri

// A caption above a calendar-date field: the day as text (typed as 2026-12-13 and taken on Return or when
// the field is left), with buttons a day back and a day forward, tinted with the accent colour.
Column {
    id: dateField

    required property string caption
    required property string dayText
    signal dayTyped(string text)
    signal stepped(int days)

    spacing: 4

    OvriText {
        text: dateField.caption
        font: AppFont.mono(11)
        color: Theme.colors.textSecondary
    }

    Row {
        spacing: 4

        StepButton { symbol: "chevron.left"; name: dateField.caption + " previous day"; onClicked: dateField.stepped(-1) }
        OvriTextField {
            id: field
            objectName: "dateField" + dateField.caption.replace(":", "")
            width: 130
            topPadding: 5
            bottomPadding: 5
            font: AppFont.mono(12)
            color: Theme.accentText
            text: dateField.dayText
            Accessible.name: dateField.caption
            onAccepted: take()
            onActiveFocusChanged: if (!activeFocus) take()

            // A day that is no date is dropped: the field shows the range's day again.
            function take() {
                if (text !== dateField.dayText)
                    dateField.dayTyped(text)
                text = Qt.binding(() => dateField.dayText)
            }
        }
        StepButton { symbol: "chevron.right"; name: dateField.caption + " next day"; onClicked: dateField.stepped(1) }
    }

    component StepButton: PressableButton {
        id: stepButton

        required property string symbol
        required property string name

        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: 22
        implicitHeight: 22
        text: stepButton.name
        background: Capsule { color: Theme.colors.backgroundSubtle }
        contentItem: Item {
            SymbolIcon {
                anchors.centerIn: parent
                symbol: stepButton.symbol
                size: 11
                color: Theme.accentColor
            }
        }
    }
}
