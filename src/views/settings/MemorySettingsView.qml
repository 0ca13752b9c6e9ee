import QtQuick
import Ovri

// The memory switches, learning from saved chats, adding facts by hand and the list of remembered facts.
SettingsPageFrame {
    id: page

    title: "Memory"
    description: "When on, Ovri quietly notices durable facts you share — your name, role, ongoing projects, "
                 + "preferences — and brings them into future chats. Nothing is extracted or sent anywhere until "
                 + "you turn this on, and you can review or delete anything it remembers, any time."

    MemorySettingsModel { id: model }

    SettingsCard {
        width: parent.width

        SettingsSwitchRow {
            objectName: "memoryEnabled"
            width: parent.width
            title: "Remember things about you"
            detail: MemoryStore.isEnabled ? "On — new chats can see what's remembered below."
                                          : "Off — nothing is stored or sent."
            detailFont: AppFont.mono(11)
            checked: MemoryStore.isEnabled
            onToggled: (on) => MemoryStore.isEnabled = on
        }

        SeparatorLine { width: parent.width }

        SettingsSwitchRow {
            objectName: "memoryAutoLearn"
            width: parent.width
            title: "Automatically learn new facts"
            detail: "Silently reviews each message you send. Off just stops new facts from being added — what's "
                    + "already remembered keeps working, and \"Learn from your existing chats\" below still runs "
                    + "whenever you ask it to."
            titleColor: MemoryStore.isEnabled ? Theme.colors.textPrimary : Theme.colors.textTertiary
            opacity: MemoryStore.isEnabled ? 1 : 0.5
            switchEnabled: MemoryStore.isEnabled
            checked: MemoryStore.isAutoLearnEnabled
            onToggled: (on) => MemoryStore.isAutoLearnEnabled = on
        }
    }

    MemoryLearningCard {
        width: parent.width
        visible: MemoryStore.isEnabled
        isFull: model.isFull
    }

    SettingsCard {
        width: parent.width

        Item {
            width: parent.width
            height: addButton.height + 28

            OvriTextField {
                id: field
                objectName: "memoryAddField"
                x: 14
                anchors.verticalCenter: parent.verticalCenter
                width: addButton.x - 10 - x
                placeholderText: "Add something for Ovri to remember…"
                font: AppFont.sans(13)
                text: model.draft
                onTextEdited: model.draft = text
                background: null
                leftPadding: 0
                onAccepted: page.addDraft()
            }

            AccentCapsuleButton {
                id: addButton
                objectName: "memoryAddButton"
                anchors.right: parent.right
                anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                text: "Add"
                enabled: !model.isAddDisabled
                Accessible.description: model.fullNotice
                onClicked: page.addDraft()
            }
        }

        OvriText {
            objectName: "memoryFullNotice"
            x: 14
            width: parent.width - 28
            visible: model.fullNotice !== ""
            text: model.fullNotice
            font: AppFont.mono(11)
            color: Theme.colors.textTertiary
            wrapMode: Text.Wrap
            elide: Text.ElideNone
            bottomPadding: 14
        }
    }

    MemoryFactsCard {
        objectName: "memoryFactsCard"
        width: parent.width
        facts: model.facts
        countText: model.countText
        onRemoveRequested: (id) => model.removeFact(id)
        onClearAllRequested: clearConfirmation.active = true
    }

    Loader {
        id: clearConfirmation
        active: false
        sourceComponent: ConfirmationDialog {
            title: "Clear all memories?"
            message: "This removes everything Ovri remembers about you. It can't be undone."
            actionTitle: "Clear All"
            visible: true
            onConfirmed: model.clearAll()
            onClosed: clearConfirmation.active = false
        }
    }

    function addDraft() {
        if (model.addDraft())
            field.forceActiveFocus()
    }
}
