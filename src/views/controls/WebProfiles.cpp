/*
 * Makes web profiles from QML files when they are first asked for and keeps them: one for each
 * preview key, and one for the model pages.
 */
#include "views/controls/WebProfiles.h"

#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlEngine>

namespace {
QObject *made(QQmlEngine &engine, const char *file)
{
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Ovri/") + QLatin1String(file)));
    QObject *profile = component.create();
    if (!profile) {
        qWarning("WebProfiles: cannot make %s: %s", file, qPrintable(component.errorString()));
        return nullptr;
    }
    // Profiles are handed to QML, whose garbage collector could otherwise delete one that is still
    // kept here.
    QJSEngine::setObjectOwnership(profile, QJSEngine::CppOwnership);
    return profile;
}
} // namespace

WebProfiles::WebProfiles(QQmlEngine &engine)
    : m_engine(engine)
{
}

WebProfiles *WebProfiles::create(QQmlEngine *engine, QJSEngine *)
{
    return new WebProfiles(*engine);
}

QObject *WebProfiles::preview(const QString &key)
{
    QObject *&profile = m_previewProfiles[key];
    // A failed creation leaves the entry null, so the next call with this key tries again.
    if (!profile)
        profile = made(m_engine, "workspace/PreviewWebProfile.qml");
    return profile;
}

QObject *WebProfiles::modelPages()
{
    // Made by the first call, with that caller's engine, and shared from then on.
    static QObject *const profile = made(m_engine, "models/ModelPageWebProfile.qml");
    return profile;
}
