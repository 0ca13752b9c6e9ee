import QtQuick

// A Loader that stays empty until its window has shown its first frame and loads right after it, so that
// frame never waits for what it holds. It is named by its address (`url`), so even its types are loaded
// only then; `properties` are set on it as it is made.
Loader {
    id: loader

    required property url url
    property var properties: ({})

    function loadNow() { setSource(url, properties) }

    Connections {
        target: loader.Window.window
        enabled: loader.source.toString() === ""
        // Once the frame's own handlers are done, not inside them: the render loop may be the one calling.
        function onFrameSwapped() { Qt.callLater(loader.loadNow) }
    }
}
