#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The columns of the projects grid for the width it has: as many as fit at 180 points or more with 12
// between them (at least one), each at most 220 wide; the columns stand centred in the width.
class ProjectGridLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY layoutChanged)
    Q_PROPERTY(int columns READ columns NOTIFY layoutChanged)
    Q_PROPERTY(qreal columnWidth READ columnWidth NOTIFY layoutChanged)
    Q_PROPERTY(qreal contentWidth READ contentWidth NOTIFY layoutChanged)
    Q_PROPERTY(qreal spacing READ columnSpacing CONSTANT)

public:
    static constexpr qreal minimumColumnWidth = 180;
    static constexpr qreal maximumColumnWidth = 220;
    static constexpr qreal spacing = 12;

    using QObject::QObject;

    static qreal columnSpacing() { return spacing; }
    qreal availableWidth() const { return m_availableWidth; }
    void setAvailableWidth(qreal width);

    int columns() const;
    qreal columnWidth() const;
    // The width the columns and the gaps between them take.
    qreal contentWidth() const;

signals:
    void layoutChanged();

private:
    qreal m_availableWidth = 0;
};
