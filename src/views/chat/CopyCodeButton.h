#pragma once

#include "views/chat/CopyFeedback.h"
#include "views/controls/LightButton.h"

class QQuickText;

// "Copy" in a code block's header: puts the code on the clipboard exactly as written, and then says
// "Copied" in green for a moment. Its icon and its word, drawn without QML: every code block has one.
class CopyCodeButton : public LightButton {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)

public:
    explicit CopyCodeButton(QQuickItem *parent = nullptr);

    QString code() const { return m_code; }
    void setCode(const QString &code);

signals:
    void codeChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void contentScaleChanged() override;
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *) override;

private:
    // The word, the icon and their colour, as copied or not.
    void showState();
    void layOut();

    QString m_code;
    CopyFeedback m_feedback;
    QQuickText *m_label;
};
