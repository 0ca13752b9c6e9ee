#pragma once

#include "core/IndentedJsonText.h"
#include "core/JsonFields.h"

#include <QByteArray>

// Writes a record's fields straight into the indented text of its JSON object, byte for byte as
// IndentedJsonText writes the QJsonObject that JsonObjectFields makes of the same fields, without making
// that object. Qt's objects keep their keys in ascending order, so a record hands its fields over in that
// order.
class IndentedJsonFields {
public:
    // Opens the object, which stands `depth` steps in (see IndentedJsonText::append).
    IndentedJsonFields(QByteArray &out, DateForm form, int depth);

    void field(QLatin1StringView key, const QString &text);
    void field(QLatin1StringView key, bool flag);
    void field(QLatin1StringView key, qint64 number);
    void field(QLatin1StringView key, double number);
    void field(QLatin1StringView key, const QUuid &id);
    void field(QLatin1StringView key, const QDateTime &date);
    template <typename T>
    void field(QLatin1StringView key, const std::optional<T> &value)
    {
        if (value)
            field(key, *value);
    }
    template <typename Record>
    void field(QLatin1StringView key, const QList<Record> &records)
    {
        beginField(key);
        m_out.append('[');
        for (qsizetype i = 0; i < records.size(); ++i) {
            beginLine(i == 0, m_depth + 2);
            IndentedJsonText::append(m_out, records[i], m_form, m_depth + 2);
        }
        beginLine(true, m_depth + 1);
        m_out.append(']');
    }

    // Closes the object.
    void finish();

private:
    void beginField(QLatin1StringView key);
    // Ends the line before (after a comma unless `first`) and indents the next `depth` steps.
    void beginLine(bool first, int depth);

    QByteArray &m_out;
    const DateForm m_form;
    const int m_depth;
    bool m_first = true;
    QLatin1StringView m_lastKey;
};
