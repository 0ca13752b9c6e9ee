/*
 * Makes the page script and reads its reports back: source() builds the marker into the script,
 * which puts it before each text it logs, and reportedError() returns the rest of a console
 * message that begins with the same marker.
 */
#include "workspace/PreviewErrorScript.h"

namespace {
const QString marker = QStringLiteral("\u2063ovri-preview-error\u2063");
} // namespace

QString PreviewErrorScript::source()
{
    // The console's own function is taken before any script of the page can replace it.
    return QStringLiteral(R"((function () {
  var report = console.error.bind(console);
  function post(text) {
    try { report(MARKER + text()); } catch (ignored) {}
  }
  window.addEventListener('error', function (event) {
    post(function () {
      var message = event.message ? String(event.message) : 'Script error';
      var file = event.filename ? String(event.filename).split('/').pop() : '';
      return message + ' @ ' + (file || '?') + ':' + (event.lineno || 0);
    });
  });
  window.addEventListener('unhandledrejection', function (event) {
    post(function () { return 'Unhandled promise rejection: ' + String(event.reason); });
  });
})();)")
        .replace(QStringLiteral("MARKER"), "'" + marker + "'");
}

std::optional<QString> PreviewErrorScript::reportedError(const QString &consoleMessage)
{
    if (!consoleMessage.startsWith(marker))
        return std::nullopt;
    // The check above guarantees the position sliced() needs; a message of the marker alone gives
    // an empty text, not nullopt.
    return consoleMessage.sliced(marker.size());
}
