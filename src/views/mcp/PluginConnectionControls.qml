import QtQuick
import Ovri

// The open part of a plugin row, by connection state: a line and Disconnect (which stops it) while an
// attempt runs; the tool count and Disconnect once connected; the client-id step of a sign-in that needs one; otherwise the token field or
// the sign-in button, under the message of a failed attempt. Typed text stays while the state changes.
Column {
    id: controls

    required property PluginRowsModel rows
    required property var service

    readonly property string connectionState: service.connectionState
    readonly property bool offersConnecting: connectionState === "disconnected" || connectionState === "failed"

    objectName: "pluginControls"
    spacing: 10

    function connect() {
        if (tokenRow.field.text.trim() !== "")
            rows.connectWithToken(service.serverId, tokenRow.field.text)
    }

    function continueWithClientId() {
        if (clientIdRow.field.text.trim() !== "")
            rows.signInWithClientId(service.serverId, clientIdRow.field.text)
    }

    Connections {
        target: controls.rows
        function onTokenAccepted(serverId) {
            if (serverId === controls.service.serverId)
                tokenRow.field.clear()
        }
        function onClientIdAccepted(serverId) {
            if (serverId === controls.service.serverId)
                clientIdRow.field.clear()
        }
    }

    OvriText {
        objectName: "pluginConnectingText"
        visible: controls.connectionState === "connecting"
        width: parent.width
        text: controls.service.connectingText
        font: AppFont.mono(12)
        color: Theme.colors.textTertiary
    }

    // Connected.
    OvriText {
        objectName: "pluginNoToolsWarning"
        visible: controls.connectionState === "connected" && controls.service.hasNoTools
        width: parent.width
        text: controls.service.noToolsWarning
        font: AppFont.mono(12)
        color: Theme.colors.orangeText
        wrapMode: Text.Wrap
        elide: Text.ElideNone
    }

    Item {
        visible: controls.connectionState === "connected" || controls.connectionState === "connecting"
        width: parent.width
        height: disconnectButton.height

        OvriText {
            objectName: "pluginToolCount"
            visible: controls.connectionState === "connected"
            anchors.verticalCenter: parent.verticalCenter
            width: disconnectButton.x - 10
            text: controls.service.toolCountLabel
            font: AppFont.mono(12)
            color: Theme.colors.textTertiary
        }

        BorderedButton {
            id: disconnectButton
            objectName: "pluginDisconnect"
            anchors.right: parent.right
            text: "Disconnect"
            destructive: true
            onClicked: controls.rows.disconnectService(controls.service.serverId)
        }
    }

    // A sign-in that needs a client id typed by the user.
    OvriText {
        visible: controls.connectionState === "needsManualClientId"
        width: parent.width
        text: controls.service.manualClientIdExplanation
        font: AppFont.mono(12)
        color: Theme.colors.textSecondary
        wrapMode: Text.Wrap
        elide: Text.ElideNone
    }

    LinkButton {
        objectName: "pluginClientIdLink"
        visible: controls.connectionState === "needsManualClientId" && controls.service.manualClientIdSetupURL !== ""
        text: controls.service.manualClientIdLinkTitle
        onClicked: LinkOpener.open(controls.service.manualClientIdSetupURL)
    }

    OvriText {
        visible: controls.connectionState === "needsManualClientId" && controls.service.manualClientIdHint !== ""
        width: parent.width
        text: controls.service.manualClientIdHint
        font: AppFont.sans(11)
        color: Theme.colors.textTertiary
        wrapMode: Text.Wrap
        elide: Text.ElideNone
    }

    PluginInputRow {
        id: clientIdRow
        visible: controls.connectionState === "needsManualClientId"
        width: parent.width
        fieldName: "pluginClientIdField"
        buttonName: "pluginContinue"
        placeholder: "Paste the Client ID"
        buttonTitle: "Continue"
        onSubmitted: controls.continueWithClientId()
    }

    // Disconnected or failed.
    OvriText {
        objectName: "pluginFailure"
        visible: controls.connectionState === "failed"
        width: parent.width
        text: controls.service.failureMessage
        font: AppFont.mono(12)
        color: Theme.colors.destructive
        wrapMode: Text.Wrap
        elide: Text.ElideNone
    }

    AccentButton {
        objectName: "pluginSignIn"
        visible: controls.offersConnecting && controls.service.signsInWithBrowser
        text: controls.service.signInTitle
        onClicked: controls.rows.signIn(controls.service.serverId)
    }

    OvriText {
        visible: controls.offersConnecting && controls.service.signsInWithBrowser
        width: parent.width
        text: controls.service.signInNote
        font: AppFont.sans(11)
        color: Theme.colors.textTertiary
        wrapMode: Text.Wrap
        elide: Text.ElideNone
    }

    PluginInputRow {
        id: tokenRow
        visible: controls.offersConnecting && !controls.service.signsInWithBrowser
        width: parent.width
        fieldName: "pluginTokenField"
        buttonName: "pluginConnect"
        placeholder: controls.service.tokenPlaceholder
        buttonTitle: "Connect"
        masked: true
        onSubmitted: controls.connect()
    }

    OvriText {
        visible: tokenRow.visible && controls.service.tokenHint !== ""
        width: parent.width
        text: controls.service.tokenHint
        font: AppFont.sans(11)
        color: Theme.colors.textTertiary
        wrapMode: Text.Wrap
        elide: Text.ElideNone
    }

    LinkButton {
        objectName: "pluginTokenLink"
        visible: tokenRow.visible && controls.service.tokenCreationURL !== ""
        text: "Create a token"
        toolTip: controls.service.tokenLinkToolTip
        onClicked: LinkOpener.open(controls.service.tokenCreationURL)
    }
}
