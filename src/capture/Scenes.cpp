#include "Scenes.h"

#include "app/AppearanceSettings.h"

namespace {

// One shot per text size of reply prose.
QList<CaptureScene::Shot> textSizeShots()
{
    using Size = AppearanceSettings::AppFontSize;
    QList<CaptureScene::Shot> shots;
    for (const auto &[name, size] : {std::pair{"small", Size::Small}, {"medium", Size::Medium}, {"large", Size::Large}})
        shots.append({name, [size] { AppearanceSettings::shared().setFontSize(size); }});
    return shots;
}

} // namespace

namespace CaptureScenes {

const QList<CaptureScene> &all()
{
    static const QList<CaptureScene> scenes{
        {"markdown", "one reply with every kind of line, a table, inline styles and code in six languages",
         QUrl("qrc:/scenes/MarkdownScene.qml"), 820, textSizeShots()},
        {"controls", "every base control in its states: texts, buttons, rows, menu, fields, switches, cards",
         QUrl("qrc:/scenes/ControlsScene.qml"), 820, {{"", {}}}},
    };
    return scenes;
}

const CaptureScene *find(const QString &name)
{
    for (const CaptureScene &scene : all()) {
        if (scene.name == name)
            return &scene;
    }
    return nullptr;
}

} // namespace CaptureScenes
