/*
 * Derives the columns of the projects grid from one stored width, afresh on each read.
 */
#include "ProjectGridLayout.h"

#include <QtMath>

void ProjectGridLayout::setAvailableWidth(qreal width)
{
    if (qFuzzyCompare(width, m_availableWidth))
        return;
    m_availableWidth = width;
    emit layoutChanged();
}

int ProjectGridLayout::columns() const
{
    // n columns need n - 1 gaps, so one gap is added to the width: 600 gives floor(612 / 192) = 3.
    return qMax(1, qFloor((m_availableWidth + spacing) / (minimumColumnWidth + spacing)));
}

qreal ProjectGridLayout::columnWidth() const
{
    const int n = columns();
    return qBound<qreal>(0, (m_availableWidth - spacing * (n - 1)) / n, maximumColumnWidth);
}

qreal ProjectGridLayout::contentWidth() const
{
    const int n = columns();
    return n * columnWidth() + (n - 1) * spacing;
}
