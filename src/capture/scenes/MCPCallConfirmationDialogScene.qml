import QtQuick
import Ovri

DialogBackdrop {
    MCPCallConfirmationDialog {
        visible: true
        call: ({serverDisplayName: "Issue Tracker", tool: "create_issue", argumentsJSON: "{\"title\":\"Crash when the export folder is missing\",\"teamId\":\"ENG\",\"labels\":[\"bug\",\"export\"],\"priority\":2,\"description\":\"Steps:\\n1. Remove the folder\\n2. Export\"}"})
    }
}
